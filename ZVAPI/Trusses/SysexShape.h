#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "ZVAPI/Trusses/ValidBundle.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {

/// One byte at a fixed place of a message: a value it must have, or only some of its bits (the
/// instrument puts a device id, a channel or a slot number in the others).
class SysexByte {
 public:
  /// Exactly this value.
  constexpr SysexByte(std::uint8_t value) : value_(value), mask_(0xFF) {}  // NOLINT: a byte is its own pattern
  /// These bits of it: `(byte & mask) == value`.
  static constexpr SysexByte masked(std::uint8_t value, std::uint8_t mask) { return {static_cast<std::uint8_t>(value & mask), mask}; }
  /// Any data byte (0-7F): a device id, a slot number.
  static constexpr SysexByte anyData() { return masked(0x00, 0x80); }
  /// A high nibble with any low nibble: a command with the channel or device number beside it
  /// (`0x1n`).
  static constexpr SysexByte highNibble(std::uint8_t nibble) { return masked(nibble, 0xF0); }

  constexpr bool matches(std::uint8_t byte) const { return (byte & mask_) == value_; }

 private:
  constexpr SysexByte(std::uint8_t value, std::uint8_t mask) : value_(value), mask_(mask) {}
  std::uint8_t value_;
  std::uint8_t mask_;
};

/// One kind of message of an instrument: the bytes it starts with (F0 included) and the sizes it
/// comes in (F0 to F7; none given: any size).
struct SysexMessageShape {
  std::vector<SysexByte> header;
  std::vector<int> sizes;

  bool matches(ByteSpan message) const;
};

/// What a file of an instrument's data is made of: sysex messages, each of one of the kinds
/// given, so many of them, and nothing else but what the format puts between them.
struct SysexFileShape {
  /// Every sysex message of the file is of one of these kinds.
  std::vector<SysexMessageShape> kinds;
  /// How many sysex messages the file holds; none given: any number but none.
  std::vector<int> messageCounts;
  /// Whether channel messages (a program change after each dump) may stand between messages.
  bool channelMessagesBetween = false;

  bool matches(ByteSpan file) const;
};

/// A file of messages of one kind, so many of them.
SysexFileShape sysexFileShape(std::initializer_list<SysexByte> header, std::vector<int> messageCounts = {},
                              std::vector<int> messageSizes = {});

/// Data of a valid size that is also made as the shape says.
ValidDataFn validDataWithShape(ValidDataFn sizeCheck, SysexFileShape shape);
/// The same bundle, its data and fetch checks also holding the bytes to the shape; the size
/// check alone stays a count of bytes (a file is first sorted by its size).
ValidBundle validBundleWithShape(ValidBundle bundle, const SysexFileShape& shape);
/// What the bundle takes, and besides it data of the other sizes when it is made as the shape
/// says: a format the instrument also sends in another framing or cut into other messages, whose
/// new sizes are taken by their bytes and not by their length alone.
ValidBundle validBundleOrShape(ValidBundle bundle, std::vector<int> otherSizes, SysexFileShape shape);

/// The slot of a bank that one of its messages names, or absent where it names none (a bank
/// select, a header before the dumps); given the message and its place among the data's
/// messages, for a dump that takes the slot it arrives at.
using SlotOfMessage = std::function<std::optional<int>(ByteSpan message, std::size_t place)>;
/// The slot in one byte of each message (counted from its F0); a message too short names none.
SlotOfMessage slotInByte(std::size_t index);
/// Whether data's messages name each of `slots` slots alike often, at least once, and none
/// outside them.
bool namesEachSlotAlike(ByteSpan data, int slots, const SlotOfMessage& slotOf);
/// The same bundle, its fetch check also asking that the messages name each slot of the bank
/// alike often. A bank is placed by the slot each message names: a fetch whose answers name one
/// slot twice and another not at all (an instrument that answered every request with its first
/// patch) would fill the first and leave the others as they were, so it is not the bank that was
/// asked for. A file is read as its bank reads it, whatever slots it names (one slot twice, one
/// past the bank), so the data check stays as it is, and the size check a count of bytes.
ValidBundle validBundleWithSlots(ValidBundle bundle, int slots, SlotOfMessage slotOf);

}  // namespace zv
