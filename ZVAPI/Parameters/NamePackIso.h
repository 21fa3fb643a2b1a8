#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {

/// Where a name lives in a body, and how it is written and read there. Written names are
/// ASCII only, padded with spaces or cut to the field; read names keep printable ASCII and
/// lose the white space after them. Spaces before a name are part of it: a name read and
/// written again, never edited, must go back to the instrument byte for byte.
struct NamePackIso {
  /// Half-open: [lo, hi).
  struct Range {
    int lo = 0;
    int hi = 0;
    int count() const { return hi - lo; }
    bool operator==(const Range&) const = default;
  };

  std::function<void(Bytes&, const std::string&)> pack;
  std::function<std::string(const Bytes&)> unpack;
  Range byteRange;

  /// The usual packing: one byte per character.
  static NamePackIso basic(Range range);
  /// The usual write and read rules with other conversions.
  static NamePackIso filtered(Range range, std::function<Bytes(const std::string&, int count)> toBytes,
                              std::function<std::string(const Bytes&)> toName);

  /// The bytes 0x20...0x7E as text.
  static std::string cleanBytesToString(const Bytes& bytes);
  /// The text's ASCII characters, padded with spaces or cut to `count`.
  static std::string filteredName(std::string_view name, int count);
  /// The text without white space and line ends at either end.
  static std::string trimmed(std::string_view name);
  /// The text without white space and line ends at its end: what a read name keeps.
  static std::string trailingTrimmed(std::string_view name);
};

/// f's forward runs on the name before it is written; f's backward on the name read.
NamePackIso operator>>(const Iso<std::string, std::string>& f, const NamePackIso& n);

}  // namespace zv
