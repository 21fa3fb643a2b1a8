// The JD-990's framing, its two-byte values and the compact form of its larger records.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "Velkor/JD990/JD990.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkData.h"
#include "ZVAPI/Parameters/PackIso.h"

namespace Velkor::JD990 {

using zv::Bytes;
using zv::MidiMessages;
using zv::VelkorAddress;

// Frames the instrument's messages, splits 8-bit values over two bytes, and sends many-block
// records in few messages. The compact sender sends the map's first block by itself, then sorts
// the other blocks' messages by address, joins those that touch or overlap, and cuts each joined
// stretch into slices.
const zv::VelkorSysexTrussWerk& jd990SysexWerk() {
  static const zv::VelkorSysexTrussWerk werk({0x57}, 4);
  return werk;
}

// Byte 0 takes bit 7 of the value and byte 1 the low seven bits: 200 goes out as 1 and 72.
const zv::PackIso& jd990SplitPackIso() {
  using Bytter = zv::PackIso::Bytter;
  static const zv::PackIso iso = zv::PackIso::relSplit({
      Bytter::b(0, zv::IntRange{0, 0}, zv::IntRange{7, 7}),
      Bytter::b(1, zv::IntRange{0, 6}, zv::IntRange{0, 6}),
  });
  return iso;
}

namespace {

/// Where a data-set message writes and how many bytes.
struct Written {
  VelkorAddress address;
  // Data bytes only, without framing, so address plus count is where the write ends.
  int count = 0;
  Bytes message;
};

}  // namespace

MidiMessages jd990CompactSysexData(const zv::MultiBody& bodies, int deviceId, VelkorAddress address, const BlockMap& map) {
  MidiMessages out;
  if (map.empty()) return out;
  const auto& werk = jd990SysexWerk();

  const auto& first = map.front();
  if (const auto it = bodies.find(first.path); it != bodies.end()) {
    auto messages = first.werk.sysexDataFn()(it->second, deviceId, address + first.address);
    out.insert(out.end(), std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
  }

  std::vector<Written> written;
  for (std::size_t k = 1; k < map.size(); ++k) {
    const auto it = bodies.find(map[k].path);
    // A block with no body is skipped, which can leave a hole between its neighbours.
    if (it == bodies.end()) continue;
    for (const auto& message : map[k].werk.sysexDataFn()(it->second, deviceId, address + map[k].address)) {
      Bytes bytes = message.bytes();
      const int count = static_cast<int>(bytes.size()) - werk.parseOffset - 2;
      if (count <= 0) continue;
      // Braced values are evaluated left to right, so the address is read before the bytes are
      // moved away.
      written.push_back({werk.address(bytes), count, std::move(bytes)});
    }
  }
  std::stable_sort(written.begin(), written.end(), [](const Written& a, const Written& b) { return a.address < b.address; });

  // A stretch is a run of messages each starting no later than the previous ones end. Sending
  // across a hole would fill it with zeros and wipe that part of the instrument's record.
  std::size_t lo = 0;
  while (lo < written.size()) {
    // In a rhythm set tone 0 ends at byte 164, where tone 1 starts, so they join. Without tone 1,
    // tone 2 at 270 opens a new stretch.
    std::int64_t end = written[lo].address.intValue() + written[lo].count;
    std::size_t hi = lo + 1;
    while (hi < written.size() && written[hi].address.intValue() <= end) {
      end = std::max<std::int64_t>(end, written[hi].address.intValue() + written[hi].count);
      ++hi;
    }
    std::vector<Bytes> stretch;
    for (std::size_t k = lo; k < hi; ++k) stretch.push_back(std::move(written[k].message));
    // The messages already carry full addresses, so the offset given here is zero.
    auto messages = zv::VelkorWerkData::fromSysexData(stretch, werk).sysexMsgs(deviceId, VelkorAddress(0), VelkorAddress(0x200));
    out.insert(out.end(), std::make_move_iterator(messages.begin()), std::make_move_iterator(messages.end()));
    lo = hi;
  }
  return out;
}

// The function holds its own map, so it can outlive the caller's.
CompactSysexDataFn jd990CompactSysexDataFn(BlockMap map) {
  return [map = std::move(map)](const zv::MultiBody& bodies, int deviceId, VelkorAddress address) {
    return jd990CompactSysexData(bodies, deviceId, address, map);
  };
}

}  // namespace Velkor::JD990
