// The JD-990 rhythm editor: the set's common page, and its 61 keys twelve at a time, each key
// heard as it is chosen, named, and edited as a whole tone with the voice editor's sections.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JD800/JD800Pages.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/AddressMap/VelkorMultiPatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Velkor::JD990 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Opt = Constraint::FormatOption;
using RhythmRecordKind = PanelItemRecord::Kind;

// Builds the rhythm editor as nested pages: the top page switches between the common block and six
// key ranges, and one keys page serves all the ranges. Changing the range runs
// jd990RhythmKeyPageChange, which relabels the key grid and points the tone and name children at
// the resulting key; choosing a cell runs jd990RhythmKeySelectChanges. The grid is tied to no
// parameter, so the key is worked out as twelve times the range plus the cell. The value lists
// behind a key's edit menu share one path order.
constexpr int rhythmKeysPerRange = 12;
constexpr int rhythmLastKey = 60;
// 61 keys at twelve a range need six ranges: five full ones hold keys 0 to 59, and the sixth holds
// key 60 alone.
constexpr int rhythmRangeCount = 6;
/// Key k plays MIDI note 36 + k.
constexpr int rhythmFirstNote = 36;

// Stands in for a parameter path as the key grid's name. The grid, its command effect and the
// range change must use this same id, since the chosen cell is looked up by it.
const SynthPath& rhythmKeySelector() {
  static const SynthPath id{note, ctrl};
  return id;
}

// ---- The header and the common page (paths of the common block) ----

constexpr PanelItemRecord rhythmLevelRow[] = {
    {.label = "Level", .path = {common, level}},
    {.label = "Pan", .path = {common, pan}},
    {.label = "Analog Feel", .path = {common, analogFeel}},
    {.label = "Bend Down", .path = {common, bend, down}},
    {.label = "Bend Up", .path = {common, bend, up}},
};
// These paths and those of the effect rows below leave out common, which the common page puts in
// front. The level row spells it out because it sits on the top page, which has no prefix.
constexpr PanelItemRecord rhythmToneCtrl0Row[] = {{.kind = RhythmRecordKind::select, .label = "Tone Ctrl 1", .path = {ctrl, src, i(0)}}};
constexpr PanelItemRecord rhythmToneCtrl1Row[] = {{.kind = RhythmRecordKind::select, .label = "Tone Ctrl 2", .path = {ctrl, src, i(1)}}};
// The set's own effects; a performance has the same three. Only the delay mode is a switch:
// the tap times run over note values too, so they stay knobs.
constexpr PanelItemRecord ownDelayRow[] = {
    {.kind = RhythmRecordKind::switsch, .label = "Delay", .path = {delay, mode}},
    {.label = "Center Tap", .path = {delay, mid, sp::time}},
    {.label = "Center Lvl", .path = {delay, mid, level}},
    {.label = "Left Tap", .path = {delay, left, sp::time}},
    {.label = "Left Lvl", .path = {delay, left, level}},
    {.label = "Right Tap", .path = {delay, right, sp::time}},
    {.label = "Right Lvl", .path = {delay, right, level}},
    {.label = "Feedbk", .path = {delay, feedback}},
};
constexpr PanelItemRecord ownReverbRow[] = {
    {.kind = RhythmRecordKind::select, .label = "Reverb", .path = {reverb, type}},
    {.label = "Pre Delay", .path = {reverb, pre}},
    {.label = "Early Ref", .path = {reverb, early}},
    {.label = "HF Damp", .path = {reverb, hi, cutoff}},
    {.label = "Time", .path = {reverb, sp::time}},
    {.label = "Level", .path = {reverb, level}},
};
constexpr PanelItemRecord ownChorusRow[] = {
    {.label = "Chorus Rate", .path = {chorus, rate}},
    {.label = "Depth", .path = {chorus, depth}},
    {.label = "Delay T", .path = {chorus, delay}},
    {.label = "Feedbk", .path = {chorus, feedback}},
    {.label = "Level", .path = {chorus, level}},
};

