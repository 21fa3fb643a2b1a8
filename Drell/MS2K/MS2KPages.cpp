// The MS2000 program editor: scale, split and arpeggiator over the microDrell's mode, effect,
// delay and EQ panels, and below them the timbre page (one timbre at a time, with its motion
// sequencer showing one of three tracks) or, in Vocoder mode, the vocoder page.

#include <string>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Drell::MS2K {

using namespace zv;
using namespace zv::sp;

namespace {

using MkpItem = PatchControllerPanelItem;
using MkpBuilder = PatchControllerBuilder;
using MkpConstraint = PatchControllerConstraint;
using MkpOpt = MkpConstraint::FormatOption;
using MkpAttr = MkpConstraint::Attribute;
using MkpEffect = PatchControllerEffect;
using MkpKind = PanelItemRecord::Kind;

// Lays out the program editor as nested controllers. Constant record tables become items through
// mkpRow, rows become named panels through mkpPanel, and the panels and child controllers are
// placed by constraint lists that refer to them by id, so an id changed in one place has to change
// in the other. voiceController holds modePages, which holds the timbre and vocoder pages;
// timbreController adds the prefix tone/<index> and its child seqController adds seq/<index>, so
// the paths in their tables are relative. The shared controllers are function-local statics, built
// with their children on first use.
constexpr int mkpSplitMode = 1;
// Has to agree with the repeat count of 16 steps in the timbre's parameter block, or sliders would
// lack a parameter or steps would have no slider.
constexpr int mkpStepCount = 16;
// Matches the four repeats of the virtual patch rows in the timbre's parameter block.
constexpr int mkpCordCount = 4;

// clang-format off
constexpr PanelItemRecord mkpScaleRow[] = {
    {.kind = MkpKind::switsch, .label = "Timbre Vc", .path = {timbre, voice}},
    {.label = "Split Pt", .path = {split, pt}},
    {.kind = MkpKind::select, .label = "Scale", .path = {scale, type}},
    {.label = "Key", .path = {scale, key}},
};
// The paths carry no tone or vocoder prefix, so the same row works on whichever page supplies one.
constexpr PanelItemRecord mkpAssignRow[] = {
    {.kind = MkpKind::switsch, .label = "Assign", .path = {voice, assign}},
    {.label = "MIDI Ch", .path = {channel}},
    {.kind = MkpKind::switsch, .label = "Priority", .path = {voice, priority}},
    {.kind = MkpKind::switsch, .label = "Trigger", .path = {trigger, mode}},
    {.label = "Detune", .path = {unison, tune}},
};
// These paths start at the program's root, because the arpeggiator belongs to the whole program
// and voiceController adds no prefix. The explicit sp:: on time and sync keeps them apart from C
// library functions of the same names.
constexpr PanelItemRecord mkpArpRow[] = {
    {.kind = MkpKind::checkbox, .label = "Arp", .path = {arp, on}},
    {.kind = MkpKind::checkbox, .label = "Latch", .path = {arp, latch}},
    {.kind = MkpKind::select, .label = "Type", .path = {arp, type}},
    {.label = "Range", .path = {arp, range}},
    {.label = "Tempo", .path = {arp, tempo}},
    {.label = "Gate", .path = {arp, sp::gate, sp::time}},
    {.kind = MkpKind::switsch, .label = "Target", .path = {arp, dest}},
    {.kind = MkpKind::checkbox, .label = "Key Sync", .path = {arp, key, sp::sync}},
    {.kind = MkpKind::select, .label = "Resolution", .path = {arp, resolution}},
    {.label = "Swing", .path = {arp, swing}},
};
// The filter is paired with envelope 0: mkpEnvRow adds that envelope's graph and reset to this
// row, and the second row carries its four stages.
constexpr PanelItemRecord mkpFilterRow1[] = {
    {.kind = MkpKind::switsch, .label = "Filter", .path = {filter, type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.label = "Env Depth", .path = {filter, env, amt}},
};
constexpr PanelItemRecord mkpFilterRow2[] = {
    {.label = "Reson", .path = {reson}},
    {.label = "Velo", .path = {filter, velo}},
    {.label = "Key Track", .path = {filter, key, trk}},
    {.label = "A", .path = {env, i(0), attack}},
    {.label = "D", .path = {env, i(0), decay}},
    {.label = "S", .path = {env, i(0), sustain}},
    {.label = "R", .path = {env, i(0), release}},
};
// Same arrangement as the filter's rows, but with envelope 1, which belongs to the amplifier.
constexpr PanelItemRecord mkpAmpRow1[] = {
    {.label = "Level", .path = {amp, level}},
    {.label = "Pan", .path = {pan}},
    {.kind = MkpKind::switsch, .label = "Amp Sw", .path = {amp, mode}},
};
constexpr PanelItemRecord mkpAmpRow2[] = {
    {.kind = MkpKind::checkbox, .label = "Distort", .path = {dist}},
    {.label = "Velo", .path = {amp, velo}},
    {.label = "Key Track", .path = {amp, key, trk}},
    {.label = "A", .path = {env, i(1), attack}},
    {.label = "D", .path = {env, i(1), decay}},
    {.label = "S", .path = {env, i(1), sustain}},
    {.label = "R", .path = {env, i(1), release}},
};
// The settings in these three rows apply to the timbre's sequencer as a whole, so they sit beside
// the tracks in the panel "seq" and stay put when another track is shown.
constexpr PanelItemRecord mkpSeqRow1[] = {
    {.label = "Last Step", .path = {seq, last, step}},
    {.kind = MkpKind::switsch, .label = "Seq Type", .path = {seq, type}},
};
constexpr PanelItemRecord mkpSeqRow2[] = {
    {.kind = MkpKind::checkbox, .label = "Loop", .path = {run, mode}},
    {.kind = MkpKind::switsch, .label = "Key Sync", .path = {seq, key, sp::sync}},
};
constexpr PanelItemRecord mkpSeqRow3[] = {
    {.kind = MkpKind::checkbox, .label = "Seq On", .path = {seq, on}},
    {.kind = MkpKind::select, .label = "Resolution", .path = {seq, resolution}},
};
// clang-format on

std::vector<MkpItem> mkpRow(std::span<const PanelItemRecord> records) { return PanelItemRecord::items(records); }

// The id is the key by which the constraint lists place the panel. Rows given here carry no
// heights of their own; a panel that needs them is built directly, as mkpModPanel does.
MkpBuilder mkpPanel(const std::string& id, const std::vector<std::vector<MkpItem>>& rows) {
  return MkpBuilder::panel(id, {}, 1, false, rows);
}

/// The first row, then the envelope's graph and reset at its end.
std::vector<MkpItem> mkpEnvRow(std::span<const PanelItemRecord> records, const std::string& label, int env) {
  // The envelope items go last, after the table's own items, so the table alone decides what
  // stands to their left.
  std::vector<MkpItem> row = mkpRow(records);
  row.push_back(Microdrell::envDisplay(label, env));
  // Here sp::env is the path key, while plain env is the int parameter that hides it. With env 1
  // the path is env/1/reset.
  row.push_back(MkpItem::checkbox("Reset", SynthPath{sp::env, i(env), reset}));
  return row;
}

// No prefix is given, so cutoff and env/0 resolve inside the timbre chosen by the parent page. The
// graph and the envelope menu both take index 0 and have to stay on the same envelope as the A, D,
// S and R knobs.
const PatchController& mkpFilterController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt, {MkpBuilder::grid({mkpEnvRow(mkpFilterRow1, "Filter", 0), mkpRow(mkpFilterRow2)})},
      {Microdrell::envMenu(0)});
  return page;
}

