// The M1 program's Oscillators page: both oscillators side by side, each a column with its
// oscillator, VDF and VDA controls, a cutoff knob, and a button whose menu copies, pastes and
// initialises the whole oscillator.

#include <span>
#include <string>
#include <vector>

#include "Drell/M1/M1Pages.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Drell::M1 {

using namespace zv;
using namespace zv::sp;

namespace {

using M1ColItem = PatchControllerPanelItem;
using M1ColBuilder = PatchControllerBuilder;
using M1ColConstraint = PatchControllerConstraint;
using M1ColOpt = M1ColConstraint::FormatOption;
using M1ColKind = PanelItemRecord::Kind;

// Gives the three column panels the same grid settings, so that they differ in their rows alone.
M1ColBuilder m1ColGrid(const std::vector<std::vector<M1ColItem>>& rows) {
  return M1ColBuilder::grid(std::nullopt, std::nullopt, false, rows);
}

// These paths begin at pitch/env because the oscillator panel adds no prefix of its own; the
// filter and amp tables below begin inside their section. The control at wave is the one
// m1WaveLabelEffect relabels in Drum mode.
constexpr PanelItemRecord m1ColOscRow1[] = {
    {.kind = M1ColKind::select, .label = "Multisound", .path = {wave}},
    {.kind = M1ColKind::switsch, .label = "Octave", .path = {octave}},
    {.label = "Start", .path = {pitch, env, start}},
    {.label = "Atk Lv", .path = {pitch, env, attack, level}},
    {.label = "Rel Lv", .path = {pitch, env, release, level}},
    {.label = "Velo\u2192Lvl", .path = {pitch, env, level, velo}},
};
// Follows the pitch envelope display in the same row.
constexpr PanelItemRecord m1ColOscRow2After[] = {
    {.label = "Attack", .path = {pitch, env, attack}},
    {.label = "Decay", .path = {pitch, env, decay}},
    {.label = "Release", .path = {pitch, env, release}},
    {.label = "Velo\u2192Time", .path = {pitch, env, sp::time, velo}},
};

// Relative to filter: in the first column env/int_ ends up as osc/0/filter/env/int_.
constexpr PanelItemRecord m1ColFilterRow1[] = {
    {.label = "Env Int", .path = {env, int_}},
    {.label = "Velo\u2192Lvl", .path = {env, int_, velo}},
    {.label = "Kbd Ctr", .path = {keyTrk, note}},
    {.label = "Kbd Trk", .path = {keyTrk}},
};
constexpr PanelItemRecord m1ColAmpRow1[] = {
    {.label = "Level", .path = {level}},
    {.label = "Velo", .path = {velo}},
    {.label = "Kbd Ctr", .path = {keyTrk, note}},
    {.label = "Kbd Trk", .path = {keyTrk}},
};
// This knob and the next stand on either side of the envelope display. The VDF and VDA panels
// share them, as the panel's prefix decides which envelope they edit.
constexpr PanelItemRecord m1ColVeloTime[] = {{.label = "Velo\u2192Time", .path = {env, sp::time, velo}}};
constexpr PanelItemRecord m1ColKeyTime[] = {{.label = "Key\u2192Time", .path = {env, sp::time, trk}}};
constexpr PanelItemRecord m1ColFilterLevels[] = {
    {.label = "Atk Lv", .path = {env, attack, level}},
    {.label = "Break", .path = {env, sp::brk}},
    {.label = "Sustain", .path = {env, sustain}},
    {.label = "Rel Lv", .path = {env, release, level}},
};
// The spacer takes the place where the filter's row has Rel Lv. The amp envelope has no release
// level, and its display draws the last level as a constant 0.
constexpr PanelItemRecord m1ColAmpLevels[] = {
    {.label = "Atk Lv", .path = {env, attack, level}},
    {.label = "Break", .path = {env, sp::brk}},
    {.label = "Sustain", .path = {env, sustain}},
    {.kind = M1ColKind::spacer, .width = 2},
};
// Shared by the VDF and VDA panels. The two switch rows below keep this order, so that a switch
// stands under the time it belongs to.
constexpr PanelItemRecord m1ColTimes[] = {
    {.label = "Attack", .path = {env, attack}},
    {.label = "Decay", .path = {env, decay}},
    {.label = "Slope", .path = {env, slop}},
    {.label = "Release", .path = {env, release}},
};
constexpr PanelItemRecord m1ColTrkSwitches[] = {
    {.kind = M1ColKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, attack}},
    {.kind = M1ColKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, decay}},
    {.kind = M1ColKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, slop}},
    {.kind = M1ColKind::switsch, .label = "Key\u2191", .path = {env, sp::time, trk, release}},
};
constexpr PanelItemRecord m1ColVeloSwitches[] = {
    {.kind = M1ColKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, attack}},
    {.kind = M1ColKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, decay}},
    {.kind = M1ColKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, slop}},
    {.kind = M1ColKind::switsch, .label = "Velo\u2191", .path = {env, sp::time, velo, release}},
};
// Spells out filter/cutoff because the knob sits in a panel of the column itself, outside the VDF
// panel and its filter prefix.
constexpr PanelItemRecord m1ColCutoff[] = {{.label = "Cutoff", .path = {filter, cutoff}}};

