#pragma once

// Editor pages of the JV-1080 family: the wave chooser and envelope displays every tone-like
// block shares, and the rhythm note page. Each value is built once, on first use, and shared;
// any thread may read it.

#include <optional>
#include <utility>

#include "ZVAPI/PatchController.h"

namespace Velkor::JV1080 {

// ---- Wave chooser ----

/// "Wave Group" (Int-A, Int-B or a board), "Wave Number" listing that group's waves, and
/// "Wave Gain". The group select stands for two stored values: see `jvWaveGroupChange`.
const zv::PatchController& jvWaveController();
/// Select value -1 writes group 0 id 1 (Int-A), 0 group 0 id 2 (Int-B), n >= 1 group 2 id n
/// (board n), as one change. Without a changed [wave, group] value it reads 0.
std::optional<zv::PatchChange> jvWaveGroupChange(const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);
/// From the stored group and id: the wave-number list and the select value to show. Nothing
/// while either is unknown.
zv::PatchControllerAttrChanges jvWaveGroupConfig(const zv::SynthPathInts& values);

// ---- Envelope displays ----
//
// Four time points and four levels (three for amp, whose release always ends at zero) under
// [section, env], drawn with the sustain at point 2. The display's own menu copies and pastes
// the envelope under one type, so one section's envelope pastes into another.

using EnvItem = std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>;

/// Levels drawn around the centre: 0, 63 and 126 read -1, 0 and +1.
const EnvItem& jv1080PitchEnvItem();
const EnvItem& jv1080FilterEnvItem();
const EnvItem& jv1080AmpEnvItem();
/// [section, env, kind, n] to the display value [kind, n], 0-127 as 0-1.
zv::PatchControllerDisplayMap jv1080EnvUnitMap(zv::SynthPathItem section, zv::SynthPathItem kind, int index);

// ---- Rhythm note page ----
//
// One note of a rhythm set at a time, under [note, i(index)]: the 64-key selector, which plays
// the chosen key, the wave, pitch, filter and amplitude panels, controllers, outputs and the
// "Note" menu over the whole note.

const zv::PatchController& jv1080RhythmNoteController();
const zv::PatchController& jv1080RhythmNotePitchController();
const zv::PatchController& jv1080RhythmNoteFilterController();
const zv::PatchController& jv1080RhythmNoteAmpController();

// ---- System page ----

/// Four rows of one panel each: modes, controller sources, receive switches, preview notes.
/// Built anew at each call.
zv::PatchController jv1080GlobalController();

}  // namespace Velkor::JV1080
