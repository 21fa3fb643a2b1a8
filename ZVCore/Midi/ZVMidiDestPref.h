#pragma once

#include <cstdint>

#include "ZVCore/Midi/ZVMidiDestination.h"

namespace zv {

/// The user's transmit settings for one destination, kept with the preferences. The MIDI
/// engine applies them to that destination's sender, whether they arrive before or after the
/// destination does.
struct ZVMidiDestPref {
  /// The destination's identifier.
  std::int32_t midiOut = 0;
  std::uint16_t chunkSize = ZVMidiDestination::defaultChunkSize;
  std::uint16_t bytesPerSecond = ZVMidiDestination::defaultBytesPerSecond;
  bool throttle = false;

  bool operator==(const ZVMidiDestPref&) const = default;
};

}  // namespace zv
