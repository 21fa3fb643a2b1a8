#pragma once

// The editor pages of the six-operator voices: the operator panel, the operator box of the
// algorithm graph, the DX7 voice page and what the VCED+ACED page shares with it. Each
// value without arguments is built once, on first use, and shared; any thread may read it.

#include <vector>

#include "ZVAPI/PatchController.h"

namespace Omberly::DX7 {

/// One operator's panel over [prefix, i(n)] (prefix [op] or [voice, op]), captioned n + 1,
/// dimmed while the operator is off; `effects` come after its own.
zv::PatchController opController(const zv::SynthPath& prefix, zv::PatchControllerEffects effects);
/// The panel on the DX7 voice page: its "Amp Mod" knob edits the operator's own sensitivity.
const zv::PatchController& voiceOpController();
/// The operator box drawn inside the algorithm graph, over [prefix, i(n)].
zv::PatchController algoOpController(const zv::SynthPath& prefix);
/// The operator's envelope, scaled by its output level.
const zv::PatchControllerPanelItem& opEnvItem();
/// The operator's keyboard level scaling.
const zv::PatchControllerPanelItem& levelScalingItem();
/// Every operator-relative parameter path of a voice, in the voice's own order: what copying
/// and pasting a whole operator carries.
const std::vector<zv::SynthPath>& opParamPaths();

/// The text of the operator box's frequency label: "x 2.00+3", "1000 Hz-7". Absent values
/// count as 0 (and the mode as ratio).
std::string opBoxFrequencyLabel(const zv::SynthPathInts& values);

/// The FM algorithm graph over [prefix, algo], its boxes over [prefix, op, i(n)].
zv::PatchController algoController(const zv::SynthPath& prefix);
/// The pitch envelope over [prefix, rate, i(k)] and [prefix, level, i(k)]; levels are drawn
/// around the centre line (50).
zv::PatchControllerPanelItem pitchEnvItem(const zv::SynthPath& prefix);
/// The DX7 voice page: the graph, algorithm and pitch and LFO panels, and three operator
/// panels that a switch turns to operators 1-3 or 4-6.
const zv::PatchController& voiceController();

}  // namespace Omberly::DX7
