#pragma once

// The XV rhythm-set editor: the effects, the 88 keys an octave at a time, and each key's tone
// with its four waves. Every function builds a new description; only the tone name field is
// built once and shared.

#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::XV {

/// The page key of octave (or voice tone) n: `tone/n`.
zv::SynthPath xvTonePagePath(int n);

/// The whole rhythm editor: "FX" and the octaves "0"-"8" behind one switch, the common level
/// panel beside it.
zv::PatchController xvRhythmController(const CtrlConfig& config);
/// One octave of keys; the page's index is the octave. Picking a key shows and plays its tone.
zv::PatchController xvRhythmKeyController(const CtrlConfig& config);
/// The name of the tone whose index the key page sets.
const zv::PatchController& xvRhythmToneNameController();
/// The tone's pages ("Main", "WMT"), its switches and its copy button; the index is the tone.
zv::PatchController xvRhythmToneController(const CtrlConfig& config);
/// One tone on one screen: a wave at a time, pitch, filter, amp and outputs.
zv::PatchController xvRhythmToneMainController(const CtrlConfig& config);
/// One wave of the tone, chosen by its own switch; the index is the wave.
zv::PatchController xvRhythmWMTController(const CtrlConfig& config);
/// One wave as a column, labelled by its index; four make the "WMT" page.
zv::PatchController xvRhythmWMTColumnController(const CtrlConfig& config);

/// What the key page answers when octave `octave` is shown with grid cell `cell` chosen.
zv::PatchControllerAttrChanges xvRhythmOctaveChanges(int octave, int cell);
/// What the key page answers to a click on grid cell `cell` of octave `octave`.
zv::PatchControllerAttrChanges xvRhythmKeyClickChanges(int octave, int cell);

/// Every rhythm tone parameter a tone copy carries, tone-relative, in list order.
const std::vector<zv::SynthPath>& xvRhythmToneCopyPaths();
/// Every wave parameter a wave copy carries, wave-relative, in list order.
const std::vector<zv::SynthPath>& xvRhythmWaveCopyPaths();

}  // namespace Velkor::XV
