#pragma once

// The SY77/TG77 voice editor's element pages and the pieces they share: the envelope
// drawings, the display maps, the filter page, the AWM and AFM element pages, the operator
// pages and the drum tab. Every page is a value built once, on first use, and shared.

#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"

namespace Omberly::TG77 {

// ---- Envelope drawings ----

/// An envelope of `pointCount` rate/level points and `releaseCount` release points, with a
/// hold time and a start level before them; bipolar draws levels -1...1 over the height.
zv::PatchControllerDisplay tg77Env(int pointCount, bool bipolar, int releaseCount);
/// The same for an amplitude envelope: its first level is always full, and in `mode` 1 its
/// first rate is drawn as a hold at full level.
zv::PatchControllerDisplay tg77AmpEnv(int pointCount, bool bipolar, int releaseCount);

// ---- Display maps and element paths ----

/// Stored rate 0-63 to 1/64 ... 1.
double displayRate(double x);
/// Stored level to its distance from `offset` in 63rds.
double displayLevel(double x, double offset);
/// `rate/n` and `level/n`, in that order.
std::vector<zv::PatchControllerDisplayMap> envPointMaps(int n, double levelOffset);
/// `release/rate/n` and `release/level/n`.
std::vector<zv::PatchControllerDisplayMap> releasePointMaps(int n, double levelOffset);
/// An element's parameter paths below its kind (`fm` or `wave`), read from element 0.
std::vector<zv::SynthPath> elementParmPaths(zv::SynthPathItem kind);

// ---- Labels and knobs shared by the pages ----

/// The prefix followed by n + 1.
std::string numberedLabel(int n, const std::string& prefix);
/// A knob labelled prefix + (n + 1) at `level/scale/<item>/n`.
zv::PatchControllerPanelItem levelScalingKnob(int n, const std::string& prefix, zv::SynthPathItem item);

// ---- Filter page and the placeholder ----

/// One filter block's 25 paths, relative to `filter/n`.
const std::vector<zv::SynthPath>& filterPastePaths();
const zv::PatchControllerPanelItem& filterEnvItem();
/// One filter, below `filter/n`.
const zv::PatchController& filterController();
/// The "?" button carrying the filter's copy menu, below `filter/n`.
const zv::PatchController& filterButtonController();
/// Both filters of an element behind a switch, with the common resonance and sensitivities.
const zv::PatchController& filtersController();
/// What an element or the drum tab shows where the voice mode has nothing to edit.
const zv::PatchController& disabledController();

// ---- AWM element ----

const zv::PatchControllerPanelItem& awmAmpEnvDisplay();
const zv::PatchController& awmAmpEnvController();
const zv::PatchControllerPanelItem& awmPitchEnvDisplay();
const zv::PatchController& awmPitchEnvController();
const std::vector<zv::SynthPath>& awmElementPaths();
/// Below `element/n`; edits `element/n/wave`.
const zv::PatchController& awmElementController();

// ---- AFM element ----

const zv::PatchControllerPanelItem& afmPitchEnvDisplay();
/// Below `element/n/fm`; edits `common/pitch/...`.
const zv::PatchController& afmPitchEnvController();
const std::vector<zv::SynthPath>& afmElementPaths();
/// The element's pitch envelope, filter and LFOs, below `element/n/fm`.
const zv::PatchController& afmElementController();

/// The knob shows the stored hold time upside down: 63 - v.
zv::PatchControllerAttrChanges holdTimeKnobChanges(int stored);
int invertHoldTime(int k);
const zv::PatchControllerPanelItem& opEnvDisplay();
/// One operator, below `op/n`.
const zv::PatchController& opController();
/// An operator's two input sources and levels, below `op/n`.
const zv::PatchController& opInputController();
/// Every parameter path of an operator but its routing, relative to `op/n`.
const std::vector<zv::SynthPath>& opPaths();
/// The operator box drawn in the algorithm graph, below `op/n`.
const zv::PatchController& miniOpController();
/// The graph of the element's algorithm, below `element/n/fm`.
const zv::PatchController& algorithmController();
/// Graph, algorithm choice, feedback slots, inputs, and the operator and other pages.
const zv::PatchController& afmAlgorithmController();

// ---- Drum set ----

/// One key's settings, below `rhythm/k`.
const zv::PatchController& drumKeyController();
/// The key buttons and the key's settings; the page's index is the key.
const zv::PatchController& drumController();
/// The drum page, or the placeholder while the voice is no drum set.
const zv::PatchController& drumSwitchController();
/// The voice editor's "Drum" tab.
const zv::PatchController& rhythmPageController();
/// "C1" for key 0 ... "C6" for key 60.
std::string drumKeyName(int key);

// ---- The voice editor ----

/// One element's level, ranges, pan table, microtuning and outputs, below `element/n`; its
/// pan table lists the editor's user pans (`pan/name`), then the 64 presets.
const zv::PatchController& elementLevelController();
/// The AFM element's pages under the element's `fm`.
const zv::PatchController& fmElementController();
/// The AFM wrapper, the AWM page and the placeholder, by page index 0, 1, 2.
const zv::PatchController& elementKindController();
/// Below `element/n`: the kind page of element n in the voice's mode.
const zv::PatchController& elementController();
/// The page of element `element` in voice mode `voiceMode`: 0 AFM, 1 AWM, 2 none.
int elementPageIndex(int element, int voiceMode);
/// Voice mode, volume, bends, effects, the element level panels and the controller panels;
/// the SY77 (`isSY77`) has no individual outputs.
zv::PatchController voiceCommonController(bool isSY77);
/// The voice editor: "Common", "Elem 1"-"Elem 4" and "Drum" with the element level strip,
/// both following the voice mode.
zv::PatchController voiceController(bool isSY77);

}  // namespace Omberly::TG77
