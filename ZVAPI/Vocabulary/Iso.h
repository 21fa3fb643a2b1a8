#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace zv {

/// The number a backward mapping gives when the text or value matches nothing; also what a
/// number option list shows for an input that selects no entry.
inline constexpr float noMatch = -9999.0f;

/// How the values that option lists and switchers produce compare, and what they show for an
/// input that selects nothing. Numbers compare exactly; texts ignore letter case.
template <class T>
struct MisoTraits;

template <>
struct MisoTraits<float> {
  static bool misoEquals(float a, float b) { return a == b; }
  static float outOfRange() { return noMatch; }
};

template <>
struct MisoTraits<std::string> {
  static bool misoEquals(const std::string& a, const std::string& b);
  static std::string outOfRange() { return "?"; }
};

template <class T>
concept MisoComparable = requires(const T& a, const T& b) {
  { MisoTraits<T>::misoEquals(a, b) } -> std::same_as<bool>;
  { MisoTraits<T>::outOfRange() } -> std::convertible_to<T>;
};

template <MisoComparable T>
bool misoEquals(const T& a, const T& b) {
  return MisoTraits<T>::misoEquals(a, b);
}

template <MisoComparable T>
T outOfRange() {
  return MisoTraits<T>::outOfRange();
}

/// The format and parse functions of a control that shows an integer value as text.
struct Pvm {
  std::function<std::string(int)> format;
  /// The backward mapping rounded to the nearest integer (halves away from zero); a text that
  /// gives no finite number inside the int range gives -9999.
  std::function<int(const std::string&)> parse;
};

template <class A, class B>
struct Iso;

namespace isodetail {
using NumberIso = Iso<float, float>;
using TextIso = Iso<float, std::string>;
NumberIso m(float k);
NumberIso d(float k);
NumberIso a(float k);
const NumberIso& ln();
const NumberIso& exp();
NumberIso round(int places);
NumberIso floor(int places);
TextIso str(std::string_view format);
TextIso unitFormat(std::string_view unit);
TextIso noteName(std::string_view zeroNote, bool octave);
Pvm pvm(const TextIso& iso);
/// Whether the text holds a number followed, after optional white space, by the unit (both
/// compared lower-cased); the unit is matched as plain text.
bool carriesUnit(std::string_view text, std::string_view unit);
const Iso<int, int>& bitInvert();
Iso<int, int> optionMap(std::vector<int> list);

/// trunc(x) when x is finite and inside the 64-bit range, else absent.
inline std::optional<std::int64_t> truncated(float x) {
  if (!(x >= -9223372036854775808.0f && x < 9223372036854775808.0f)) return std::nullopt;
  return static_cast<std::int64_t>(x);
}

template <class T>
T addSaturating(T x, T k) {
  if constexpr (std::is_integral_v<T>) {
    T r{};
    if (!__builtin_add_overflow(x, k, &r)) return r;
    return k > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  } else {
    return x + k;
  }
}
template <class T>
T subtractSaturating(T y, T k) {
  if constexpr (std::is_integral_v<T>) {
    T r{};
    if (!__builtin_sub_overflow(y, k, &r)) return r;
    return k < 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
  } else {
    return y - k;
  }
}
}  // namespace isodetail

/// A two-way value mapping: `forward` from a stored value to what the user sees, `backward`
/// from what the user enters to a stored value. Backward undoes forward only as far as each
/// constructor makes it so (rounding and option lists lose information).
///
/// Closures hold their constants by value or through one shared pointer, so copying a
/// mapping, however long its chain, costs two small function copies.
///
/// Numbers are 32-bit floats, computed in the order the formulas are written. Where an
/// integer is needed a number is truncated toward zero; a number that is not finite or lies
/// beyond the integer range selects nothing rather than being converted.
template <class A, class B>
struct Iso {
  std::function<B(const A&)> forward;
  std::function<A(const B&)> backward;

  static constexpr bool numberToNumber = std::is_same_v<A, float> && std::is_same_v<B, float>;
  static constexpr bool numberToText = std::is_same_v<A, float> && std::is_same_v<B, std::string>;

  /// x + k and y - k, for any numeric type. Integer results saturate instead of overflowing.
  static Iso a(A k)
    requires(std::is_same_v<A, B> && std::is_arithmetic_v<A>)
  {
    if constexpr (std::is_same_v<A, float>) {
      return isodetail::a(k);
    } else {
      return {[k](const A& x) { return isodetail::addSaturating(x, k); },
              [k](const B& y) { return isodetail::subtractSaturating(y, k); }};
    }
  }

