#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Vocabulary/Bytes.h"

namespace zv {

/// Turns the bytes of one source's packets into MIDI messages. A system exclusive message may
/// span any number of packets; every other message must lie whole inside one packet (there is
/// no running status). One accumulator per source, fed in arrival order.
class SysexAccumulator {
 public:
  explicit SysexAccumulator(std::size_t maxSysexBytes = maxIncomingSysexBytes) : maxSysexBytes_(maxSysexBytes) {}

  /// The complete messages in `bytes`, in the order of their last bytes. Real-time bytes are
  /// delivered where they stand, also inside an open system exclusive message or between a
  /// status byte and its data. Bytes that form no message are dropped; so is a system
  /// exclusive message that grows past the limit, up to and including its F7. An F0 inside an
  /// open message drops what was collected (with a console line) and starts a new message, so
  /// that incoming bytes split into the same messages as the same bytes read from a file.
  std::vector<MidiMessage> parse(std::span<const std::uint8_t> bytes);

  /// A system exclusive message has begun and not yet ended.
  bool gettingSysex() const noexcept { return gettingSysex_; }
  /// The open message's bytes so far, from its F0; empty outside one, and once it has been
  /// found too long.
  const Bytes& sysexChunk() const noexcept { return sysexChunk_; }

 private:
  /// Collects the open message from `i` on; stops after its F7, before a real-time byte, or at
  /// the end. Answers where the walk goes on.
  std::size_t collectSysex(std::span<const std::uint8_t> bytes, std::size_t i, std::vector<MidiMessage>& out);

  std::size_t maxSysexBytes_;
  bool gettingSysex_ = false;
  /// The open message outgrew the limit: its bytes are skipped until its F7.
  bool overflowed_ = false;
  /// Bytes of the open message so far, also those past the limit.
  std::size_t openBytes_ = 0;
  Bytes sysexChunk_;
};

}  // namespace zv