// The filter panel's twin for envelope 1: graph, menu and knobs all use that index.
const PatchController& mkpAmpController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt, {MkpBuilder::grid({mkpEnvRow(mkpAmpRow1, "Amp", 1), mkpRow(mkpAmpRow2)})}, {Microdrell::envMenu(1)});
  return page;
}

/// The panel "mod": headings in a half-height row over the four cords.
MkpBuilder mkpModPanel() {
  std::vector<PatchControllerBuilderRow> rows{{{
                                                   MkpItem::label("Source", ZVTextAlignment::center, 13, true, std::nullopt, 3),
                                                   MkpItem::label("Int", ZVTextAlignment::center, 13, true, std::nullopt, 2),
                                                   MkpItem::label("Destination", ZVTextAlignment::center, 13, true, std::nullopt, 3),
                                               },
                                               0.5}};
  // The rows follow the heading in cord order, so cord 0 stands directly below it.
  for (int n = 0; n < mkpCordCount; ++n) rows.push_back(modRow(n));
  // Built as a Panel directly because the heading is 0.5 high and the cords 1, and mkpPanel has no
  // way to pass row heights.
  return {PatchControllerBuilder::Panel{"mod", {}, 1, false, std::move(rows)}};
}

}  // namespace

std::vector<PatchControllerPanelItem> assignRow() { return mkpRow(mkpAssignRow); }

