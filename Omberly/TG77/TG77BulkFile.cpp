// Telling the instrument's whole-memory dump from other data, and each window's part in it.

#include "Omberly/TG77/TG77BulkFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "Omberly/TG77/TG77Multi.h"
#include "ZVAPI/Midi/SysexParser.h"

namespace Omberly::TG77 {

using namespace zv;

namespace {

// F0 43 0n 7A, two count bytes; then the ten header characters, 14 zeros and two memory bytes.
constexpr std::size_t bulkHeaderStart = 6;
constexpr std::size_t bulkHeaderLength = 10;
constexpr std::size_t bulkMemoryType = 30;
constexpr std::size_t bulkMemoryNumber = 31;
constexpr std::size_t smallestBulkDump = 34;
constexpr std::string_view ssHeader = "LM  8101SS";
// The frame's six bytes, the header, the checksum and F7.
constexpr std::size_t smallestSSBlock = 18;

bool carriesHeader(ByteSpan message, std::string_view header) {
  if (message.size() < bulkHeaderStart + bulkHeaderLength || header.size() != bulkHeaderLength) return false;
  return std::equal(header.begin(), header.end(), message.begin() + bulkHeaderStart);
}

/// A classified dump of the instrument, of any kind: its count says how long it is, so a dump
/// cut short or run into another is none.
bool isClassifiedDump(ByteSpan m) {
  if (m.size() < smallestBulkDump || m[0] != 0xF0 || m[1] != 0x43 || m[3] != 0x7A || m.back() != 0xF7) return false;
  const std::string_view header(reinterpret_cast<const char*>(m.data()) + bulkHeaderStart, bulkHeaderLength);
  if (!dumpStatus(header).matches(m[2])) return false;
  const std::size_t count = (static_cast<std::size_t>(m[4]) << 7) | m[5];
  if (count + 8 != m.size()) return false;
  if (m[6] != 'L' || m[7] != 'M' || m[8] != ' ' || m[9] != ' ') return false;
  return std::all_of(m.begin() + bulkHeaderStart, m.begin() + bulkHeaderStart + bulkHeaderLength,
                     [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

/// The one block of the instrument's memory that comes framed F0 43 0n 7E, the count (of the
/// header and what follows it) and the header "LM  8101SS"; no window holds it.
bool isSSBlock(ByteSpan m) {
  if (m.size() < smallestSSBlock || m[0] != 0xF0 || m[1] != 0x43 || (m[2] & 0xF0) != 0x00 || m[3] != 0x7E || m.back() != 0xF7) return false;
  const std::size_t count = (static_cast<std::size_t>(m[4]) << 7) | m[5];
  return count + 8 == m.size() && carriesHeader(m, ssHeader);
}

bool bulkZerosAfterHeader(ByteSpan m) {
  return std::all_of(m.begin() + bulkHeaderStart + bulkHeaderLength, m.begin() + bulkMemoryType, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

SysexByte dumpStatus(std::string_view header) {
  // Bit 5 free: 0n or 2n. 1n is a parameter change and 3n no message of the instrument's.
  return header == System::header ? SysexByte::masked(0x00, 0xD0) : SysexByte::highNibble(0x00);
}

bool isBulkFile(ByteSpan data) {
  // Nothing outside the messages, and no byte of a message above 7F: a message cut by a stray
  // status byte would leave its own bytes to the next one.
  std::size_t covered = 0;
  const auto views = sysexMessageViews(data);
  for (const ByteSpan m : views) {
    if (!isClassifiedDump(m) && !isSSBlock(m)) return false;
    if (std::any_of(m.begin() + 1, m.end() - 1, [](std::uint8_t b) { return b >= 0x80; })) return false;
    covered += m.size();
  }
  return !views.empty() && covered == data.size();
}

int bulkPartCount(ByteSpan data, std::string_view header) {
  const auto views = sysexMessageViews(data);
  return static_cast<int>(std::count_if(views.begin(), views.end(), [header](ByteSpan m) { return carriesHeader(m, header); }));
}

bool bulkFileHolds(ByteSpan data, const BulkPart& part) {
  if (!isBulkFile(data)) return false;
  std::vector<bool> seen(static_cast<std::size_t>(std::max(part.slots, 1)), false);
  int count = 0;
  for (const ByteSpan m : sysexMessageViews(data)) {
    if (!carriesHeader(m, part.header)) continue;
    const int size = static_cast<int>(m.size());
    if (std::find(part.dumpSizes.begin(), part.dumpSizes.end(), size) == part.dumpSizes.end() || !bulkZerosAfterHeader(m)) return false;
    std::size_t slot = 0;
    if (part.slots > 0) {
      // A slot twice would leave another to the initial data, which a window sending the bank
      // back would then write over what the instrument holds there.
      const auto& types = part.memoryTypes;
      if (std::find(types.begin(), types.end(), m[bulkMemoryType]) == types.end() || m[bulkMemoryNumber] >= part.slots) return false;
      slot = m[bulkMemoryNumber];
    }
    if (seen[slot]) return false;
    seen[slot] = true;
    ++count;
  }
  return count == static_cast<int>(seen.size());
}

MidiMessages bulkPartMessages(const MidiMessages& messages, std::string_view header) {
  MidiMessages out;
  for (const auto& m : messages) {
    if (carriesHeader(m.bytes(), header)) out.push_back(m);
  }
  return out.empty() ? messages : out;
}

ByteTransform slotOfPart(std::string_view header, ByteTransform slot) {
  return ByteTransform::b([header, slot = std::move(slot)](const Bytes& message) {
    if ((isClassifiedDump(message) || isSSBlock(message)) && !carriesHeader(message, header)) return Bytes{};
    return slot.call(message, nullptr);
  });
}

ValidBundle withBulkFiles(ValidBundle own, int smallest, std::function<bool(const Bytes&)> holds) {
  return {ValidSizeFn::fn([ownSize = std::move(own.validSize), smallest](int n) { return ownSize.check(n) || n >= smallest; }),
          ValidDataFn::fn([ownData = std::move(own.validData), holds = std::move(holds)](const Bytes& data) {
            return ownData.check(data) || holds(data);
          }),
          std::move(own.completeFetch)};
}

}  // namespace Omberly::TG77
