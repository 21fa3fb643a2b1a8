// The Prophecy voice page: four pages ("Osc", "Filter/Amp", "FX/Ctrl", "Perf") under a switcher
// with the filter-routing picture beside it, and the envelope and LFO panels at the right.

#include <string>
#include <vector>

#include "Drell/DrellRsrcFolder.h"
#include "Drell/Prophecy/Prophecy.h"
#include "Drell/Prophecy/ProphecyPages.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using VoicePageKind = PanelItemRecord::Kind;
using VoicePagePC = PatchController;
using VoicePageBuilder = PatchControllerBuilder;
using VoicePageConstraint = PatchControllerConstraint;
using VoicePageFormat = PatchControllerConstraint::FormatOption;
using VoicePageEdge = PatchControllerConstraint::Attribute;

// clang-format off
constexpr PanelItemRecord prophecyPortaRow[] = {
    {.kind = VoicePageKind::checkbox, .label = "Porta", .path = {porta, on}},
    {.kind = VoicePageKind::switsch, .label = "Mode", .path = {porta, mode}},
    {.label = "Time", .path = {porta, sp::time}},
    {.label = "←Velo", .path = {porta, sp::time, velo}},
    {.kind = VoicePageKind::select, .label = "Pgm Cat", .path = {pgm, category}},
    {.kind = VoicePageKind::checkbox, .label = "Hold", .path = {hold}},
};
// These are whole voice paths, since the panel that holds them has an empty prefix. The filter,
// amp and effect rows below are relative to the prefix their panel or controller adds.
constexpr PanelItemRecord prophecyPlayRow[] = {
    {.kind = VoicePageKind::switsch, .label = "Key Prior", .path = {key, priority}},
    {.kind = VoicePageKind::switsch, .label = "Trig Mode", .path = {trigger, mode}},
    {.label = "Thresh Velo", .path = {retrigger, threshold, velo}},
    {.kind = VoicePageKind::switsch, .label = "Rtrg Dir", .path = {retrigger, direction}},
    {.kind = VoicePageKind::select, .label = "Scale", .path = {scale, type}},
    {.label = "Key", .path = {scale, key}},
    {.label = "Rand Pitch", .path = {sp::random, pitch}},
};
// A panel of its own, so that it can stand beside the first filter. It edits the same
// filter/routing value as the picture in mainController.
constexpr PanelItemRecord prophecyRoutingSwitch[] = {{.kind = VoicePageKind::switsch, .label = "Filter Routing", .path = {filter, routing}}};
constexpr PanelItemRecord prophecyPanRow[] = {{.label = "Pan", .path = {pan}}, {.label = "Out Level", .path = {out, level}}};
constexpr PanelItemRecord prophecyPanModRow[] = {
    {.kind = VoicePageKind::select, .label = "Mod Src", .path = {pan, mod, src}},
    {.label = "←Int", .path = {pan, mod, amt}},
};

// Paths are relative to filter/n, so one table serves both filters. An envelope, a modulation
// source and an LFO act on the cutoff, each as a selector followed by its own amount.
constexpr PanelItemRecord prophecyFilterCutoffRow[] = {
    {.kind = VoicePageKind::switsch, .label = "Filter", .path = {type}},
    {.label = "Cutoff", .path = {cutoff}},
    {.kind = VoicePageKind::select, .label = "Cutoff Env", .path = {cutoff, env}},
    {.label = "←Int", .path = {cutoff, env, amt}},
    {.kind = VoicePageKind::select, .label = "Cutoff Mod", .path = {cutoff, mod, src}},
    {.label = "←Int", .path = {cutoff, mod, amt}},
    {.kind = VoicePageKind::switsch, .label = "Cutoff LFO", .path = {cutoff, lfo}},
    {.label = "←Int", .path = {cutoff, lfo, amt}},
};
// Key tracking is split over four controls: the low key goes with the low intensity and the high
// key with the high one. These intensities are cutoff/amt/lo and cutoff/amt/hi, not the
// envelope's, which is cutoff/env/amt in the row above.
constexpr PanelItemRecord prophecyFilterTrackRow[] = {
    {.label = "Input Trim", .path = {input, gain}},
    {.label = "Reson", .path = {reson}},
    {.label = "Cut Lo Key", .path = {cutoff, key, lo}},
    {.label = "Cut Hi Key", .path = {cutoff, key, hi}},
    {.label = "Cut Lo Int", .path = {cutoff, amt, lo}},
    {.label = "Cut Hi Int", .path = {cutoff, amt, hi}},
    {.kind = VoicePageKind::select, .label = "Reson Mod", .path = {reson, mod, src}},
    {.label = "←Int", .path = {reson, mod, amt}},
};

