#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {

/// An address or a size in a 7-bit-per-digit address space, kept as it travels in a message:
/// one digit per byte of `value`, least significant digit in the lowest byte.
///
/// Integers given to the constructor are taken as that packed form, unnormalised, so tables
/// can write addresses the way the instruments' documents print them (0x1000 is the digits
/// 10 00, linear 2048). Arithmetic runs on the linear value of the low four digits and packs
/// the result anew, wrapping modulo 2^28; equality, ordering and hashing use the packed value,
/// which for well-formed addresses is the order of the linear values.
struct VelkorAddress {
  std::int64_t value = 0;

  constexpr VelkorAddress() = default;
  constexpr explicit VelkorAddress(std::int64_t packed) : value(packed) {}
  /// The bytes folded most significant first, unmasked (an empty row is 0).
  explicit VelkorAddress(ByteSpan bytes);

  /// The linear value of the low four digits, each read without its top bit.
  constexpr int intValue() const {
    const auto v = static_cast<std::uint64_t>(value);
    return static_cast<int>((v & 0x7F) | ((v >> 8) & 0x7F) << 7 | ((v >> 16) & 0x7F) << 14 | ((v >> 24) & 0x7F) << 21);
  }
  /// The address of a linear value, modulo 2^28 (-1 is 7F 7F 7F 7F).
  static constexpr VelkorAddress fromInt(std::int64_t linear) {
    const auto n = static_cast<std::uint64_t>(linear);
    return VelkorAddress(static_cast<std::int64_t>((n & 0x7F) | ((n >> 7) & 0x7F) << 8 | ((n >> 14) & 0x7F) << 16 |
                                                   ((n >> 21) & 0x7F) << 24));
  }

  /// The `count` low bytes of the packed value, most significant first; beyond eight bytes the
  /// leading ones are the sign fill. Nothing for a count below 1.
  Bytes sysexBytes(int count) const;
  /// `sysexBytes(count)` as upper-case hex, two digits a byte, no separators.
  std::string hexString(int count) const;

  // Sums and products wrap modulo 2^28 in unsigned 64-bit arithmetic, which is exact there
  // (2^28 divides 2^64) and cannot overflow whatever the operands.
  friend constexpr VelkorAddress operator+(VelkorAddress a, VelkorAddress b) {
    return fromInt(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.intValue()) + static_cast<std::uint64_t>(b.intValue())));
  }
  friend constexpr VelkorAddress operator-(VelkorAddress a, VelkorAddress b) {
    return fromInt(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.intValue()) - static_cast<std::uint64_t>(b.intValue())));
  }
  friend constexpr VelkorAddress operator*(VelkorAddress a, std::int64_t n) {
    return fromInt(static_cast<std::int64_t>(static_cast<std::uint64_t>(a.intValue()) * static_cast<std::uint64_t>(n)));
  }
  friend constexpr VelkorAddress operator*(std::int64_t n, VelkorAddress a) { return a * n; }
  /// How many times b fits into a, truncating. A zero divisor is a broken description and stops
  /// the program.
  friend int operator/(VelkorAddress a, VelkorAddress b);

  friend constexpr bool operator==(VelkorAddress, VelkorAddress) = default;
  friend constexpr std::strong_ordering operator<=>(VelkorAddress a, VelkorAddress b) { return a.value <=> b.value; }
};

/// The address space's default device id, used when none is configured.
inline constexpr int VelkorDefaultDeviceId = 16;

/// The 7-bit checksum of address-map messages: the value that brings the sum of the
/// `addressCount` address bytes, the data bytes and itself to 0 modulo 128.
std::uint8_t VelkorChecksum(VelkorAddress address, ByteSpan dataBytes, int addressCount);

/// The bytes folded most significant first: v = (v << 8) | byte. Bits shifted past 64 are lost.
std::int64_t intMsbFirst(ByteSpan bytes);

/// `count` bytes of v, most significant first (the low 8·count bits; sign fill beyond 64).
Bytes bytesMsbFirst(std::int64_t v, int count);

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

template <>
struct std::hash<zv::VelkorAddress> {
  std::size_t operator()(const zv::VelkorAddress& a) const noexcept { return std::hash<std::int64_t>{}(a.value); }
};
