#pragma once

#include <compare>

namespace zv {

/// lo...hi, both ends included. A range with lo > hi contains nothing, so a badly written
/// table entry never matches instead of misbehaving.
template <class T>
struct ClosedRange {
  T lo;
  T hi;

  constexpr bool contains(const T& x) const { return lo <= x && x <= hi; }
  constexpr bool overlaps(const ClosedRange& o) const { return o.lo <= hi && lo <= o.hi; }

  // Ordered so that ranges can be kept in sets.
  constexpr auto operator<=>(const ClosedRange&) const = default;
  constexpr bool operator==(const ClosedRange&) const = default;
};

}  // namespace zv