constexpr PanelItemRecord prophecyAmpLevelRow[] = {
    {.label = "Amp Level", .path = {level}},
    {.label = "Key Lo", .path = {key, lo}},
    {.label = "Key Hi", .path = {key, hi}},
    {.label = "Int Lo", .path = {amt, lo}},
    {.label = "Int Hi", .path = {amt, hi}},
};
constexpr PanelItemRecord prophecyAmpModRow[] = {
    {.kind = VoicePageKind::select, .label = "Amp Env", .path = {env}},
    {.label = "←Int", .path = {env, amt}},
    {.kind = VoicePageKind::select, .label = "Mod Src", .path = {mod, src}},
    {.label = "←Int", .path = {mod, amt}},
};

// Each effect ends on its balance and what modulates it.
constexpr PanelItemRecord prophecyFxBalance[] = {
    {.label = "Balance", .path = {balance}},
    {.kind = VoicePageKind::select, .label = "Balance Mod", .path = {balance, mod, src}},
    {.label = "←Int", .path = {balance, mod, amt}},
};
constexpr PanelItemRecord prophecyDistRow[] = {
    {.label = "Dist Gain", .path = {gain}}, {.label = "Tone", .path = {tone}}, {.label = "Level", .path = {level}},
};
constexpr PanelItemRecord prophecyWahRow[] = {
    {.label = "Wah Level", .path = {level}},
    {.label = "Reson", .path = {reson}},
    {.kind = VoicePageKind::select, .label = "Sweep Src", .path = {swing, src}},
    {.kind = VoicePageKind::switsch, .label = "Sweep Dir", .path = {swing, direction}},
    {.label = "Freq Lo", .path = {freq, lo}},
    {.label = "Freq Hi", .path = {freq, hi}},
};
// Value 0 stands for chorus and delay, 1 for reverb. The switch has its own panel, apart from
// those it hides, so it stays within reach whichever is chosen.
constexpr PanelItemRecord prophecyFxSelect[] = {{.kind = VoicePageKind::switsch, .label = "FX Select", .path = {fx, sp::select}}};
constexpr PanelItemRecord prophecyChorusRow[] = {
    {.label = "Chorus Dly", .path = {delay}},
    {.label = "Feedbk", .path = {feedback}},
    {.kind = VoicePageKind::switsch, .label = "Mod LFO", .path = {lfo}},
    {.label = "←Int", .path = {lfo, amt}},
    {.kind = VoicePageKind::select, .label = "Mod Src", .path = {mod, src}},
    {.label = "←Int", .path = {mod, amt}},
};
constexpr PanelItemRecord prophecyDelayRow[] = {
    {.label = "Delay Time", .path = {sp::time}}, {.label = "Feedbk", .path = {feedback}}, {.label = "HiDamp", .path = {hi}},
};
// The path {delay} becomes reverb/delay here, a parameter of the reverb and not the delay effect.
// Likewise the time and HiDamp of the two effects differ only by their panel's prefix.
constexpr PanelItemRecord prophecyReverbRow[] = {
    {.label = "Reverb Dly", .path = {delay}}, {.label = "Time", .path = {sp::time}}, {.label = "HiDamp", .path = {hi}},
};
constexpr PanelItemRecord prophecyEqHiRow[] = {
    {.label = "EQ Hi Freq", .path = {hi, freq}}, {.label = "Hi Q", .path = {hi, q}}, {.label = "Hi Gain", .path = {hi, gain}},
};
constexpr PanelItemRecord prophecyEqLoRow[] = {
    {.label = "Lo Freq", .path = {lo, freq}}, {.label = "Lo Q", .path = {lo, q}}, {.label = "Lo Gain", .path = {lo, gain}},
};
// Indices count from 0 and labels from 1, so Wheel 3 is modWheel/2. It has a target for each
// direction, up and down, where the first two wheels have one each.
constexpr PanelItemRecord prophecyWheelRow[] = {
    {.kind = VoicePageKind::select, .label = "Wheel 1", .path = {modWheel, i(0)}},
    {.kind = VoicePageKind::select, .label = "Wheel 2", .path = {modWheel, i(1)}},
    {.kind = VoicePageKind::select, .label = "Wheel 3+", .path = {modWheel, i(2), up}},
    {.kind = VoicePageKind::select, .label = "Wheel 3-", .path = {modWheel, i(2), down}},
};
constexpr PanelItemRecord prophecyRibbonRow[] = {
    {.kind = VoicePageKind::select, .label = "Ribbon X", .path = {ctrl, x}},
    {.kind = VoicePageKind::checkbox, .label = "X Var Ctr", .path = {ctrl, x, sp::brk}},
    {.kind = VoicePageKind::select, .label = "Ribbon Z", .path = {ctrl, z}},
    {.kind = VoicePageKind::select, .label = "Foot Pedal", .path = {foot, pedal}},
    {.kind = VoicePageKind::select, .label = "Foot Switch", .path = {foot, mode}},
};
// clang-format on

