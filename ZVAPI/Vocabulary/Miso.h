#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Iso.h"

/// Ready-made mappings from a parameter's value (a float) to a displayed number or text.
/// Chains are written left to right: Miso::m(2) >> Miso::a(1) >> Miso::str("%g dB").
namespace zv::Miso {

using NumberIso = Iso<float, float>;
using TextIso = Iso<float, std::string>;

inline NumberIso m(float k) { return NumberIso::m(k); }
inline NumberIso d(float k) { return NumberIso::d(k); }
inline NumberIso a(float k) { return NumberIso::a(k); }
NumberIso ln();
NumberIso exp();
inline NumberIso round(int places) { return NumberIso::round(places); }
inline NumberIso floor(int places) { return NumberIso::floor(places); }
inline TextIso str(std::string_view format) { return TextIso::str(format); }
inline TextIso unitFormat(std::string_view unit) { return TextIso::unitFormat(unit); }
inline TextIso noteName(std::string_view zeroNote, bool octave = true) { return TextIso::noteName(zeroNote, octave); }
inline TextIso options(std::vector<std::string> list, int startIndex = 0) {
  return TextIso::options(std::move(list), startIndex);
}
template <MisoComparable B>
Iso<float, B> options(std::vector<B> list, int startIndex = 0) {
  return Iso<float, B>::options(std::move(list), startIndex);
}

/// base^x; backward ln(y) ÷ ln(base).
NumberIso pow(float base);
/// The one-character text of code point trunc(x) (0-255; "?" outside); backward the code
/// point of the first character, 0 for empty text.
TextIso letter();
/// lo + (hi - lo)·x.
NumberIso unitLerp(ClosedRange<float> range);
/// (x - lo) ÷ (hi - lo), as r·(-lo + x) with r = 1 ÷ (hi - lo).
NumberIso unitize(ClosedRange<float> range);
/// From one range onto another.
NumberIso lerp(ClosedRange<float> in, ClosedRange<float> out);
NumberIso lerp(float max, ClosedRange<float> out);
/// table[trunc(x) - startIndex], else -9999; backward the position (plus startIndex) of the
/// entry nearest the value in a rising table.
NumberIso lookupFunction(std::vector<float> table, int startIndex = 0);
/// Straight lines between neighbouring points (x, y); outside the first and last points,
/// and backward for a value no segment reaches, -9999.
NumberIso piecewise(const std::vector<std::pair<float, float>>& breaks);
/// c + a·e^(b·x).
NumberIso exponReg(float a, float b, float c);
/// (b·x + x·(a·x)) + c; backward the root chosen by `neg` (NaN when there is none).
NumberIso quadReg(float a, float b, float c, bool neg = false);
/// "250ms" up to 999, then "1.5s", rounded to `round` decimal places.
TextIso msSec(int round);
/// "440Hz" up to 999, then "2.5kHz", rounded to `round` decimal places.
TextIso hzKhz(int round);

/// One entry of a switcher's ordered list.
template <MisoComparable A>
struct SwitcherCheck {
  struct Int {
    int n;
    A value;
  };
  struct Range {
    ClosedRange<float> range;
    Iso<float, A> iso;
  };
  struct RangeString {
    ClosedRange<float> range;
    A value;
  };
  std::variant<Int, Range, RangeString> check;

  /// trunc(x) = n shows `value`; `value` reads back as n.
  static SwitcherCheck int_(int n, A value) { return {Int{n, std::move(value)}}; }
  /// x inside the range goes through the mapping; backward, the mapping's result counts only
  /// when it lands inside the range.
  static SwitcherCheck range(ClosedRange<float> r, Iso<float, A> iso) { return {Range{r, std::move(iso)}}; }
  /// x inside the range shows `value`; `value` reads back as the range's low end.
  static SwitcherCheck rangeString(ClosedRange<float> r, A value) { return {RangeString{r, std::move(value)}}; }
};

/// The first check that matches, else the default, else A's out-of-range value (forward) or
/// -9999 (backward).
template <MisoComparable A>
Iso<float, A> switcher(std::vector<SwitcherCheck<A>> checks, std::optional<Iso<float, A>> fallback = std::nullopt) {
  struct Table {
    std::vector<SwitcherCheck<A>> checks;
    std::optional<Iso<float, A>> fallback;
  };
  auto table = std::make_shared<const Table>(Table{std::move(checks), std::move(fallback)});
  return {[table](const float& x) -> A {
            // A number with no integer part to compare (NaN, infinities, beyond 64 bits) can
            // still fall in a range; it just never equals an `int` check.
            const auto t = isodetail::truncated(x);
            for (const auto& c : table->checks) {
              if (const auto* i = std::get_if<typename SwitcherCheck<A>::Int>(&c.check)) {
                if (t && *t == i->n) return i->value;
              } else if (const auto* r = std::get_if<typename SwitcherCheck<A>::Range>(&c.check)) {
                if (r->range.contains(x)) return r->iso.forward(x);
              } else if (const auto* s = std::get_if<typename SwitcherCheck<A>::RangeString>(&c.check)) {
                if (s->range.contains(x)) return s->value;
              }
            }
            return table->fallback ? table->fallback->forward(x) : outOfRange<A>();
          },
          [table](const A& y) -> float {
            for (const auto& c : table->checks) {
              if (const auto* i = std::get_if<typename SwitcherCheck<A>::Int>(&c.check)) {
                if (misoEquals(i->value, y)) return static_cast<float>(i->n);
              } else if (const auto* r = std::get_if<typename SwitcherCheck<A>::Range>(&c.check)) {
                const float w = r->iso.backward(y);
                if (r->range.contains(w)) return w;
              } else if (const auto* s = std::get_if<typename SwitcherCheck<A>::RangeString>(&c.check)) {
                if (misoEquals(s->value, y)) return s->range.lo;
              }
            }
            return table->fallback ? table->fallback->backward(y) : noMatch;
          }};
}

/// The same, for lists written in place: Miso::switcher({Check::int_(0, "Off")}, fallback).
inline Iso<float, std::string> switcher(std::vector<SwitcherCheck<std::string>> checks,
                                        std::optional<Iso<float, std::string>> fallback = std::nullopt) {
  return switcher<std::string>(std::move(checks), std::move(fallback));
}
inline Iso<float, float> switcher(std::vector<SwitcherCheck<float>> checks,
                                  std::optional<Iso<float, float>> fallback = std::nullopt) {
  return switcher<float>(std::move(checks), std::move(fallback));
}

// Built once in the library for the two output types in use.
extern template Iso<float, float> switcher<float>(std::vector<SwitcherCheck<float>>, std::optional<Iso<float, float>>);
extern template Iso<float, std::string> switcher<std::string>(std::vector<SwitcherCheck<std::string>>,
                                                              std::optional<Iso<float, std::string>>);

}  // namespace zv::Miso