  /// k·x and y ÷ k.
  static Iso m(float k)
    requires numberToNumber
  {
    return isodetail::m(k);
  }
  /// x ÷ k and k·y.
  static Iso d(float k)
    requires numberToNumber
  {
    return isodetail::d(k);
  }
  /// Natural logarithm and its inverse; one shared mapping.
  static const Iso& ln()
    requires numberToNumber
  {
    return isodetail::ln();
  }
  /// e^x and its inverse; one shared mapping.
  static const Iso& exp()
    requires numberToNumber
  {
    return isodetail::exp();
  }
  /// x rounded to `places` decimal places (negative places round to tens, hundreds ...),
  /// halves away from zero; backward returns its input.
  static Iso round(int places)
    requires numberToNumber
  {
    return isodetail::round(places);
  }
  /// x rounded down to `places` decimal places; backward returns its input.
  static Iso floor(int places)
    requires numberToNumber
  {
    return isodetail::floor(places);
  }

  /// The value through a printf-style format ("%g dB"); backward reads the number at the
  /// start of the text, 0 when there is none.
  static Iso str(std::string_view format)
    requires numberToText
  {
    return isodetail::str(format);
  }
  /// "%g" followed by the unit ("250ms"); backward reads a number that carries the unit
  /// anywhere in the text (letter case ignored), else the whole text as a number, else -9999.
  static Iso unitFormat(std::string_view unit)
    requires numberToText
  {
    return isodetail::unitFormat(unit);
  }
  /// Note names counted from the zero note: with octave numbers ("C-2": 60 gives "C3"), or
  /// names alone ("D": 0 gives "D").
  static Iso noteName(std::string_view zeroNote, bool octave = true)
    requires numberToText
  {
    return isodetail::noteName(zeroNote, octave);
  }

  /// The entry at trunc(x) - startIndex, else B's out-of-range value; backward the position of
  /// the first entry equal to the value (texts ignoring case) plus startIndex, else -9999.
  static Iso options(std::vector<B> list, int startIndex = 0)
    requires(std::is_same_v<A, float> && MisoComparable<B>)
  {
    struct Table {
      std::vector<B> list;
      std::int64_t start;
    };
    auto table = std::make_shared<const Table>(Table{std::move(list), startIndex});
    return {[table](const float& x) -> B {
              const auto t = isodetail::truncated(x);
              std::int64_t i = 0;
              if (!t || __builtin_sub_overflow(*t, table->start, &i)) return outOfRange<B>();
              if (i < 0 || static_cast<std::uint64_t>(i) >= table->list.size()) return outOfRange<B>();
              return table->list[static_cast<std::size_t>(i)];
            },
            [table](const B& y) -> float {
              for (std::size_t i = 0; i < table->list.size(); ++i)
                if (misoEquals(table->list[i], y)) return static_cast<float>(static_cast<std::int64_t>(i) + table->start);
              return noMatch;
            }};
  }

  /// 1 for values of 0 or less, 0 otherwise; its own inverse. One shared mapping.
  static const Iso& bitInvert()
    requires(std::is_same_v<A, int> && std::is_same_v<B, int>)
  {
    return isodetail::bitInvert();
  }
  /// i to list[i] (list[0] past the end, 0 for an empty list); back to the position of the
  /// first equal element, 0 when none is.
  static Iso optionMap(std::vector<int> list)
    requires(std::is_same_v<A, int> && std::is_same_v<B, int>)
  {
    return isodetail::optionMap(std::move(list));
  }

  /// The control adapter of a number-to-text mapping.
  Pvm pvm() const
    requires numberToText
  {
    return isodetail::pvm(*this);
  }
};

/// f then g: forward runs f first, backward runs g first.
template <class A, class B, class C>
Iso<A, C> pipe(Iso<A, B> f, Iso<B, C> g) {
  struct Both {
    Iso<A, B> f;
    Iso<B, C> g;
  };
  auto both = std::make_shared<const Both>(Both{std::move(f), std::move(g)});
  return {[both](const A& x) { return both->g.forward(both->f.forward(x)); },
          [both](const C& y) { return both->f.backward(both->g.backward(y)); }};
}

template <class A, class B, class C>
Iso<A, C> operator>>(Iso<A, B> f, Iso<B, C> g) {
  return pipe(std::move(f), std::move(g));
}

}  // namespace zv
