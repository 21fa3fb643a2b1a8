#pragma once

// The JD-800's editor pages, as page descriptions, and the rules the JD-990's editor shares
// with them (the tone switch, the portamento panel, the effect chain labels and dims).

#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"

namespace Velkor::JD800 {

// ---- The voice page ----

/// The voice page: a page switcher (Common, A-D, Pitch, Filter, Amp, LFO) beside the tones'
/// on switches. `forPart`: a part's voice, which has no effects of its own.
zv::PatchController voiceController(bool forPart);
/// The common page; for a part its effect panels are hidden.
zv::PatchController voiceCommonController(bool forPart);
/// "enhance", "groupA", "groupB", "dist", "phaser", "spectrum", "delay", "chorus", "reverb".
const std::vector<std::string>& fxPanelIds();
/// The portamento panel at half strength while solo is off.
zv::PatchControllerAttrChanges portaDims(int solo);
/// common/tone/i(n)/on.
zv::SynthPath toneOnPath(int tone);
/// "A" ... "D".
std::string toneLetter(int tone);
/// "LFO 1" for index 0.
std::string lfoTitle(int index);

// ---- Effect chains ----

/// Block switch b of group g relabelled with the effect at position b of `order`; no change
/// when the position holds nothing the labels name.
zv::PatchControllerAttrChange blockLabelChange(int group, int block, const std::map<zv::SynthPathItem, std::string>& labels,
                                               const zv::SynthPath& order);
/// The four block switches of group A named by the effect in their place; nothing for an order
/// past the table.
zv::PatchControllerAttrChanges groupABlockLabels(int order);
zv::PatchControllerAttrChanges groupBBlockLabels(int order);
/// Whether block b of group g is on: its switch holds 1 (absent or any other value is off).
bool isBlockOn(const zv::SynthPathInts& values, int group, int block);
/// Each effect's panel dimmed while the block holding it is off.
zv::PatchControllerAttrChanges groupAPanelDims(const zv::SynthPathInts& values);
zv::PatchControllerAttrChanges groupBPanelDims(const zv::SynthPathInts& values);

// ---- The tone page and its sections ----

const zv::PatchController& toneController();
const zv::PatchController& pitchController();
const zv::PatchController& filterController();
const zv::PatchController& ampController();
/// Under lfo/i(index), its waveform select titled by `lfoTitle`.
const zv::PatchController& lfoController();
const zv::PatchController& pitchPaletteController();
const zv::PatchController& filterPaletteController();
const zv::PatchController& ampPaletteController();
const zv::PatchController& lfoPaletteController();
/// A tone's two LFOs, one above the other.
const zv::PatchController& lfoPage();
/// The wave select follows the wave group: internal waves, or the installed card's.
const zv::PatchControllerEffects& waveEffects();
zv::PatchControllerConfigParam waveParamMap(int group);

// ---- Envelopes ----

const zv::PatchControllerPanelItem& pitchEnvDisplay();
const zv::PatchControllerPanelItem& filterEnvDisplay();
const zv::PatchControllerPanelItem& ampEnvDisplay();
const zv::PatchControllerEffect& pitchEnvMenu();
const zv::PatchControllerEffect& filterEnvMenu();
const zv::PatchControllerEffect& ampEnvMenu();
/// section/env/kind/i(n) to the display key kind/i(n), 0-100 as 0-1.
zv::PatchControllerDisplayMap envUnitMap(zv::SynthPathItem section, zv::SynthPathItem kind, int index);
/// pitch/env/level/i(n) to level/i(n), as -1 ... 1.
zv::PatchControllerDisplayMap pitchLevelMap(int index);
/// 0 ... 100 as -1 ... 1.
double bipolarLevel(double value);

// ---- The module's other pages ----

zv::PatchController settingsController();
zv::PatchController systemController();
zv::PatchController partsController();
/// "Special" for the special part (5), else "Part n+1".
std::string partLabel(int index);
/// The special part hides its pan and effect items.
zv::PatchControllerAttrChanges partIndexDims(int index);
zv::PatchController specialSetupController();
const zv::PatchController& specialSetupCommonController();
const zv::PatchController& specialSetupKeysController();
const zv::PatchController& keyToneController();
const zv::PatchController& keyNameController();
/// Shows key group g (0-5): the selector's labels, its kept position, and the key's tone and name.
zv::PatchControllerAttrChanges keyGroupIndexChanges(const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);
/// Choosing cell v of group g: the key's tone and name, and its note played.
zv::PatchControllerAttrChanges keySelectChanges(int value, const zv::SynthPathInts& values, int group);
/// Every parameter path of a key, in one fixed order.
const std::vector<zv::SynthPath>& specialSetupKeyPaths();
/// The key's initial values along those paths, 0 where none.
const std::vector<int>& specialSetupKeyInitValues();

}  // namespace Velkor::JD800
