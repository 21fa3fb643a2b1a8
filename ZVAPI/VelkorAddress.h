#pragma once

#include <compare>
#include <cstdint>

#include "ZVAPI/Bytes.h"

namespace zv {

/// An address in a 7-bit-per-digit address space: one digit per byte of `value`, least
/// significant digit in the lowest byte.
struct VelkorAddress {
  std::uint32_t value = 0;

  constexpr VelkorAddress() = default;
  constexpr explicit VelkorAddress(std::uint32_t v) : value(v) {}

  /// The flat number of the address.
  constexpr int intValue() const {
    return static_cast<int>((value & 0x7F) + ((value >> 8) & 0x7F) * 128 + ((value >> 16) & 0x7F) * 16384 +
                            ((value >> 24) & 0x7F) * 2097152);
  }
  /// The address of a flat number; digits beyond the fourth are lost.
  static constexpr VelkorAddress fromInt(int flat) {
    auto n = static_cast<std::uint32_t>(flat);
    return VelkorAddress((n & 0x7F) | (((n >> 7) & 0x7F) << 8) | (((n >> 14) & 0x7F) << 16) | (((n >> 21) & 0x7F) << 24));
  }

  friend constexpr VelkorAddress operator+(VelkorAddress a, VelkorAddress b) {
    return fromInt(a.intValue() + b.intValue());
  }
  friend constexpr bool operator==(VelkorAddress, VelkorAddress) = default;
  friend constexpr auto operator<=>(VelkorAddress a, VelkorAddress b) { return a.intValue() <=> b.intValue(); }
};

/// `v` as `count` 7-bit digits, most significant first; bits above 7·count are dropped.
inline Bytes bytes7bit(std::int64_t v, int count) {
  Bytes out;
  if (count < 1) return out;
  out.reserve(static_cast<std::size_t>(count));
  for (int k = 1; k <= count; ++k) {
    const int shift = 7 * (count - k);
    out.push_back(static_cast<std::uint8_t>(shift >= 64 ? (v < 0 ? 0x7F : 0) : ((v >> shift) & 0x7F)));
  }
  return out;
}

}  // namespace zv
