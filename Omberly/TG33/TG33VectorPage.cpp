// The TG33 vector editor: the level and detune sequences' 50 steps, 17 at a time, with the
// two sequence speeds.

#include <string>
#include <vector>

#include "Omberly/TG33/TG33Pages.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TG33 {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

// Steps per page; the row function multiplies by it, and the ranges in the switch's labels follow
// from it.
constexpr int columns = 17;
// Three pages of 17 columns make 51 places, one more than this.
constexpr int steps = 50;

// The paths are relative to one step, so this single page serves whichever step its index selects.
PC stepPage() {
  const std::vector<std::vector<Item>> rows{
      {Item::knob("Level Time", SynthPath{level, sp::time})}, {Item::knob("Level X", SynthPath{level, x})},
      {Item::knob("Level Y", SynthPath{level, y})},           {Item::knob("Detune Time", SynthPath{detune, sp::time})},
      {Item::knob("Detune X", SynthPath{detune, x})},         {Item::knob("Detune Y", SynthPath{detune, y})},
  };
  // The last page has one column more than there are steps.
  Effect relabel = Effect::indexChange(Effect::IndexFn([](int index) -> Changes {
    // Labels count from 1 while indices count from 0: index 49 reads "Lvl T 50" and stays visible,
    // index 50 is hidden. The hide flag is sent with every index, so a column hidden on the last
    // page comes back on the others.
    return {AttrChange::setCtrlLabel({level, sp::time}, "Lvl T " + std::to_string(index + 1)),
            AttrChange::hidePanel(index > steps - 1, std::nullopt)};
  }));
  return PC::patch(PatchControllerPrefix::index({}), 1, std::nullopt, {Builder::grid(std::nullopt, std::nullopt, false, rows)},
                   {std::move(relabel)});
}

// The switch's index is passed on to "steps", where it becomes the row.
PC vectorPage() {
  const std::vector<std::vector<Item>> speeds{
      {Item::select("Level Speed", SynthPath{level, speed}), Item::select("Detune Speed", SynthPath{detune, speed})}};
  // The names here must match the ids of the builders below; "space" is an empty panel that fills
  // out the top row.
  const PC::Layout layout{
      Constraint::row({{"switch", 5}, {"speed", 4}, {"space", 7}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"steps", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"steps", 6}}, {Opt::alignAllLeading}),
  };
  return PC::patch(PatchControllerPrefix::fixed({sp::vector}), std::nullopt, 1,
                   {Builder::switcher("Vector Steps", {"1-17", "18-34", "35-50"}, std::nullopt, 1),
                    Builder::child(vectorStepRowController(), "steps"), Builder::panel("speed", {}, 1, false, speeds),
                    Builder::panel("space", {}, std::nullopt, false, {})},
                   {Effect::indexChange(Effect::IndexFn([](int index) -> Changes { return {AttrChange::setIndex("steps", index)}; }))},
                   layout);
}

}  // namespace

const PatchController& vectorStepController() {
  static const PC page = stepPage();
  return page;
}

const PatchController& vectorStepRowController() {
  // Row 2, column 15 gives 2 * 17 + 15 = 49, the last step; column 16 gives 50, which the step
  // page hides.
  static const PC page = PC::oneRow(std::nullopt, columns, vectorStepController(), [](int row, int column) { return row * columns + column; });
  return page;
}

const PatchController& vectorController() {
  static const PC page = vectorPage();
  return page;
}

}  // namespace Omberly::TG33
