// The Prophecy voice page's performance sets and knobs, the LFO panel and the envelope panel
// with its drawing and its copy, paste and initialise menu.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Drell/Prophecy/ProphecyPages.h"

namespace Drell::Prophecy::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

using PanelsKind = PanelItemRecord::Kind;
using PanelsPC = PatchController;
using PanelsBuilder = PatchControllerBuilder;
using PanelsEffect = PatchControllerEffect;
using PanelsChange = PatchControllerAttrChange;
using PanelsMap = PatchControllerDisplayMap;

// clang-format off
constexpr PanelItemRecord prophecyPerfKnobLimits[] = {{.label = "Low", .path = {lo}}, {.label = "High", .path = {hi}}};
// The "Knob" label is only a placeholder: `numberedLabel` rewrites the control at [param] to "Knob
// 1" and up whenever the index changes, so [param] has to stay in this row.
constexpr PanelItemRecord prophecyPerfKnobAssign[] = {
    {.kind = PanelsKind::select, .label = "Knob", .path = {param}},
    {.kind = PanelsKind::switsch, .label = "Curve", .path = {curve}},
};
// The page finds this checkbox by its path [on], both to relabel it "Perf 1" and up and to drive
// the dimming.
constexpr PanelItemRecord prophecyPerfOn[] = {{.kind = PanelsKind::checkbox, .label = "Perf", .path = {on}}};

// The select at [wave] also serves as the panel's title: the index effect in `lfoController`
// relabels it "LFO 1" to "LFO 4". The arrow in "←Key Trk" refers to the Freq knob on its left.
constexpr PanelItemRecord prophecyLfoWaveRow[] = {
    {.kind = PanelsKind::select, .label = "LFO", .path = {wave}},
    {.label = "Freq", .path = {freq}},
    {.label = "←Key Trk", .path = {freq, key, trk}},
};
// The source select comes first because "←Int" points left to it. The CC1 amount has its own path
// and does not depend on the selected source.
constexpr PanelItemRecord prophecyLfoFreqModRow[] = {
    {.kind = PanelsKind::select, .label = "Freq Mod", .path = {freq, mod, src}},
    {.label = "←Int", .path = {freq, mod, amt}},
    {.label = "CC1→Freq", .path = {freq, ctrl}},
};
// `sync` is qualified because the POSIX function of the same name can make the bare name
// ambiguous.
constexpr PanelItemRecord prophecyLfoShapeRow[] = {
    {.label = "Offset", .path = {offset}},
    {.label = "Fade In", .path = {fade}},
    {.label = "Delay", .path = {delay}},
    {.kind = PanelsKind::checkbox, .label = "Key Sync", .path = {key, sp::sync}},
};
// The amount here is stored under `depth`, whereas the frequency row uses `amt`, so the two rows'
// paths cannot be copied from one another.
constexpr PanelItemRecord prophecyLfoAmpModRow[] = {
    {.kind = PanelsKind::select, .label = "Amp Mod", .path = {amp, mod, src}},
    {.label = "←Int", .path = {amp, mod, depth}},
    {.kind = PanelsKind::switsch, .label = "Mode", .path = {mode}},
};