// The fixed prefix puts common in front of the panels' paths, so rows written without it work here
// unchanged. The layout finds panels by name: renaming one means changing its row, and for the
// first panel of a row the closing column as well.
PatchController makeRhythmCommonPage() {
  PatchControllerBuilders builders{
      jd990RecordPanel("fxCtrl", 2, {jd990FxCtrlRow(0), jd990FxCtrlRow(1)}),
      jd990RecordPanel("ctrl", 1, {rhythmToneCtrl0Row, rhythmToneCtrl1Row}),
      jd990RecordPanel("eq", 1, {jd990EqGainRow(), jd990EqFreqRow()}),
      jd990RecordPanel("delay", 2, {jd990DelayPanelRow()}),
      jd990RecordPanel("reverb", 2, {jd990ReverbPanelRow()}),
      jd990RecordPanel("chorus", 2, {jd990ChorusPanelRow()}),
  };
  const std::vector<Opt> topAndBottom{Opt::alignAllTop, Opt::alignAllBottom};
  PatchController::Layout layout{
      Constraint::row({{"fxCtrl", 4}, {"eq", 4}, {"ctrl", 1.5}}, topAndBottom),
      Constraint::row({{"delay", 8}}, topAndBottom),
      Constraint::row({{"reverb", 6.5}}, topAndBottom),
      Constraint::row({{"chorus", 5}}, topAndBottom),
      Constraint::col({{"fxCtrl", 2}, {"delay", 1}, {"reverb", 1}, {"chorus", 1}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(PatchControllerPrefix::fixed(SynthPath{common}), std::nullopt, std::nullopt, std::move(builders), {},
                                std::move(layout));
}

// ---- A key's tone ----

PatchController makeRhythmNotePage() {
  // The names given to the children are the ones the layout below places. The lfo and ctrl
  // children are rhythm versions that show one LFO or one controller at a time behind a switcher.
  PatchControllerBuilders builders{
      Builder::child(jd990WaveSourceController(), "src"),
      Builder::child(jd990PitchController(), "pitch"),
      Builder::child(jd990FilterController(), "filter"),
      Builder::child(jd990AmpController(), "amp"),
      Builder::child(jd990RhythmLfoController(), "lfo"),
      Builder::child(jd990RhythmCtrlController(), "ctrl"),
  };
  // jd990ToneSettingPanels brings the panels that the layout places but this method does not build
  // itself: fxm, sync, delay, bend, velo, pan and level. The env and fx panels edit the four
  // settings a key has beyond a voice tone.
  builders = std::move(builders) << jd990ToneSettingPanels(std::nullopt)
                                 << PatchControllerBuilders{
                                        Builder::panel("env", {}, std::nullopt, false,
                                                       {{Item::knob("Mute Group", SynthPath{mute, group})},
                                                        {Item::switsch("Env Mode", SynthPath{env, mode})}}),
                                        Builder::panel("fx", {}, std::nullopt, false,
                                                       {{Item::knob("FX Level", SynthPath{fx, level})}, {Item::select("FX Mode", SynthPath{fx, mode})}}),
                                        Builder::button("Note"),
                                    };
  // The initial and random values are both made along jd990RhythmNotePastePaths, the paths passed
  // here, and must keep that order. The initial values are read once as the page is made; the
  // random ones are passed as a function, so a new set can be drawn for each use.
  PatchControllerEffects effects{
      Effect::editMenu(SynthPath{button}, jd990RhythmNotePastePaths(), "com.mrkwl.JD990RhythmNote", jd990RhythmNoteInitValues(),
                       &jd990RhythmNoteRandomValues, {PatchControllerMenuItem::filePopover("Load/Save...", SynthPath{rhythm, partial})}),
  };
  const std::vector<Opt> topAndBottom{Opt::alignAllTop, Opt::alignAllBottom};
  PatchController::Layout layout{
      Constraint::row({{"src", 2.5}, {"fxm", 2}, {"sync", 1}, {"delay", 2.5}, {"bend", 1}, {"velo", 3}, {"pan", 2}, {"level", 1}, {"button", 1.5}},
                      topAndBottom),
      Constraint::row({{"pitch", 5}, {"filter", 6}, {"amp", 5}}, topAndBottom),
      Constraint::row({{"lfo", 4.5}, {"ctrl", 8}, {"env", 1.5}, {"fx", 1.5}}, topAndBottom),
      Constraint::col({{"src", 1}, {"pitch", 4}, {"lfo", 2}}, {Opt::alignAllLeading}),
  };
  // The index in the prefix is the key, 0 to 60, and not its cell in the range. It is set from
  // outside, by the name the keys page gives this child.
  return PatchController::patch(PatchControllerPrefix::index(SynthPath{tone}), 2, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

// ---- One range of keys ----

PatchController makeRhythmKeysPage() {
  // jd990RhythmKeyPageChange reaches these children by the names "tone" and "name". Both must be
  // given the same key, or the name shown would belong to another tone.
  PatchControllerBuilders builders{
      Builder::child(jd990RhythmNoteController(), "tone"),
      Builder::child(jd990RhythmKeyNameController(), "name", 1),
      // Bound to no parameter: its value is the chosen key's place in the range shown.
      Builder::panel("switch", {}, 1, false, {{Item::grid("", std::nullopt, rhythmKeysPerRange, rhythmKeySelector(), 12.0)}}),
  };
  // A new range and a new cell are separate events: the first relabels the grid and keeps the cell
  // where it can, the second acts on the cell just chosen.
  PatchControllerEffects effects{
      Effect::indexChange(Effect::ChangeFn(&jd990RhythmKeyPageChange)),
      Effect::controlCommand(rhythmKeySelector(), {}, &jd990RhythmKeySelectChanges),
  };
  PatchController::Layout layout{
      Constraint::row({{"name", 2.5}, {"switch", 13}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"tone", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"name", 1}, {"tone", 7}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

// The seven switch segments and the seven page keys pair by position: Common, then ranges 0 to 5.
// The segments show MIDI notes, so range 2, keys 24 to 35, reads 60–71.
PatchController makeRhythmPage() {
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Common", "36–47", "48–59", "60–71", "72–83", "84–95", "96"}, std::nullopt, 1),
      jd990RecordPanel("level", 1, {rhythmLevelRow}),
  };
  PatchController::Layout layout{
      Constraint::row({{"switch", 11}, {"level", 5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  // tone/r only carries the range index r to the one key page; it is not key r's tone.
  std::vector<SynthPath> keys{{common}};
  for (int r = 0; r < rhythmRangeCount; ++r) keys.push_back({tone, i(r)});
  // The page map has one entry for tone, without an index, so the six ranges share one keys page,
  // which sees the range as its state's index.
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), {{{common}, jd990RhythmCommonController()},
                                                                                {{tone}, jd990RhythmKeysController()}}));
}

}  // namespace

// The rows are constexpr arrays of static storage, so the spans stay valid after the call.
std::span<const PanelItemRecord> jd990DelayPanelRow() { return ownDelayRow; }
std::span<const PanelItemRecord> jd990ReverbPanelRow() { return ownReverbRow; }
std::span<const PanelItemRecord> jd990ChorusPanelRow() { return ownChorusRow; }

// With first key 12, cell 0 is note 12 + 36 = 48. With first key 60, cell 0 is note 96; cell 1
// would be key 61, so it and the ten cells after it read "--".
std::string jd990RhythmKeyLabel(int cell, int firstKey) {
  const int key = firstKey + cell;
  return key <= rhythmLastKey ? ParmSpan::noteName(key + rhythmFirstNote) : "--";
}

// Works out the key from the new range and the cell kept in the controls: range 2 and cell 5 give
// 24 + 5 = 29, note 65. The changes returned relabel the grid and move both children to that key.
PatchControllerAttrChanges jd990RhythmKeyPageChange(const PatchControllerState& state, const PatchControllerControls& controls) {
  const int first = rhythmKeysPerRange * state.index;
  std::vector<std::string> labels;
  for (int c = 0; c < rhythmKeysPerRange; ++c) labels.push_back(jd990RhythmKeyLabel(c, first));
  PatchControllerAttrChanges out{
      AttrChange::configCtrl(rhythmKeySelector(), PatchControllerConfigParam::span(ParmSpan::opts(labels)))};
  // The chosen cell stays from range to range.
  const auto kept = controls.find(rhythmKeySelector());
  // If the controls hold no cell for the grid yet, the range opens on its first key.
  int key = first + (kept == controls.end() ? 0 : kept->second);
  // The last range has one key: a cell kept from a longer range falls back to it.
  if (key > rhythmLastKey) {
    // Cell 5 kept into range 5 gives 60 + 5 = 65, past the end. The key and the grid's value are
    // corrected together; changing the key alone would leave the grid on a "--" cell.
    key = rhythmLastKey;
    out.push_back(AttrChange::setValue(rhythmKeySelector(), 0));
  }
  // The children index the whole set, so they get the key, not the cell.
  out.push_back(AttrChange::setIndex("tone", key));
  out.push_back(AttrChange::setIndex("name", key));
  return out;
}

// In range 5, cell 0 is key 60 and goes through, while cell 1 makes 61 and returns no changes. The
// limit is the one jd990RhythmKeyLabel uses, so the cells that read "--" are exactly the ones
// ignored.
PatchControllerAttrChanges jd990RhythmKeySelectChanges(int cell, const SynthPathInts& values, int range) {
  // The "--" cells of the last range are no keys: nothing to show and nothing to play.
  if (cell + rhythmKeysPerRange * range > rhythmLastKey) return {};
  return JD800::keySelectChanges(cell, values, range);
}

// The paths are relative to a tone, with no key number, so they fit any key. Their order is also
// the order of the two value lists below.
const std::vector<SynthPath>& jd990RhythmNotePastePaths() {
  static const std::vector<SynthPath> paths = jd990ParmPaths(jd990RhythmToneParms());
  return paths;
}

// The set's initial values lie under tone/n, hence the prefix here. Init on any key therefore
// gives the values of key 0.
const std::vector<int>& jd990RhythmNoteInitValues() {
  // Key 0 of the initial set, as a voice tone's Init takes tone A of the initial voice.
  static const std::vector<int> values =
      jd990ValuesAlong(jd990RhythmNotePastePaths(), jd990RhythmWerk()->truss()->allInitValues(), SynthPath{tone, i(0)});
  return values;
}

// A single tone's values carry no tone/n in front, so no prefix is passed. The result is not kept
// in a static, which would make every call return the same values.
std::vector<int> jd990RhythmNoteRandomValues() {
  return jd990ValuesAlong(jd990RhythmNotePastePaths(), jd990RhythmToneWerk()->truss()->randomize());
}

// One set of controls serves both LFOs: short paths such as rate are read under lfo and the page's
// index.
const PatchController& jd990RhythmLfoController() {
  static const PatchController page = PatchController::index(
      SynthPath{lfo}, SynthPath{wave}, &jd990LfoLabel, 1, std::nullopt,
      {Builder::grid(std::nullopt, std::nullopt, false,
                     {{Item::select("LFO", SynthPath{wave}), Item::knob("Rate", SynthPath{rate}), Item::knob("Delay", SynthPath{delay}),
                       Item::knob("Fade", SynthPath{fade})},
                      // Picks the LFO shown: the page's own index.
                      {Item::switcher("LFO", {"1", "2"}), Item::checkbox("Key Trig", SynthPath{key, trigger}),
                       Item::switsch("Offset", SynthPath{offset})}})});
  return page;
}

// The switcher picks controller 1 or 2, and the panel beside it shows that controller's amounts
// and destinations.
const PatchController& jd990RhythmCtrlController() {
  static const PatchController page = [] {
    std::vector<std::vector<Item>> switchRows{{jd990CtrlTitleLabel(), jd990CtrlSourceLabel()},
                                              {Item::switcher("Controller", {"1", "2"}, std::nullopt, 4)}};
    return jd990CtrlIndexController({Builder::panel("switch", {}, std::nullopt, false, switchRows),
                                     Builder::panel("ctrl", {}, std::nullopt, false, {jd990CtrlAmountKnobs(), jd990CtrlDestSelects()})},
                                    {Constraint::simpleGrid({{{"switch", 4}, {"ctrl", 6}}})});
  }();
  return page;
}

const PatchController& jd990RhythmNoteController() {
  static const PatchController page = makeRhythmNotePage();
  return page;
}

// The empty path stands for the tone itself, whose name is edited. This page has an index of its
// own, so a key change must move it as well as the tone page.
const PatchController& jd990RhythmKeyNameController() {
  static const PatchController page = PatchController::patch(PatchControllerPrefix::index(SynthPath{tone}), 2, std::nullopt,
                                                             {Builder::grid({{Item::name("Key Name", SynthPath{})}})});
  return page;
}

const PatchController& jd990RhythmKeysController() {
  static const PatchController page = makeRhythmKeysPage();
  return page;
}

const PatchController& jd990RhythmCommonController() {
  static const PatchController page = makeRhythmCommonPage();
  return page;
}

// Making this page first makes the pages nested in it. The calls must run one way, from the top
// page down: a nested page that asked for an outer one would re-enter a static still being made,
// which is undefined in C++.
const PatchController& jd990RhythmController() {
  static const PatchController page = makeRhythmPage();
  return page;
}

}  // namespace Velkor::JD990
