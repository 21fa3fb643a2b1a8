#pragma once

// The editor pages of the six-operator voices: the operator panel, the operator box of the
// algorithm graph, the DX7 voice page and what the VCED+ACED page shares with it. Each
// value without arguments is built once, on first use, and shared; any thread may read it.

#include <optional>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::DX7 {

/// The operator's envelope, scaled by its output level, held at point 2 while a key is down.
const zv::PatchControllerPanelItem& opEnvItem();
/// The same envelope held at `sustainPoint` (past the fourth point, e.g. 1000, for none), scaled
/// by the output level only `withGain`.
zv::PatchControllerPanelItem opEnvItem(int sustainPoint, bool withGain = true);
/// The operator's keyboard level scaling, 3 wide.
const zv::PatchControllerPanelItem& levelScalingItem();
zv::PatchControllerPanelItem levelScalingItem(double width);
/// The operator panel's five rows: switch and frequency, the two displays with level and
/// velocity, levels and `ampModKnob`, rates and rate scaling, level scaling.
zv::PatchControllerBuilder opGrid(const zv::PatchControllerPanelItem& envItem, const zv::PatchControllerPanelItem& levelScaling,
                                  const zv::PatchControllerPanelItem& ampModKnob);
/// Every operator-relative parameter path of a voice, in the voice's own order: what copying
/// and pasting a whole operator carries.
const std::vector<zv::SynthPath>& opParamPaths();

/// One operator's panel over [prefix, i(n)] (prefix [op] or [voice, op]), captioned n + 1,
/// dimmed while the operator is off, drawing its envelope with `envItem`; `effects` come after
/// its own.
zv::PatchController opController(const zv::SynthPath& prefix, zv::PatchControllerEffects effects,
                                 const zv::PatchControllerPanelItem& envItem = opEnvItem());
/// The panel on the DX7 voice page: its "Amp Mod" knob edits the operator's own sensitivity.
const zv::PatchController& voiceOpController();
/// The operator box drawn inside the algorithm graph, over [prefix, i(n)]; its menu copies and
/// pastes the operator-relative `copyPaths`.
zv::PatchController algoOpController(const zv::SynthPath& prefix, const zv::PatchControllerPanelItem& envItem = opEnvItem(),
                                     const std::vector<zv::SynthPath>& copyPaths = opParamPaths());

/// The text of the operator box's frequency label: "x 2.00+3", "1000 Hz-7". Absent values
/// count as 0 (and the mode as ratio).
std::string opBoxFrequencyLabel(const zv::SynthPathInts& values);

/// The FM algorithm graph over [prefix, algo], its boxes over [prefix, op, i(n)].
zv::PatchController algoController(const zv::SynthPath& prefix);
/// The pitch envelope over [prefix, rate, i(k)] and [prefix, level, i(k)]; levels are drawn
/// around the centre line (50). It holds at `sustainPoint` (1000: nowhere).
zv::PatchControllerPanelItem pitchEnvItem(const zv::SynthPath& prefix, int sustainPoint = 1000, std::optional<double> width = 3.0);
/// A six-operator voice page over the voice's own paths: the algorithm graph of `opBox`es,
/// the algorithm and pitch and LFO panels, and three `opPanel`s that a switch turns to
/// operators 1-3 or 4-6.
zv::PatchController voicePage(const zv::PatchController& opPanel, const zv::PatchController& opBox);
/// The DX7 voice page.
const zv::PatchController& voiceController();

}  // namespace Omberly::DX7
