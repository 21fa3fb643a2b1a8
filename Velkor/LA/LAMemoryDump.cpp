// The LA keyboards' whole memory as they dump it: the timbre, patch and tone memories, the
// rhythm setup, the reverb and part data and the system, one file. Each bank window and the
// system take such a file and read their own area of it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Velkor/LA/LA.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"

namespace Velkor::LA {

namespace {

struct LAMemoryAreaPlace {
  /// Where the area starts, and where the next area could start: the sizes of the rhythm setup,
  /// the reverb and part data and the system are not ours to read, so they reach to the next
  /// top address digit.
  zv::VelkorAddress start;
  zv::VelkorAddress end;
  /// The bytes of the area's data sets in the instrument's dump.
  int dumpSize;
};

// Data sets of 256 bytes are 266 with their framing. The first six add up to 24,360; without the
// reverb and part data and with the three song areas, 43,640.
constexpr std::array<LAMemoryAreaPlace, 9> laMemoryAreaPlaces{{
    {zv::VelkorAddress(0x050000), zv::VelkorAddress(0x050800), 4 * 266},
    {zv::VelkorAddress(0x070000), zv::VelkorAddress(0x072600), 19 * 266},
    {zv::VelkorAddress(0x080000), zv::VelkorAddress(0x090000), 64 * 266},
    // 340 bytes: one data set of 256 and one of 84.
    {zv::VelkorAddress(0x090000), zv::VelkorAddress(0x0A0000), 266 + 94},
    {zv::VelkorAddress(0x0D0000), zv::VelkorAddress(0x0E0000), 3 * 266},
    // The keyboards' 50 system bytes.
    {zv::VelkorAddress(0x100000), zv::VelkorAddress(0x110000), 60},
    {zv::VelkorAddress(0x0A0000), zv::VelkorAddress(0x0B0000), 64 * 266},
    // 2,432 bytes: nine data sets of 256 and one of 128.
    {zv::VelkorAddress(0x0B0000), zv::VelkorAddress(0x0C0000), 9 * 266 + 138},
    // 502 bytes: one data set of 256 and one of 246.
    {zv::VelkorAddress(0x0C0000), zv::VelkorAddress(0x0D0000), 266 + 256},
}};

const LAMemoryAreaPlace& laPlaceOf(LAMemoryArea area) { return laMemoryAreaPlaces[static_cast<std::size_t>(area)]; }

/// Header, three address bytes, checksum and F7.
constexpr std::size_t laDataSetFraming = 10;

struct LADataSetPlace {
  std::int64_t from;
  std::int64_t to;
};

/// Where a data set writes, by linear address, when it writes inside one area of the memory.
std::optional<LADataSetPlace> laMemoryPlace(zv::ByteSpan message) {
  static const zv::SysexMessageShape dataSet{.header = {0xF0, 0x41, zv::SysexByte::anyData(), 0x16, 0x12}};
  if (message.size() < laDataSetFraming || !dataSet.matches(message)) return std::nullopt;
  const std::int64_t from = laSysexWerk().address(message).intValue();
  const std::int64_t to = from + static_cast<std::int64_t>(message.size() - laDataSetFraming);
  for (const auto& place : laMemoryAreaPlaces) {
    if (from >= place.start.intValue() && to <= place.end.intValue()) return LADataSetPlace{from, to};
  }
  return std::nullopt;
}

}  // namespace

std::vector<int> laMemoryDumpSizes(LAMemoryArea area) {
  const auto own = static_cast<std::size_t>(area);
  std::vector<int> out;
  for (unsigned others = 0; others < (1u << laMemoryAreaPlaces.size()); ++others) {
    if (others & (1u << own)) continue;
    int size = laMemoryAreaPlaces[own].dumpSize;
    for (std::size_t k = 0; k < laMemoryAreaPlaces.size(); ++k) {
      if (others & (1u << k)) size += laMemoryAreaPlaces[k].dumpSize;
    }
    out.push_back(size);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool laMemoryDumpHolds(const zv::Bytes& data, LAMemoryArea area, zv::VelkorAddress size) {
  static const zv::SysexFileShape dataSets{.kinds = {{.header = {0xF0, 0x41, zv::SysexByte::anyData(), 0x16, 0x12}}}};
  if (!dataSets.matches(data)) return false;
  const std::int64_t start = laPlaceOf(area).start.intValue();
  const std::int64_t count = size.intValue();
  if (count <= 0) return false;
  std::vector<bool> written(static_cast<std::size_t>(count), false);
  for (const zv::ByteSpan message : zv::sysexMessageViews(data)) {
    const auto place = laMemoryPlace(message);
    if (!place) return false;
    for (std::int64_t at = std::max(place->from, start); at < std::min(place->to, start + count); ++at) {
      written[static_cast<std::size_t>(at - start)] = true;
    }
  }
  return std::find(written.begin(), written.end(), false) == written.end();
}

zv::MidiMessages laMemoryAreaMessages(const zv::MidiMessages& messages, LAMemoryArea area) {
  const auto& own = laPlaceOf(area);
  zv::MidiMessages out;
  for (const auto& m : messages) {
    const zv::Bytes bytes = m.bytes();
    const auto place = laMemoryPlace(bytes);
    // Not a dump of the memory areas: the window's own reader makes of it what it can.
    if (!place) return messages;
    if (place->from >= own.start.intValue() && place->to <= own.end.intValue()) out.push_back(m);
  }
  return out;
}

zv::ValidBundle laMemoryDumpValidity(zv::ValidBundle own, LAMemoryArea area, zv::VelkorAddress size) {
  const std::vector<int> sizes = laMemoryDumpSizes(area);
  const auto isDumpSize = [sizes](std::size_t n) { return std::binary_search(sizes.begin(), sizes.end(), static_cast<int>(n)); };
  return {zv::ValidSizeFn::fn([ownSize = own.validSize, isDumpSize](int n) {
            return ownSize.check(n) || (n > 0 && isDumpSize(static_cast<std::size_t>(n)));
          }),
          zv::ValidDataFn::fn([ownData = own.validData, isDumpSize, area, size](const zv::Bytes& data) {
            return ownData.check(data) || (isDumpSize(data.size()) && laMemoryDumpHolds(data, area, size));
          }),
          std::move(own.completeFetch)};
}

}  // namespace Velkor::LA
