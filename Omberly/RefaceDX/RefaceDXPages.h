#pragma once

// The reface DX voice page and its pieces: the algorithm display with an operator box per
// operator, the operator panels with their combined feedback and level-scaling controls, the
// effect panels and the pitch envelope. Functions build a new description on each call
// unless they return a reference, which is built once.

#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace Omberly::RefaceDX::Voice {

/// The twelve routings from the library's "reface-dx-algos" table; empty without it.
const std::vector<zv::DXAlgorithm>& algorithms();

/// An operator's frequency: 10^(coarse / 8 + fine / 100) Hz as "%.4g" in fixed mode; a ratio
/// as "%.3f" (coarse 0, 0.500-0.995) or "%.2f" (coarse 1-31) otherwise.
std::string freqText(bool fixed, int coarse, int fine);
/// The operator box's frequency label: "x 1.00-3" in ratio mode, "10 Hz" in fixed mode.
std::string boxFreqLabel(bool fixed, int coarse, int fine, int detune);
/// The combined feedback knob's text: −v is "vsw" (saw), +v "vsq" (square), 0 "0".
const zv::Iso<float, std::string>& feedbackIso();

/// The operator box's envelope: four rates and levels, scaled by the output level.
const zv::PatchControllerPanelItem& opEnvItem();
/// The knob and switch of one side's level scaling (`left` or `right`), standing for a signed
/// depth and a curve of four values.
std::vector<zv::PatchControllerEffect> levelScalingEffects(zv::SynthPathItem side);
const std::vector<zv::PatchControllerEffect>& opEffects();

/// One operator's panel under [op, i(n)].
const zv::PatchController& opController();
/// One operator's box in the algorithm display under [op, i(n)].
zv::PatchController miniOpController();
/// One effect under [common, fx, i(n)].
zv::PatchController fxController();
/// The pitch envelope under [common, pitch, env].
zv::PatchController pitchEnvController();
/// The voice page.
zv::PatchController controller();
/// The voice page over a given algorithm list (an empty one draws no routing).
zv::PatchController controller(std::vector<zv::DXAlgorithm> algorithmList);

}  // namespace Omberly::RefaceDX::Voice