// For n = 2 the paths are patch/2/src, patch/2/amt and patch/2/dest; on the page of tone/1 they
// address tone/1/patch/2. The item order has to follow the headings in mkpModPanel.
PatchControllerBuilderRow modRow(int n) {
  return {{MkpItem::select("", SynthPath{patch, i(n), src}), MkpItem::knob("", SynthPath{patch, i(n), amt}),
           MkpItem::select("", SynthPath{patch, i(n), dest})},
          1};
}

// The path and the layout key come from the same n, counted from 0, so slider 15 edits step/15 and
// is placed as "step15".
std::pair<PatchControllerPanelItem, std::string> stepSlider(int n) {
  return {MkpItem::fullSlider("", SynthPath{step, i(n)}), "step" + std::to_string(n)};
}

// Reads the value of the panel's own control, not a program parameter. Choosing "2" gives value 1,
// so the prefix becomes seq/1 and the knob, motion and step items move to the second track. If the
// control has no value yet, track 0 is shown.
PatchControllerAttrChanges seqIndexChange(const PatchControllerState&, const PatchControllerControls& controls) {
  const auto found = controls.find(SynthPath{seq});
  return {PatchControllerAttrChange::setIndex(std::nullopt, found == controls.end() ? 0 : found->second)};
}

// The items and two constraint lists grow together in one loop, hence the lambda around the
// static's initialiser.
const PatchController& seqController() {
  static const PatchController page = [] {
    // The switch has no parameter path, just the control key seq. The setup effect, the change
    // effect and seqIndexChange all look it up by that key.
    std::vector<std::pair<MkpItem, std::string>> items{
        {MkpItem::switsch("Sequence", std::nullopt, SynthPath{seq}), "switch"},
        {MkpItem::select("Knob", SynthPath{knob}), "knob"},
        {MkpItem::switsch("Motion", SynthPath{motion, type}), "motion"},
    };
    // The switch weighs 3 and the sixteen sliders 1 each, so the row divides into 19 units.
    std::vector<LayoutKeyWeight> stepRow{{"switch", 3}};
    // The motion switch ends the left-hand column, so lining the sliders up with its bottom edge
    // makes them as tall as that whole column.
    std::vector<std::string> bottoms{"motion"};
    for (int n = 0; n < mkpStepCount; ++n) {
      items.push_back(stepSlider(n));
      // Takes the key from the item just added, so it has to follow the push_back. The keys are
      // copied into both lists before items is moved into the builder below.
      stepRow.emplace_back(items.back().second, 1);
      bottoms.push_back(items.back().second);
    }
    return PatchController::patch(
        PatchControllerPrefix::index({seq}), std::nullopt, std::nullopt, {MkpBuilder::items(1, false, std::move(items))},
        {
            // The switch only chooses which of the timbre's three tracks shows; it stores nothing.
            MkpEffect::setup({PatchControllerAttrChange::configCtrl(
                SynthPath{seq}, PatchControllerConfigParam::span(ParmSpan::opts(std::vector<std::string>{"1", "2", "3"})))}),
            MkpEffect::controlChange(SynthPath{seq}, MkpEffect::ChangeFn(&seqIndexChange)),
        },
        {
            MkpConstraint::row(std::move(stepRow), {MkpOpt::alignAllTop}, std::nullopt, true),
            MkpConstraint::col({{"switch", 2}, {"knob", 2}, {"motion", 2}}, {MkpOpt::alignAllLeading, MkpOpt::alignAllTrailing},
                               std::nullopt, true),
            MkpConstraint::eq(std::move(bottoms), MkpAttr::bottom),
        });
  }();
  return page;
}

// The paths come from this family's own program truss, so the copy menu follows the MS2000's
// parameter list, not the microDrell's.
const std::vector<SynthPath>& timbreMenuPaths() {
  static const std::vector<SynthPath> paths = Microdrell::timbreRelativePaths(*Voice::patchTruss());
  return paths;
}

