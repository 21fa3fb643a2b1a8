#pragma once

// The pieces the XV voice and rhythm tone pages share, and the voice editor built from them.
// Every list of effects here is added by a page to its own; paths are local to that page's
// prefix (a tone, `tone/n`).

#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::XV {

// ---- Waves and sends ----

/// The wave group menu over `groupOptions` (keyed group × 100 + id), the two wave menus it
/// fills with that group's waves, and the binding of both wave numbers (nine effects).
zv::PatchControllerEffects xvWaveEffects(const OptionMap& groupOptions);
/// The knob with id `send` (`chorus` or `reverb`) edits `send` on a tone routed to an output
/// and `send/fx` on one routed through the multi-effect (three effects).
zv::PatchControllerEffects xvSendLevelEffects(zv::SynthPathItem send);
/// Both sends' knobs: those of `chorus`, then those of `reverb`.
const zv::PatchControllerEffects& xvSendEffects();

// ---- Envelopes ----

/// `time/n` and `level/n`: one point of an envelope, relative to it.
zv::SynthPath envTimePath(int n);
zv::SynthPath envLevelPath(int n);

/// An envelope drawing (id `env`) and the copy/paste menu that goes with it.
using XVEnvDisplay = std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>;
const XVEnvDisplay& xvPitchEnvDisplay();
const XVEnvDisplay& xvFilterEnvDisplay();
const XVEnvDisplay& xvAmpEnvDisplay();

/// "T1" ... "T4" at `section/env/time/0` ... `3`.
std::vector<zv::PatchControllerPanelItem> xvEnvTimeKnobs(zv::SynthPathItem section);
/// "L1" ... at `section/env/level/0` ... `count − 1`.
std::vector<zv::PatchControllerPanelItem> xvEnvLevelKnobs(zv::SynthPathItem section, int count = 4);
/// "L0" ... "L4", L0 being the start level at `section/env/level/-1`.
std::vector<zv::PatchControllerPanelItem> xvEnvLevelFrom0Knobs(zv::SynthPathItem section);

}  // namespace Velkor::XV

namespace Velkor::XV {

// ---- The voice editor ----

/// "LFO " and n + 1.
std::string lfoLabel(int n);

/// The whole voice editor: a switch over twelve pages, the four tones' on switches beside it.
zv::PatchController xvVoiceController(const CtrlConfig& config);
/// The multi-effect (with `index`, −1 for a voice or rhythm set), chorus and reverb panels.
zv::PatchController xvEffectsController(int index, const CtrlConfig& config);
/// The four control sources of the control matrix, one above the other.
zv::PatchController xvVoiceCtrlsController();
/// Control source n, its four destinations and the tones each reaches.
zv::PatchController xvVoiceCtrlController(int n);
zv::PatchController xvVoiceCommonController();

/// The voice truss's parameters of tone 0, relative to the tone: what one tone's copy holds.
std::vector<zv::SynthPath> xvToneCopyPaths(const CtrlConfig& config);
/// One tone on one page; the page's index is the tone. `copyPaths` are tone-relative.
zv::PatchController xvVoiceToneController(const OptionMap& waveGroupOptions, const std::vector<zv::SynthPath>& copyPaths);
zv::PatchController xvToneMainController(const OptionMap& waveGroupOptions, const std::vector<zv::SynthPath>& copyPaths);
/// The tone's key and velocity ranges in the tone mix table, side by side.
zv::PatchController xvToneRangeController();
/// One of the tone's two LFOs, chosen by its own switch.
zv::PatchController xvToneLFOController();

// The palette pages: one area of a tone, shown four times side by side.
zv::PatchController xvPitchPaletteController(const OptionMap& waveGroupOptions);
zv::PatchController xvFilterPaletteController();
zv::PatchController xvAmpPaletteController();
zv::PatchController xvLFOPaletteController();
zv::PatchController xvExtraPaletteController();

}  // namespace Velkor::XV
