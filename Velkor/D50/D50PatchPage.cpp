// The D-50 patch editor: a header of page buttons, partial switches and balances, and six pages
// (Common/FX, the upper and lower tone, and the Pitch/Wave, Filter and Amp tone strips).

#include <optional>
#include <string>
#include <vector>

#include "Velkor/D50/D50Pages.h"

namespace Velkor::D50 {

namespace patchPageParts {

using namespace zv;
using namespace zv::sp;

using Item = PatchControllerPanelItem;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;

/// A panel of one row on colour 1 with its background.
Builder patchRowPanel(const std::string& id, SynthPath prefix, std::vector<Item> items) {
  // The items become the only row of the panel, and their paths are read relative to the prefix.
  return Builder::panel(id, std::move(prefix), 1, false, {std::move(items)});
}

/// Only the upper tone plays in "Whole" and "Whole-S": the lower tone's switches and the tone
/// balance have nothing to act on.
bool patchUpperToneOnly(int keyMode) { return keyMode == 0 || keyMode == 4; }
/// The split point matters in "Split", "Split-US" and "Split-LS" only.
bool patchSplitKeyMode(int keyMode) { return keyMode == 2 || keyMode == 6 || keyMode == 7; }

}  // namespace patchPageParts

using namespace patchPageParts;

// Works on the header of d50PatchController, which stays in view whichever page is open. The Split
// knob sits on the Common/FX page and therefore has its own effect, d50SplitKeyModeEffect, driven
// by the same parameter.
const PatchControllerEffect& d50PatchKeyModeEffect() {
  static const Effect effect = Effect::patchChange(SynthPath{common, key, mode}, Effect::ValueFn([](int v) {
                                                     // One flag serves all four items and is applied in
                                                     // both directions: key mode 4 dims them, and a
                                                     // change to 2 lights them again.
                                                     const bool dimmed = patchUpperToneOnly(v);
                                                     return AttrChanges{
                                                         AttrChange::dimItem(dimmed, SynthPath{common, tone, balance}),
                                                         AttrChange::dimItem(dimmed, SynthPath{lo, common, partial, i(0), on}),
                                                         AttrChange::dimItem(dimmed, SynthPath{lo, common, partial, balance}),
                                                         AttrChange::dimItem(dimmed, SynthPath{lo, common, partial, i(1), on}),
                                                     };
                                                   }));
  return effect;
}

// Belongs to the Common/FX page, which holds the Split knob.
const PatchControllerEffect& d50SplitKeyModeEffect() {
  static const Effect effect = Effect::patchChange(
      SynthPath{common, key, mode}, Effect::ValueFn([](int v) {
        // The test is negated because dimItem takes true for dimmed: key mode 6 leaves the knob
        // lit, key mode 1 dims it.
        return AttrChanges{AttrChange::dimItem(!patchSplitKeyMode(v), SynthPath{common, split})};
      }));
  return effect;
}

// The first page of the editor: rows of patch-wide settings above two tone columns. The single-row
// panels have empty prefixes, so their items give full paths from the patch root. The "tone" child
// is made twice, and the grid places the copies as "tone0" and "tone1". The grid rows weigh 1, 1
// and 2, so the tone columns get as much height as the two rows above them together. A new panel
// needs both a builder entry and a place in the grid under the same id.
const PatchController& d50CommonFXController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {
          Builder::children(2, "tone", std::nullopt, false, d50ToneColumnController()),
          patchRowPanel("key", {}, {Item::select("Key Mode", SynthPath{common, key, mode}), Item::knob("Split", SynthPath{common, split})}),
          patchRowPanel("trans", {},
                        {Item::knob("U Trans", SynthPath{common, hi, transpose}), Item::knob("U Fine", SynthPath{common, hi, fine}),
                         Item::knob("L Trans", SynthPath{common, lo, transpose}), Item::knob("L Fine", SynthPath{common, lo, fine})}),
          patchRowPanel("chase", {},
                        {Item::switsch("Chase", SynthPath{common, chase, mode}), Item::knob("Level", SynthPath{common, chase, level}),
                         Item::knob("Time", SynthPath{common, chase, sp::time})}),
          patchRowPanel("porta", {},
                        {Item::switsch("Porta", SynthPath{common, porta}), Item::knob("Time", SynthPath{common, porta, sp::time})}),
          patchRowPanel("midi", {},
                        {Item::knob("MIDI Tx", SynthPath{common, midi, sp::send}), Item::knob("MIDI Rx", SynthPath{common, midi, rcv}),
                         Item::knob("Prog Ch", SynthPath{common, midi, pgmChange})}),
          patchRowPanel("hold", {},
                        {Item::switsch("Hold", SynthPath{common, hold}), Item::knob("Bend", SynthPath{common, bend}),
                         Item::knob("Aftert. Bend", SynthPath{common, aftertouch, bend})}),
          // The pictures are named by the output mode's own options.
          patchRowPanel("reverb", {},
                        {Item::imgSelect("Output Mode", SynthPath{common, out, mode}, 220, 80),
                         Item::select("Reverb", SynthPath{common, reverb}), Item::knob("Balance", SynthPath{common, reverb, balance})}),
          patchRowPanel("balance", {}, {Item::knob("Volume", SynthPath{common, volume})}),
      },
      {d50SplitKeyModeEffect()},
      {Constraint::grid({
          {{{"key", 2.5}, {"trans", 4}, {"chase", 3}, {"porta", 2}, {"midi", 3}}, 1},
          {{{"hold", 3}, {"reverb", 4.5}, {"balance", 2}}, 1},
          {{{"tone0", 1}, {"tone1", 1}}, 2},
      })});
  return page;
}