// The panels switch, button, transpose, osc1, osc2 and mix come from the microDrell's oscillator
// builders; the others are added here. Ids count from 1 for envelopes but from 0 for LFOs: "env1"
// shows envelope 0, while "lfo0" is the first LFO.
const PatchController& timbreController() {
  // The right-hand column is made by the equalities: lfo0 starts in the top row and reaches down
  // to the bottom of mix, and lfo1 takes the same left and right edges but the top and bottom of
  // env2. Moving one of those panels therefore also moves an LFO.
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({tone}), std::nullopt, std::nullopt,
      PatchControllerBuilders{
          MkpBuilder::children(2, "lfo", std::nullopt, false, Microdrell::lfoController()),
          MkpBuilder::child(mkpFilterController(), "env1"),
          MkpBuilder::child(mkpAmpController(), "env2"),
          MkpBuilder::child(seqController(), "seqTrk"),
          mkpPanel("assign", {assignRow()}),
          mkpModPanel(),
          mkpPanel("seq", {mkpRow(mkpSeqRow1), mkpRow(mkpSeqRow2), mkpRow(mkpSeqRow3)}),
      } << Microdrell::timbreOscBuilders(),
      PatchControllerEffects{MkpEffect::editMenu(SynthPath{button}, timbreMenuPaths(), "MS2KTimbre", std::nullopt, nullptr)}
          << Microdrell::timbreEffects(),
      {
          MkpConstraint::row({{"switch", 2}, {"button", 2}, {"assign", 5}, {"transpose", 5}, {"lfo0", 3}}, {MkpOpt::alignAllTop}),
          MkpConstraint::rowPart({{"osc1", 5}, {"osc2", 5}, {"mix", 3}}, {MkpOpt::alignAllTop, MkpOpt::alignAllBottom}),
          MkpConstraint::rowPart({{"env1", 6}, {"env2", 6}}, {MkpOpt::alignAllTop, MkpOpt::alignAllBottom}),
          MkpConstraint::rowPart({{"mod", 4}, {"seqTrk", 10}, {"seq", 2}}, {MkpOpt::alignAllTop, MkpOpt::alignAllBottom}),
          MkpConstraint::col({{"switch", 1}, {"osc1", 1}, {"env1", 2}, {"mod", 3}}, {MkpOpt::alignAllLeading}),
          MkpConstraint::eq({"lfo0", "lfo1", "seq"}, MkpAttr::trailing),
          MkpConstraint::eq({"transpose", "mix"}, MkpAttr::trailing),
          MkpConstraint::eq({"switch", "button", "assign", "transpose"}, MkpAttr::bottom),
          MkpConstraint::eq({"lfo0", "mix"}, MkpAttr::bottom),
          MkpConstraint::eq({"mix", "env2"}, MkpAttr::trailing),
          MkpConstraint::eq({"lfo0", "lfo1"}, MkpAttr::leading),
          MkpConstraint::eq({"lfo0", "lfo1"}, MkpAttr::trailing),
          MkpConstraint::eq({"env2", "lfo1"}, MkpAttr::top),
          MkpConstraint::eq({"env2", "lfo1"}, MkpAttr::bottom),
      });
  return page;
}

// List order is page order: the timbre is page 0 and the vocoder page 1, and whatever selects a
// page relies on it. The "page" cell here is the area inside this controller; voiceController uses
// the same id separately for this controller as a whole.
const PatchController& modePages() {
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, 1, {}, {}, {MkpConstraint::simpleGrid({{{"page", 1}}})},
      PatchControllerPageSetup::controllers({timbreController(), vocoderController()}));
  return page;
}

// The panels mode, fx, delay and eq come from the microDrell's builders and stand above the two
// panels made here. Of the nine height units, those two rows take one each and the paged area
// seven.
const PatchController& voiceController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      PatchControllerBuilders{
          MkpBuilder::child(modePages(), "page"),
          mkpPanel("scale", {mkpRow(mkpScaleRow)}),
          mkpPanel("arp", {mkpRow(mkpArpRow)}),
      } << Microdrell::fxBuilders(),
      PatchControllerEffects{
          // Only a Split program has a split point.
          MkpEffect::patchChange(SynthPath{voice, mode}, MkpEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
                                   // The argument is true to hide: mode 1 shows the split point,
                                   // any other value hides it. The path has to equal the one in
                                   // mkpScaleRow, which identifies the item.
                                   return {PatchControllerAttrChange::hideItem(v != mkpSplitMode, {split, pt})};
                                 })),
      } << Microdrell::fxEffects(),
      {
          MkpConstraint::row({{"mode", 2}, {"fx", 4}, {"delay", 5}, {"eq", 4}}, {MkpOpt::alignAllTop, MkpOpt::alignAllBottom}),
          MkpConstraint::row({{"scale", 4}, {"arp", 10}}, {MkpOpt::alignAllTop, MkpOpt::alignAllBottom}),
          MkpConstraint::row({{"page", 1}}, {MkpOpt::alignAllTop, MkpOpt::alignAllBottom}),
          MkpConstraint::col({{"mode", 1}, {"scale", 1}, {"page", 7}}, {MkpOpt::alignAllLeading}),
      });
  return page;
}

}  // namespace Drell::MS2K
