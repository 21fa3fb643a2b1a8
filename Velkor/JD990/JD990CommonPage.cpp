// The JD-990 voice's common page: the settings the four tones share and the effect chain,
// whose block switches are named and whose panels are dimmed after the chosen order. The chain
// rules are the JD-800's: both instruments keep their orders and switches at the same paths.

#include <span>
#include <string>
#include <vector>

#include "Velkor/JD800/JD800Pages.h"
#include "Velkor/JD990/JD990Pages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"

namespace Velkor::JD990 {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using Opt = Constraint::FormatOption;
using Records = std::span<const PanelItemRecord>;

// Short names for the edges that the layout lines up. Rows that pass top and bottom get panels of
// equal height; the lohi row passes top alone, because its panels end through a separate bottom
// rule over lohi, struct and reverb.
constexpr Opt top = Opt::alignAllTop;
constexpr Opt bottom = Opt::alignAllBottom;
constexpr Opt leading = Opt::alignAllLeading;
constexpr Opt trailing = Opt::alignAllTrailing;

/// An effect panel's centred bold title.
constexpr PanelItemRecord title(std::string_view text) {
  // A title has no path, so it is tied to no parameter and only takes up room, three units wide,
  // at the head of its panel's row.
  return {.kind = Kind::label, .label = text, .width = 3, .align = ZVTextAlignment::center, .size = 13, .bold = true};
}

// ---- Panels of the shared settings ----

constexpr PanelItemRecord levelRow[] = {
    {.label = "Level", .path = {level}},
    {.label = "Pan", .path = {pan}},
    {.label = "Analog Feel", .path = {analogFeel}},
    {.kind = Kind::switsch, .label = "Priority", .path = {priority}},
    {.label = "Bend Down", .path = {bend, down}},
    {.label = "Bend Up", .path = {bend, up}},
    {.kind = Kind::switsch, .label = "Octave", .path = {octave}},
};
// Labels count from 1 while paths count from 0, so Tone Ctrl 1 is index 0. The same shift holds
// for the FX Ctrl and Block labels further down.
constexpr PanelItemRecord toneCtrlRow[] = {
    {.kind = Kind::select, .label = "Tone Ctrl 1", .path = {ctrl, src, i(0)}},
    {.kind = Kind::select, .label = "Tone Ctrl 2", .path = {ctrl, src, i(1)}},
};
// One column per tone; only the top row names the tones.
constexpr PanelItemRecord loKeyRow[] = {
    {.label = "(A) Lo Key", .path = {tone, i(0), key, lo}},
    {.label = "(B) Lo Key", .path = {tone, i(1), key, lo}},
    {.label = "(C) Lo Key", .path = {tone, i(2), key, lo}},
    {.label = "(D) Lo Key", .path = {tone, i(3), key, lo}},
};
// The four items must stay in tone order, 0 to 3, as in loKeyRow. The labels here don't say which
// tone they belong to, so an item moved out of its column would look like another tone's setting.
constexpr PanelItemRecord hiKeyRow[] = {
    {.label = "Hi Key", .path = {tone, i(0), key, hi}},
    {.label = "Hi Key", .path = {tone, i(1), key, hi}},
    {.label = "Hi Key", .path = {tone, i(2), key, hi}},
    {.label = "Hi Key", .path = {tone, i(3), key, hi}},
};
// The velocity settings put the tone index last, under velo, whereas the key limits sit below each
// tone. Index 0 is still the column headed (A), so the two path shapes line up in one panel.
constexpr PanelItemRecord veloRangeRow[] = {
    {.kind = Kind::switsch, .label = "Velo Range", .path = {velo, range, i(0)}},
    {.kind = Kind::switsch, .label = "Velo Range", .path = {velo, range, i(1)}},
    {.kind = Kind::switsch, .label = "Velo Range", .path = {velo, range, i(2)}},
    {.kind = Kind::switsch, .label = "Velo Range", .path = {velo, range, i(3)}},
};
constexpr PanelItemRecord veloPointRow[] = {
    {.label = "Velo Pt", .path = {velo, pt, i(0)}},
    {.label = "Velo Pt", .path = {velo, pt, i(1)}},
    {.label = "Velo Pt", .path = {velo, pt, i(2)}},
    {.label = "Velo Pt", .path = {velo, pt, i(3)}},
};
constexpr PanelItemRecord veloFadeRow[] = {
    {.label = "Velo Fade", .path = {velo, fade, i(0)}},
    {.label = "Velo Fade", .path = {velo, fade, i(1)}},
    {.label = "Velo Fade", .path = {velo, fade, i(2)}},
    {.label = "Velo Fade", .path = {velo, fade, i(3)}},
};
// The path solo holds a value of its own and is also the parent of legato and sync. Its value
// drives the portaDims effect in makeCommonPage, so changing this path means changing that effect
// too.
constexpr PanelItemRecord soloRow[] = {
    {.kind = Kind::checkbox, .label = "Solo", .path = {solo}},
    {.kind = Kind::checkbox, .label = "Legato", .path = {solo, legato}},
    {.kind = Kind::switsch, .label = "Sync Master", .path = {solo, sp::sync}},
};
// Time is written as sp::time because the C library also has a global function called time. With
// the using directive above, the bare name would be ambiguous wherever that function is declared.
constexpr PanelItemRecord portaRow[] = {
    {.kind = Kind::checkbox, .label = "Porta", .path = {porta}},
    {.kind = Kind::switsch, .label = "Mode", .path = {porta, mode}},
    {.kind = Kind::switsch, .label = "Type", .path = {porta, type}},
    {.label = "Time", .path = {porta, sp::time}},
};
// The pictures are the structure parameters' own options.
constexpr PanelItemRecord structABRow[] = {{.kind = Kind::imgSelect, .label = "Struct A/B", .path = {structure, i(0)}, .w = 300, .h = 105}};
// Same picture size as the A/B row, so the two selectors stack evenly in the struct panel. Index 1
// is the pair C/D.
constexpr PanelItemRecord structCDRow[] = {{.kind = Kind::imgSelect, .label = "Struct C/D", .path = {structure, i(1)}, .w = 300, .h = 105}};
// This row and eqFreqRow are also handed out by jd990EqGainRow and jd990EqFreqRow, so a change to
// a label, a path or the order reaches the callers of those functions as well as this page.
constexpr PanelItemRecord eqGainRow[] = {
    {.label = "Lo Gain", .path = {lo, gain}},
    {.label = "Mid Gain", .path = {mid, gain}},
    {.label = "Hi Gain", .path = {hi, gain}},
};
// The low and high bands choose their frequency with a switch and have no Q here; the mid band has
// a frequency and a Q of its own.
constexpr PanelItemRecord eqFreqRow[] = {
    {.kind = Kind::switsch, .label = "Lo Freq", .path = {lo, freq}},
    {.label = "Mid Freq", .path = {mid, freq}},
    {.label = "Mid Q", .path = {mid, q}},
    {.kind = Kind::switsch, .label = "Hi Freq", .path = {hi, freq}},
};
// The tones' active switches, not their on switches (those sit on the voice page).
constexpr PanelItemRecord activeRow[] = {
    {.kind = Kind::checkbox, .label = "Active A", .path = {tone, i(0), active}},
    {.kind = Kind::checkbox, .label = "B", .path = {tone, i(1), active}},
    {.kind = Kind::checkbox, .label = "C", .path = {tone, i(2), active}},
    {.kind = Kind::checkbox, .label = "D", .path = {tone, i(3), active}},
};

// ---- Effect panels ----

constexpr PanelItemRecord fxCtrl0Row[] = {
    {.kind = Kind::select, .label = "FX Ctrl 1", .path = {fx, ctrl, src, i(0)}},
    {.label = "Depth", .path = {fx, ctrl, depth, i(0)}},
    {.kind = Kind::select, .label = "Destination", .path = {fx, ctrl, dest, i(0)}},
};
// Source, depth and destination belong together through their shared last index, here 1. Changing
// it in one item alone would mix the two controllers.
constexpr PanelItemRecord fxCtrl1Row[] = {
    {.kind = Kind::select, .label = "FX Ctrl 2", .path = {fx, ctrl, src, i(1)}},
    {.label = "Depth", .path = {fx, ctrl, depth, i(1)}},
    {.kind = Kind::select, .label = "Destination", .path = {fx, ctrl, dest, i(1)}},
};
// The block switches are relabelled with the effect in their place as soon as the order is seen.
constexpr PanelItemRecord groupARow[] = {
    {.kind = Kind::select, .label = "Group A", .path = {fx, i(0), seq}},
    {.kind = Kind::checkbox, .label = "Block 1", .path = {fx, i(0), part, i(0), on}},
    {.kind = Kind::checkbox, .label = "Block 2", .path = {fx, i(0), part, i(1), on}},
    {.kind = Kind::checkbox, .label = "Block 3", .path = {fx, i(0), part, i(2), on}},
    {.kind = Kind::checkbox, .label = "Block 4", .path = {fx, i(0), part, i(3), on}},
};
// Group B has three blocks where group A has four, and ends with the balance. The block count must
// agree with the 3 passed to chainPaths in makeCommonPage, or a switch would change without its
// panels being dimmed anew.
constexpr PanelItemRecord groupBRow[] = {
    {.kind = Kind::select, .label = "Group B", .path = {fx, i(1), seq}},
    {.kind = Kind::checkbox, .label = "Block 1", .path = {fx, i(1), part, i(0), on}},
    {.kind = Kind::checkbox, .label = "Block 2", .path = {fx, i(1), part, i(1), on}},
    {.kind = Kind::checkbox, .label = "Block 3", .path = {fx, i(1), part, i(2), on}},
    {.label = "FX Balance", .path = {fx, i(1), balance}},
};
// The enhancer is stored under extra, a name that the configuration page uses for the expansion
// board. The two don't meet, because this path is read below common.
constexpr PanelItemRecord enhanceRow[] = {
    title("Enhance"),
    {.label = "Sens", .path = {extra, sens}},
    {.label = "Mix", .path = {extra, mix}},
};
constexpr PanelItemRecord distRow[] = {
    title("Dist"),
    {.kind = Kind::select, .label = "Type", .path = {dist, type}},
    {.label = "Drive", .path = {dist, drive}},
    {.label = "Level", .path = {dist, level}},
};
// The control labelled Manual is stored as the phaser's freq.
constexpr PanelItemRecord phaserRow[] = {
    title("Phaser"),
    {.label = "Manual", .path = {phase, freq}},
    {.label = "Rate", .path = {phase, rate}},
    {.label = "Depth", .path = {phase, depth}},
    {.label = "Reson", .path = {phase, reson}},
    {.label = "Mix", .path = {phase, mix}},
};
// The band index rises with the label, from 0 for 250 to 5 for 8k. One bandwidth value stands
// beside the six bands.
constexpr PanelItemRecord spectrumRow[] = {
    title("Spectrum"),
    {.label = "250", .path = {spectral, i(0)}},
    {.label = "500", .path = {spectral, i(1)}},
    {.label = "1k", .path = {spectral, i(2)}},
    {.label = "2k", .path = {spectral, i(3)}},
    {.label = "4k", .path = {spectral, i(4)}},
    {.label = "8k", .path = {spectral, i(5)}},
    {.label = "Bandwidth", .path = {spectral, skirt}},
};
// The delay's mode has no control here.
constexpr PanelItemRecord delayRow[] = {
    title("Delay"),
    {.label = "C Tap", .path = {delay, mid, sp::time}},
    {.label = "C Level", .path = {delay, mid, level}},
    {.label = "L Tap", .path = {delay, left, sp::time}},
    {.label = "L Level", .path = {delay, left, level}},
    {.label = "R Tap", .path = {delay, right, sp::time}},
    {.label = "R Level", .path = {delay, right, level}},
    {.label = "Feedback", .path = {delay, feedback}},
};
// Here delay is a value inside the chorus; in delayRow the same name is the root of a separate
// effect.
constexpr PanelItemRecord chorusRow[] = {
    title("Chorus"),
    {.label = "Rate", .path = {chorus, rate}},
    {.label = "Depth", .path = {chorus, depth}},
    {.label = "Delay", .path = {chorus, delay}},
    {.label = "Feedback", .path = {chorus, feedback}},
    {.label = "Level", .path = {chorus, level}},
};
constexpr PanelItemRecord reverbRow[] = {
    title("Reverb"),
    {.kind = Kind::select, .label = "Type", .path = {reverb, type}},
    {.label = "Pre Delay", .path = {reverb, pre}},
    {.label = "Early Ref", .path = {reverb, early}},
    {.label = "HF Damp", .path = {reverb, hi, cutoff}},
    {.label = "Time", .path = {reverb, sp::time}},
    {.label = "Level", .path = {reverb, level}},
};

// Lists the paths that decide how a group's panels are dimmed: the chosen order first, then one on
// switch per block. chainPaths(1, 3) gives four paths, the order of group 1 and the switches of
// its parts 0, 1 and 2.
std::vector<SynthPath> chainPaths(int group, int blocks) {
  std::vector<SynthPath> paths{{fx, i(group), seq}};
  for (int b = 0; b < blocks; ++b) paths.push_back({fx, i(group), part, i(b), on});
  return paths;
}

// Builds the page in three steps: panels with an id each, effects that react to changed values,
// and a layout that places the panels by those ids. The ids are plain strings, so one renamed in
// the builders must be renamed in the layout too, where each panel has its place.
PatchController makeCommonPage() {
  // The effect panels pass color 2 and the shared settings pass none, which keeps the two families
  // apart on the page.
  PatchControllerBuilders builders{
      jd990RecordPanel("level", std::nullopt, {levelRow}),
      jd990RecordPanel("toneCtrl", std::nullopt, {toneCtrlRow}),
      jd990RecordPanel("lohi", std::nullopt, {loKeyRow, hiKeyRow, veloRangeRow, veloPointRow, veloFadeRow}),
      jd990RecordPanel("solo", std::nullopt, {soloRow}),
      jd990RecordPanel("porta", std::nullopt, {portaRow}),
      jd990RecordPanel("fxCtrl0", 2, {fxCtrl0Row}),
      jd990RecordPanel("fxCtrl1", 2, {fxCtrl1Row}),
      jd990RecordPanel("struct", std::nullopt, {structABRow, structCDRow}),
      jd990RecordPanel("eq", std::nullopt, {eqGainRow, eqFreqRow}),
      jd990RecordPanel("active", std::nullopt, {activeRow}),
      jd990RecordPanel("groupA", 2, {groupARow}),
      jd990RecordPanel("groupB", 2, {groupBRow}),
      jd990RecordPanel("enhance", 2, {enhanceRow}),
      jd990RecordPanel("dist", 2, {distRow}),
      jd990RecordPanel("phaser", 2, {phaserRow}),
      jd990RecordPanel("spectrum", 2, {spectrumRow}),
      jd990RecordPanel("delay", 2, {delayRow}),
      jd990RecordPanel("chorus", 2, {chorusRow}),
      jd990RecordPanel("reverb", 2, {reverbRow}),
  };
  // The labels depend on the order alone, so those effects watch one path and get one value.
  // Dimming depends on the order and on the switches together, so those effects watch the whole of
  // chainPaths and get the values keyed by path. With the order alone, turning a block off would
  // leave its panel as it was.
  PatchControllerEffects effects{
      Effect::patchChange(SynthPath{solo}, Effect::ValueFn(&JD800::portaDims)),
      Effect::patchChange(SynthPath{fx, i(0), seq}, Effect::ValueFn(&JD800::groupABlockLabels)),
      Effect::patchChange(SynthPath{fx, i(1), seq}, Effect::ValueFn(&JD800::groupBBlockLabels)),
      Effect::patchChange(chainPaths(0, 4), Effect::TreeFn(&jd990FxGroupADim)),
      Effect::patchChange(chainPaths(1, 3), Effect::TreeFn(&jd990FxGroupBDim)),
  };
  // The weights are chosen to agree with each other. In the first two rows level's 7 equals solo 3
  // plus porta 4, dist matches enhance, and both rows add up to 15.5. Downwards, lohi's 5 equals
  // eq 2 plus struct 3 and also the five effect panels at 1 each. Change one weight and its
  // counterparts must follow, or the edges drift apart.
  PatchController::Layout layout{
      Constraint::row({{"level", 7}, {"dist", 3}, {"groupA", 5.5}}, {top, bottom}),
      Constraint::row({{"solo", 3}, {"porta", 4}, {"enhance", 3}, {"groupB", 5.5}}, {top, bottom}),
      Constraint::row({{"lohi", 4}, {"eq", 4}, {"phaser", 6.5}}, {top}),
      Constraint::row({{"active", 4}, {"toneCtrl", 3}, {"fxCtrl0", 4}, {"fxCtrl1", 4}}, {top, bottom}),
      Constraint::col({{"level", 1}, {"solo", 1}, {"lohi", 5}, {"active", 1}}, {leading}),
      Constraint::colPart({{"eq", 2}, {"struct", 3}}, {leading, trailing}),
      Constraint::colPart({{"phaser", 1}, {"spectrum", 1}, {"delay", 1}, {"chorus", 1}, {"reverb", 1}}, {leading, trailing}),
      Constraint::eq({"lohi", "struct", "reverb"}, Constraint::Attribute::bottom),
  };
  // The fixed prefix common is why the panel paths above can leave it out: level in levelRow
  // stands for common, level.
  return PatchController::patch(PatchControllerPrefix::fixed(SynthPath{common}), 1, std::nullopt, std::move(builders), std::move(effects),
                                std::move(layout));
}

}  // namespace