// The drawing leads the first row.
constexpr PanelItemRecord prophecyEnvStartRow[] = {{.label = "Start", .path = {start, level}}, {.label = "Velo Lvl", .path = {velo, level}}};
// The columns run attack, decay, sustain, release, as in the time row beneath, so each level
// stands over the time of its own stage. The break level is the decay stage's level.
constexpr PanelItemRecord prophecyEnvLevelRow[] = {
    {.label = "A Lvl", .path = {attack, level}}, {.label = "Brk Lvl", .path = {decay, level}},
    {.label = "S Lvl", .path = {sustain, level}}, {.label = "R Lvl", .path = {release, level}},
};
// The column order is shared with the key and velocity rows, whose arrows point up at these knobs.
// `time` is qualified because the C library's `time` function would make the bare name ambiguous.
constexpr PanelItemRecord prophecyEnvTimeRow[] = {
    {.label = "Attack", .path = {attack, sp::time}}, {.label = "Decay", .path = {decay, sp::time}},
    {.label = "Slope", .path = {sustain, sp::time}}, {.label = "Release", .path = {release, sp::time}},
};
// The third column tracks the Slope knob but is addressed as [key, slop], while the time itself is
// [sustain, time]. Reordering this row alone would make its arrows point at the wrong stage.
constexpr PanelItemRecord prophecyEnvKeyRow[] = {
    {.label = "Key Trk↑", .path = {key, attack}}, {.label = "Key Trk↑", .path = {key, decay}},
    {.label = "Key Trk↑", .path = {key, slop}}, {.label = "Key Trk↑", .path = {key, release}},
};
constexpr PanelItemRecord prophecyEnvVeloRow[] = {
    {.label = "Velo↑", .path = {velo, attack}}, {.label = "Velo↑", .path = {velo, decay}},
    {.label = "Velo↑", .path = {velo, slop}}, {.label = "Velo↑", .path = {velo, release}},
};
// clang-format on

/// What the envelope menu copies and sets, in the order of its initial values.
const std::vector<SynthPath>& prophecyEnvMenuPaths() {
  // Three lists are matched by position: these paths, the keys of `prophecyEnvDisplayKeys` and the
  // initial values in `envController`. Each has nine entries, so an insertion or a swap here must
  // be made in the other two as well.
  static const std::vector<SynthPath> paths{{start, level},    {attack, level},     {decay, level},
                                            {sustain, level},  {release, level},    {attack, sp::time},
                                            {decay, sp::time}, {sustain, sp::time}, {release, sp::time}};
  return paths;
}

/// Where each menu path is drawn.
const std::vector<SynthPath>& prophecyEnvDisplayKeys() {
  // The start level has a key of its own, and the other levels and the times each count from 0.
  // Position 3, [sustain, level], is therefore drawn at [level, i(2)], and position 5, [attack,
  // time], at [time, i(0)].
  static const std::vector<SynthPath> keys{{start, level},   {level, i(0)},    {level, i(1)},    {level, i(2)},   {level, i(3)},
                                           {sp::time, i(0)}, {sp::time, i(1)}, {sp::time, i(2)}, {sp::time, i(3)}};
  return keys;
}

SynthPath prophecyEnvPrefix(int t) {
  // A negative index is raised to 0, so -1 gives [env, i(0)] just as 0 does.
  if (t <= 3) return {env, i(std::max(t, 0))};
  return t == 4 ? SynthPath{amp, env} : SynthPath{pitch, env};
}

/// The pitch EG has neither a sustain level nor these: its key tracking and velocity act on
/// level and time alone, so these knobs would edit nothing.
const std::vector<SynthPath>& prophecyPitchEnvHidden() {
  // These are all eight knobs of the key and velocity rows plus the sustain level. The release
  // level is absent, because `prophecyEnvIndexChanges` sets its visibility separately for the amp
  // EG.
  static const std::vector<SynthPath> paths{{key, decay},     {key, slop},   {velo, decay},  {velo, slop},  {velo, release},
                                            {sustain, level}, {key, attack}, {key, release}, {velo, attack}};
  return paths;
}

// Runs on each change of the switcher's index and returns the full set of changes for that
// envelope, so the result does not depend on which envelope was shown before.
PatchControllerAttrChanges prophecyEnvIndexChanges(int t) {
  const std::string name = t < 4 ? "Env " + std::to_string(t + 1) : t == 4 ? "Amp EG" : "Pitch EG";
  // The amp EG's levels cannot go negative, so index 4 narrows the knobs to 0-99, and any other
  // index restores -99 to 99.
  const ParmSpan levels = ParmSpan::rng(t == 4 ? IntRange{0, 99} : IntRange{-99, 99}, 0);
  PatchControllerAttrChanges out{PanelsChange::setCtrlLabel({env}, name)};
  for (const auto& path : std::vector<SynthPath>{{start, level}, {attack, level}, {decay, level}, {sustain, level}, {release, level}}) {
    out.push_back(PanelsChange::configCtrl(path, PatchControllerConfigParam::span(levels)));
  }
  // Every index from 5 on shows the pitch EG, and hides what it lacks.
  out.push_back(PanelsChange::hideItem(t >= 5, {env}));
  // The change is issued for every index, with false below 5. Without that, knobs hidden for the
  // pitch EG would stay hidden after switching back.
  for (const auto& path : prophecyPitchEnvHidden()) out.push_back(PanelsChange::hideItem(t >= 5, path));
  out.push_back(PanelsChange::hideItem(t == 4, {release, level}));
  // The amp EG ends at silence: it has no release level to draw.
  if (t == 4) out.push_back(PanelsChange::setValue({env}, 0, SynthPath{level, i(3)}));
  return out;
}

