#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {

/// A mapping that is not one-to-one: forward may give nothing, and backward gives every input
/// range that leads to a value.
template <class A, class B>
struct FuzzyIso {
  std::function<std::optional<B>(const A&)> forward;
  std::function<std::set<ClosedRange<A>>(const B&)> backward;
};

/// Two fuzzy mappings over the same input: one control standing for two parameters.
template <class A, class B, class C>
struct FuzzyIso12 {
  std::function<std::pair<std::optional<B>, std::optional<C>>(const A&)> forward;
  std::function<std::set<ClosedRange<A>>(const B&, const C&)> backward;
};

namespace FuzzyMiso {

/// One entry of a fuzzy switcher's ordered list.
template <class A, class B>
struct SwitcherCheck {
  struct Int {
    A a;
    B value;
  };
  struct Range {
    ClosedRange<A> range;
    Iso<A, B> iso;
  };
  struct RangeValue {
    ClosedRange<A> range;
    B value;
  };
  std::variant<Int, Range, RangeValue> check;

  static SwitcherCheck int_(A a, B value) { return {Int{std::move(a), std::move(value)}}; }
  static SwitcherCheck range(ClosedRange<A> r, Iso<A, B> iso) { return {Range{std::move(r), std::move(iso)}}; }
  static SwitcherCheck rangeValue(ClosedRange<A> r, B value) { return {RangeValue{std::move(r), std::move(value)}}; }
};

/// Forward: the first check that matches, else the default's forward, else nothing.
/// Backward: what every check contributes, together with the default's whole backward set.
template <class A, class B>
FuzzyIso<A, B> switcher(std::vector<SwitcherCheck<A, B>> checks, std::optional<FuzzyIso<A, B>> fallback = std::nullopt) {
  using Check = SwitcherCheck<A, B>;
  struct Table {
    std::vector<Check> checks;
    std::optional<FuzzyIso<A, B>> fallback;
  };
  auto table = std::make_shared<const Table>(Table{std::move(checks), std::move(fallback)});
  return {[table](const A& x) -> std::optional<B> {
            for (const auto& c : table->checks) {
              if (const auto* i = std::get_if<typename Check::Int>(&c.check)) {
                if (x == i->a) return i->value;
              } else if (const auto* r = std::get_if<typename Check::Range>(&c.check)) {
                if (r->range.contains(x)) return r->iso.forward(x);
              } else if (const auto* v = std::get_if<typename Check::RangeValue>(&c.check)) {
                if (v->range.contains(x)) return v->value;
              }
            }
            if (table->fallback) return table->fallback->forward(x);
            return std::nullopt;
          },
          [table](const B& y) {
            std::set<ClosedRange<A>> out;
            for (const auto& c : table->checks) {
              if (const auto* i = std::get_if<typename Check::Int>(&c.check)) {
                if (i->value == y) out.insert({i->a, i->a});
              } else if (const auto* r = std::get_if<typename Check::Range>(&c.check)) {
                const A w = r->iso.backward(y);
                if (r->range.contains(w)) out.insert({w, w});
              } else if (const auto* v = std::get_if<typename Check::RangeValue>(&c.check)) {
                if (v->value == y) out.insert(v->range);
              }
            }
            if (table->fallback) out.merge(table->fallback->backward(y));
            return out;
          }};
}

/// Forward gives both results; backward the input ranges that lead to both values.
template <class A, class B, class C>
FuzzyIso12<A, B, C> combine(FuzzyIso<A, B> f, FuzzyIso<A, C> g) {
  struct Both {
    FuzzyIso<A, B> f;
    FuzzyIso<A, C> g;
  };
  auto both = std::make_shared<const Both>(Both{std::move(f), std::move(g)});
  return {[both](const A& x) { return std::make_pair(both->f.forward(x), both->g.forward(x)); },
          [both](const B& b, const C& c) {
            std::set<ClosedRange<A>> out;
            const auto fs = both->f.backward(b);
            const auto gs = both->g.backward(c);
            for (const auto& r1 : fs)
              for (const auto& r2 : gs)
                if (r1.overlaps(r2)) out.insert({std::max(r1.lo, r2.lo), std::min(r1.hi, r2.hi)});
            return out;
          }};
}

/// One control for two parameters: 0 → (0, 0), 1 → (1, 0), 2-4 → (2, x - 2),
/// 5-100 → (3, x - 5); anything else gives neither.
FuzzyIso12<int, int, int> test();

}  // namespace FuzzyMiso
}  // namespace zv
