// The FS1R voice's envelope displays and the pages of the whole voice: the common page
// (pitch and filter envelopes, filter, LFOs, category, operator level adjustments) and the
// modulation page (five formant and five FM controller rows).

#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;
using Attr = Constraint::Attribute;

// Each span becomes one row of the panel, in the order given. The spans only refer to the constant
// tables of this file; the items themselves are made here, at each call.
std::vector<std::vector<Item>> panelRows(std::initializer_list<std::span<const PanelItemRecord>> records) {
  std::vector<std::vector<Item>> out;
  for (auto r : records) out.push_back(PanelItemRecord::items(r));
  return out;
}

// Times 0-99 run over one slot each; levels 0-100 are shown -50...+50 around the centre line.
double timeScale(double v) { return v / 99; }
// Level 0 gives -1, 50 gives 0 and 100 gives +1, so 75 lies halfway up the upper half.
double levelScale(double v) { return (v - 50) / 50; }

// The paths are relative: envController puts [pitch, env] in front, so {range} reaches [pitch,
// env, range]. Labels count from 1 and indexes from 0, which makes T1 time 0.
constexpr PanelItemRecord pitchRow1[] = {
    {.label = "T1", .path = {sp::time, i(0)}},
    {.label = "T2", .path = {sp::time, i(1)}},
    {.label = "T3", .path = {sp::time, i(2)}},
    {.label = "T4", .path = {sp::time, i(3)}},
    {.kind = Kind::switsch, .label = "EG Range", .path = {range}},
};
// The level knobs count from L0, their paths from i(-1).
constexpr PanelItemRecord pitchRow2[] = {
    {.label = "Velocity", .path = {velo}},
    {.label = "L0", .path = {level, i(-1)}},
    {.label = "L1", .path = {level, i(0)}},
    {.label = "L2", .path = {level, i(1)}},
    {.label = "L3", .path = {level, i(2)}},
    {.label = "L4", .path = {level, i(3)}},
    {.label = "T Scale", .path = {sp::time, scale}},
};
// Relative to [filter, env], like the pitch rows to theirs; {depth} stands for [filter, env,
// depth].
constexpr PanelItemRecord filterEnvRow1[] = {
    {.label = "T1", .path = {sp::time, i(0)}},
    {.label = "T2", .path = {sp::time, i(1)}},
    {.label = "T3", .path = {sp::time, i(2)}},
    {.label = "T4", .path = {sp::time, i(3)}},
    {.label = "EG Depth", .path = {depth}},
};
// The row has no L0, since the parameter tables give the filter envelope levels 0-3 only and no
// level at i(-1). The two velocity knobs differ: one works on the envelope depth, the other on the
// attack, and the latter shares voice byte 110 with T Scale.
constexpr PanelItemRecord filterEnvRow2[] = {
    {.label = "Velocity", .path = {depth, velo}},
    {.label = "Attack Velo", .path = {attack, velo}},
    {.label = "L1", .path = {level, i(0)}},
    {.label = "L2", .path = {level, i(1)}},
    {.label = "L3", .path = {level, i(2)}},
    {.label = "L4", .path = {level, i(3)}},
    {.label = "T Scale", .path = {sp::time, scale}},
};

