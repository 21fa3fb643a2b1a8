/*
 * Checks raw bytes against a description of a sysex file, and builds validity checks from that
 * test. The file match walks the bytes once from the front, hands each complete F0 to F7 message
 * to the message match, and stops at the first byte that fits nothing. The bundle functions wrap
 * the checks they are given in new closures that own their copies of the shape, sizes or slot
 * function. Slot counting is separate and affects only the fetch check.
 */
#include "ZVAPI/Trusses/SysexShape.h"

#include <algorithm>

#include "ZVAPI/Midi/SysexParser.h"

namespace zv {

namespace {

// Negative counts are skipped before the cast, which would turn them into huge sizes. An empty
// list matches nothing, so callers for whom empty means "any" test that first.
bool countIsOneOf(const std::vector<int>& counts, std::size_t n) {
  return std::any_of(counts.begin(), counts.end(), [n](int c) { return c >= 0 && static_cast<std::size_t>(c) == n; });
}

// The data bytes a channel message carries after its status byte.
std::size_t channelDataCount(std::uint8_t status) {
  const std::uint8_t kind = status & 0xF0;
  // Program change and channel pressure carry one data byte: status C5 masks to C0 and gives 1,
  // while 93 masks to 90 and gives 2.
  return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

}  // namespace

bool SysexMessageShape::matches(ByteSpan message) const {
  if (!sizes.empty() && !countIsOneOf(sizes, message.size())) return false;
  // Must come before the loop, which indexes the message by header position.
  if (message.size() < header.size()) return false;
  for (std::size_t k = 0; k < header.size(); ++k) {
    if (!header[k].matches(message[k])) return false;
  }
  return true;
}

bool SysexFileShape::matches(ByteSpan file) const {
  std::size_t count = 0;
  std::size_t at = 0;
  while (at < file.size()) {
    const std::uint8_t b = file[at];
    if (b == 0xF0) {
      // Stops at the first byte with its high bit set, which has to be the closing F7.
      std::size_t end = at + 1;
      while (end < file.size() && file[end] < 0x80) ++end;
      // A message left open, or cut by another status byte, is no message of the instrument's.
      if (end == file.size() || file[end] != 0xF7) return false;
      const ByteSpan message = file.subspan(at, end + 1 - at);
      if (!std::any_of(kinds.begin(), kinds.end(), [&](const SysexMessageShape& kind) { return kind.matches(message); })) {
        return false;
      }
      ++count;
      at = end + 1;
      continue;
    }
    // A data byte without its own status byte fails here, so running status is not accepted.
    if (!channelMessagesBetween || b < 0x80 || b >= 0xF0) return false;
    const std::size_t dataCount = channelDataCount(b);
    for (std::size_t k = 1; k <= dataCount; ++k) {
      if (at + k >= file.size() || file[at + k] >= 0x80) return false;
    }
    at += 1 + dataCount;
  }
  // Empty data or channel messages alone fail, even if `messageCounts` lists 0.
  if (count == 0) return false;
  return messageCounts.empty() || countIsOneOf(messageCounts, count);
}

SysexFileShape sysexFileShape(std::initializer_list<SysexByte> header, std::vector<int> messageCounts, std::vector<int> messageSizes) {
  return {.kinds = {SysexMessageShape{.header = std::vector<SysexByte>(header), .sizes = std::move(messageSizes)}},
          .messageCounts = std::move(messageCounts)};
}

ValidDataFn validDataWithShape(ValidDataFn sizeCheck, SysexFileShape shape) {
  return ValidDataFn::fn([sizeCheck = std::move(sizeCheck), shape = std::move(shape)](const Bytes& bytes) {
    return sizeCheck.check(bytes) && shape.matches(bytes);
  });
}

ValidBundle validBundleWithShape(ValidBundle bundle, const SysexFileShape& shape) {
  return {std::move(bundle.validSize), validDataWithShape(std::move(bundle.validData), shape),
          validDataWithShape(std::move(bundle.completeFetch), shape)};
}

ValidBundle validBundleOrShape(ValidBundle bundle, std::vector<int> otherSizes, SysexFileShape shape) {
  auto orShaped = [&otherSizes, &shape](ValidDataFn known) {
    // The inner closure copies `otherSizes` and `shape`, because it outlives the locals that
    // `orShaped` refers to.
    return ValidDataFn::fn([known = std::move(known), otherSizes, shape](const Bytes& bytes) {
      return known.check(bytes) || (countIsOneOf(otherSizes, bytes.size()) && shape.matches(bytes));
    });
  };
  ValidDataFn data = orShaped(std::move(bundle.validData));
  ValidDataFn fetch = orShaped(std::move(bundle.completeFetch));
  ValidSizeFn size = ValidSizeFn::fn([known = std::move(bundle.validSize), otherSizes](int n) {
    return known.check(n) || (n >= 0 && countIsOneOf(otherSizes, static_cast<std::size_t>(n)));
  });
  return {std::move(size), std::move(data), std::move(fetch)};
}

SlotOfMessage slotInByte(std::size_t index) {
  return [index](ByteSpan message, std::size_t) -> std::optional<int> {
    // The last byte, F7, is never a slot: index 5 needs a message of at least 7 bytes.
    if (index + 1 >= message.size()) return std::nullopt;
    return message[index];
  };
}

bool namesEachSlotAlike(ByteSpan data, int slots, const SlotOfMessage& slotOf) {
  if (slots < 1) return false;
  std::vector<int> named(static_cast<std::size_t>(slots), 0);
  const auto messages = sysexMessageViews(data);
  for (std::size_t place = 0; place < messages.size(); ++place) {
    const auto slot = slotOf(messages[place], place);
    if (!slot) continue;
    if (*slot < 0 || *slot >= slots) return false;
    ++named[static_cast<std::size_t>(*slot)];
  }
  // With three slots, counts 2, 2, 2 pass, 2, 1, 2 fail, and 0, 0, 0 fail on the first test.
  return named.front() > 0 && std::all_of(named.begin(), named.end(), [&named](int n) { return n == named.front(); });
}

ValidBundle validBundleWithSlots(ValidBundle bundle, int slots, SlotOfMessage slotOf) {
  ValidDataFn fetch = ValidDataFn::fn([check = std::move(bundle.completeFetch), slots, slotOf = std::move(slotOf)](const Bytes& bytes) {
    return check.check(bytes) && namesEachSlotAlike(bytes, slots, slotOf);
  });
  return {std::move(bundle.validSize), std::move(bundle.validData), std::move(fetch)};
}

}  // namespace zv
