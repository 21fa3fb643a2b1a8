#pragma once

#include <array>
#include <cstddef>

#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {

/// A value spread over `nibbles` consecutive body bytes from an address, 4 bits in the low half
/// of each, most significant first; the high half of each byte is left as it is. Used as
/// `VelkorMsbMultiPackIso(2)(offset + VelkorAddress(0x10))`.
struct VelkorMsbMultiPackIso {
  int nibbles = 0;

  constexpr explicit VelkorMsbMultiPackIso(int nibbleCount) : nibbles(nibbleCount < 0 ? 0 : nibbleCount) {}

  /// The packing at an address; its byte count is the nibble count.
  PackIso operator()(VelkorAddress address) const;

  /// Piece i of n at an address: the low nibble of byte address + i holds value bits
  /// 4(n-1-i)...4(n-1-i)+3.
  static constexpr PackIso::Bytter piece(VelkorAddress address, int i, int n) {
    const int valueLo = 4 * (n - 1 - i);
    return PackIso::Bytter::b(address.intValue() + i, IntRange{0, 3}, IntRange{valueLo, valueLo + 3});
  }

  /// The same packing as literal pieces, for record tables (`splitRecord(pieces)`).
  template <std::size_t N>
  static constexpr std::array<PackIso::Bytter, N> pieces(VelkorAddress address) {
    std::array<PackIso::Bytter, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = piece(address, static_cast<int>(i), static_cast<int>(N));
    return out;
  }
};

}  // namespace zv