// Turns each record row into a row of items, keeping the order given, and makes one panel from
// them. The items are built before the function returns, so the list of rows may be a temporary,
// as it is in the calls above.
Builder jd990RecordPanel(const std::string& id, std::optional<int> color, std::initializer_list<Records> rows) {
  std::vector<std::vector<Item>> items;
  for (const auto& row : rows) items.push_back(PanelItemRecord::items(row));
  return Builder::panel(id, {}, color, false, items);
}

// Row 0 is the first controller; any other number gives the second, so no index reaches past the
// two rows. The span points into a constant array and stays valid for the whole run.
std::span<const PanelItemRecord> jd990FxCtrlRow(int n) { return n == 0 ? Records(fxCtrl0Row) : Records(fxCtrl1Row); }
std::span<const PanelItemRecord> jd990EqGainRow() { return eqGainRow; }
std::span<const PanelItemRecord> jd990EqFreqRow() { return eqFreqRow; }

// Passes the values straight to the JD-800 rule. That works only while the paths watched by the
// effect, those of chainPaths(0, 4), are the ones that rule looks up.
PatchControllerAttrChanges jd990FxGroupADim(const SynthPathInts& values) { return JD800::groupAPanelDims(values); }
PatchControllerAttrChanges jd990FxGroupBDim(const SynthPathInts& values) { return JD800::groupBPanelDims(values); }

// The page is built on the first call and the same object is returned from then on, so callers may
// keep the reference.
const PatchController& jd990VoiceCommonController() {
  static const PatchController page = makeCommonPage();
  return page;
}

}  // namespace Velkor::JD990