/// A pasted envelope keeps to the shown envelope's own ranges: EG1's levels reach -99, the amp
/// EG's stop at 0, and a value outside a parameter's range would reach the instrument as
/// another value. Values for parameters the shown envelope lacks are dropped.
SynthPathInts prophecyEnvPaste(const SynthPathInts& values, const PatchControllerState& state, const PatchControllerControls&) {
  SynthPathInts out;
  for (const auto& [path, value] : values) {
    // Copied paths are relative to an envelope, while the state's parameters are keyed by full
    // path, so the prefix of the shown envelope is applied before the lookup.
    auto it = state.params.find(state.prefixTransform(path));
    if (it == state.params.end()) continue;
    const IntRange r = it->second.span.range();
    // A level of -40 copied from EG1 becomes 0 in the amp EG, whose range starts there. The result
    // keeps the relative path, not the looked-up one.
    out.set(path, std::clamp(value, r.lo, r.hi));
  }
  return out;
}

}  // namespace

PatchControllerBuilder recordPanel(std::string id, SynthPath prefix, int color,
                                   std::initializer_list<std::span<const PanelItemRecord>> rows) {
  // Each record array becomes one row, in the order given.
  std::vector<std::vector<PatchControllerPanelItem>> items;
  for (const auto& row : rows) items.push_back(PanelItemRecord::items(row));
  return PanelsBuilder::panel(std::move(id), std::move(prefix), color, false, items);
}

// Indices count from 0 and labels from 1: index 0 with the prefix "Knob " gives "Knob 1". The item
// must be the one-step path of a control on the same page.
PatchControllerAttrChange numberedLabel(int index, SynthPathItem item, const std::string& prefix) {
  return PanelsChange::setCtrlLabel({item}, prefix + std::to_string(index + 1));
}

const PatchController& perfKnobController() {
  static const PanelsPC page = [] {
    const std::span<const PanelItemRecord> rows[] = {prophecyPerfKnobLimits, prophecyPerfKnobAssign};
    return PanelsPC::patch(
        PatchControllerPrefix::index({knob}), std::nullopt, std::nullopt, {PanelsBuilder::gridRecords(rows, std::nullopt, 1)},
        {PanelsEffect::indexChange(
             PanelsEffect::IndexFn([](int n) -> PatchControllerAttrChanges { return {numberedLabel(n, param, "Knob ")}; })),
         PanelsEffect::dimsOn(SynthPath{param})});
  }();
  return page;
}

const PatchController& perfController() {
  // `children` makes five knob pages under the prefix "k", and the grid names them "k0" to "k4",
  // so a change in their number must be made in both places.
  static const PanelsPC page = PanelsPC::patch(
      PatchControllerPrefix::index({perf}), std::nullopt, 1,
      {recordPanel("on", {}, 1, {prophecyPerfOn}), PanelsBuilder::children(5, "k", std::nullopt, false, perfKnobController())},
      {PanelsEffect::indexChange(
           PanelsEffect::IndexFn([](int n) -> PatchControllerAttrChanges { return {numberedLabel(n, on, "Perf ")}; })),
       PanelsEffect::dimsOn(SynthPath{on})},
      {PatchControllerConstraint::simpleGrid({{{"on", 1}, {"k0", 2}, {"k1", 2}, {"k2", 2}, {"k3", 2}, {"k4", 2}}})});
  return page;
}