// From here on the tables hold whole paths, because their panels sit directly in
// voiceCommonController, which has no prefix. Cutoff and resonance are therefore found at {cutoff}
// and {reson}, not below the filter item.
constexpr PanelItemRecord filterRow1[] = {
    {.kind = Kind::select, .label = "Filter", .path = {sp::filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Reson", .path = {reson}},
    {.label = "Reson Velo", .path = {reson, velo}},
};
// How far each LFO moves the cutoff is stored with the filter, not with the LFO, so these two
// knobs are dimmed along with the "filter2" panel.
constexpr PanelItemRecord filterRow2[] = {
    {.label = "LFO1 Cutoff", .path = {cutoff, lfo, i(0)}},
    {.label = "LFO2 Cutoff", .path = {cutoff, lfo, i(1)}},
    {.label = "Input Gain", .path = {sp::filter, gain}},
    {.label = "Key Sc Cutoff", .path = {cutoff, key, scale, depth}},
    {.label = "Key Sc Brk Pt", .path = {cutoff, key, scale, pt}},
};
// LFO 1 has its own depths for pitch, amplitude and frequency, so its panel stays lit when the
// filter is off.
constexpr PanelItemRecord voiceLfo1Row[] = {
    {.kind = Kind::select, .label = "LFO 1", .path = {lfo, i(0), wave}},
    {.label = "Speed", .path = {lfo, i(0), rate}},
    {.label = "Delay", .path = {lfo, i(0), delay}},
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {lfo, i(0), key, sp::sync}},
    {.label = "Pitch", .path = {lfo, i(0), pitch}},
    {.label = "Amp", .path = {lfo, i(0), amp}},
    {.label = "Freq", .path = {lfo, i(0), freq}},
};
// LFO 2 has a start phase where LFO 1 has a delay, and no depths of its own here: its amount is
// the "LFO2 Cutoff" knob of filterRow2. That is why filterSwitch dims this panel too.
constexpr PanelItemRecord voiceLfo2Row[] = {
    {.kind = Kind::select, .label = "LFO 2", .path = {lfo, i(1), wave}},
    {.label = "Speed", .path = {lfo, i(1), rate}},
    {.kind = Kind::switsch, .label = "Phase", .path = {lfo, i(1), phase}},
    {.kind = Kind::checkbox, .label = "Key Sync", .path = {lfo, i(1), key, sp::sync}},
};
constexpr PanelItemRecord voiceCatRow[] = {
    {.kind = Kind::select, .label = "Category", .path = {category}},
    {.label = "Note Shift", .path = {note, shift}},
};
// Only the first knob spells out its label; the rest, including those of levelRow2, carry just the
// operator's number. The path index is one less, so "4" edits i(3).
constexpr PanelItemRecord levelRow1[] = {
    {.label = "Level Adj 1", .path = {adjust, op, i(0), level}},
    {.label = "2", .path = {adjust, op, i(1), level}},
    {.label = "3", .path = {adjust, op, i(2), level}},
    {.label = "4", .path = {adjust, op, i(3), level}},
};
constexpr PanelItemRecord levelRow2[] = {
    {.label = "5", .path = {adjust, op, i(4), level}},
    {.label = "6", .path = {adjust, op, i(5), level}},
    {.label = "7", .path = {adjust, op, i(6), level}},
    {.label = "8", .path = {adjust, op, i(7), level}},
};

// An envelope page of the common block under `prefix`: the display with its row 1 knobs,
// then row 2.
PatchController envController(const SynthPath& prefix, const std::string& label, std::span<const PanelItemRecord> row1,
                              std::span<const PanelItemRecord> row2) {
  // envItem's two halves have to end up in the same controller: the display goes to the front of
  // the first row and the menu among the effects, and both refer to {env}, which the prefix makes
  // this envelope's own.
  auto [display, menu] = envItem(label);
  std::vector<Item> first{std::move(display)};
  for (auto& item : PanelItemRecord::items(row1)) first.push_back(std::move(item));
  return PatchController::patch(PatchControllerPrefix::fixed(prefix), std::nullopt, std::nullopt,
                                {Builder::grid({std::move(first), PanelItemRecord::items(row2)})}, {std::move(menu)});
}

// A part whose filter is off (parameter number 0) shows everything that works through the
// filter dimmed.
AttrChanges filterSwitch(const Parm& parm) {
  // The state is read from the parameter's number, not from a value in the patch. A parameter
  // without a number counts as off as well, so the panels start from dimmed rather than lit when
  // nothing is known.
  const bool off = parm.p.value_or(0) == 0;
  // The names have to match the builders of voiceCommonController. Each change passes the flag
  // itself, so the same three lines also light the panels again when the filter comes on.
  return {AttrChange::dimPanel(off, "filter"), AttrChange::dimPanel(off, "filter2"), AttrChange::dimPanel(off, "lfo2")};
}

}  // namespace

