// The SY77/TG77 Pan Bank page: four of the 32 pans at a time, each with a drawing of its
// envelope, a copy menu and the single-pan file popover.

#include <span>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Pages.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TG77::Pan {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Constraint = PatchControllerConstraint;
using Display = PatchControllerDisplay;
using DisplayMap = PatchControllerDisplayMap;
using K = PanelItemRecord::Kind;

// Four panels on each of eight switcher positions cover the 32 pans. The labels in page() and its
// pan0 to pan3 constraints spell the four out, so they must change along with this value.
constexpr int pansShown = 4;

// Maps a stored 0 to 63 onto 1/64 to 1, so the slowest rate still reaches the drawing as more than
// zero.
double shownRate(double v) { return (v + 1) / 64; }
// Centres the drawing on a stored 32: that gives 0, 63 gives 1 and 0 gives about -1.03.
double shownLevel(double v) { return (v - 32) / 31; }

std::vector<DisplayMap> envMaps() {
  std::vector<DisplayMap> out;
  // Indexes 0 to 3 are the stages labelled R1 to R4 and L1 to L4 on the knobs. The two release
  // stages follow in a loop of their own, as their paths start with release.
  for (int k = 0; k < 4; ++k) {
    out.push_back(DisplayMap::src({rate, i(k)}, std::nullopt, &shownRate));
    out.push_back(DisplayMap::src({level, i(k)}, std::nullopt, &shownLevel));
  }
  for (int k = 0; k < 2; ++k) {
    out.push_back(DisplayMap::src({release, rate, i(k)}, std::nullopt, &shownRate));
    out.push_back(DisplayMap::src({release, level, i(k)}, std::nullopt, &shownLevel));
  }
  // L0 lives at index -1, ahead of the four stages, and is passed to the drawing under the name
  // start level.
  out.push_back(DisplayMap::src({level, i(-1)}, SynthPath{start, level}, &shownLevel));
  // The hold time is stored inverted, so it is turned round here too: a stored 63 draws as 0 and a
  // stored 0 as 1, in step with what the knob shows.
  out.push_back(DisplayMap::src({hold, sp::time}, std::nullopt, [](double v) { return 1 - v / 63; }));
  // The loop point is a stage number and not a level or rate, so it goes through unscaled.
  out.push_back(DisplayMap::ident({loop, pt}, SynthPath{sustain}));
  return out;
}

// ---- One pan ----

constexpr PanelItemRecord levelRow[] = {
    {.kind = K::knob, .label = "L0", .path = {level, i(-1)}},
    {.kind = K::knob, .label = "L1", .path = {level, i(0)}},
    {.kind = K::knob, .label = "L2", .path = {level, i(1)}},
    {.kind = K::knob, .label = "L3", .path = {level, i(2)}},
    {.kind = K::knob, .label = "L4", .path = {level, i(3)}},
    {.kind = K::knob, .label = "RL1", .path = {release, level, i(0)}},
    {.kind = K::knob, .label = "RL2", .path = {release, level, i(1)}},
};
// The instrument stores the hold time the other way round: the knob has no path of its own.
constexpr PanelItemRecord rateRow[] = {
    {.kind = K::knob, .label = "Hold Time", .id = {hold, sp::time}},
    {.kind = K::knob, .label = "R1", .path = {rate, i(0)}},
    {.kind = K::knob, .label = "R2", .path = {rate, i(1)}},
    {.kind = K::knob, .label = "R3", .path = {rate, i(2)}},
    {.kind = K::knob, .label = "R4", .path = {rate, i(3)}},
    {.kind = K::knob, .label = "RR1", .path = {release, rate, i(0)}},
    {.kind = K::knob, .label = "RR2", .path = {release, rate, i(1)}},
};

