/*
 * Builds two-way conversions between numbers, display texts and table positions, each as a pair of
 * forward and backward functions. Parsed formats, lowered units and lists are prepared once and
 * held by shared pointer, so copies of a conversion stay cheap and don't depend on the builder's
 * arguments. Texts that can't be read give 0 or noMatch, depending on the conversion. The last
 * step, pvm, narrows a text conversion from float to int.
 */
#include "ZVAPI/Vocabulary/Iso.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Utf8.h"

namespace zv {

bool MisoTraits<std::string>::misoEquals(const std::string& a, const std::string& b) {
  // Case is ignored, so "c#3" and "C#3" count as the same text.
  return lowercased(std::string_view(a)) == lowercased(std::string_view(b));
}

namespace isodetail {

NumberIso m(float k) {
  // k must not be zero, or backward has nothing to divide by; the same holds for forward in d.
  return {[k](const float& x) { return k * x; }, [k](const float& y) { return y / k; }};
}

NumberIso d(float k) {
  return {[k](const float& x) { return x / k; }, [k](const float& y) { return k * y; }};
}

NumberIso a(float k) {
  return {[k](const float& x) { return k + x; }, [k](const float& y) { return y - k; }};
}

const NumberIso& ln() {
  // Only positive x has a finite logarithm; 0 gives minus infinity and negative x gives NaN.
  static const NumberIso iso{[](const float& x) { return std::log(x); }, [](const float& y) { return std::exp(y); }};
  return iso;
}

const NumberIso& exp() {
  // The std:: prefix matters in this namespace, where exp, round and floor also name the functions
  // that build conversions.
  static const NumberIso iso{[](const float& x) { return std::exp(x); }, [](const float& y) { return std::log(y); }};
  return iso;
}

// The digits lost going forward can't be recovered, so backward passes its input through: with one
// place, 1.26 becomes 1.3 and returns as 1.3. Halves go away from zero.
NumberIso round(int places) {
  const float p = std::pow(10.0f, static_cast<float>(places));
  if (places == 0) return {[](const float& x) { return std::round(x); }, [](const float& y) { return y; }};
  return {[p](const float& x) { return std::round(x * p) / p; }, [](const float& y) { return y; }};
}

// Goes toward minus infinity, not toward zero: with one place, -1.25 becomes -1.3.
NumberIso floor(int places) {
  const float p = std::pow(10.0f, static_cast<float>(places));
  if (places == 0) return {[](const float& x) { return std::floor(x); }, [](const float& y) { return y; }};
  return {[p](const float& x) { return std::floor(x * p) / p; }, [](const float& y) { return y; }};
}

// Going backward, a text from which no number can be scanned reads as 0, not as noMatch.
TextIso str(std::string_view format) {
  auto f = std::make_shared<const NumberFormat>(format);
  return {[f](const float& x) { return f->format(static_cast<double>(x)); },
          [](const std::string& t) { return scanNumberPrefix(t).value_or(0.0f); }};
}

namespace {

bool isAsciiDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Both arguments must already be lowercased. In "10 hz" the unit is found at 3, the space is
// skipped back to 2, and the digit before it settles the match.
bool carriesUnitLowered(std::u32string_view text, std::u32string_view unit) {
  if (unit.size() > text.size()) return false;
  for (std::size_t j = 0; j + unit.size() <= text.size(); ++j) {
    // The search goes on after an occurrence without a number before it: in "ms 5 ms" only the
    // second one counts.
    if (text.compare(j, unit.size(), unit) != 0) continue;
    // Everything between the number and the unit is white space, so all of it goes before
    // the unit; then the number must end in a digit, or in a digit and a point.
    std::size_t q = j;
    while (q > 0 && isUnicodeWhitespace(text[q - 1])) --q;
    if (q > 0 && isAsciiDigit(text[q - 1])) return true;
    if (q > 1 && text[q - 1] == U'.' && isAsciiDigit(text[q - 2])) return true;
  }
  return false;
}

const NumberFormat& plainNumber() {
  static const NumberFormat f("%g");
  return f;
}

}  // namespace

bool carriesUnit(std::string_view text, std::string_view unit) {
  return carriesUnitLowered(lowercased(decodeUtf8(text)), lowercased(decodeUtf8(unit)));
}

TextIso unitFormat(std::string_view unit) {
  struct Unit {
    std::string text;
    std::u32string lowered;
  };
  // The unit is kept twice: as given for writing, and lowered for the search in each backward
  // call.
  auto u = std::make_shared<const Unit>(Unit{std::string(unit), lowercased(decodeUtf8(unit))});
  return {[u](const float& x) { return plainNumber().format(static_cast<double>(x)) + u->text; },
          [u](const std::string& t) -> float {
            // A text that carries the unit falls back to 0 if its number can't be scanned; one
            // without it falls back to noMatch.
            if (carriesUnitLowered(lowercased(decodeUtf8(t)), u->lowered)) return scanNumberPrefix(t).value_or(0.0f);
            return parseNumber(t).value_or(noMatch);
          }};
}

namespace {

// The index is the number of semitones above C, so the order must not change; only sharps are
// listed.
constexpr std::array<std::u32string_view, 12> noteNames{U"C", U"C#", U"D", U"D#", U"E", U"F",
                                                       U"F#", U"G", U"G#", U"A", U"A#", U"B"};

int notePosition(std::u32string_view name) {
  for (std::size_t i = 0; i < noteNames.size(); ++i)
    if (noteNames[i] == name) return static_cast<int>(i);
  // An unknown name gives the same answer as C, and callers can't tell the two apart.
  return 0;
}

// An optional sign and decimal digits, nothing else, within 64 bits; otherwise 0.
std::int64_t readOctave(std::u32string_view s) {
  bool negative = false;
  if (!s.empty() && (s[0] == U'+' || s[0] == U'-')) {
    negative = s[0] == U'-';
    s.remove_prefix(1);
  }
  if (s.empty()) return 0;
  std::int64_t v = 0;
  for (char32_t c : s) {
    // One stray character voids the whole octave: "3x" reads 0, not 3.
    if (!isAsciiDigit(c)) return 0;
    const int digit = static_cast<int>(c - U'0');
    // Accumulating toward the sign keeps the most negative value readable.
    if (__builtin_mul_overflow(v, 10, &v)) return 0;
    if (negative ? __builtin_sub_overflow(v, digit, &v) : __builtin_add_overflow(v, digit, &v)) return 0;
  }
  return v;
}

struct ParsedNote {
  int index;
  std::int64_t octave;
};

// Only called with at least one scalar.
ParsedNote parseNote(std::u32string_view s) {
  char32_t letter = s[0];
  // Lowers the ASCII code by 0x20 to get the capital, since the table holds capitals only: "f#-2"
  // gives index 6 and octave -2.
  if (letter >= U'a' && letter <= U'z') letter -= 0x20;
  std::u32string name(1, letter);
  std::u32string_view octaveText = s.substr(1);
  if (s.size() >= 2 && s[1] == U'#') {
    name.push_back(U'#');
    octaveText = s.substr(2);
  }
  return {notePosition(name), readOctave(octaveText)};
}

// Division in C++ truncates toward zero, so a negative remainder needs one more step down: -1
// gives octave -1 here and position 11 (B) in floorMod12. The two must agree, so that 12 * octave
// + position is m again.
std::int64_t floorDiv12(std::int64_t m) { return m / 12 - ((m % 12 < 0) ? 1 : 0); }
int floorMod12(std::int64_t m) { return static_cast<int>(((m % 12) + 12) % 12); }

std::string noteText(int position) { return encodeUtf8(noteNames[static_cast<std::size_t>(position)]); }

}  // namespace

// zeroNote is the name shown for 0. With "C-2" and octaves, 61 becomes position 1 in octave -2 +
// 5, "C#3", and going back gives (3 + 2) * 12 + 1 = 61.
TextIso noteName(std::string_view zeroNote, bool octave) {
  const std::u32string zero = decodeUtf8(zeroNote);
  if (octave) {
    // An empty zero note stands for C0, which also keeps parseNote from reading a first scalar
    // that isn't there.
    const ParsedNote z = zero.empty() ? ParsedNote{0, 0} : parseNote(zero);
    const std::int64_t k = z.index;
    const std::int64_t zeroOctave = z.octave;
    return {[k, zeroOctave](const float& x) -> std::string {
              const auto v = truncated(x);
              std::int64_t m = 0, o = 0;
              if (!v || __builtin_add_overflow(k, *v, &m)) return "?";
              // Below the zero note, names keep running downward (B, A# ...) an octave lower.
              if (__builtin_add_overflow(zeroOctave, floorDiv12(m), &o)) return "?";
              return noteText(floorMod12(m)) + std::to_string(o);
            },
            [k, zeroOctave](const std::string& t) -> float {
              const std::u32string s = decodeUtf8(t);
              if (s.empty()) return noMatch;
              const ParsedNote n = parseNote(s);
              std::int64_t r = 0;
              // Each step works on the r left by the one before, and the first overflow ends the
              // chain. With zero note A0 (k = 9), "C1" gives 12 + 0 - 9 = 3.
              if (__builtin_sub_overflow(n.octave, zeroOctave, &r) || __builtin_mul_overflow(r, 12, &r) ||
                  __builtin_add_overflow(r, n.index, &r) || __builtin_sub_overflow(r, k, &r))
                return noMatch;
              // The range is tested on the float because a 64-bit integer just below 2^63 can
              // round up to 2^63.
              const float f = static_cast<float>(r);
              if (!(f > -9223372036854775808.0f && f < 9223372036854775808.0f)) return noMatch;
              return f;
            }};
  }
  // Without octaves the zero note must be a bare capital name from the table; "c#" or "C#3" would
  // count as C.
  const std::int64_t k = notePosition(zero);
  return {[k](const float& x) -> std::string {
            const auto v = truncated(x);
            std::int64_t m = 0;
            if (!v || __builtin_add_overflow(k, *v, &m)) return "?";
            return noteText(floorMod12(m));
          },
          [k](const std::string& t) -> float {
            const std::u32string s = decodeUtf8(t);
            // The result may be negative: with zero note D, "C" gives 0 - 2 = -2, which forward
            // turns into C again.
            return static_cast<float>(notePosition(s) - k);
          }};
}

Pvm pvm(const TextIso& iso) {
  auto shared = std::make_shared<const TextIso>(iso);
  return {[shared](int i) { return shared->forward(static_cast<float>(i)); },
          [shared](const std::string& t) -> int {
            // Rounding comes first so that 2.9999 becomes 3 rather than 2. The upper limit is
            // strict because 2^31 doesn't fit in an int, while -2^31 does.
            const float r = std::round(shared->backward(t));
            // Also false for NaN.
            if (!(r >= -2147483648.0f && r < 2147483648.0f)) return static_cast<int>(noMatch);
            return static_cast<int>(r);
          }};
}

}  // namespace isodetail
namespace isodetail {

const Iso<int, int>& bitInvert() {
  // Anything at or below 0 counts as off, so 5 goes to 0 and comes back as 1.
  static const Iso<int, int> iso{[](const int& x) { return x <= 0 ? 1 : 0; }, [](const int& y) { return y <= 0 ? 1 : 0; }};
  return iso;
}

Iso<int, int> optionMap(std::vector<int> list) {
  auto shared = std::make_shared<const std::vector<int>>(std::move(list));
  return Iso<int, int>{[shared](const int& i) {
                         const auto& l = *shared;
                         if (l.empty()) return 0;
                         if (i >= 0 && static_cast<std::size_t>(i) < l.size()) return l[static_cast<std::size_t>(i)];
                         // An index outside the list gets the first entry, just as an unknown
                         // value maps back to index 0.
                         return l[0];
                       },
                       [shared](const int& v) {
                         const auto& l = *shared;
                         // The first match wins: in {10, 20, 10}, index 2 gives 10, which goes
                         // back to index 0.
                         auto it = std::find(l.begin(), l.end(), v);
                         return it == l.end() ? 0 : static_cast<int>(it - l.begin());
                       }};
}

}  // namespace isodetail

}  // namespace zv