// The pitch envelope menu is registered for pitch/env, the same path the display carries; the two
// have to stay equal for the menu to belong to the display.
const PatchController& m1OscColumnOscPanel() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt, {m1ColGrid({m1RecordRow(m1ColOscRow1), m1RecordRow({}, m1PitchEgDisplay(), m1ColOscRow2After)})},
      {m1PitchEnvMenu(), m1WaveLabelEffect()});
  return page;
}

// The fixed filter prefix goes in front of the paths in the record tables. The display and its
// menu both name filter/env in full, so that path must not be shortened to match the tables.
const PatchController& m1OscColumnFilterPanel() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({filter}), 3, std::nullopt,
      {m1ColGrid({m1RecordRow(m1ColFilterRow1), m1RecordRow(m1ColVeloTime, m1FilterEgDisplay(), m1ColKeyTime),
                  m1RecordRow(m1ColFilterLevels), m1RecordRow(m1ColTimes), m1RecordRow(m1ColTrkSwitches), m1RecordRow(m1ColVeloSwitches)})},
      {m1FilterEnvMenu()});
  return page;
}

// Built like the VDF panel with amp as its prefix, sharing the times, the switches and the two
// knobs beside the display.
const PatchController& m1OscColumnAmpPanel() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::fixed({amp}), 2, std::nullopt,
      {m1ColGrid({m1RecordRow(m1ColAmpRow1), m1RecordRow(m1ColVeloTime, m1AmpEgDisplay(), m1ColKeyTime), m1RecordRow(m1ColAmpLevels),
                  m1RecordRow(m1ColTimes), m1RecordRow(m1ColTrkSwitches), m1RecordRow(m1ColVeloSwitches)})},
      {m1AmpEnvMenu()});
  return page;
}

}  // namespace

// Built from the first oscillator's entries and stripped of osc/0, so that one list serves both
// oscillators: the column puts its own index back in front. A parameter added to the program's
// table under osc/0 joins the copy menu with no change here.
const std::vector<SynthPath>& m1OscRelativePaths() {
  static const auto paths = [] {
    // In the order of the program's parameter list, so a copied oscillator reads as the table does.
    std::vector<SynthPath> out;
    const SynthPath first{osc, i(0)};
    for (const auto& p : m1ProgramParms()) {
      // The first two steps are the oscillator and its number: osc/0/filter/cutoff becomes
      // filter/cutoff. The size test drops a path that would be empty once cut, and osc/mode does
      // not start with osc/0, so it stays out.
      if (p.path.size() > 2 && p.path.starts(first)) out.push_back(p.path.subpath(2));
    }
    return out;
  }();
  return paths;
}

// The index chooses osc/0 or osc/1 for everything inside and also gives the title, index 0 reading
// "Osc 1". The ids given to the children are the names used by the dimming effect and the
// constraints, so they have to change together. In units, 1.5 and 6.5 across the top equal the 4
// and 4 below, and the oscillator panel ends level with the cutoff knob, two units down. The menu
// gets neither initial values nor a random function, unlike the envelope menus.
const PatchController& m1OscColumn() {
  static const PatchController page = PatchController::index(
      {osc}, {button}, [](int n) { return "Osc " + std::to_string(n + 1); }, std::nullopt, 1,
      {
          M1ColBuilder::child(m1OscColumnOscPanel(), "osc"),
          M1ColBuilder::child(m1OscColumnFilterPanel(), "vdf"),
          M1ColBuilder::child(m1OscColumnAmpPanel(), "vda"),
          M1ColBuilder::button("Osc", 1),
          M1ColBuilder::panel("cut", {}, 3, false, {m1RecordRow(m1ColCutoff)}),
      },
      {
          PatchControllerEffect::editMenu(SynthPath{button}, m1OscRelativePaths(), "M1.Osc", std::nullopt, nullptr),
          // Oscillator 2 is silent outside Double mode: its column is drawn dimmed, as on Main.
          m1OscDimEffect({"osc", "vdf", "vda", "cut"}),
      },
      {
          M1ColConstraint::row({{"button", 1.5}, {"osc", 6.5}}, {M1ColOpt::alignAllTop}),
          M1ColConstraint::row({{"vdf", 4}, {"vda", 4}}, {M1ColOpt::alignAllTop, M1ColOpt::alignAllBottom}),
          M1ColConstraint::col({{"button", 1}, {"cut", 1}, {"vdf", 6}}, {M1ColOpt::alignAllLeading}),
          M1ColConstraint::eq({"button", "cut"}, M1ColConstraint::Attribute::trailing),
          M1ColConstraint::eq({"cut", "osc"}, M1ColConstraint::Attribute::bottom),
      });
  return page;
}

// Lays out the one column twice, side by side, at index 0 and index 1.
const PatchController& m1OscillatorsPage() {
  static const PatchController page = PatchController::oneRow(std::nullopt, 2, m1OscColumn());
  return page;
}

}  // namespace Drell::M1