// Makes the display and the edit menu of a four-stage envelope as a pair, since both are tied to
// {env}. The paths are relative, so a caller has to put both into a controller whose prefix leads
// to the envelope; envController does this for pitch and filter.
std::pair<PatchControllerPanelItem, PatchControllerEffect> envItem(const std::string& label) {
  // The start level is stored as level i(-1), one before the first stage, and is handed to the
  // display's separate {start, level}. The four stages follow in the loop.
  std::vector<DisplayMap> maps{DisplayMap::src({level, i(-1)}, SynthPath{start, level}, levelScale)};
  std::vector<SynthPath> menuPaths;
  // Each stage adds its time and then its level to both lists, so the menu's order is time 0,
  // level 0, time 1, level 1 and so on up to level 3. Envelopes made by this method share that
  // order and the type name, so their menu data line up entry by entry.
  for (int k = 0; k < 4; ++k) {
    maps.push_back(DisplayMap::src({sp::time, i(k)}, std::nullopt, timeScale));
    maps.push_back(DisplayMap::src({level, i(k)}, std::nullopt, levelScale));
    menuPaths.push_back({sp::time, i(k)});
    menuPaths.push_back({level, i(k)});
  }
  // Four points with the sustain index at 2, unlike freqEnvItem, whose index is placed out of
  // reach to have no sustain.
  Item item = Item::display(PatchControllerDisplay::timeLevelEnv(4, 2, true), label, std::move(maps), SynthPath{env});
  // The start level stays out of the menu: copying moves the four times and levels only.
  Effect menu = Effect::editMenu(SynthPath{env}, std::move(menuPaths), "FS1REnvelope", std::nullopt, nullptr);
  return {std::move(item), std::move(menu)};
}

// This envelope's parameters are not named as numbered times and levels, so each map spells out
// its target: the attack becomes time 0 with the attack level as level 0, and the decay becomes
// time 1. With the start level at 50 and the attack level at 100, the curve rises from the centre
// to the top in the attack and falls back to the centre in the decay.
const PatchControllerPanelItem& freqEnvItem() {
  // Two points and no sustain: the sustain index lies past them. The decay returns to level
  // 0, the centre line, since the second point's level is never fed.
  static const Item item = Item::display(PatchControllerDisplay::timeLevelEnv(2, 999, true), "Freq EG",
                                         {DisplayMap::src({freq, env, innit}, SynthPath{start, level}, levelScale),
                                          DisplayMap::src({freq, env, attack, level}, SynthPath{level, i(0)}, levelScale),
                                          DisplayMap::src({freq, env, attack}, SynthPath{sp::time, i(0)}, timeScale),
                                          DisplayMap::src({freq, env, decay}, SynthPath{sp::time, i(1)}, timeScale)},
                                         SynthPath{env});
  return item;
}

// The path list sets the order for everything else in the menu: the list of four numbers and the
// random function's result are matched to it by position. A path added, dropped or moved has to be
// followed in both.
const PatchControllerEffect& freqEnvMenu() {
  static const Effect menu = Effect::editMenu(SynthPath{env},
                                              std::vector<SynthPath>{{freq, env, innit}, {freq, env, attack, level}, {freq, env, attack}, {freq, env, decay}},
                                              "FS1RFreqEnvelope", std::vector<int>{0, 0, 20, 20}, [] {
                                                // One number for each of the menu's four paths. The
                                                // cast drops the fraction, as the parameters hold
                                                // whole numbers.
                                                std::vector<int> out;
                                                for (int k = 0; k < 4; ++k) out.push_back(static_cast<int>(randomUniform(100)));
                                                return out;
                                              });
  return menu;
}

// Built on the first call and shared by later ones, so callers get a reference that stays valid.
// The display's start level finds its parameter here, at [pitch, env, level, i(-1)].
const PatchController& pitchEnvController() {
  static const PatchController page = envController({pitch, env}, "Pitch EG", pitchRow1, pitchRow2);
  return page;
}

// The same build as the pitch envelope under another prefix; only the label and the knob rows
// differ.
const PatchController& filterEnvController() {
  static const PatchController page = envController({sp::filter, env}, "Filter EG", filterEnvRow1, filterEnvRow2);
  return page;
}

