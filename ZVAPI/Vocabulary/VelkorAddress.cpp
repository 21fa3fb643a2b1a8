/*
 * Converts packed addresses to and from bytes, most significant first, and builds the hex text and
 * the message checksum on that form. Division works on the linear values instead.
 */
#include "ZVAPI/Vocabulary/VelkorAddress.h"

#include "ZVAPI/Vocabulary/APIError.h"

namespace zv {

VelkorAddress::VelkorAddress(ByteSpan bytes) : value(intMsbFirst(bytes)) {}

Bytes VelkorAddress::sysexBytes(int count) const { return bytesMsbFirst(value, count); }

std::string VelkorAddress::hexString(int count) const {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string out;
  for (const std::uint8_t byte : sysexBytes(count)) {
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0x0F]);
  }
  return out;
}

int operator/(VelkorAddress a, VelkorAddress b) {
  const int divisor = b.intValue();
  if (divisor == 0) fatal("Division of the address 0x" + a.hexString(4) + " by a zero size (0x" + b.hexString(4) + ")");
  return a.intValue() / divisor;
}

std::uint8_t VelkorChecksum(VelkorAddress address, ByteSpan dataBytes, int addressCount) {
  // Only the sum modulo 128 matters, so an unsigned sum that wraps at 2^64 is exact.
  std::uint64_t sum = 0;
  for (const std::uint8_t byte : address.sysexBytes(addressCount)) sum += byte;
  for (const std::uint8_t byte : dataBytes) sum += byte;
  // Negating and masking gives the complement modulo 128: a sum of 133 gives 123, and together
  // they make 256. A multiple of 128 gives 0.
  return static_cast<std::uint8_t>((0 - sum) & 0x7F);
}

std::int64_t intMsbFirst(ByteSpan bytes) {
  std::uint64_t v = 0;
  for (const std::uint8_t byte : bytes) v = (v << 8) | byte;
  return static_cast<std::int64_t>(v);
}

Bytes bytesMsbFirst(std::int64_t v, int count) {
  Bytes out;
  if (count < 1) return out;
  out.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int shift = 8 * (count - 1 - i);
    // Shifting a 64-bit value by 64 or more is undefined, so those bytes are filled from the sign:
    // with a count of 9 the first shift is 64, and -1 gives FF there.
    out.push_back(static_cast<std::uint8_t>(shift >= 64 ? (v < 0 ? 0xFF : 0) : ((v >> shift) & 0xFF)));
  }
  return out;
}

}  // namespace zv
