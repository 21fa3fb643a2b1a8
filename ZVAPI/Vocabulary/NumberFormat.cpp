#include "ZVAPI/Vocabulary/NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "ZVAPI/Vocabulary/Utf8.h"

namespace zv {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Enough for any double in fixed notation (309 integer digits) besides the precision.
constexpr int maxPrecision = 512;

std::int64_t clampToInt64(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (v < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

template <class Int>
std::string digitsOf(Int v, int base) {
  char buf[72];
  auto r = std::to_chars(buf, buf + sizeof buf, v, base);
  return std::string(buf, r.ptr);
}

void uppercase(std::string& s) {
  for (auto& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 0x20);
}

std::string floatingBody(const NumberFormat::Conversion& c, double magnitude) {
  const int precision = std::min(c.precision, maxPrecision);
  std::string buf(400 + std::max(precision, 0), '\0');
  char* first = buf.data();
  char* last = first + buf.size();
  std::to_chars_result r{};
  switch (c.conversion) {
    case 'f': case 'F':
      r = std::to_chars(first, last, magnitude, std::chars_format::fixed, precision < 0 ? 6 : precision);
      break;
    case 'e': case 'E':
      r = std::to_chars(first, last, magnitude, std::chars_format::scientific, precision < 0 ? 6 : precision);
      break;
    case 'g': case 'G': {
      const int p = precision < 0 ? 6 : std::max(precision, 1);
      if (!c.alternate || !std::isfinite(magnitude)) {
        r = std::to_chars(first, last, magnitude, std::chars_format::general, p);
        break;
      }
      // "#" keeps the trailing zeros, so choose between the two styles as printf does.
      r = std::to_chars(first, last, magnitude, std::chars_format::scientific, p - 1);
      const std::string_view sci(first, static_cast<std::size_t>(r.ptr - first));
      int exponent = 0;
      const auto e = sci.find('e');
      std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
      if (p > exponent && exponent >= -4)
        r = std::to_chars(first, last, magnitude, std::chars_format::fixed, p - 1 - exponent);
      break;
    }
    default:  // a A
      r = precision < 0 ? std::to_chars(first, last, magnitude, std::chars_format::hex)
                        : std::to_chars(first, last, magnitude, std::chars_format::hex, precision);
      break;
  }
  if (r.ec != std::errc()) return "?";  // cannot happen with the buffer above; never show garbage
  std::string body(first, r.ptr);
  if (c.alternate && std::isfinite(magnitude) && c.conversion != 'a' && c.conversion != 'A' &&
      body.find('.') == std::string::npos) {
    // "#" always shows the decimal point.
    const auto e = body.find('e');
    body.insert(e == std::string::npos ? body.size() : e, ".");
  }
  if ((c.conversion == 'a' || c.conversion == 'A') && std::isfinite(magnitude)) body.insert(0, "0x");
  if (c.conversion == 'F' || c.conversion == 'E' || c.conversion == 'G' || c.conversion == 'A') uppercase(body);
  return body;
}

std::string render(const NumberFormat::Conversion& c, bool integerArgument, std::int64_t iv, double dv) {
  std::string sign;
  std::string prefix;
  std::string body;
  bool zeroPadAllowed = c.zero;
  const char conv = c.conversion;
  if (conv == 'd' || conv == 'i') {
    std::int64_t v = integerArgument ? iv : clampToInt64(dv);
    if (c.integerBits == 8) v = static_cast<std::int8_t>(static_cast<std::uint8_t>(v));
    if (c.integerBits == 16) v = static_cast<std::int16_t>(static_cast<std::uint16_t>(v));
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    if (v < 0) sign = "-";
    body = (c.precision == 0 && magnitude == 0) ? std::string() : digitsOf(magnitude, 10);
    if (c.precision >= 0) {
      zeroPadAllowed = false;
      const auto wanted = static_cast<std::size_t>(std::min(c.precision, maxPrecision));
      if (body.size() < wanted) body.insert(0, wanted - body.size(), '0');
    }
  } else if (conv == 'u' || conv == 'x' || conv == 'X' || conv == 'o') {
    std::uint64_t v = static_cast<std::uint64_t>(integerArgument ? iv : clampToInt64(dv));
    if (c.integerBits == 8) v = static_cast<std::uint8_t>(v);
    if (c.integerBits == 16) v = static_cast<std::uint16_t>(v);
    const int base = conv == 'u' ? 10 : conv == 'o' ? 8 : 16;
    body = (c.precision == 0 && v == 0) ? std::string() : digitsOf(v, base);
    if (conv == 'X') uppercase(body);
    if (c.precision >= 0) {
      zeroPadAllowed = false;
      const auto wanted = static_cast<std::size_t>(std::min(c.precision, maxPrecision));
      if (body.size() < wanted) body.insert(0, wanted - body.size(), '0');
    }
    if (c.alternate && conv == 'o' && (body.empty() || body[0] != '0')) body.insert(0, "0");
    if (c.alternate && v != 0 && conv == 'x') prefix = "0x";
    if (c.alternate && v != 0 && conv == 'X') prefix = "0X";
  } else {
    const double v = integerArgument ? static_cast<double>(iv) : dv;
    if (std::signbit(v)) sign = "-";
    body = floatingBody(c, std::fabs(v));
    if (!std::isfinite(v)) zeroPadAllowed = false;
    if (body.size() > 2 && (body[1] == 'x' || body[1] == 'X')) {
      prefix = body.substr(0, 2);
      body.erase(0, 2);
    }
  }
  if (sign.empty() && (conv != 'u' && conv != 'x' && conv != 'X' && conv != 'o')) {
    if (c.plus) sign = "+";
    else if (c.space) sign = " ";
  }
  const std::size_t length = sign.size() + prefix.size() + body.size();
  const auto width = static_cast<std::size_t>(c.width);
  if (length >= width) return sign + prefix + body;
  const std::size_t fill = width - length;
  if (c.leftAlign) return sign + prefix + body + std::string(fill, ' ');
  if (zeroPadAllowed) return sign + prefix + std::string(fill, '0') + body;
  return std::string(fill, ' ') + sign + prefix + body;
}

}  // namespace

NumberFormat::NumberFormat(std::string_view f) {
  std::string text;
  auto flushText = [&] {
    if (!text.empty()) pieces_.push_back({std::move(text), {}});
    text.clear();
  };
  std::size_t i = 0;
  const std::size_t n = f.size();
  while (i < n) {
    if (f[i] != '%') {
      text.push_back(f[i++]);
      continue;
    }
    if (i + 1 < n && f[i + 1] == '%') {
      text.push_back('%');
      i += 2;
      continue;
    }
    Conversion c;
    std::size_t j = i + 1;
    for (; j < n; ++j) {
      const char ch = f[j];
      if (ch == '-') c.leftAlign = true;
      else if (ch == '+') c.plus = true;
      else if (ch == ' ') c.space = true;
      else if (ch == '0') c.zero = true;
      else if (ch == '#') c.alternate = true;
      else break;
    }
    for (; j < n && isDigit(f[j]); ++j) c.width = std::min(c.width * 10 + (f[j] - '0'), 100000);
    if (j < n && f[j] == '.') {
      c.precision = 0;
      for (++j; j < n && isDigit(f[j]); ++j) c.precision = std::min(c.precision * 10 + (f[j] - '0'), 100000);
    }
    if (j + 1 < n && f[j] == 'h' && f[j + 1] == 'h') {
      c.integerBits = 8, j += 2;
    } else if (j < n && f[j] == 'h') {
      c.integerBits = 16, ++j;
    } else if (j + 1 < n && f[j] == 'l' && f[j + 1] == 'l') {
      j += 2;
    } else if (j < n && (f[j] == 'l' || f[j] == 'q' || f[j] == 'j' || f[j] == 'z' || f[j] == 't' || f[j] == 'L')) {
      ++j;
    }
    const bool known = j < n && std::string_view("diuxXofFeEgGaA").find(f[j]) != std::string_view::npos;
    if (!known) {
      // Not a conversion we can do: keep it as written.
      text.append(f.substr(i, j - i));
      i = j;
      continue;
    }
    c.conversion = f[j];
    flushText();
    pieces_.push_back({{}, c});
    i = j + 1;
  }
  flushText();
}

std::string NumberFormat::format(double value) const {
  std::string out;
  for (const auto& p : pieces_) out += p.conversion.conversion ? render(p.conversion, false, 0, value) : p.text;
  return out;
}

std::string NumberFormat::formatInteger(std::int64_t value) const {
  std::string out;
  for (const auto& p : pieces_) out += p.conversion.conversion ? render(p.conversion, true, value, 0) : p.text;
  return out;
}

std::string formatNumber(std::string_view format, double value) { return NumberFormat(format).format(value); }

std::string formatInteger(std::string_view format, std::int64_t value) {
  return NumberFormat(format).formatInteger(value);
}

namespace {

struct DecimalMatch {
  std::size_t length = 0;   // 0: no number
  long long exponent10 = 0;  // decimal exponent of the leading significant digit, for overflow
  bool allZero = true;
};

// The longest prefix of the form [+-] (digits [. digits] | . digits) [e|E [+-] digits].
DecimalMatch matchDecimal(std::string_view s) {
  DecimalMatch m;
  std::size_t i = 0;
  const std::size_t n = s.size();
  if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
  std::size_t intDigits = 0, fracDigits = 0;
  long long firstSignificant = 0;  // position of the first non-zero digit: integer digit count above it
  bool seenSignificant = false;
  long long integerPlaces = 0, leadingFractionZeros = 0;
  for (; i < n && isDigit(s[i]); ++i, ++intDigits) {
    if (s[i] != '0' && !seenSignificant) seenSignificant = true;
    if (seenSignificant) ++integerPlaces;
  }
  std::size_t end = intDigits > 0 ? i : 0;
  if (i < n && s[i] == '.') {
    std::size_t k = i + 1;
    for (; k < n && isDigit(s[k]); ++k, ++fracDigits) {
      if (!seenSignificant) {
        if (s[k] != '0') seenSignificant = true;
        else ++leadingFractionZeros;
      }
    }
    if (intDigits > 0 || fracDigits > 0) {
      i = k;
      end = k;
    }
  }
  if (end == 0) return m;
  m.allZero = !seenSignificant;
  firstSignificant = integerPlaces > 0 ? integerPlaces - 1 : -(leadingFractionZeros + 1);
  long long exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t k = i + 1;
    bool negative = false;
    if (k < n && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
    const std::size_t digitsStart = k;
    for (; k < n && isDigit(s[k]); ++k) exponent = std::min(exponent * 10 + (s[k] - '0'), 1000000000LL);
    if (k > digitsStart) {
      end = k;
      if (negative) exponent = -exponent;
    } else {
      exponent = 0;
    }
  }
  m.length = end;
  m.exponent10 = firstSignificant + exponent;
  return m;
}

std::optional<float> convertDecimal(std::string_view s, const DecimalMatch& m) {
  std::string_view number = s.substr(0, m.length);
  const bool negative = !number.empty() && number[0] == '-';
  if (!number.empty() && (number[0] == '+' || number[0] == '-')) number.remove_prefix(1);
  float value = 0;
  const auto r = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    value = (!m.allZero && m.exponent10 > 0) ? std::numeric_limits<float>::infinity() : 0.0f;
  } else if (r.ec != std::errc() || r.ptr != number.data() + number.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

}  // namespace

std::optional<float> scanNumberPrefix(std::string_view text) {
  while (!text.empty()) {
    const auto d = firstScalar(text);
    if (!isUnicodeWhitespace(d.scalar)) break;
    text.remove_prefix(d.length);
  }
  const auto m = matchDecimal(text);
  if (m.length == 0) return std::nullopt;
  return convertDecimal(text, m);
}

std::optional<float> parseNumber(std::string_view text) {
  const auto m = matchDecimal(text);
  if (m.length == 0 || m.length != text.size()) return std::nullopt;
  return convertDecimal(text, m);
}

}  // namespace zv
