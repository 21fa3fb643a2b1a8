#pragma once

// The D-50 family's pages that edit one tone: the wave, filter and amp panels of a partial (in
// the partial page's layout and in the tone strips' layout), the partial page, the pitch
// envelope panel, and the tone page and tone column that serve the upper tone (index 0, `hi`)
// or the lower tone (any other index, `lo`). Every page is built once, on first use, and shared.

#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"

namespace Velkor::D50 {

using PanelRows = std::vector<std::vector<zv::PatchControllerPanelItem>>;

// ---- The panels of one partial ----
//
// Their prefixes name the partial by the panel's index (0 for partial 1, 1 for partial 2); the
// page that embeds them puts the tone word in front.

/// `partial/n/item`.
zv::SynthPath d50PartialPrefix(int n, zv::SynthPathItem item);
/// The tone word of the state's full prefix (`hi` when it has none) and the partial index at its
/// third place (0 when there is none there).
zv::SynthPathItem d50ToneWord(const zv::PatchControllerState& state);
int d50PartialIndex(const zv::PatchControllerState& state);

/// Whether the panel's partial plays the synthesizer waves (and the filter), by the tone's
/// structure: partial 1 is a PCM partial in the structures 2, 3, 5 and 6, partial 2 in 4, 5 and
/// 6. A patch without a structure counts as structure 0.
bool d50IsSynthPartial(const zv::PatchControllerState& state);
/// `pcm/wave` dimmed for a synth partial; otherwise the waveform switch and the five pulse-width
/// controls.
zv::PatchControllerAttrChanges d50WaveDimChanges(const zv::PatchControllerState& state);
/// The whole filter panel dimmed unless its partial is a synth partial that is switched on.
zv::PatchControllerAttrChanges d50FilterDimChanges(const zv::PatchControllerState& state);
/// The whole panel dimmed while the partial is off; only when the change reaches the switch.
const zv::PatchControllerEffect& d50PartialOnDimEffect();
/// "P1", "P2" on the partial button.
const zv::PatchControllerEffect& d50PartialButtonLabelEffect();
/// "P?" until the panel's index is set; filed under [button].
const zv::PatchControllerPanelItem& d50PartialButton();
/// The filter's or amplifier's five-point envelope, sustained at the fourth point.
zv::PatchControllerPanelItem d50PartialEnvDisplay(const std::string& label);

/// The panel of each kind around its rows, with its prefix, colour, copy menu and dims.
zv::PatchController d50PartialWaveController(const PanelRows& rows);
zv::PatchController d50PartialFilterController(const PanelRows& rows);
zv::PatchController d50PartialAmpController(const PanelRows& rows);

/// The partial page's layout: no partial button.
const zv::PatchController& d50PartialWavePanel();
const zv::PatchController& d50PartialFilterPanel();
const zv::PatchController& d50PartialAmpPanel();
/// The tone strips' layout, each ending in the partial button that carries the copy menu.
const zv::PatchController& d50StripWavePanel();
const zv::PatchController& d50StripFilterPanel();
const zv::PatchController& d50StripAmpPanel();

// ---- The partial page and the pitch envelope ----

/// Every parameter of a partial block, in the block's order.
const std::vector<zv::SynthPath>& d50PartialCopyPaths();
/// The "Partial n" button with the copy menu of the whole partial, under partial/n.
const zv::PatchController& d50PartialMenuController();
/// One partial at a time: the "Partial" switcher sets the index of the wave, filter, amp and
/// menu pages together.
const zv::PatchController& d50PartialController();

/// The pitch envelope's drawing: four points, sustained at the third, levels -50...+50 over the
/// full height.
const zv::PatchControllerPanelItem& d50PitchEnvDisplay();
/// Rows under `common/pitch` with the envelope's copy menu on the display.
zv::PatchController d50PitchEnvController(const PanelRows& rows);
/// The tone page's pitch envelope with its modulation depths.
const zv::PatchController& d50PitchEnvPanel();

// ---- The tone page and the tone column ----

/// Index 0: `hi`; any other: `lo`.
const zv::PatchControllerPrefix& d50ToneSidePrefix();
/// The lower tone's page dimmed while the patch plays the upper tone alone ("Whole",
/// "Whole-S").
const zv::PatchControllerEffect& d50LowerToneDimEffect();
const zv::PatchController& d50StructurePanel();
const zv::PatchController& d50EQPanel();
const zv::PatchController& d50ChorusPanel();
/// The three LFOs behind one "LFO" switcher: in three rows, and in one.
const zv::PatchController& d50ToneLFOPanel();
const zv::PatchController& d50CompactLFOPanel();
/// The tone's name field, panel "name".
const zv::PatchControllerBuilder& d50ToneNamePanel();
/// "Upper Tone Name", "Lower Tone Name".
const zv::PatchControllerEffect& d50ToneNameLabelEffect();
/// Every tone common parameter under `common`, then every partial parameter under `partial/0`
/// and under `partial/1`: 147 paths.
const std::vector<zv::SynthPath>& d50ToneCopyPaths();
/// EQ, chorus, structure and name of one tone (a column of the Common/FX page).
const zv::PatchController& d50ToneColumnController();
/// A whole tone: pitch envelope, EQ, chorus, LFOs, structure, name and the partial page.
const zv::PatchController& d50ToneController();

// ---- The tone strips ----
//
// One tone in a strip, shown twice side by side (index 0 upper, 1 lower) by the patch editor.

/// The label "? Tone" at [tone, text], panel "label".
const zv::PatchControllerBuilder& d50ToneLabelPanel();
/// "Upper Tone", "Lower Tone".
const zv::PatchControllerEffect& d50ToneLabelEffect();
/// The pitch envelope in three rows: L0, the drawing and the key follow; the times; the levels.
const zv::PatchController& d50PitchEnvStripPanel();
/// Pitch envelope and modulation, LFOs, both partials' wave panels and the structure; the lower
/// strip dims in the Whole key modes.
const zv::PatchController& d50PitchWaveStrip();
/// Compact LFOs and both partials' filter (amp) panels; never dimmed by the key mode.
const zv::PatchController& d50FilterStrip();
const zv::PatchController& d50AmpStrip();

// ---- The patch editor ----

/// "Tone Bal" and the lower tone's partial switches and balance dimmed in "Whole" and "Whole-S".
const zv::PatchControllerEffect& d50PatchKeyModeEffect();
/// "Split" dimmed unless the key mode splits the keyboard ("Split", "Split-US", "Split-LS").
const zv::PatchControllerEffect& d50SplitKeyModeEffect();
/// The patch common settings over the two tone columns.
const zv::PatchController& d50CommonFXController();
/// The paged patch editor: Common/FX, Upper, Lower, Pitch/Wave, Filter, Amp.
const zv::PatchController& d50PatchController();

}  // namespace Velkor::D50
