#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"

namespace zv {

/// The envelope display and edit menu of an attack-decay-sustain-release envelope whose four
/// stages, 0...127, lie under one prefix.
struct VelkorEnvController {
  /// The stage paths, in order.
  static const std::vector<SynthPath>& stagePaths();
  /// The edit-menu type; copied values go on the pasteboard as "com.mrkwl." followed by it.
  static constexpr const char* menuType = "VelkorADSREnv";
  static constexpr double displayScale = 127;

  /// The display item `envId` (labelled `label`) reading the stages under `prefix`, and the
  /// edit menu that copies, pastes, initialises (to `inits`, else 0, 0, 127, 0) and randomises
  /// the four stages together.
  static std::pair<PatchControllerPanelItem, PatchControllerEffect> adsr(const SynthPath& prefix, std::string label,
                                                                         std::optional<std::vector<int>> inits, SynthPath envId);
};

}  // namespace zv
