#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

/// A printf-style format with one numeric argument, read once and applied many times.
/// The output never depends on the process locale: the decimal separator is always ".".
///
/// Conversions: d i (signed), u x X o (unsigned), f F e E g G a A (floating point), with the
/// flags - + space 0 #, a width, a precision and the length modifiers hh h l ll q j z t L
/// (hh and h narrow integer conversions to 8 and 16 bits; the others are accepted and
/// ignored). "%%" gives "%". Every conversion formats the one argument. A conversion this
/// formatter does not know, a "*" width or precision, or a format ending inside a conversion
/// is copied as text.
class NumberFormat {
 public:
  explicit NumberFormat(std::string_view format);

  /// Integer conversions truncate the value toward zero (clamped to the 64-bit range, NaN as 0).
  std::string format(double value) const;
  /// Floating-point conversions take the value as a double.
  std::string formatInteger(std::int64_t value) const;

  struct Conversion {
    char conversion = 0;
    bool leftAlign = false, plus = false, space = false, zero = false, alternate = false;
    int width = 0;
    int precision = -1;
    int integerBits = 64;
  };

 private:
  struct Piece {
    std::string text;  // used when conversion.conversion == 0
    Conversion conversion;
  };
  std::vector<Piece> pieces_;
};

/// One-off formatting with a printf-style format; see NumberFormat.
std::string formatNumber(std::string_view format, double value);
std::string formatInteger(std::string_view format, std::int64_t value);

/// Reads a decimal number at the start of the text, the way a text scanner does: leading white
/// space and line ends are skipped, then the longest prefix of the form [+-] digits [. digits]
/// [e|E [+-] digits] (or [+-] . digits ...) is read; the rest is ignored. Absent when no number
/// starts the text. A number too large for a float reads as an infinity, too small as zero.
std::optional<float> scanNumberPrefix(std::string_view text);

/// Reads the whole text as a decimal number of the same form, with nothing before or after it.
std::optional<float> parseNumber(std::string_view text);

}  // namespace zv
