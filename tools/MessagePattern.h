#pragma once

// What the answering instrument and the answer writer share: MIDI messages as hex text, a
// pattern of a message written the same way with "??" for any one byte and a last "*" for any
// bytes after, and the sysex messages of a file. Standard C++ alone, so that the instrument needs nothing but JACK.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace MessagePattern {

using Bytes = std::vector<std::uint8_t>;

/// "F0 43 75 …", upper case, one space between bytes.
inline std::string hex(std::span<const std::uint8_t> bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const std::uint8_t b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 0x0F];
  }
  return out;
}

/// One message's bytes; an absent byte matches any byte.
struct Pattern {
  std::vector<std::optional<std::uint8_t>> bytes;
  /// Any bytes may follow those given.
  bool anyAfter = false;
  std::string text;

  /// The whole message, byte for byte: a longer or shorter one matches only as `anyAfter` says.
  bool matches(std::span<const std::uint8_t> message) const {
    if (message.size() < bytes.size() || (!anyAfter && message.size() != bytes.size())) return false;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
      if (bytes[k] && *bytes[k] != message[k]) return false;
    }
    return true;
  }
};

/// Hex bytes separated by spaces, "??" for any byte, "*" last for any bytes after; nothing,
/// with the reason in `why`, for a word that is none of these or for no bytes at all.
inline std::optional<Pattern> parsePattern(std::string_view text, std::string& why) {
  Pattern out;
  std::size_t at = 0;
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  while (at < text.size()) {
    if (text[at] == ' ' || text[at] == '\t') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    const std::string_view word = text.substr(at, end - at);
    if (out.anyAfter) {
      why = "\"*\" comes last";
      return std::nullopt;
    }
    if (word == "*") {
      out.anyAfter = true;
    } else if (word == "??") {
      out.bytes.emplace_back(std::nullopt);
    } else if (word.size() == 2 && digit(word[0]) >= 0 && digit(word[1]) >= 0) {
      out.bytes.emplace_back(static_cast<std::uint8_t>(digit(word[0]) * 16 + digit(word[1])));
    } else {
      why = "\"" + std::string(word) + "\" is not a hex byte, ?? or a last *";
      return std::nullopt;
    }
    at = end;
  }
  if (out.bytes.empty()) {
    why = "no bytes";
    return std::nullopt;
  }
  out.text = std::string(text);
  return out;
}

/// The whole sysex messages of a file, in order. What lies outside them, and a message cut off
/// by a status byte or by the end, is left out and counted in `skipped`: an answer carries
/// nothing but whole messages.
inline std::vector<Bytes> sysexMessages(std::span<const std::uint8_t> file, std::size_t& skipped) {
  std::vector<Bytes> out;
  skipped = 0;
  std::size_t at = 0;
  while (at < file.size()) {
    if (file[at] != 0xF0) {
      ++skipped;
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    while (end < file.size() && file[end] < 0x80) ++end;
    if (end < file.size() && file[end] == 0xF7) {
      out.emplace_back(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(end + 1));
      at = end + 1;
    } else {
      skipped += end - at;
      at = end;
    }
  }
  return out;
}

}  // namespace MessagePattern
