// The page of one user arpeggiator pattern: the pattern menu and 32 steps in two rows. A step
// at "End" ends the pattern: its other knobs are hidden and the steps after it dimmed.

#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerConstraint.h"

namespace Sablo::P2K::ArpPattern::Controller {

using namespace zv;

namespace {

// Matches "End" alone; "Skip", "Rest" and "Tie" leave the step's other knobs visible.
bool arpStepEnds(int note) { return note == endValue; }

}  // namespace

// One controller serves all the steps: the index prefix puts step and its number before the short
// paths used here. The note knob is never hidden by these effects, so a step at "End" can be
// turned back.
const PatchController& stepController() {
  using Item = PatchControllerPanelItem;
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({sp::step}), std::nullopt, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false,
                                    {{Item::knob("Step", SynthPath{sp::note})},
                                     {Item::knob("Velo", SynthPath{sp::velo})},
                                     {Item::knob("Dur", SynthPath{sp::length})},
                                     {Item::knob("Repeat", SynthPath{sp::rrepeat})}})},
      {
          PatchControllerEffect::indexChange([](int k) {
            // Indexes count from 0 and labels from 1, so index 0 reads "Step 1".
            return PatchControllerAttrChanges{PatchControllerAttrChange::setCtrlLabel({sp::note}, "Step " + std::to_string(k + 1))};
          }),
          PatchControllerEffect::hidesOn({sp::note}, SynthPath{sp::velo}, arpStepEnds),
          PatchControllerEffect::hidesOn({sp::note}, SynthPath{sp::length}, arpStepEnds),
          PatchControllerEffect::hidesOn({sp::note}, SynthPath{sp::rrepeat}, arpStepEnds),
      });
  return page;
}

// Watches the notes of all steps together, because whether a step is dimmed depends on the notes
// before it and not on its own.
const PatchControllerEffect& stepDimEffect() {
  static const PatchControllerEffect effect = [] {
    std::vector<SynthPath> notes;
    for (int k = 0; k < stepCount; ++k) notes.push_back({sp::step, sp::i(k), sp::note});
    return PatchControllerEffect::patchChange(notes, PatchControllerEffect::TreeFn([notes](const SynthPathInts& values) {
                                                // Starts one past the last index, so a pattern
                                                // without "End" dims nothing.
                                                int end = stepCount;
                                                for (int k = 0; k < stepCount; ++k) {
                                                  // Only the first "End" counts; later ones lie in the
                                                  // dimmed part anyway.
                                                  if (values[notes[static_cast<std::size_t>(k)]] == endValue) {
                                                    end = k;
                                                    break;
                                                  }
                                                }
                                                PatchControllerAttrChanges out;
                                                // Sets every panel on each run, lit ones included,
                                                // so that steps come back when the "End" moves or
                                                // goes. With the first "End" at index 5, step6 to
                                                // step31 are dimmed and step5 stays lit.
                                                for (int k = 0; k < stepCount; ++k)
                                                  out.push_back(PatchControllerAttrChange::dimPanel(k > end, "step" + std::to_string(k)));
                                                return out;
                                              }));
  }();
  return effect;
}

const PatchController& controller() {
  using Item = PatchControllerPanelItem;
  static const PatchController page = [] {
    std::vector<PatchControllerConstraint::GridRow> rows{{{{"header", 1}}, 1}};
    for (int row = 0; row < 2; ++row) {
      PatchControllerConstraint::GridRow steps;
      steps.height = 4;
      // Sixteen steps to a row: row 0 holds step0 to step15 and row 1 step16 to step31. These
      // names have to agree with the "step" prefix given to the children below and with the panels
      // stepDimEffect dims.
      for (int k = 0; k < stepCount / 2; ++k) steps.row.push_back({"step" + std::to_string(row * stepCount / 2 + k), 1});
      rows.push_back(std::move(steps));
    }
    // The menu writes to numberPath(), the value the arp transforms read as the selected pattern,
    // and the name effect is attached to the same path.
    return PatchController::patch(
        std::nullopt, std::nullopt, std::nullopt,
        {
            PatchControllerBuilder::panel("header", {}, 2, false,
                                          {{Item::select("Pattern", numberPath(), std::nullopt, 3),
                                            Item::label("Edits to the selected pattern are saved directly synth memory.",
                                                        ZVTextAlignment::center, 13, false, std::nullopt, 5)}}),
            PatchControllerBuilder::children(stepCount, "step", 1, false, stepController()),
        },
        {userArpNameOptionsEffect(numberPath()), stepDimEffect()}, {PatchControllerConstraint::grid(std::move(rows))});
  }();
  return page;
}

}  // namespace Sablo::P2K::ArpPattern::Controller
