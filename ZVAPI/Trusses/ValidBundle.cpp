#include "ZVAPI/Trusses/ValidBundle.h"

#include <algorithm>

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

bool ValidSizeFn::check(int count) const {
  return std::visit(Overloaded{
                        [&](const Size& s) { return count == s.size; },
                        [&](const Sizes& s) { return std::find(s.sizes.begin(), s.sizes.end(), count) != s.sizes.end(); },
                        [&](const Fn& f) { return f.fn ? f.fn(count) : false; },
                        [&](const Const& c) { return c.value; },
                    },
                    kind);
}

bool ValidDataFn::check(const Bytes& bytes) const {
  const auto n = static_cast<long long>(bytes.size());
  return std::visit(Overloaded{
                        [&](const Size& s) { return n == s.size; },
                        [&](const Sizes& s) {
                          return std::any_of(s.sizes.begin(), s.sizes.end(), [&](int size) { return n == size; });
                        },
                        [&](const Fn& f) { return f.fn ? f.fn(bytes) : false; },
                        [&](const Const& c) { return c.value; },
                    },
                    kind);
}

ValidDataFn ValidDataFn::withValidSize(const ValidSizeFn& check) {
  return std::visit(Overloaded{
                        [](const ValidSizeFn::Size& s) { return size(s.size); },
                        [](const ValidSizeFn::Sizes& s) { return sizes(s.sizes); },
                        [](const ValidSizeFn::Fn& f) {
                          return fn([f = f.fn](const Bytes& b) { return f(static_cast<int>(b.size())); });
                        },
                        [](const ValidSizeFn::Const& c) { return const_(c.value); },
                    },
                    check.kind);
}

ValidBundle ValidBundle::sizeFn(const std::function<bool(int)>& f) {
  const auto sized = ValidSizeFn::fn(f);
  return {sized, ValidDataFn::withValidSize(sized), ValidDataFn::withValidSize(sized)};
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

ValidDataFn::ValidDataFn(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ValidDataFn, ValidDataFn, kind);

ValidSizeFn::ValidSizeFn(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(ValidSizeFn, ValidSizeFn, kind);

ValidSizeFn ValidSizeFn::size(int n) { return {Size{n}}; }

ValidSizeFn ValidSizeFn::sizes(std::vector<int> list) { return {Sizes{std::move(list)}}; }

ValidSizeFn ValidSizeFn::fn(std::function<bool(int)> f) { return {Fn{std::move(f)}}; }

ValidSizeFn ValidSizeFn::const_(bool value) { return {Const{value}}; }

ValidDataFn ValidDataFn::size(int n) { return {Size{n}}; }

ValidDataFn ValidDataFn::sizes(std::vector<int> list) { return {Sizes{std::move(list)}}; }

ValidDataFn ValidDataFn::fn(std::function<bool(const Bytes&)> f) { return {Fn{std::move(f)}}; }

ValidDataFn ValidDataFn::const_(bool value) { return {Const{value}}; }

}  // namespace zv
