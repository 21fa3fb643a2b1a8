// The D-50 partial page, which shows one of a tone's two partials at a time and copies a whole
// partial, and the pitch envelope panel with its bipolar drawing and copy menu.

#include <string>
#include <vector>

#include "Velkor/D50/D50.h"
#include "Velkor/D50/D50Pages.h"
#include "ZVAPI/Pages/PanelItemRecord.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::D50 {

namespace partialPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Kind = PanelItemRecord::Kind;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using DisplayMap = PatchControllerDisplayMap;
using Opt = Constraint::FormatOption;

// Under common/pitch. The start level is index -1, so the end level is index 3.
constexpr PanelItemRecord pitchModKnobs[] = {
    {.label = "Velo→Pitch", .path = {env, velo}},
    {.label = "LFO1→Pitch", .path = {lfo}},
    {.label = "After→Vib", .path = {aftertouch}},
    {.label = "Lever→Vib", .path = {bend}},
};
// Time k leads into level k of pitchLevelKnobs: T1 is index 0 and runs from L0 (index -1) to L1
// (index 0).
constexpr PanelItemRecord pitchTimeKnobs[] = {
    {.label = "Key > Env T", .path = {env, sp::time, keyTrk}},
    {.label = "T1", .path = {env, sp::time, i(0)}},
    {.label = "T2", .path = {env, sp::time, i(1)}},
    {.label = "T3", .path = {env, sp::time, i(2)}},
    {.label = "T4", .path = {env, sp::time, i(3)}},
};
// Five levels go with four times because L0 is where the envelope starts, before a time has run.
// "Sus L" at index 2 is the step that d50PitchEnvDisplay names as the second argument of its
// envelope drawing.
constexpr PanelItemRecord pitchLevelKnobs[] = {
    {.label = "L0", .path = {env, level, i(-1)}},   {.label = "L1", .path = {env, level, i(0)}},
    {.label = "L2", .path = {env, level, i(1)}},    {.label = "Sus L", .path = {env, level, i(2)}},
    {.label = "End L", .path = {env, level, i(3)}},
};

/// Stored 0...100 (shown -50...+50) as -1...1.
double pitchLevelUnit(double v) { return (v - 50) / 50; }

// Indices count from 0 and labels from 1, so n = 1 gives "Partial 2".
std::string partialMenuLabel(int n) { return "Partial " + std::to_string(n + 1); }

}  // namespace partialPageParts

using namespace partialPageParts;

// The list is taken from the parameter table, so a parameter added there joins the whole-partial
// copy without an edit here. The menu uses these paths under partial/n, so they have to be
// relative to one partial.
const std::vector<SynthPath>& d50PartialCopyPaths() {
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out;
    for (const Parm& p : d50TonePartialParms()) out.push_back(p.path);
    return out;
  }();
  return paths;
}

// The one button carries the whole-partial copy menu. Its partial is the controller's index, which
// d50PartialController sets; the same index goes through partialMenuLabel to name the button.
const PatchController& d50PartialMenuController() {
  static const PatchController page = PatchController::index(
      SynthPath{partial}, SynthPath{button}, &partialMenuLabel, std::nullopt, std::nullopt, {Builder::button("Partial", 2)},
      {Effect::editMenu(SynthPath{button}, d50PartialCopyPaths(), "D50Partial", std::nullopt, nullptr)},
      {Constraint::simpleGrid({{{"button", 1}}})});
  return page;
}

// The switch and the menu stand side by side with the wave panel below them, its right edge held
// to the menu's. Filter and amp start at the top beside them and end level with the wave panel.
// The constraints refer to children by id, so renaming one means changing the layout and the index
// effect too.
const PatchController& d50PartialController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, 2,
      {
          Builder::switcher("Partial", {"1", "2"}, std::nullopt, 2),
          Builder::child(d50PartialWavePanel(), "wave"),
          Builder::child(d50PartialFilterPanel(), "filter"),
          Builder::child(d50PartialAmpPanel(), "amp"),
          Builder::child(d50PartialMenuController(), "menu"),
      },
      {Effect::indexChange(Effect::IndexFn([](int n) -> AttrChanges {
        // The four children take the index together. If "menu" were left out, the page could show
        // partial 2 while the copy menu still acted on partial 1.
        return {AttrChange::setIndex("wave", n), AttrChange::setIndex("filter", n), AttrChange::setIndex("amp", n),
                AttrChange::setIndex("menu", n)};
      }))},
      {
          Constraint::row({{"switch", 2.5}, {"menu", 2}, {"filter", 5}, {"amp", 5}}, {Opt::alignAllTop}),
          Constraint::col({{"switch", 1}, {"wave", 4}}, {Opt::alignAllLeading}),
          Constraint::eq({"switch", "menu"}, Constraint::Attribute::bottom),
          Constraint::eq({"menu", "wave"}, Constraint::Attribute::trailing),
          Constraint::eq({"wave", "filter", "amp"}, Constraint::Attribute::bottom),
      });
  return page;
}

// The item path env is also the path d50PitchEnvController hangs its copy menu on, so the two have
// to stay equal.
const PatchControllerPanelItem& d50PitchEnvDisplay() {
  static const Item item = [] {
    // The start level has its own slot in the drawing, start/level, instead of an index of -1.
    // pitchLevelUnit maps a stored 0 to -1, 50 to 0 and 100 to 1, so the centre value lies on the
    // zero line.
    std::vector<DisplayMap> maps{DisplayMap::src(SynthPath{env, level, i(-1)}, SynthPath{start, level}, &pitchLevelUnit)};
    // Times are scaled against 50 here, where the partial envelopes use 100.
    for (int k = 0; k < 4; ++k) maps.push_back(DisplayMap::unit(SynthPath{env, sp::time, i(k)}, SynthPath{sp::time, i(k)}, 50));
    for (int k = 0; k < 4; ++k) maps.push_back(DisplayMap::src(SynthPath{env, level, i(k)}, SynthPath{level, i(k)}, &pitchLevelUnit));
    return Item::display(PatchControllerDisplay::timeLevelEnv(4, 2, true), "Pitch", std::move(maps), SynthPath{env});
  }();
  return item;
}

// The caller chooses the rows, while prefix and copy list stay fixed. The paths in the rows are
// relative to common/pitch.
PatchController d50PitchEnvController(const PanelRows& rows) {
  // The copy holds the envelope alone: not its key follow, velocity or modulation depths.
  static const std::vector<SynthPath> paths{
      {env, sp::time, i(0)}, {env, sp::time, i(1)}, {env, sp::time, i(2)}, {env, sp::time, i(3)}, {env, level, i(-1)},
      {env, level, i(0)},    {env, level, i(1)},    {env, level, i(2)},    {env, level, i(3)},
  };
  return PatchController::patch(PatchControllerPrefix::fixed(SynthPath{common, pitch}), std::nullopt, std::nullopt,
                                {Builder::grid(std::nullopt, 1, false, rows)},
                                {Effect::editMenu(SynthPath{env}, paths, "D50PitchEnv", std::nullopt, nullptr)});
}

const PatchController& d50PitchEnvPanel() {
  static const PatchController page = [] {
    // The first row holds the drawing and then the four modulation knobs; times and levels follow
    // as rows of their own.
    std::vector<Item> top{d50PitchEnvDisplay()};
    for (auto& item : PanelItemRecord::items(pitchModKnobs)) top.push_back(std::move(item));
    return d50PitchEnvController({top, PanelItemRecord::items(pitchTimeKnobs), PanelItemRecord::items(pitchLevelKnobs)});
  }();
  return page;
}

}  // namespace Velkor::D50
