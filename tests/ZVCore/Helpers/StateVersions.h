#pragma once

// The versions of a state file that the crash test's writer writes one after another: version
// k is recognisable from its "_version" entry and has a large entry that depends on k, so a
// file cut short or mixed from two versions matches none.

#include <cstdint>

#include "ZVCore/Editor/EditorStateFile.h"

namespace zv::testing {

inline EditorStateEntries stateVersion(std::uint32_t k) {
  Bytes version(4);
  for (int b = 0; b < 4; ++b) version[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(k >> (8 * b));
  Bytes large(256 * 1024);
  for (std::size_t n = 0; n < large.size(); ++n) large[n] = static_cast<std::uint8_t>((n * 31 + k * 7) % 251);
  return {{"_version", version}, {"_bank_1", large}};
}

/// The version a file holds, when it holds one of them exactly.
inline std::optional<std::uint32_t> whichStateVersion(const EditorStateEntries& entries) {
  auto found = entries.find("_version");
  if (found == entries.end() || found->second.size() != 4) return std::nullopt;
  std::uint32_t k = 0;
  for (int b = 0; b < 4; ++b) k |= static_cast<std::uint32_t>(found->second[static_cast<std::size_t>(b)]) << (8 * b);
  if (entries != stateVersion(k)) return std::nullopt;
  return k;
}

}  // namespace zv::testing
