#include "Omberly/OmberlySysex.h"

#include <cstdint>

namespace Omberly {
namespace {

// Channels are 0-15. A larger one must not spill into the sub-status nibble: 0x20 + 0xF0
// would send a request as a parameter change.
std::uint8_t statusByte(std::uint8_t subStatus, int channel) { return static_cast<std::uint8_t>(subStatus | (channel & 0x0F)); }

// Bytes inside a message stay below 0x80, or a receiver would take them for status bytes.
void appendSevenBit(Bytes& out, const Bytes& more) {
  for (auto b : more) out.push_back(static_cast<std::uint8_t>(b & 0x7F));
}

}  // namespace

std::uint8_t checksum(const Bytes& bytes) {
  std::int64_t sum = 0;
  for (auto b : bytes) sum += b;
  return static_cast<std::uint8_t>((-sum) & 0x7F);
}

Bytes sysex(const Bytes& bytes) {
  Bytes out{0xF0, 0x43};
  appendSevenBit(out, bytes);
  out.push_back(0xF7);
  return out;
}

// GCC 12 at -O2 sees the insert after the one-byte start copy past that byte's end: it reads
// the first allocation's size for the grown vector's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#endif
Bytes sysexData(int channel, const Bytes& cmdBytes, const Bytes& bodyBytes) {
  Bytes cmd{statusByte(0x00, channel)};
  cmd.insert(cmd.end(), cmdBytes.begin(), cmdBytes.end());
  return sysexData(cmd, bodyBytes);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

Bytes sysexData(const Bytes& cmdBytesWithChannel, const Bytes& bodyBytes) {
  Bytes out{0xF0, 0x43};
  appendSevenBit(out, cmdBytesWithChannel);
  if (!cmdBytesWithChannel.empty()) out[2] = statusByte(0x00, out[2]);
  appendSevenBit(out, bodyBytes);
  out.push_back(checksum(bodyBytes));
  out.push_back(0xF7);
  return out;
}

Bytes fetchRequestBytes(int channel, const Bytes& cmdBytes) {
  Bytes out{0xF0, 0x43, statusByte(0x20, channel)};
  appendSevenBit(out, cmdBytes);
  out.push_back(0xF7);
  return out;
}

bool isBulkDump(const Bytes& data, std::uint8_t format, int size) {
  return size >= 4 && data.size() == static_cast<std::size_t>(size) && data[0] == 0xF0 && data[1] == 0x43 &&
         (data[2] & 0xF0) == 0x00 && data[3] == format;
}

zv::SysexByte countHigh(int count) { return static_cast<std::uint8_t>((count >> 7) & 0x7F); }
zv::SysexByte countLow(int count) { return static_cast<std::uint8_t>(count & 0x7F); }

zv::ValidBundle bulkDumpValidity(std::uint8_t format, int size) {
  // F0 43 0n, format, two count bytes ... checksum, F7: the count is of what lies between.
  const int count = size - 8;
  return oneMessageValidity(bulkDumpShape({format, countHigh(count), countLow(count)}, {size}));
}

zv::ValidBundle oneMessageValidity(zv::SysexMessageShape kind) {
  auto sizes = kind.sizes;
  return zv::validBundleWithShape(zv::ValidBundle::sizes(sizes), {.kinds = {std::move(kind)}, .messageCounts = {1}});
}

zv::SysexMessageShape bulkDumpShape(std::initializer_list<zv::SysexByte> header, std::vector<int> sizes) {
  std::vector<zv::SysexByte> bytes{0xF0, 0x43, zv::SysexByte::highNibble(0x00)};
  bytes.insert(bytes.end(), header.begin(), header.end());
  return {.header = std::move(bytes), .sizes = std::move(sizes)};
}

zv::SysexMessageShape namedDumpShape(std::uint8_t format, int count, std::string_view name, std::vector<int> sizes) {
  auto shape = bulkDumpShape({format, countHigh(count), countLow(count), 'L', 'M', ' ', ' '}, std::move(sizes));
  for (char c : name) shape.header.emplace_back(static_cast<std::uint8_t>(c));
  return shape;
}

}  // namespace Omberly