Changes panelLabels(int index) {
  // The index counts from 0 and the label from 1, so index 5 reads "Pan 6". The drawing, the menu
  // button and the name field all change together when the page moves.
  const std::string label = "Pan " + std::to_string(index + 1);
  return {AttrChange::setCtrlLabel({env}, label), AttrChange::setCtrlLabel({button}, label), AttrChange::setCtrlLabel({name}, label)};
}

PC itemController() {
  const std::vector<std::vector<Item>> rows{
      {Item::switsch("Source", SynthPath{src}), Item::knob("Src Depth", SynthPath{depth}),
       Item::display(envDisplay(), "Pan", envMaps(), SynthPath{env}, 4), Item::knob("Loop Pt", SynthPath{loop, pt})},
      PanelItemRecord::items(levelRow),
      PanelItemRecord::items(rateRow),
      {Item::name("Name", SynthPath{}, SynthPath{name}, 4), Item::button("Pan", SynthPath{button}, 3)},
  };
  std::vector<SynthPath> copied;
  // The copy menu works on these paths, which are the parameters only; the name is not one of
  // them.
  for (const auto& parm : parms()) copied.push_back(parm.path);
  PatchControllerEffects effects{
      Effect::patchChange(SynthPath{hold, sp::time}, Effect::ValueFn([](int v) -> Changes {
                            // The first half of the hold knob's link: a stored 10 puts the knob at
                            // 53. The ccXform after it does the reverse, writing 10 when the knob
                            // is at 53. As the knob has an id and no path, its range of 0 to 63
                            // must also be set by hand in the setup effect.
                            return {AttrChange::setValue({hold, sp::time}, holdTimeControlValue(v))};
                          })),
      Effect::ccXform({hold, sp::time}, std::nullopt, &holdTimeParamValue),
      Effect::setup({AttrChange::configCtrl({hold, sp::time}, ConfigParam::span(ParmSpan::max(63)))}),
      Effect::indexChange(Effect::IndexFn(&panelLabels)),
      Effect::editMenu(SynthPath{button}, copied, "TG77Pan", std::nullopt, nullptr,
                       {PatchControllerMenuItem::filePopover("Load/Save...", {pan, oneShot})}),
  };
  return PC::patch(PC::Prefix::index({}), std::nullopt, 1, {Builder::grid(std::nullopt, 1, false, rows)}, std::move(effects));
}

PC page() {
  std::vector<std::string> locations;
  // Position 0 reads 1–4 and position 7 reads 29–32, the same groups of pans that pageIndex works
  // out.
  for (int p = 0; p < 8; ++p) locations.push_back(std::to_string(4 * p + 1) + "\u2013" + std::to_string(4 * p + 4));
  return PC::patch(std::nullopt, std::nullopt, std::nullopt,
                   {Builder::switcher("Pan Bank Location", std::move(locations), std::nullopt, 1),
                    Builder::children(pansShown, "pan", std::nullopt, false, itemController(), &pageIndex)},
                   {},
                   {Constraint::grid({{{{"switch", 1}}, 1}, {{{"pan0", 1}, {"pan1", 1}}, 3}, {{{"pan2", 1}, {"pan3", 1}}, 3}})});
}

}  // namespace

// This and holdTimeParamValue undo each other over 0 to 63. Both directions must keep the same 63,
// or the knob would jump to another value after an edit.
int holdTimeControlValue(int v) { return 63 - v; }
int holdTimeParamValue(int x) { return 63 - x; }

const Display& envDisplay() {
  // The 4 and the 2 equal the stage and release counts that envMaps supplies.
  static const Display display = tg77Env(4, true, 2);
  return display;
}

// Turns a switcher position and a panel into a pan index: position 2, panel 1 is 4 × 2 + 1 = 9,
// shown as Pan 10. With positions 0 to 7 and panels 0 to 3 the result runs from 0 to 31.
int pageIndex(int page, int panel) { return pansShown * page + panel; }

const PatchController& controller() {
  // Built on the first call and kept, so callers may hold on to the returned reference.
  static const PC description = page();
  return description;
}

}  // namespace Omberly::TG77::Pan