const SynthPath& prophecyRoutingPath() {
  // The picture, its option images and the two change effects in mainController are all tied
  // together by this path, so they have to name the same one.
  static const SynthPath path{filter, routing};
  return path;
}

/// One row of an effect's own controls followed by its balance.
PatchControllerBuilder prophecyFxPanel(std::string id, SynthPathItem word, std::span<const PanelItemRecord> own) {
  std::vector<PatchControllerPanelItem> row = PanelItemRecord::items(own);
  for (const auto& item : PanelItemRecord::items(prophecyFxBalance)) row.push_back(item);
  // The prefix keeps the shared balance paths apart: balance becomes dist/balance in one panel and
  // wah/balance in another. Without it the five effect panels would edit one and the same path.
  // The chorus ends up with 6 + 3 = 9 controls, the distortion with 3 + 3 = 6.
  return VoicePageBuilder::panel(std::move(id), {word}, 1, false, {row});
}

/// The three routing pictures, by routing value.
const std::vector<std::string>& prophecyRoutingImages() {
  // File names count from 1 and values from 0, so routing 0 shows prophecy-routing-1.pdf. A name's
  // position is its value, which fixes the order.
  static const std::vector<std::string> names{"prophecy-routing-1.pdf", "prophecy-routing-2.pdf", "prophecy-routing-3.pdf"};
  return names;
}

}  // namespace

const PatchController& filterController() {
  static const VoicePagePC page = [] {
    const std::span<const PanelItemRecord> rows[] = {prophecyFilterCutoffRow, prophecyFilterTrackRow};
    // The index counts from 0, so n = 0 is titled "Filter 1". The dimming reads the type path
    // relative to filter/n, so each filter dims by its own type.
    return VoicePagePC::index({filter}, {type}, [](int n) { return "Filter " + std::to_string(n + 1); }, std::nullopt, std::nullopt,
                              {VoicePageBuilder::gridRecords(rows, std::nullopt, 2)}, {PatchControllerEffect::dimsOn(SynthPath{type})});
  }();
  return page;
}

const PatchController& ampController() {
  static const VoicePagePC page = [] {
    const std::span<const PanelItemRecord> rows[] = {prophecyAmpLevelRow, prophecyAmpModRow};
    // Amplifier 0 is titled "Amp 1". No effects are passed, so unlike a filter an amplifier has no
    // dimming here.
    return VoicePagePC::index({amp}, {level}, [](int n) { return "Amp " + std::to_string(n + 1); }, std::nullopt, std::nullopt,
                              {VoicePageBuilder::gridRecords(rows, std::nullopt, 1)});
  }();
  return page;
}

