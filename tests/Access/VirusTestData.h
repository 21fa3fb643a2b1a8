#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string_view>

#include "Access/Rsrc.h"
#include "ZVAPI/Vocabulary/Bytes.h"

// What the Virus tests read: seeded 7-bit bodies of any size and the library's own files.
namespace VirusTestData {

/// `count` bytes of 0-127 from a seeded generator, the same for the same seed.
inline zv::Bytes seededSevenBit(std::size_t count, std::uint32_t seed) {
  std::mt19937 gen(seed);
  zv::Bytes body(count);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  return body;
}

/// A .syx file of the library's resources, or nothing.
inline zv::Bytes syxResource(std::string_view name) {
  const auto bytes = Access::Rsrc::find(name, "syx");
  return bytes ? zv::Bytes(bytes->begin(), bytes->end()) : zv::Bytes{};
}

}  // namespace VirusTestData
