/*
 * Turns a set of messages into one zero-filled image and cuts that image back into messages.
 * `fromData` splits a buffer and hands the pieces to `fromSysexData`, which sorts them by address,
 * measures their span and then copies. Reads go through `bytes`, with `data` first making the
 * address relative to the start.
 */
#include "ZVAPI/AddressMap/VelkorWerkData.h"

#include <algorithm>
#include <string>

#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Vocabulary/APIError.h"

namespace zv {

VelkorWerkData VelkorWerkData::fromSysexData(std::span<const Bytes> sysexData, const VelkorSysexTrussWerk& werk) {
  struct Kept {
    VelkorAddress address;
    ByteSpan data;
  };
  // The 2 stands for the checksum and F7. With `parseOffset` 12 the minimum is 14, so a message of
  // 20 bytes has 6 data bytes starting at 12, and one of 14 has none.
  const std::size_t minCount = static_cast<std::size_t>(std::max(werk.parseOffset, 0)) + 2;
  std::vector<Kept> kept;
  kept.reserve(sysexData.size());
  bool anyData = false;
  for (const Bytes& message : sysexData) {
    if (message.size() < minCount) continue;
    const ByteSpan data = ByteSpan(message).subspan(minCount - 2, message.size() - minCount);
    anyData = anyData || !data.empty();
    kept.push_back({werk.address(message), data});
  }
  if (!anyData) return {werk, VelkorAddress(), VelkorAddress(), {}};

  // Stable: of messages at one address, the one given later is copied later and wins.
  std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.address < b.address; });

  // `anyData` being set means at least one message was kept, so `front` exists, and the sort makes
  // it the lowest.
  const VelkorAddress start = kept.front().address;
  const std::int64_t startLinear = start.intValue();
  // The furthest end of any message, not just of the last: an earlier message that overlaps
  // past the last one must still land inside the slab. Addresses with stray top bits can read
  // below the start; such a message has no place in the image.
  std::int64_t length = 0;
  for (const Kept& k : kept) {
    const std::int64_t offset = k.address.intValue() - startLinear;
    // A message at offset 0 with 100 bytes and one at 50 with 10 end at 100 and 60, so the length
    // is 100.
    if (offset >= 0) length = std::max(length, offset + static_cast<std::int64_t>(k.data.size()));
  }
  // Tested before the slab is allocated, so far-apart addresses fail without taking the memory.
  if (length > maxSlabBytes) {
    throw APIError::error("Sysex data spans " + std::to_string(length) + " bytes from address " + start.hexString(4) +
                          ", more than the " + std::to_string(maxSlabBytes) + " any dump can take");
  }

  Bytes slab(static_cast<std::size_t>(length), 0);
  for (const Kept& k : kept) {
    const std::int64_t offset = k.address.intValue() - startLinear;
    if (offset < 0) continue;
    std::copy(k.data.begin(), k.data.end(), slab.begin() + offset);
  }
  return {werk, start, start + VelkorAddress::fromInt(length), std::move(slab)};
}

VelkorWerkData VelkorWerkData::fromData(ByteSpan data, const VelkorSysexTrussWerk& werk) {
  std::vector<Bytes> messages;
  for (const IndexRange& r : sysexMessageRanges(data)) messages.emplace_back(data.begin() + r.start, data.begin() + r.end);
  return fromSysexData(messages, werk);
}

Bytes VelkorWerkData::bytes(VelkorAddress offset, VelkorAddress size) const {
  const std::int64_t lo = offset.intValue();
  const std::int64_t count = size.intValue();
  // All or nothing: with a slab of 100, 20 bytes from offset 90 come back as 20 zeros, not as 10
  // bytes and 10 zeros.
  if (lo + count > static_cast<std::int64_t>(slab.size())) return Bytes(static_cast<std::size_t>(count), 0);
  return Bytes(slab.begin() + lo, slab.begin() + lo + count);
}

Bytes VelkorWerkData::data(VelkorAddress address, VelkorAddress size) const { return bytes(address - startAddress, size); }

MidiMessages VelkorWerkData::sysexMsgs(int deviceId, VelkorAddress offsetAddress, VelkorAddress msgContentSize) const {
  // Comes before the size test, so an empty slab gives no messages even for a content size of 0.
  if (slab.empty()) return {};
  const std::int64_t content = msgContentSize.intValue();
  if (content <= 0) throw APIError::error("Sysex data cannot be cut into messages of no data (size " + msgContentSize.hexString(4) + ")");
  MidiMessages out;
  const auto total = static_cast<std::int64_t>(slab.size());
  // Rounds up: 300 bytes in pieces of 128 give 427 / 128 = 3 messages, of 128, 128 and 44 bytes.
  out.reserve(static_cast<std::size_t>((total + content - 1) / content));
  for (std::int64_t k = 0; k < total; k += content) {
    const std::int64_t chunk = std::min(content, total - k);
    const VelkorAddress at = offsetAddress + startAddress + VelkorAddress::fromInt(k);
    out.push_back(werk.sysexMsg(deviceId, at, ByteSpan(slab).subspan(static_cast<std::size_t>(k), static_cast<std::size_t>(chunk))));
  }
  return out;
}

}  // namespace zv
