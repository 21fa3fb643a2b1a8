#pragma once

// Editor pages of the JV-80 and JV-880: the voice page with its tone panels, the performance,
// system and rhythm pages, and the card page. One description serves both models; flags hide
// what the JV-80 lacks (alpha 0, so the layout keeps its place). What returns a reference is
// built once, on first use, and shared (any thread may read it); what returns a value is built
// anew at each call.

#include <string>
#include <utility>

#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::JV80 {

// ---- Tone panels (paths relative to the tone, or to a rhythm note) ----

/// "Group" and a "Wave" select whose list follows the group and the installed board.
const zv::PatchController& jv80WaveController();
/// Group 0 (or none): the internal waves; 1: the waves of the board that the parameter [pcm]
/// numbers ("Pop" when it names none); anything else: "1" ... "255".
zv::PatchControllerConfigParam jv80WaveConfigParam(const zv::SynthPathInts& values, const zv::PatchControllerState& state,
                                                   const zv::PatchControllerControls& controls);

/// An envelope display with its copy and paste menu over the eight times and levels.
using JV80EnvItem = std::pair<zv::PatchControllerPanelItem, zv::PatchControllerEffect>;
JV80EnvItem jv80EnvItem(std::string label, zv::SynthPath prefix, bool bipolar);
/// Levels drawn around the centre: 0, 63 and 126 read -1, 0 and +1.
const JV80EnvItem& jv80PitchEnvItem();
const JV80EnvItem& jv80FilterEnvItem();
/// Draws a fourth level of 0: the amplitude has three.
const JV80EnvItem& jv80AmpEnvItem();

/// The Pan knob and Random Pan checkbox over the one value [pan], where 128 is random, and the
/// amplitude envelope's menu.
const zv::PatchControllerEffects& jv80AmpEffects();
/// For a new pan value: hide the knob while random, tick the box, show the position. A value
/// of 128 that arrives with a whole patch (or tone) puts the knob at the centre, so unticking
/// does not write another patch's position; ticked here, the knob keeps its own.
zv::PatchControllerAttrChanges jv80PanChanges(int value, const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);
/// The box ticked writes 128; unticked, the knob's position (64 when it has none).
std::optional<zv::PatchChange> jv80RandomPanChange(const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);

zv::PatchController jv80TonePitchController();
zv::PatchController jv80ToneFilterController();
zv::PatchController jv80ToneAmpController();
/// The wave selector over the pitch column.
zv::PatchController jv80PaletteWavePitchController();
zv::PatchController jv80PalettePitchController();
zv::PatchController jv80PaletteFilterController();
zv::PatchController jv80PaletteAmpController();

/// One LFO in one row, under [lfo, i(k)].
zv::PatchController jv80ToneLFOController();
/// Both LFOs of a tone, one above the other.
zv::PatchController jv80PaletteLFOController();
/// Modulation, aftertouch or expression, chosen by its own switcher.
zv::PatchController jv80ToneCtrlController();
/// FXM, ranges, switches, delay, outputs and the first two destinations of each controller.
zv::PatchController jv80PaletteExtraController(bool jv80);

// ---- Voice page ----

/// "Common", the four tones and the five four-tone sections, with the tones' on-switches. A
/// performance part's page (`forPart`) dims the chorus and reverb it does not use.
zv::PatchController jv80VoiceController(bool forPart, bool jv80);
zv::PatchController jv80VoiceCommonController(bool forPart);
/// One tone under the index prefix [tone], dimmed while the tone is off.
zv::PatchController jv80VoiceToneController(bool jv80);

// ---- Performance pages ----

const zv::PatchController& jv80PerfController();
const zv::PatchController& jv880PerfController();
zv::PatchController jv80PerfCommonController();
/// One part's column: `hideOutput` on the JV-80, whose parts have no output assign.
zv::PatchController jv80PerfPartsController(bool hideOutput);
zv::PatchController jv80PerfTransmitController();
zv::PatchController jv80PerfInternalController();
/// "1" ... "7", then "Rhythm".
std::string jv80PartLabel(int index);
/// The "Patch" select's list for a stored patch number: the user bank's names for 0-63, then
/// card, Preset-A and Preset-B.
zv::PatchControllerConfigParam jv80PartPatchConfig(const zv::SynthPathInts& values, const zv::PatchControllerState& state,
                                                   const zv::PatchControllerControls& controls);
/// Group × 64 + patch, from the two controls (0 for one without a value).
std::optional<zv::PatchChange> jv80PartPatchChange(const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);

// ---- System pages ----

const zv::PatchController& jv80GlobalController();
const zv::PatchController& jv880GlobalController();
/// The twelve note tunes of the patch (index 0) or of part k - 1.
zv::PatchController jv880ScaleTuneController();

// ---- Rhythm page ----

/// 61 keys that play their note and choose the note edited below.
zv::PatchController jv80RhythmController(bool hideOutput);
zv::PatchController jv80RhythmNoteController(bool hideOutput);
zv::PatchController jv80RhythmPitchController();
zv::PatchController jv80RhythmFilterController();
zv::PatchController jv80RhythmAmpController();

// ---- Card page ----

/// The expansion board and PCM card the user has installed.
const zv::PatchController& jv880CardController();

}  // namespace Velkor::JV80
