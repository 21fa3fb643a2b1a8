/*
 * Converts between UTF-8 bytes and Unicode scalars, and lower-cases text on top of that. Decoding
 * peels one scalar at a time off the front of the text, and encoding appends one at a time to a
 * string. Lower-casing a UTF-8 string goes through both unless it is plain ASCII. Malformed input
 * is replaced instead of reported, so a round trip need not return the same bytes.
 */
#include "ZVAPI/Vocabulary/Utf8.h"

#include <locale.h>
#include <wctype.h>

namespace zv {

DecodedScalar firstScalar(std::string_view text) {
  if (text.empty()) return {0, 0};
  const auto b0 = static_cast<unsigned char>(text[0]);
  if (b0 < 0x80) return {b0, 1};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  // C0 and C1 are left out because they could only start overlong forms of ASCII. `minimum` is the
  // smallest value that needs this length: E0 80 80 passes the byte checks but yields 0, which is
  // below 0x800 and so rejected.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, c = b0 & 0x1F, minimum = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, c = b0 & 0x0F, minimum = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, c = b0 & 0x07, minimum = 0x10000;
  } else {
    return {0xFFFD, 1};
  }
  if (text.size() < length) return {0xFFFD, 1};
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[k]);
    // A bad continuation byte costs only the lead byte, so decoding resumes right after it: C3 41
    // gives U+FFFD and then 'A'.
    if ((b & 0xC0) != 0x80) return {0xFFFD, 1};
    c = (c << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past the last plane are not scalars.
  if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return {0xFFFD, 1};
  return {c, length};
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto d = firstScalar(text);
    out.push_back(d.scalar);
    // Length 0 is returned only for empty text, which the loop condition excludes, so each pass
    // shortens the text and the loop ends.
    text.remove_prefix(d.length);
  }
  return out;
}

void appendUtf8(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encodeUtf8(std::u32string_view scalars) {
  std::string out;
  out.reserve(scalars.size());
  for (char32_t c : scalars) appendUtf8(out, c);
  return out;
}

bool isUnicodeWhitespace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

namespace {

// The case tables come from the C library's own UTF-8 locale, opened once by name so that
// the process locale (which the application takes from the environment) plays no part.
locale_t caseLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return loc;
}

}  // namespace

char32_t lowercased(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
  const locale_t loc = caseLocale();
  // If the locale could not be opened, scalars beyond ASCII come back unchanged; ASCII was already
  // handled above.
  if (loc == static_cast<locale_t>(nullptr)) return c;
  return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc));
}

std::u32string lowercased(std::u32string_view text) {
  std::u32string out(text);
  for (auto& c : out) c = lowercased(c);
  return out;
}

std::string lowercased(std::string_view text) {
  // Plain ASCII, the common case, needs no decoding.
  bool ascii = true;
  for (char ch : text) ascii = ascii && static_cast<unsigned char>(ch) < 0x80;
  if (ascii) {
    std::string out(text);
    for (auto& ch : out)
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 0x20);
    return out;
  }
  // The byte length may change here, and malformed bytes come out as EF BF BD.
  return encodeUtf8(lowercased(decodeUtf8(text)));
}

}  // namespace zv
