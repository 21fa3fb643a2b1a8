#pragma once

// The pages that edit one JP-8080 voice: the section panels, the filter and amp pages and the
// voice common page. Most knobs are three-mode knobs that edit a value, its velocity morph
// amount or its control morph amount, as the morph edit mode at the full path `morph/mode`
// (0 off, 1 velocity, 2 control) chooses. That mode belongs to no stored data: the pages only
// read it. Every value is built once, on first use, and shared.

#include <utility>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::JP8080::Voice::Controller {

/// The modes of every mode knob of the voice pages.
inline constexpr int morphModeCount = 3;
/// The full path of the morph edit mode.
const zv::SynthPath& morphModePath();

/// The binding of the mode knob at each path P, six effects per path in list order: P/velo and
/// P/ctrl shown and ranged as modes 1 and 2, the shown mode following `morph/mode`, and turning
/// the knob writing P, P/velo or P/ctrl by that mode.
zv::PatchControllerEffects modeKnobEffects(const std::vector<zv::SynthPath>& paths);
/// The same binding for a knob whose morph amounts lie at paths of their own.
zv::PatchControllerEffects modeKnobEffects(const zv::SynthPath& path, const zv::SynthPath& veloPath, const zv::SynthPath& ctrlPath);

/// The panels "osc0", "osc1" and "osc".
const zv::PatchControllerBuilders& oscBuilders();
/// Oscillator 1's control labels by its wave, oscillator 2's by its wave and external input,
/// and the oscillator 2 controls the external input dims.
const zv::PatchControllerEffects& oscEffects();
/// The panels "lfo0" and "lfo1".
const zv::PatchControllerBuilders& lfoBuilders();
/// The panel "eq".
const zv::PatchControllerBuilder& eqPanel();
/// The one-row panel "pitch".
const zv::PatchControllerBuilder& pitchPanel();

/// The envelope displays under `env` with their copy menus, labelled "Filter" and "Amp".
const std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>& filterEnv();
const std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>& ampEnv();

/// The filter page, under `filter`.
const zv::PatchController& filter();
/// The amp page under `prefix`.
zv::PatchController amp(zv::PatchControllerPrefix prefix);
/// The amp page under `amp`.
const zv::PatchController& ampPage();

/// The 22 knobs the voice common page binds by `modeKnobEffects(paths)`, in binding order.
const std::vector<zv::SynthPath>& commonModeKnobPaths();

/// The voice common page under `patch` + its index: index 0 edits the upper part's voice and
/// labels the name field "Upper", any other index "Lower".
const zv::PatchController& common();

}  // namespace Velkor::JP8080::Voice::Controller
