// Files of more than one of the instrument's memories: which layouts they come in, and how a
// bank window tells its own memory in them.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Omberly::FS1R {

using namespace zv;

namespace {

constexpr int memoryPerfDump = perfBodySize + 11;
constexpr int memoryVoiceDump = 608 + 11;
constexpr int memorySlots = 128;

/// The dumps to one first address byte in a file of several memories.
struct MemoryDumpArea {
  std::uint8_t address;
  int dumpSize;
  /// A memory: this many dumps, the last address byte numbering them from 0. An edit buffer:
  /// one dump, to address 00 00.
  int slots;
};

using MemoryDumpLayout = std::vector<MemoryDumpArea>;

const std::vector<MemoryDumpLayout>& memoryDumpLayouts() {
  static const std::vector<MemoryDumpLayout> layouts{
      // The factory set.
      {{0x11, memoryPerfDump, memorySlots}, {0x51, memoryVoiceDump, memorySlots}},
      // The performance being played, the voices of its four parts, then the performance memory.
      {{0x10, memoryPerfDump, 1},
       {0x40, memoryVoiceDump, 1},
       {0x41, memoryVoiceDump, 1},
       {0x42, memoryVoiceDump, 1},
       {0x43, memoryVoiceDump, 1},
       {0x11, memoryPerfDump, memorySlots}},
  };
  return layouts;
}

int layoutSize(const MemoryDumpLayout& layout) {
  int size = 0;
  for (const auto& area : layout) size += area.dumpSize * area.slots;
  return size;
}

bool layoutHolds(const MemoryDumpLayout& layout, std::uint8_t address) {
  return std::any_of(layout.begin(), layout.end(), [address](const MemoryDumpArea& area) { return area.address == address; });
}

/// Every message a dump of one of the layout's areas, with its count bytes and at its size, and
/// as many messages as the areas hold.
SysexFileShape layoutShape(const MemoryDumpLayout& layout) {
  SysexFileShape shape;
  int messages = 0;
  for (const auto& area : layout) {
    const int body = area.dumpSize - 11;
    shape.kinds.push_back(
        dumpShape({static_cast<std::uint8_t>((body >> 7) & 0x7F), static_cast<std::uint8_t>(body & 0x7F), area.address}, {area.dumpSize}));
    messages += area.slots;
  }
  shape.messageCounts = {messages};
  return shape;
}

bool isLayout(const Bytes& data, const MemoryDumpLayout& layout) {
  if (static_cast<int>(data.size()) != layoutSize(layout) || !layoutShape(layout).matches(data)) return false;
  std::vector<std::vector<bool>> seen;
  for (const auto& area : layout) seen.emplace_back(static_cast<std::size_t>(area.slots), false);
  for (const ByteSpan message : sysexMessageViews(data)) {
    const auto area = std::find_if(layout.begin(), layout.end(), [&](const MemoryDumpArea& a) { return a.address == message[6]; });
    const int slot = message[8];
    // A slot twice would leave another slot of the memory to the initial voice or performance,
    // which a window writing the bank back would then put in the instrument's memory.
    if (area == layout.end() || message[7] != 0x00 || slot >= area->slots) return false;
    auto& taken = seen[static_cast<std::size_t>(area - layout.begin())];
    if (taken[static_cast<std::size_t>(slot)]) return false;
    taken[static_cast<std::size_t>(slot)] = true;
  }
  // Each area holds no more than its slots, once each, and the messages add up to all of them.
  return true;
}

}  // namespace

std::vector<int> memoryDumpSizes(std::uint8_t address) {
  std::vector<int> out;
  for (const auto& layout : memoryDumpLayouts()) {
    if (layoutHolds(layout, address)) out.push_back(layoutSize(layout));
  }
  return out;
}

bool isMemoryDumpWith(const Bytes& data, std::uint8_t address) {
  const auto& layouts = memoryDumpLayouts();
  return std::any_of(layouts.begin(), layouts.end(),
                     [&](const MemoryDumpLayout& layout) { return layoutHolds(layout, address) && isLayout(data, layout); });
}

ValidBundle withMemoryDumps(ValidBundle own, std::uint8_t address) {
  const std::vector<int> sizes = memoryDumpSizes(address);
  return {ValidSizeFn::fn([ownSize = std::move(own.validSize), sizes](int n) {
            return ownSize.check(n) || std::find(sizes.begin(), sizes.end(), n) != sizes.end();
          }),
          ValidDataFn::fn([ownData = std::move(own.validData), address](const Bytes& data) {
            return ownData.check(data) || isMemoryDumpWith(data, address);
          }),
          std::move(own.completeFetch)};
}

ByteTransform slotOfDumpTo(std::uint8_t address, ByteTransform slot) {
  return ByteTransform::b([address, slot = std::move(slot)](const Bytes& message) {
    static const SysexMessageShape anyDump = dumpShape({}, {});
    if (message.size() > 6 && anyDump.matches(message) && message[6] != address) return Bytes{};
    return slot.call(message, nullptr);
  });
}

}  // namespace Omberly::FS1R