const PatchController& filterAmpPageController() {
  // The two children calls make filter0 and filter1, amp0 and amp1. The constraints refer to
  // panels by these ids, so a renamed id has to change in both places. Numbers in a row are width
  // weights: a filter takes 9 parts to its neighbour's 2. The column names only the leftmost panel
  // of each row and gives the four rows equal heights; the other panels follow through their row's
  // top and bottom alignment.
  static const VoicePagePC page = VoicePagePC::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {recordPanel("porta", {}, 1, {prophecyPortaRow, prophecyPlayRow}),
       VoicePageBuilder::children(2, "filter", std::nullopt, false, filterController()),
       recordPanel("routing", {}, 2, {prophecyRoutingSwitch}), VoicePageBuilder::children(2, "amp", std::nullopt, false, ampController()),
       recordPanel("pan", {}, 1, {prophecyPanRow, prophecyPanModRow})},
      {},
      {VoicePageConstraint::row({{"porta", 1}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::row({{"filter0", 9}, {"routing", 2}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::row({{"filter1", 9}, {"pan", 2}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::row({{"amp0", 5}, {"amp1", 5}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::col({{"porta", 2}, {"filter0", 2}, {"filter1", 2}, {"amp0", 2}}, {VoicePageFormat::alignAllLeading})});
  return page;
}

const PatchController& fxCtrlPageController() {
  // The EQ spans two rows: its own row ties it to the delay at the top only, and the last
  // constraint takes its bottom from the reverb. The reverb is in no row constraint; it gets its
  // left edge and height from the column and its right edge from the delay. The controller panel
  // holds two rows, hence its weight of 2 in the column.
  static const VoicePagePC page = VoicePagePC::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {prophecyFxPanel("dist", dist, prophecyDistRow), prophecyFxPanel("wah", wah, prophecyWahRow),
       recordPanel("fxsel", {}, 1, {prophecyFxSelect}), prophecyFxPanel("chorus", chorus, prophecyChorusRow),
       prophecyFxPanel("delay", delay, prophecyDelayRow), prophecyFxPanel("reverb", reverb, prophecyReverbRow),
       recordPanel("eq", {eq}, 1, {prophecyEqHiRow, prophecyEqLoRow}), recordPanel("ctrl", {}, 1, {prophecyWheelRow, prophecyRibbonRow})},
      {PatchControllerEffect::patchChange(
          SynthPath{fx, sp::select}, PatchControllerEffect::ValueFn([](int v) -> PatchControllerAttrChanges {
            // Each change sets all three panels, not just those to hide, so that switching back
            // shows again what the last choice hid: 0 gives false, false, true, and 1 gives true,
            // true, false.
            return {PatchControllerAttrChange::hidePanel(v == 1, "chorus"), PatchControllerAttrChange::hidePanel(v == 1, "delay"),
                    PatchControllerAttrChange::hidePanel(v == 0, "reverb")};
          }))},
      {VoicePageConstraint::row({{"dist", 6.5}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::row({{"wah", 10}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::row({{"fxsel", 1.5}, {"chorus", 10}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::row({{"delay", 6.5}, {"eq", 3}}, {VoicePageFormat::alignAllTop}),
       VoicePageConstraint::row({{"ctrl", 1}}, {VoicePageFormat::alignAllTop, VoicePageFormat::alignAllBottom}),
       VoicePageConstraint::col({{"dist", 1}, {"wah", 1}, {"fxsel", 1}, {"delay", 1}, {"reverb", 1}, {"ctrl", 2}},
                                {VoicePageFormat::alignAllLeading}),
       VoicePageConstraint::eq({"delay", "reverb"}, VoicePageEdge::trailing),
       VoicePageConstraint::eq({"reverb", "eq"}, VoicePageEdge::bottom)});
  return page;
}

const PatchController& perfPageController() {
  // The ids p0 to p3 come from the children call. Each stands alone in its grid row, so the sets
  // lie one below the other at equal weight.
  static const VoicePagePC page = VoicePagePC::patch(
      std::nullopt, std::nullopt, std::nullopt, {VoicePageBuilder::children(4, "p", std::nullopt, false, perfController())}, {},
      {VoicePageConstraint::simpleGrid({{{"p0", 2}}, {{"p1", 2}}, {{"p2", 2}}, {{"p3", 2}}})});
  return page;
}

const PatchController& mainController() {
  // Titles and controllers are matched by position: the second title, Filter/Amp, opens the second
  // controller, so both lists have to change together. The setup effect gives the picture control
  // its images as options, and two more effects handle patch changes and control changes on the
  // same path. In the grid the switcher and the picture share the top row 6 to 4, and the page
  // below gets 8 parts of the height to their 1.
  static const VoicePagePC page = VoicePagePC::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {VoicePageBuilder::switcher(std::nullopt, {"Osc", "Filter/Amp", "FX/Ctrl", "Perf"}, std::nullopt, 1),
       VoicePageBuilder::panel(
           "routing", {}, 1, false,
           {{PatchControllerPanelItem::imgSelect("Filter Routing", std::nullopt, 209, 62, std::nullopt, 12, prophecyRoutingPath())}})},
      {PatchControllerEffect::setup({PatchControllerAttrChange::configCtrl(
           prophecyRoutingPath(), PatchControllerConfigParam::span(ParmSpan::opts(prophecyRoutingImages(), rsrcFolder())))}),
       PatchControllerEffect::basicPatchChange(prophecyRoutingPath()), PatchControllerEffect::basicControlChange(prophecyRoutingPath())},
      {VoicePageConstraint::grid({{{{"switch", 6}, {"routing", 4}}, 1}, {{{"page", 11}}, 8}})},
      PatchControllerPageSetup::controllers(
          {oscPageController(), filterAmpPageController(), fxCtrlPageController(), perfPageController()}));
  return page;
}

const PatchController& controller() {
  // The main page takes 11 parts of the width and the right-hand column 5, split 5 to 4 in height
  // between envelopes and LFOs. The row aligns the tops, and the last constraint ends the LFO
  // panel where the main page ends, so the column is as tall as the main page.
  static const VoicePagePC page = VoicePagePC::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {VoicePageBuilder::child(mainController(), "main"), VoicePageBuilder::child(envController(), "env"),
       VoicePageBuilder::child(lfoController(), "lfo")},
      {},
      {VoicePageConstraint::row({{"main", 11}, {"env", 5}}, {VoicePageFormat::alignAllTop}),
       VoicePageConstraint::col({{"env", 5}, {"lfo", 4}}, {VoicePageFormat::alignAllLeading, VoicePageFormat::alignAllTrailing}),
       VoicePageConstraint::eq({"main", "lfo"}, VoicePageEdge::bottom)});
  return page;
}

}  // namespace Drell::Prophecy::Voice
