#pragma once

// The XV performance editor: common settings, effects, and one page per pair of parts, where a
// part chooses its patch or rhythm set by type, group and program.

#include <string>

#include "Velkor/XV/XV.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"

namespace Velkor::XV {

// ---- Frame, common page, multi-effects B and C ----

/// "Common", "FX", "FX2" (three multi-effects only), then one page per part pair.
zv::PatchController xvPerfController(const CtrlConfig& config);
/// The solo, effect-control and source selects and the voice reserves; `wide` for 32 parts.
zv::PatchController xvPerfCommonController(bool wide);
/// Multi-effects B and C one above the other.
zv::PatchController xvPerfFX2Controller(const CtrlConfig& config);
/// Knob at `voice/reserve/n`: "Voice Rsrv 1", then the part number alone.
zv::PatchControllerPanelItem xvVoiceReserveKnob(int n);
/// "1/2", "3/4", ... for page k.
std::string xvPerfPageLabel(int k);

// ---- Part page ----

/// One part: the core page, its receive switches and, where the model has them, scale tunings.
zv::PatchController xvPerfPartController(const CtrlConfig& config);
zv::PatchController xvPerfPartCoreController(const CtrlConfig& config);
zv::PatchController xvPerfPartRcvController();
zv::PatchController xvPerfPartScaleTuneController();
/// Hands part index `index` to the children; parts past 16 have no receive block to show.
zv::PatchControllerAttrChanges xvPerfPartIndexChanges(int index, const CtrlConfig& config);
/// What the Program select offers for the MSB and LSB at `bank/hi` and `bank/lo`.
zv::PatchControllerConfigParam xvPerfPartProgramParam(const zv::SynthPathInts& values, const CtrlConfig& config);

}  // namespace Velkor::XV
