#pragma once

// The JD-Xi drum kit page: four octave pages over a twelve-key grid that picks (and sounds) one
// of the kit's 37 partials, and that partial's editor below it, its "Main" page and its four
// wave-mix layers. Every description is built once, on first use, and shared.

#include <span>
#include <string>
#include <string_view>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JDXi {

// ---- Kit and keys ----

/// The kit page: octave switch "2"-"5", the kit level and the key page under `tone/0`-`tone/3`.
const zv::PatchController& jdxiDrumKitController();
/// The key grid above the partial editor; its index is the octave page (0-3).
const zv::PatchController& jdxiDrumKeyController();
/// The partial editor under `partial` + its index: the "Main"/"WMT" frame, the partial's
/// switches and its "Partial" menu.
const zv::PatchController& jdxiDrumPartialController();

/// The key label of partial index n: its note name, the key name after a blank for the first 26,
/// "--" past the kit's last partial.
std::string jdxiDrumKeyLabel(int n);
/// The key page's answer to a new octave page: the grid relabelled and the partial under the
/// chosen cell shown (partial 36, with the grid back on its first cell, where the cell names none).
zv::PatchControllerAttrChanges jdxiDrumKeyPageChanges(const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);
/// The key page's answer to a click on grid cell `cell` of octave page `page`: the partial shown
/// and its note sounded; a cell past the kit's last partial only sounds its note.
zv::PatchControllerAttrChanges jdxiDrumKeySelectChanges(int cell, const zv::SynthPathInts& values, int page);

// ---- Partial main page ----

/// Output and name, one wave-mix layer at a time, and pitch, filter and amp with their
/// rate-level envelopes.
const zv::PatchController& jdxiDrumPartialMainController();
/// The envelope display's time k: the stored value over 127.
zv::PatchControllerDisplayMap jdxiEnvTimeMap(int k);
/// The envelope display's level k: 64 on the centre line when bipolar, else the value over 127.
zv::PatchControllerDisplayMap jdxiEnvLevelMap(int k, bool bipolar);

// ---- Wave-mix layers ----

/// One layer at a time, chosen by its own switch; the index is the layer (0-3).
const zv::PatchController& jdxiDrumWMTController();
/// The four layers side by side as columns "p0"-"p3".
const zv::PatchController& jdxiDrumWMTPageController();
/// A layer column's heading: its "on" checkbox labelled "WMT " and the layer's number.
zv::PatchControllerAttrChanges jdxiWMTLayerLabelChange(int layer);

}  // namespace Velkor::JDXi