// The header checkboxes set the same on switches that partialOnPath reads, so turning a partial
// off here dims its panels on the pages below. The "hi" panel shortens its paths with a prefix:
// hi/common/partial and 0/on together give hi/common/partial/0/on.
const PatchController& d50PatchController() {
  // The switcher labels and the page map are matched by position, so both lists need the same
  // order and length: "Upper" is entry 1 and opens tone/0, "Lower" is entry 2 and opens tone/1.
  // Six entries need only five controllers, because the two tone entries share d50ToneController
  // and differ in index. The chosen page fills the "page" slot, which has 8 parts of the height
  // against 1 for the header.
  static const PatchController page = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt,
      {
          Builder::switcher(std::nullopt, {"Common/FX", "Upper", "Lower", "Pitch/Wave", "Filter", "Amp"}, std::nullopt, 1),
          patchRowPanel("hi", SynthPath{hi, common, partial},
                        {Item::checkbox("Upper P1", SynthPath{i(0), on}), Item::knob("Upper Bal", SynthPath{balance}),
                         Item::checkbox("Upper P2", SynthPath{i(1), on})}),
          patchRowPanel("bal", {}, {Item::knob("Tone Bal", SynthPath{common, tone, balance})}),
          patchRowPanel("lo", {},
                        {Item::checkbox("Lower P1", SynthPath{lo, common, partial, i(0), on}),
                         Item::knob("Lower Bal", SynthPath{lo, common, partial, balance}),
                         Item::checkbox("Lower P2", SynthPath{lo, common, partial, i(1), on})}),
      },
      {d50PatchKeyModeEffect()},
      {Constraint::grid({
          {{{"switch", 9}, {"hi", 3}, {"bal", 1}, {"lo", 3}}, 1},
          {{{"page", 1}}, 8},
      })},
      PatchControllerPageSetup::map({{common}, {tone, i(0)}, {tone, i(1)}, {pitch}, {filter}, {amp}},
                                    {
                                        {{common}, d50CommonFXController()},
                                        {{tone}, d50ToneController()},
                                        {{pitch}, PatchController::oneRow(std::nullopt, 2, d50PitchWaveStrip())},
                                        {{filter}, PatchController::oneRow(std::nullopt, 2, d50FilterStrip())},
                                        {{amp}, PatchController::oneRow(std::nullopt, 2, d50AmpStrip())},
                                    }));
  return page;
}

}  // namespace Velkor::D50