// The pitch and filter envelopes are child controllers because their tables need a prefix; the
// other panels use whole paths and are built in place. The one effect listens to {filter, on},
// which is not among the voice's own parameters, and dims three of the panels by name.
const PatchController& voiceCommonController() {
  // The pitch envelope is two rows high, and to its right the two LFO panels are stacked one row
  // each. Two equalities close this block: the category panel ends at LFO 1's right edge, and LFO
  // 2 ends level with the pitch envelope's bottom. Without them the partial row and column would
  // leave those edges open.
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          Builder::child(pitchEnvController(), "pitch", 1, false),
          Builder::child(filterEnvController(), "filter", 1, false),
          Builder::panel("filter2", {}, 1, false, panelRows({filterRow1, filterRow2})),
          Builder::panel("lfo1", {}, 1, false, panelRows({voiceLfo1Row})),
          Builder::panel("lfo2", {}, 1, false, panelRows({voiceLfo2Row})),
          Builder::panel("cat", {}, 1, false, panelRows({voiceCatRow})),
          Builder::panel("level", {}, 1, false, panelRows({levelRow1, levelRow2})),
      },
      {Effect::paramChange(SynthPath{sp::filter, on}, Effect::ParmFn(filterSwitch))},
      {
          Constraint::row({{"pitch", 7}, {"lfo1", 7.5}}, {Opt::alignAllTop}),
          Constraint::rowPart({{"lfo2", 4.5}, {"cat", 2.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::row({{"filter", 7}, {"filter2", 5}, {"level", 4}}, {Opt::alignAllTop, Opt::alignAllBottom}),
          Constraint::col({{"pitch", 2}, {"filter", 2}}, {Opt::alignAllLeading}),
          Constraint::colPart({{"lfo1", 1}, {"lfo2", 1}}, {Opt::alignAllLeading}),
          Constraint::eq({"lfo1", "cat"}, Attr::trailing),
          Constraint::eq({"pitch", "lfo2"}, Attr::bottom),
      });
  return page;
}

// One assignment of five. The prefix adds the row's index, so as the third row of the formant
// block {depth} reaches [formant, ctrl, i(2), depth]. The same code serves both blocks, with the
// item and the destination label telling them apart.
PatchController modCtrlRowController(const std::string& destLabel, SynthPathItem item) {
  // A row without a destination, or at the centre depth (shown 0), does nothing.
  Effect dims = Effect::patchChange(std::vector<SynthPath>{{dest}, {depth}}, Effect::TreeFn([](const SynthPathInts& values) -> AttrChanges {
                                      // Either value may be absent from the patch change, so both
                                      // are tested before they are read; a missing one does not
                                      // dim the row.
                                      const auto d = values[{dest}];
                                      const auto amount = values[{depth}];
                                      // The stored depth runs around 64. Destination 2 with depth
                                      // 64 is dimmed, with depth 70 it is lit, and destination 0
                                      // is dimmed at whatever depth.
                                      const bool idle = (d && *d == 0) || (amount && *amount == 64);
                                      // No panel is named, so the change applies to the row as a
                                      // whole, not to a panel inside it.
                                      return {AttrChange::dimPanel(idle, std::nullopt)};
                                    }));
  return PatchController::patch(PatchControllerPrefix::index({item, ctrl}), std::nullopt, std::nullopt,
                                {Builder::grid({{Item::knob("Op", SynthPath{op}), Item::switsch("V/N", SynthPath{unvoiced}),
                                                 Item::switsch(destLabel, SynthPath{dest}), Item::knob("Depth", SynthPath{depth})}})},
                                {std::move(dims)});
}

// The heading and the five rows fill a grid of two columns and three rows, with the heading in the
// first cell. The builder numbers its children from the given name, which is why the constraints
// speak of "mod0" to "mod4"; a changed count needs the constraints changed with it.
PatchController modCtrlController(const std::string& label, const std::string& destLabel, SynthPathItem item) {
  const std::vector<Opt> topBottom{Opt::alignAllTop, Opt::alignAllBottom};
  return PatchController::patch(
      std::nullopt, std::nullopt, 1,
      {Builder::children(5, "mod", 1, false, modCtrlRowController(destLabel, item)),
       Builder::panel("label", {}, 1, true, {{Item::label(label, ZVTextAlignment::center, 13, true)}})},
      {},
      {Constraint::row({{"label", 1}, {"mod0", 1}}, topBottom), Constraint::row({{"mod1", 1}, {"mod2", 1}}, topBottom),
       Constraint::row({{"mod3", 1}, {"mod4", 1}}, topBottom),
       Constraint::col({{"label", 1}, {"mod1", 1}, {"mod3", 1}}, {Opt::alignAllLeading})});
}

// The two blocks differ only in the item that starts their paths, formant or fm, and in their
// labels. They stand side by side at equal width.
const PatchController& voiceModController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::child(modCtrlController("Formant Control", "Formant Dest", formant), "formant", std::nullopt, false),
       Builder::child(modCtrlController("FM Control", "FM Dest", fm), "fm", std::nullopt, false)},
      {}, {Constraint::simpleGrid({{{"formant", 1}, {"fm", 1}}})});
  return page;
}

}  // namespace Omberly::FS1R
