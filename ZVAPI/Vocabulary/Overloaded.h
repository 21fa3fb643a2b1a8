#pragma once

namespace zv {

/// Visits a variant with one lambda per case.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace zv
