#pragma once

// Editor pages of the JV-1080 family: the wave chooser and envelope displays every tone-like
// block shares, the voice page with its tone pages, four-tone sections and effects panel, the
// rhythm note page and the system page. What returns a reference is built once, on first use,
// and shared (any thread may read it); what returns a value is built anew at each call.

#include <optional>
#include <utility>

#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/Pages/PatchController.h"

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

// ---- Voice tone page ----
//
// Every parameter of one tone under the index prefix [tone]: the wave chooser, the pitch,
// filter and amplitude sections with their envelopes, the LFOs and controllers (each one at a
// time, chosen with its switcher), FXM, delay, ranges, receive switches, pan and outputs, and
// the "Tone" menu that copies and pastes the whole tone. Dimmed while the tone is off.

zv::PatchController jv1080ToneController();
zv::PatchController jv1080TonePitchController();
zv::PatchController jv1080ToneFilterController();
zv::PatchController jv1080ToneAmpController();
/// Shared by every tone page: [lfo, i(k)] with k chosen by its own switcher.
const zv::PatchController& jv1080ToneLFOController();
/// Shared by every tone page: [ctrl, i(k)] with k chosen by its own switcher.
const zv::PatchController& jv1080ToneCtrlController();

// ---- Voice tone palettes ----
//
// One section of a tone as a narrow column; the voice page shows four of them side by side,
// one per tone. Some labels are shorter than the tone page's.

zv::PatchController jv1080PitchPaletteController();
zv::PatchController jv1080PitchPalettePanel();
zv::PatchController jv1080FilterPaletteController();
zv::PatchController jv1080AmpPaletteController();
/// Both LFOs of a tone, one above the other, their depths included.
zv::PatchController jv1080LFOPaletteController();
zv::PatchController jv1080PanPaletteController();

// ---- Effects panel ----
//
// Under [fx]: the effect type, its twelve parameter knobs (ids [param, i(n)], no paths of
// their own), the output and sends, and two control sources. The type names the knobs, sets
// their ranges and hides the ones it leaves unused.

zv::PatchController jvFxController();
/// Knob n relabelled and ranged from the type's table, or hidden when the type leaves it out.
zv::PatchControllerAttrChanges fxParamConfigChanges(int index, const EfxParams& params);
/// All twelve knobs for the type; a value that names no type hides them all.
zv::PatchControllerAttrChanges jvFxTypeChanges(int type);

// ---- Voice page ----
//
// The switch over "Common", the four tones and the five four-tone sections, with the tones'
// on-switches beside it. `clockShown` shows the clock source, `categoryShown` puts the
// category select before it; a performance part's page (`isPatch` false) dims the chorus and
// reverb it does not use, and its effect unless the performance takes it from `part`.

zv::PatchController jv1080VoiceController(bool clockShown, bool categoryShown, int part, bool isPatch);
zv::PatchController jv1080VoiceCommonController(bool clockShown, bool categoryShown, int part, bool isPatch);
/// The "fx" panel dimmed unless the effect source carried as the parameter number of `value`
/// selects part `index` (no number counts as the performance's own effect).
zv::PatchControllerAttrChanges fxPanelDimChanges(const zv::Parm& value, int index);

// ---- Rhythm note page ----
//
// One note of a rhythm set at a time, under [note, i(index)]: the 64-key selector, which plays
// the chosen key, the wave, pitch, filter and amplitude panels, controllers, outputs and the
// "Note" menu over the whole note.

const zv::PatchController& jv1080RhythmNoteController();
const zv::PatchController& jv1080RhythmNotePitchController();
const zv::PatchController& jv1080RhythmNoteFilterController();
const zv::PatchController& jv1080RhythmNoteAmpController();

// ---- Performance page ----
//
// "Common" (the performance's effect, voice reserve, chorus, reverb, key ranges and MIDI of
// all 16 parts), "Parts 1–8" and "Parts 9–16" (eight part columns each) behind one switch,
// the tempo, key range, key mode, clock source and effect sources beside it. `keyModeShown`
// shows the key mode and clock source, `threeFX` the JV-2080's three effect sources. Built anew
// at each call.

zv::PatchController jv1080PerfController(bool keyModeShown, bool threeFX, const PerfPartConfig& config);
zv::PatchController jv1080PerfCommonController(bool threeFX);
/// One knob per part whose range is what the other fifteen leave of the 64 voices.
zv::PatchController jv1080VoiceReserveController();
/// One part column under [part, i(index)], headed with the part's number.
zv::PatchController jv1080PerfPartController(const PerfPartConfig& config);
/// The "fx" panel dimmed while every effect source names a part (an empty tree included).
zv::PatchControllerAttrChanges jv1080FxDimChanges(const zv::SynthPathInts& sources);
/// The "Patch Group" choice for the stored group type and id: an internal group (type 0) 100
/// below its id, a board at its id; nothing while either is unknown.
zv::PatchControllerAttrChanges jv1080PatchGroupValue(const zv::SynthPathInts& values);
/// The group type and id a "Patch Group" choice stores; no choice counts as 0.
std::optional<zv::PatchChange> jv1080PatchGroupChange(const zv::PatchControllerControls& controls);
/// What the "Patch" select of the column at `state.index` offers for the stored group: a
/// board's patches (the tenth part: its rhythm sets), numbers for a board not known here, the
/// user bank's names as the editor publishes them, or a preset group's names.
zv::PatchControllerConfigParam jv1080PartPatchParam(const zv::SynthPathInts& values, const zv::PatchControllerState& state,
                                                    const PerfPartConfig& config);
/// The JV-2080's output choice ("Mix", "EFX A" ... "Patch C") for a stored assign and select.
zv::PatchControllerAttrChanges jv1080PartOutValue(const zv::SynthPathInts& values);
/// The assign and select an output choice stores; no choice stores "Mix".
std::optional<zv::PatchChange> jv1080PartOutChange(const zv::PatchControllerControls& controls);

// ---- System page ----

/// Four rows of one panel each: modes, controller sources, receive switches, preview notes.
/// Built anew at each call.
zv::PatchController jv1080GlobalController();

}  // namespace Velkor::JV1080