const PatchController& lfoController() {
  // The switcher's index picks the LFO under [lfo], and the same index numbers the wave select's
  // label. The grid refers to the panels as "switch" and "ctrl", so the id given to `recordPanel`
  // must match.
  static const PanelsPC page = PanelsPC::patch(
      PatchControllerPrefix::index({lfo}), std::nullopt, 3,
      {PanelsBuilder::switcher("LFO", {"1", "2", "3", "4"}, 1, 3),
       recordPanel("ctrl", {}, 3, {prophecyLfoWaveRow, prophecyLfoFreqModRow, prophecyLfoShapeRow, prophecyLfoAmpModRow})},
      {PanelsEffect::indexChange(
          PanelsEffect::IndexFn([](int n) -> PatchControllerAttrChanges { return {numberedLabel(n, wave, "LFO ")}; }))},
      {PatchControllerConstraint::simpleGrid({{{"switch", 1}, {"ctrl", 4}}})});
  return page;
}

// The levels run from -99 to +99: drawn about the middle, a level of 0 is a line across the
// display's middle and a falling envelope stays inside it.
const PatchControllerPanelItem& envDisplay() {
  static const PatchControllerPanelItem item = [] {
    std::vector<PanelsMap> maps;
    // One index reads both lists, so the keys must be at least as many as the paths. Levels and
    // times alike are mapped with 99 as their full value.
    for (std::size_t k = 0; k < prophecyEnvMenuPaths().size(); ++k) {
      maps.push_back(PanelsMap::unit(prophecyEnvMenuPaths()[k], prophecyEnvDisplayKeys()[k], 99));
    }
    // The display carries the path [env], by which the index changes label it, hide it and set its
    // last level, and to which the edit menu is attached.
    return PatchControllerPanelItem::display(PatchControllerDisplay::timeLevelEnv(4, 2, true), "?", std::move(maps), SynthPath{env}, 4);
  }();
  return item;
}

const PatchController& envController() {
  static const PanelsPC page = [] {
    std::vector<std::vector<PatchControllerPanelItem>> rows{{envDisplay()}};
    // The start and velocity levels join the display's own row; the four knob rows follow as rows
    // of their own.
    for (const auto& item : PanelItemRecord::items(prophecyEnvStartRow)) rows[0].push_back(item);
    for (std::span<const PanelItemRecord> row :
         {std::span<const PanelItemRecord>(prophecyEnvLevelRow), std::span<const PanelItemRecord>(prophecyEnvTimeRow),
          std::span<const PanelItemRecord>(prophecyEnvKeyRow), std::span<const PanelItemRecord>(prophecyEnvVeloRow)}) {
      rows.push_back(PanelItemRecord::items(row));
    }
    // The switcher's order is the meaning of the index: 0-3 are the numbered envelopes, 4 the amp
    // EG and 5 the pitch EG, as `prophecyEnvPrefix` and `prophecyEnvIndexChanges` expect. The menu
    // ignores the index, so all six share one path list and one set of initial values: levels at
    // 99, release level 0, times at 20.
    return PanelsPC::patch(
        PatchControllerPrefix::indexFn(&prophecyEnvPrefix), std::nullopt, 3,
        {PanelsBuilder::switcher("Envs", {"1", "2", "3", "4", "Amp", "Pitch"}, 1, 3), PanelsBuilder::panel("env", {}, 3, false, rows)},
        {PanelsEffect::editMenu(
             SynthPath{env}, [](int) { return prophecyEnvMenuPaths(); }, "ProphecyEnv",
             [](int) { return std::vector<int>{99, 99, 99, 99, 0, 20, 20, 20, 20}; }, nullptr, &prophecyEnvPaste, {}),
         PanelsEffect::indexChange(PanelsEffect::IndexFn(&prophecyEnvIndexChanges))},
        {PatchControllerConstraint::simpleGrid({{{"switch", 1}, {"env", 4}}})});
  }();
  return page;
}

}  // namespace Drell::Prophecy::Voice
