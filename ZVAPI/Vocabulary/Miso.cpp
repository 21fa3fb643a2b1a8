#include "ZVAPI/Vocabulary/Miso.h"

#include <cmath>

#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Utf8.h"

namespace zv::Miso {

template Iso<float, float> switcher<float>(std::vector<SwitcherCheck<float>>, std::optional<Iso<float, float>>);
template Iso<float, std::string> switcher<std::string>(std::vector<SwitcherCheck<std::string>>,
                                                       std::optional<Iso<float, std::string>>);

NumberIso ln() { return NumberIso::ln(); }
NumberIso exp() { return NumberIso::exp(); }

NumberIso pow(float base) {
  const float lnBase = std::log(base);
  return {[base](const float& x) { return std::pow(base, x); }, [lnBase](const float& y) { return std::log(y) / lnBase; }};
}

TextIso letter() {
  return {[](const float& x) -> std::string {
            const auto t = isodetail::truncated(x);
            if (!t || *t < 0 || *t > 255) return outOfRange<std::string>();
            std::string out;
            appendUtf8(out, static_cast<char32_t>(*t));
            return out;
          },
          [](const std::string& t) { return static_cast<float>(firstScalar(t).scalar); }};
}

NumberIso unitLerp(ClosedRange<float> range) { return m(range.hi - range.lo) >> a(range.lo); }

NumberIso unitize(ClosedRange<float> range) { return a(-range.lo) >> m(1.0f / (range.hi - range.lo)); }

NumberIso lerp(ClosedRange<float> in, ClosedRange<float> out) { return unitize(in) >> unitLerp(out); }

NumberIso lerp(float max, ClosedRange<float> out) { return lerp(ClosedRange<float>{0.0f, max}, out); }

NumberIso lookupFunction(std::vector<float> table, int startIndex) {
  struct Table {
    std::vector<float> values;
    std::int64_t start;
  };
  auto t = std::make_shared<const Table>(Table{std::move(table), startIndex});
  return {[t](const float& x) -> float {
            const auto v = isodetail::truncated(x);
            std::int64_t i = 0;
            if (!v || __builtin_sub_overflow(*v, t->start, &i)) return noMatch;
            if (i < 0 || static_cast<std::uint64_t>(i) >= t->values.size()) return noMatch;
            return t->values[static_cast<std::size_t>(i)];
          },
          [t](const float& y) -> float {
            const auto& T = t->values;
            if (T.empty() || std::isnan(y)) return noMatch;
            // Binary search for the nearest entry; a tie goes to the side the search came from.
            const std::size_t c = T.size();
            std::size_t lo = 0, hi = c, position = 0;
            while (true) {
              const std::size_t mid = (lo + hi) / 2;
              if (T[mid] == y) {
                position = mid;
                break;
              }
              if (T[mid] > y) {
                if (mid >= 1 && y > T[mid - 1]) {
                  position = std::fabs(T[mid - 1] - y) > std::fabs(T[mid] - y) ? mid : mid - 1;
                  break;
                }
                if (lo < mid) {
                  hi = mid;
                  continue;
                }
                position = mid;
                break;
              }
              lo = mid + 1;
              if (mid + 1 < c && T[mid + 1] > y) {
                position = std::fabs(T[mid + 1] - y) > std::fabs(T[mid] - y) ? mid : mid + 1;
                break;
              }
              if (lo < hi) continue;
              position = mid;
              break;
            }
            return static_cast<float>(static_cast<std::int64_t>(position) + t->start);
          }};
}

NumberIso piecewise(const std::vector<std::pair<float, float>>& breaks) {
  if (breaks.size() < 2) return a(0);
  std::vector<SwitcherCheck<float>> checks;
  checks.reserve(breaks.size() - 1);
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const auto [x0, y0] = breaks[i];
    const auto [x1, y1] = breaks[i + 1];
    checks.push_back(SwitcherCheck<float>::range({x0, x1}, lerp(ClosedRange<float>{x0, x1}, ClosedRange<float>{y0, y1})));
  }
  return switcher<float>(std::move(checks));
}

NumberIso exponReg(float a, float b, float c) { return m(b) >> exp() >> m(a) >> Miso::a(c); }

NumberIso quadReg(float a, float b, float c, bool neg) {
  return {[a, b, c](const float& x) { return (b * x + x * (a * x)) + c; },
          [a, b, c, neg](const float& y) {
            const float discriminant = (c - y) * (-4.0f * a) + b * b;
            const float root = std::sqrt(discriminant);
            return ((neg ? -root : root) - b) / (a + a);
          }};
}

namespace {

// Small values in the base unit, the rest in the unit a thousand times larger. Backward, a
// text that names the base unit, or a bare number, is read in the base unit; a text with the
// large unit is scaled back.
TextIso scaledUnits(int places, std::string smallUnit, std::string largeUnit) {
  const TextIso small = round(places) >> unitFormat(smallUnit);
  const TextIso large = m(0.001f) >> round(places) >> unitFormat(largeUnit);
  const TextIso shown = switcher<std::string>({SwitcherCheck<std::string>::range({0, 999}, small)}, large);
  return {shown.forward, [smallUnit, largeUnit](const std::string& t) -> float {
            if (isodetail::carriesUnit(t, smallUnit)) return scanNumberPrefix(t).value_or(0.0f);
            if (const auto bare = parseNumber(t)) return *bare;
            if (isodetail::carriesUnit(t, largeUnit)) return scanNumberPrefix(t).value_or(0.0f) / 0.001f;
            return noMatch;
          }};
}

}  // namespace

TextIso msSec(int round) { return scaledUnits(round, "ms", "s"); }

TextIso hzKhz(int round) { return scaledUnits(round, "Hz", "kHz"); }

}  // namespace zv::Miso
