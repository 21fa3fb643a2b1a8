#pragma once

#include <string>
#include <string_view>

namespace zv {

/// The Unicode scalars of UTF-8 text. Each byte that does not start a well-formed sequence
/// becomes U+FFFD, so text from anywhere can be read.
std::u32string decodeUtf8(std::string_view text);

/// The first scalar of the text and the number of bytes it takes; U+FFFD with length 1 for a
/// malformed start, and {0, 0} for empty text.
struct DecodedScalar {
  char32_t scalar;
  std::size_t length;
};
DecodedScalar firstScalar(std::string_view text);

/// Appends a scalar as UTF-8; surrogates and values beyond U+10FFFF become U+FFFD.
void appendUtf8(std::string& out, char32_t scalar);
std::string encodeUtf8(std::u32string_view scalars);

/// White space and line ends in the Unicode sense (space separators, tab, line feed, vertical
/// tab, form feed, carriage return, next line, line and paragraph separators).
bool isUnicodeWhitespace(char32_t c);

/// The scalar lower-cased by Unicode's simple case mapping, whatever the process locale.
char32_t lowercased(char32_t c);
std::u32string lowercased(std::u32string_view text);
std::string lowercased(std::string_view text);

}  // namespace zv
