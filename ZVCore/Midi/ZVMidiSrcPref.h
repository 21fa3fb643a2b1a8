#pragma once

#include <cstdint>

namespace zv {

/// The user's roles for one MIDI source, kept with the preferences.
struct ZVMidiSrcPref {
  /// The source's identifier.
  std::int32_t midiIn = 0;
  /// Its notes are played through the editors.
  bool isPlay = false;
  /// Its controller messages drive mapped parameters.
  bool isCtrl = false;
  /// Its control input is read with NRPN.
  bool withNRPN = false;

  bool operator==(const ZVMidiSrcPref&) const = default;
};

}  // namespace zv
