#pragma once

// The JD-990 voice editor's pages, as page descriptions: the voice page and what it shows (the
// common page with its effect chain, the tone page and its sections, the four-tone palettes).
// Every page is built once, on first use, and shared.

#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"

namespace Velkor::JD990 {

// ---- The common page ----

/// Level, pan, key and velocity ranges, solo and portamento, structure, EQ, the tones' active
/// switches and the whole effect chain, under [common].
const zv::PatchController& jd990VoiceCommonController();
/// Each group A effect's panel dimmed while the block holding it in the current order is off.
zv::PatchControllerAttrChanges jd990FxGroupADim(const zv::SynthPathInts& values);
zv::PatchControllerAttrChanges jd990FxGroupBDim(const zv::SynthPathInts& values);

// ---- Rows both common pages show (paths under the common block) ----

/// A panel of record rows, with no prefix and a background.
zv::PatchControllerBuilder jd990RecordPanel(const std::string& id, std::optional<int> color,
                                            std::initializer_list<std::span<const zv::PanelItemRecord>> rows);

/// "FX Ctrl n", its "Depth" and "Destination" (n = 0, 1).
std::span<const zv::PanelItemRecord> jd990FxCtrlRow(int n);
/// "Lo Gain", "Mid Gain", "Hi Gain".
std::span<const zv::PanelItemRecord> jd990EqGainRow();
/// The two-way "Lo Freq" and "Hi Freq" as switches around "Mid Freq" and "Mid Q".
std::span<const zv::PanelItemRecord> jd990EqFreqRow();

// ---- Rows of the rhythm set's and the performance's own effects (paths under [common]) ----

/// "Delay" (the mode, a switch), the three taps' times and levels, "Feedbk".
std::span<const zv::PanelItemRecord> jd990DelayPanelRow();
/// "Reverb" (the type), "Pre Delay", "Early Ref", "HF Damp", "Time", "Level".
std::span<const zv::PanelItemRecord> jd990ReverbPanelRow();
/// "Chorus Rate", "Depth", "Delay T", "Feedbk", "Level".
std::span<const zv::PanelItemRecord> jd990ChorusPanelRow();

// ---- Wave source and envelope drawings ----

/// The wave group and a wave menu whose list follows it.
const zv::PatchController& jd990WaveSourceController();
/// Group 0: the internal names; 1: the installed card's waves (`pcm`); any other: the board's
/// (`extra`).
zv::PatchControllerConfigParam jd990WaveOptionsParam(int group);
/// 0 ... 100 drawn from -1 to 1.
double jd990BipolarLevel(double value);
/// section/env/kind/n shown at kind/n as 0-1.
zv::PatchControllerDisplayMap jd990EnvDisplayMap(int n, zv::SynthPathItem section, zv::SynthPathItem kind);
/// pitch/env/level/n shown at level/n, bipolar.
zv::PatchControllerDisplayMap jd990PitchEnvLevelMap(int n);
const zv::PatchControllerPanelItem& jd990PitchEnvDisplay();
const zv::PatchControllerPanelItem& jd990FilterEnvDisplay();
const zv::PatchControllerPanelItem& jd990AmpEnvDisplay();
/// Times, then the levels from the start level on: 7 values.
const zv::PatchControllerEffect& jd990PitchEnvMenu();
/// Four times, four levels; shares its paste type with the amp envelope's menu.
const zv::PatchControllerEffect& jd990FilterEnvMenu();
/// Four times, three levels.
const zv::PatchControllerEffect& jd990AmpEnvMenu();

// ---- Pitch, filter and amp: wide for the tone page, narrow for the palettes ----

const zv::PatchController& jd990PitchController();
const zv::PatchController& jd990PitchColumnController();
/// The wave source over the narrow pitch page.
const zv::PatchController& jd990PitchPaletteController();
const zv::PatchController& jd990FilterController();
const zv::PatchController& jd990FilterPaletteController();
const zv::PatchController& jd990AmpController();
/// The narrow amp page, with the tone's level and pan.
const zv::PatchController& jd990AmpPaletteController();

// ---- LFOs and the control matrix ----

/// "LFO 1" for 0.
std::string jd990LfoLabel(int n);
/// "Ctrl 1" for 0.
std::string jd990CtrlLabel(int n);
using PanelItemMaker = std::function<zv::PatchControllerPanelItem(zv::PatchControllerPanelItem::OptLabel, zv::PatchControllerPanelItem::OptPath,
                                                                  zv::PatchControllerPanelItem::OptPath, zv::PatchControllerPanelItem::OptWidth)>;
/// An item labelled prefix + (n + 1) on item/n.
zv::PatchControllerPanelItem jd990NumberedItem(int n, std::string_view labelPrefix, zv::SynthPathItem item, const PanelItemMaker& make);
/// "Ctrl n" once the index is known; filed under [lag].
const zv::PatchControllerPanelItem& jd990CtrlTitleLabel();
/// The source of control n in parentheses; filed under [dry].
const zv::PatchControllerPanelItem& jd990CtrlSourceLabel();
const std::vector<zv::PatchControllerPanelItem>& jd990CtrlAmountKnobs();
const std::vector<zv::PatchControllerPanelItem>& jd990CtrlDestSelects();
/// A control page under ctrl/n: titled, captioned with the common block's source n, and each
/// destination dimmed while its amount is zero.
zv::PatchController jd990CtrlIndexController(zv::PatchControllerBuilders builders, zv::PatchController::Layout layout);
const zv::PatchController& jd990LfoController();
const zv::PatchController& jd990LfoColumnController();
const zv::PatchController& jd990CtrlController();
const zv::PatchController& jd990CtrlColumnController();
/// Both LFOs (controls) of a tone, one above the other.
const zv::PatchController& jd990LfoPaletteController();
const zv::PatchController& jd990CtrlPaletteController();

// ---- The tone page ----

/// Tone n (the index) under tone/n, dimmed while the tone is switched off.
const zv::PatchController& jd990ToneController();
/// The tone page's small panels "fxm", "sync", "delay", "bend", "velo", "pan" and "level", in
/// that order; a rhythm key's note page shows them too.
zv::PatchControllerBuilders jd990ToneSettingPanels(std::optional<int> panelColor);
/// The paths of a parameter list, in its order.
std::vector<zv::SynthPath> jd990ParmPaths(const zv::Parms& parms);
/// The value at `under` + each path, 0 where there is none.
std::vector<int> jd990ValuesAlong(const std::vector<zv::SynthPath>& paths, const zv::SynthPathInts& values, const zv::SynthPath& under = {});
/// Every parameter of a tone, in the tone record's order: copied tone values are positions in
/// this list, so it never changes its order.
const std::vector<zv::SynthPath>& jd990TonePastePaths();
/// The initial voice's tone A along `jd990TonePastePaths`.
const std::vector<int>& jd990ToneInitValues();
/// A fresh random tone along `jd990TonePastePaths`.
std::vector<int> jd990ToneRandomValues();

// ---- The voice page ----

/// Common, tones A-D and the Pitch, Filter, Amp, LFO and Ctrl palettes, beside the tone switches.
const zv::PatchController& jd990VoiceController();

// ---- The rhythm editor ----
//
// Key k of the set (0-60) plays MIDI note 36 + k; the keys are shown twelve at a time, in six
// ranges, the last of them holding key 60 alone.

/// The set's level, pan, analog feel and bend range over its "Common" page or one key range.
const zv::PatchController& jd990RhythmController();
/// Effect controls, tone-control sources, equaliser, delay, reverb and chorus, under [common].
const zv::PatchController& jd990RhythmCommonController();
/// Key range r (the index): a 12-cell key selector, the chosen key's name and its note page.
const zv::PatchController& jd990RhythmKeysController();
/// The name of key k (the index), under tone/k.
const zv::PatchController& jd990RhythmKeyNameController();
/// The whole tone of key k (the index), under tone/k, with the "Note" menu.
const zv::PatchController& jd990RhythmNoteController();
/// Either LFO of a key, chosen by its own "1"/"2" switcher.
const zv::PatchController& jd990RhythmLfoController();
/// Either control of a key, chosen by its own "1"/"2" switcher; captioned with the set's source.
const zv::PatchController& jd990RhythmCtrlController();
/// Cell c of the range starting at key b: the note's name ("C4" for key 24), "--" past key 60.
std::string jd990RhythmKeyLabel(int cell, int firstKey);
/// A key range shown: the selector's cell labels, then the note and name pages on the key of the
/// cell kept from the range before; where that cell holds no key, key 60, the selector back on
/// its first cell.
zv::PatchControllerAttrChanges jd990RhythmKeyPageChange(const zv::PatchControllerState& state, const zv::PatchControllerControls& controls);
/// Cell v of range r chosen: that key shown and played; nothing for a cell that holds no key.
zv::PatchControllerAttrChanges jd990RhythmKeySelectChanges(int cell, const zv::SynthPathInts& values, int range);
/// Every parameter of a key's tone, in the tone record's order: copied notes are positions in
/// this list. The key name is none of them.
const std::vector<zv::SynthPath>& jd990RhythmNotePastePaths();
/// Key 0 of the initial rhythm set along `jd990RhythmNotePastePaths`.
const std::vector<int>& jd990RhythmNoteInitValues();
/// A fresh random key tone along `jd990RhythmNotePastePaths`.
std::vector<int> jd990RhythmNoteRandomValues();

// ---- The performance editor ----
//
// Parts 1-7 play voices; part 8 (index 7, "Rhythm") plays the rhythm set.

/// Sync part and the eight voice reserves over the "Common" or the "Parts" page.
const zv::PatchController& jd990PerfController();
/// The performance's delay, reverb and chorus, under [common].
const zv::PatchController& jd990PerfCommonController();
/// The seven part columns, then the rhythm column.
const zv::PatchController& jd990PerfPartsController();
/// One part column under part/i (the index), dimmed while the part is off; the rhythm column
/// sets its own index to 7 and hides the FX and output settings the rhythm part has no use for.
zv::PatchController jd990PerfPartController(bool rhythmColumn);
/// "Vc Rsrv 1" for part 0, "Rhythm" for 7, else the part's number; on common/voice/reserve/n.
zv::PatchControllerPanelItem jd990VoiceReserveKnob(int n);
/// "Rhythm" for the rhythm column, else index + 1.
std::string jd990PerfPartLabel(int index, bool rhythmColumn);
/// What a part's "Patch" menu offers for its bank (`values` holds [bank] when known): the presets
/// (or the two preset sets) for "Preset A/B"; otherwise the internal names the editor publishes
/// at patch/name/0 (rhythm/name/0) and the card's at .../1, numbered from 64.
zv::PatchControllerConfigParam jd990PerfPatchOptions(const zv::SynthPathInts& values, const zv::PatchControllerState& state, bool rhythmColumn);

}  // namespace Velkor::JD990
