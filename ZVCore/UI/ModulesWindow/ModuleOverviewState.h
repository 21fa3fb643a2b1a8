#pragma once

#include <optional>
#include <string>

#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/SynthModuleManager.h"

namespace zv {

/// What the module overview shows: the uuid of the module and the manager's latest output.
struct ModuleOverviewState {
  std::optional<std::string> uuid;
  SynthModuleManager::Output output;

  /// The item of the uuid in the output's list, or null.
  const SynthModuleItem* moduleItem() const {
    if (!uuid) return nullptr;
    for (const auto& item : output.state.items) {
      if (item.uuid == *uuid) return &item;
    }
    return nullptr;
  }
};

/// The overview's state joined with the MIDI engine's.
struct ModuleOverviewStateWithMidi {
  std::optional<ModuleOverviewState> state;
  std::optional<ZVMidiEngine::State> midiEngineState;
};

}  // namespace zv
