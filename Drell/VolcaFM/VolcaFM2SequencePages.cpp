// The volca FM2 sequence page: the step switches and settings with a note editor, the motion
// data of one kind at a time, and the six notes' values as grids, one item per page. Notes of
// steps that do not sound are dimmed wherever they are shown.

#include <cstdint>
#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM2.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::VolcaFM2::Sequence {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using Effects = PatchControllerEffects;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;

// These two counts have to agree with the loops in parms(), since the paths built from them must
// name parameters that exist there.
constexpr int seqSteps = 16;
constexpr int seqNotes = 6;

// Indexes in paths start at 0 while labels on the page start at 1.
std::string seqNumber(int index) { return std::to_string(index + 1); }

const std::vector<std::string>& motionNames() {
  // Matched by index with motionKinds(): the chosen name's index picks the kind's path, so both
  // lists need the same 13 entries in the same order.
  static const std::vector<std::string> names{"Transpose", "Velo",      "Algo",     "Mod A",   "Mod D",  "Car A", "Car D",
                                              "LFO Rate",  "LFO Pitch", "Arp Type", "Arp Div", "Chorus", "Reverb"};
  return names;
}

std::vector<int> seqRandomValues(int count, int below) {
  std::vector<int> out;
  for (int k = 0; k < count; ++k) out.push_back(static_cast<int>(randomUniform(static_cast<std::uint32_t>(below))));
  return out;
}

// A note of a step that is off or inactive is hidden; one that is on but silent (velocity 0)
// shows fainter than one that sounds. Nothing changes until all three values are known.
AttrChanges noteDim(const SynthPathInts& values, int n, int s, const SynthPath& ctrl) {
  const auto stepOn = values[{i(s), on}];
  const auto stepActive = values[{i(s), active}];
  const auto v = values[{note, i(n), velo, i(s)}];
  if (!stepOn || !stepActive || !v) return {};
  // Either flag at 0 silences the step. This is tested ahead of the velocity, so a note with
  // velocity 0 on a silent step is hidden rather than shown faintly.
  const bool silentStep = *stepOn == 0 || *stepActive == 0;
  const bool dim = silentStep || *v == 0;
  return {AttrChange::dimItem(dim, ctrl, silentStep ? 0.0 : (*v == 0 ? 0.2 : 0.4))};
}

// Exactly the three values noteDim() reads. If one were left out here, it could be missing from
// the values handed over, and noteDim() would then change nothing.
std::vector<SynthPath> noteDimPaths(int n, int s) { return {{i(s), on}, {i(s), active}, {note, i(n), velo, i(s)}}; }

// On the grid pages every note is shown: the control's path is the note's own.
void addNoteDimming(std::vector<Effect>& effects, const SynthPath& item) {
  // One effect per note and step, 96 in all, so that a changed velocity touches one control and a
  // changed step flag the six notes of that step.
  for (int n = 0; n < seqNotes; ++n) {
    for (int s = 0; s < seqSteps; ++s) {
      // For the velocity grid, note index 2 and step index 5 give [note, 2, velo, 5], the same
      // path the parameter has.
      const SynthPath ctrl = SynthPath{note, i(n)} + item + SynthPath{i(s)};
      effects.push_back(Effect::patchChangeFullPaths(
          noteDimPaths(n, s), Effect::TreeFn([n, s, ctrl](const SynthPathInts& values) { return noteDim(values, n, s, ctrl); })));
    }
  }
}

// The note editor shows one note at a time under the prefix [note, i(n)]: only the shown
// note's values dim its controls, whose paths are local.
void addShownNoteDimming(std::vector<Effect>& effects, const SynthPath& item) {
  for (int n = 0; n < seqNotes; ++n) {
    for (int s = 0; s < seqSteps; ++s) {
      // Holds no note index, so the effects of all six notes aim at the same sixteen controls. The
      // index test below keeps a note that is not shown from dimming them.
      const SynthPath ctrl = item + SynthPath{i(s)};
      effects.push_back(Effect::patchChangeFullPaths(
          noteDimPaths(n, s), Effect::TreeContextFn([n, s, ctrl](const SynthPathInts& values, const PatchControllerState& state,
                                                                 const PatchControllerControls&) -> AttrChanges {
            // The index is the note chosen in the switcher; the values come by full path and can
            // belong to any of the six notes.
            if (state.index != n) return {};
            return noteDim(values, n, s, ctrl);
          })));
    }
  }
}

std::vector<Item> stepRow(const std::string& label, const SynthPath& item) {
  std::vector<Item> row;
  // The step index comes before the item, [3, on] for the fourth step, as parms() lays out the
  // step flags.
  for (int s = 0; s < seqSteps; ++s) row.push_back(Item::checkbox(label + seqNumber(s), SynthPath{i(s)} + item));
  return row;
}

PatchController noteEditController() {
  // Four rows of sixteen controls for pitch, velocity, gate and trigger. Their paths leave out the
  // note, which the controller's index prefix supplies.
  std::vector<std::vector<Item>> rows(4);
  for (int s = 0; s < seqSteps; ++s) {
    rows[0].push_back(Item::fullSlider("Note " + seqNumber(s), SynthPath{pitch, i(s)}));
    rows[1].push_back(Item::fullSlider("Velo " + seqNumber(s), SynthPath{velo, i(s)}));
    rows[2].push_back(Item::knob("Gate " + seqNumber(s), SynthPath{gate, i(s)}));
    rows[3].push_back(Item::checkbox("Trig " + seqNumber(s), SynthPath{trigger, i(s)}));
  }
  std::vector<SynthPath> menuPaths;
  std::vector<int> bounds;
  // Both lists grow together, so entry k of bounds is the random limit of the path at entry k,
  // with 4 * 16 = 64 entries each. The menu matches values to paths by position, and the order
  // must stay the same in both.
  for (std::size_t x = 0; x < noteItems().size(); ++x) {
    for (int s = 0; s < seqSteps; ++s) {
      menuPaths.push_back(noteItems()[x] + SynthPath{i(s)});
      bounds.push_back(noteRandomRanges()[x]);
    }
  }
  std::vector<Effect> effects{
      Effect::indexChange(
          Effect::IndexFn([](int n) -> AttrChanges { return {AttrChange::setCtrlLabel({button}, "Note " + seqNumber(n))}; })),
      Effect::editMenu(SynthPath{button}, menuPaths, "VolcaFM2NoteSeq", std::vector<int>(menuPaths.size(), 0),
                       [bounds] {
                         // Works on its own copy of the limits and draws a new set of 64 values at
                         // each call.
                         std::vector<int> out;
                         for (const int b : bounds) out.push_back(static_cast<int>(randomUniform(static_cast<std::uint32_t>(b))));
                         return out;
                       }),
  };
  // The four kinds of control all dim by the same rule, so one hidden step fades its whole column.
  for (const auto& item : noteItems()) addShownNoteDimming(effects, item);
  std::vector<std::string> numbers;
  for (int n = 0; n < seqNotes; ++n) numbers.push_back(seqNumber(n));
  // The switcher's index completes the prefix: with the third note chosen, [pitch, 5] stands for
  // [note, 2, pitch, 5]. The names in the grid refer to the builders' ids, so the two have to
  // change together.
  return PatchController::patch(
      PatchControllerPrefix::index({note}), std::nullopt, 3,
      {Builder::switcher("Notes", numbers, std::nullopt, 3), Builder::panel("notes", {}, 3, false, rows), Builder::button("Note", 3)},
      Effects(std::move(effects)), {Constraint::grid({{{{"notes", 1}}, 4}, {{{"switch", 13}, {"button", 3}}, 1}})});
}

PatchController mainController() {
  // A step sounds only with both of its flags set, so the two rows stand together, active above
  // on.
  const std::vector<std::vector<Item>> stepRows{stepRow("Active ", {active}), stepRow("Step ", {on})};
  // The chorus, reverb and arp panels carry a path prefix, which is why their switches are written
  // as plain [on]. The dimming effects stand outside the panels and name the full path of the
  // switch, then the id of the panel to dim.
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::child(noteEditController(), "sub", 3, true),
       Builder::panel(
           "ctrls", {}, 2, false,
           {{Item::checkbox(SynthPath{motion, on}), Item::checkbox(SynthPath{smooth}), Item::checkbox("Warp AS", SynthPath{warp, active}),
             Item::checkbox("Xpos Note", SynthPath{transpose, note}), Item::switsch("Tempo", SynthPath{tempo})}}),
       Builder::panel("mono", {}, 2, false, {{Item::checkbox(SynthPath{mono}), Item::checkbox(SynthPath{unison})}}),
       Builder::panel("chorus", {chorus}, 2, false, {{Item::checkbox("Chorus", SynthPath{on}), Item::knob(SynthPath{depth})}}),
       Builder::panel("reverb", {reverb}, 2, false, {{Item::checkbox("Reverb", SynthPath{on}), Item::knob(SynthPath{depth})}}),
       Builder::panel("arp", {arp}, 2, false,
                      {{Item::checkbox("Arp", SynthPath{on}), Item::select(SynthPath{type}), Item::select(SynthPath{divide})}}),
       Builder::panel("step", {}, 2, false, stepRows)},
      {Effect::dimsOn(SynthPath{chorus, on}, std::string("chorus")), Effect::dimsOn(SynthPath{reverb, on}, std::string("reverb")),
       Effect::dimsOn(SynthPath{arp, on}, std::string("arp"))},
      {Constraint::grid(
          {{{{"ctrls", 5}, {"mono", 2}, {"chorus", 2}, {"reverb", 2}, {"arp", 4}}, 1}, {{{"step", 1}}, 2}, {{{"sub", 1}}, 5}})});
}

// The transpose values follow "Xpos Note" as it is when the kind is chosen; chorus and reverb
// keep the plain stored values rather than the scale of the kind chosen before them.
AttrChanges motionDataSpan(const PatchControllerState& state, const PatchControllerControls&) {
  // Here the index is the motion kind, handed down by motionController() through setIndex. One
  // outside the list leaves the control as it is.
  const int k = state.index;
  if (k < 0 || k >= static_cast<int>(motionSpans().size())) return {};
  // Starting from the plain range makes each choice set a span, also for the kinds whose entry in
  // motionSpans() is empty.
  ParmSpan span = ParmSpan::max(127);
  if (k == 0) {
    // With the flag at 1 a stored 127 reads 36, otherwise 2. This kind therefore does not use its
    // fixed entry in motionSpans().
    span = state.values[{transpose, note}] == 1 ? scaledSpan(-36, 36) : scaledSpan(-2, 2);
  } else if (motionSpans()[k]) {
    span = *motionSpans()[k];
  }
  return {AttrChange::configCtrl({data, ctrl}, PatchControllerConfigParam::span(std::move(span)))};
}

PatchController motionController() {
  // The question mark is a placeholder: the index effect below writes the chosen kind's name over
  // it.
  std::vector<Item> steps{Item::checkbox("?", SynthPath{on})};
  for (int s = 0; s < seqSteps; ++s) steps.push_back(Item::checkbox(seqNumber(s), SynthPath{i(s)}));
  // One flat array of 80 values, five for each of the sixteen steps.
  const auto dataPage = PatchController::data(5 * seqSteps, ParmSpan::max(127), 0,
                                              [](int v) {
                                                // Splits the flat position into step and data index:
                                                // 37 becomes step 7 and data 2, the path [step, 7,
                                                // data, 2] below the kind's prefix.
                                                return SynthPath{step, i(v / 5), data, i(v % 5)};
                                              },
                                              {Effect::indexChange(Effect::ChangeFn(&motionDataSpan))});
  // The prefix turns the switcher's index into the kind's path, so the same controls serve all 13
  // kinds. With velocity chosen, [on] stands for [velo, on].
  return PatchController::patch(
      PatchControllerPrefix::indexFn([](int k) { return motionKinds()[static_cast<std::size_t>(k)]; }), std::nullopt, std::nullopt,
      {Builder::switcher("Motion Data", motionNames(), std::nullopt, 2), Builder::panel("steps", {}, 2, false, {steps}),
       Builder::child(dataPage, "array", 2, true)},
      {Effect::indexChange(Effect::IndexFn([](int k) -> AttrChanges {
        // The child page does not get its kind from the prefix alone: setting its index is what
        // runs motionDataSpan() with the new kind.
        return {AttrChange::setCtrlLabel({on}, motionNames()[static_cast<std::size_t>(k)]), AttrChange::setIndex("array", k)};
      }))},
      {Constraint::grid({{{{"steps", 17}}, 1}, {{{"array", 1}}, 6}, {{{"switch", 1}}, 1}})});
}

PatchController noteKindController(PatchControllerControl control, const SynthPath& item) {
  std::vector<std::vector<Item>> rows;
  for (int n = 0; n < seqNotes; ++n) {
    std::vector<Item> row;
    for (int s = 0; s < seqSteps; ++s) {
      // The label gives the step first and the note second, though the path has them the other way
      // round: "6-3" is [note, 2, item, 5].
      row.push_back(Item::basic(control, seqNumber(s) + "-" + seqNumber(n), SynthPath{note, i(n)} + item + SynthPath{i(s)}));
    }
    rows.push_back(std::move(row));
  }
  std::vector<Effect> effects;
  // Must be given the same item as the controls above, since the dimming finds them by the path
  // built from it.
  addNoteDimming(effects, item);
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {Builder::grid(std::nullopt, 3, false, rows)},
                                Effects(std::move(effects)));
}

PatchController notePagesController() {
  // Titles, noteItems(), noteRandomRanges() and the four page controllers below are all matched by
  // the switcher's index, so a new kind of value needs an entry at the same place in each.
  static const std::vector<std::string> titles{"Notes", "Velocity", "Gate", "Trigger"};
  std::vector<Effect> effects{
      Effect::indexChange(
          Effect::IndexFn([](int k) -> AttrChanges { return {AttrChange::setCtrlLabel({button}, titles[static_cast<std::size_t>(k)])}; })),
      Effect::editMenu(
          SynthPath{button},
          [](int k) {
            std::vector<SynthPath> paths;
            // Runs through the notes one after another, sixteen steps each: position 37 is note 37
            // / 16 = 2 and step 37 % 16 = 5. The menu's initial and random values are lists of the
            // same 96 entries.
            for (int v = 0; v < seqNotes * seqSteps; ++v) {
              paths.push_back(SynthPath{note, i(v / seqSteps)} + noteItems()[static_cast<std::size_t>(k)] + SynthPath{i(v % seqSteps)});
            }
            return paths;
          },
          "VolcaFM2NoteSeqPanel", [](int) { return std::vector<int>(seqNotes * seqSteps, 0); },
          [](int k) { return seqRandomValues(seqNotes * seqSteps, noteRandomRanges()[static_cast<std::size_t>(k)]); }, nullptr, {}),
  };
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt,
                                {Builder::switcher(std::nullopt, titles, std::nullopt, 3), Builder::button("Note", 3)},
                                Effects(std::move(effects)), {Constraint::grid({{{{"page", 1}}, 6}, {{{"switch", 13}, {"button", 3}}, 1}})},
                                PatchControllerPageSetup::controllers({noteKindController(PatchControllerControl::fullSlider(), {pitch}),
                                                                       noteKindController(PatchControllerControl::fullSlider(), {velo}),
                                                                       noteKindController(PatchControllerControl::knob(), {gate}),
                                                                       noteKindController(PatchControllerControl::checkbox(), {trigger})}));
}

PatchController notesController() {
  std::vector<Effect> effects;
  for (int s = 0; s < seqSteps; ++s) {
    // Watches the two flags of one step, while the effects within the grid pages also follow each
    // note's velocity.
    effects.push_back(Effect::patchChange(
        std::vector<SynthPath>{{i(s), on}, {i(s), active}}, Effect::TreeFn([s](const SynthPathInts& values) -> AttrChanges {
          const auto stepOn = values[{i(s), on}];
          const auto stepActive = values[{i(s), active}];
          // Both flags must be known before the step can be judged; until then the controls stay
          // as they are.
          if (!stepOn || !stepActive) return {};
          const bool hidden = *stepOn == 0 || *stepActive == 0;
          AttrChanges out;
          for (int n = 0; n < seqNotes; ++n) {
            // Six notes with four values each make 24 changes per step, addressed by the full note
            // paths the grid pages use.
            for (const auto& item : noteItems()) {
              out.push_back(AttrChange::dimItem(hidden, SynthPath{note, i(n)} + item + SynthPath{i(s)}, 0.0));
            }
          }
          return out;
        })));
  }
  // Only the on flags can be switched here. The active flags, which hide notes just as well, have
  // their switches on the main page.
  return PatchController::patch(
      std::nullopt, std::nullopt, 3,
      {Builder::child(notePagesController(), "sub", 3, false), Builder::panel("step", {}, 2, false, {stepRow("Step ", {on})})},
      Effects(std::move(effects)), {Constraint::grid({{{{"step", 1}}, 1}, {{{"sub", 1}}, 7}})});
}

}  // namespace

const std::vector<SynthPath>& noteItems() {
  // The order fixes which random limit and which grid page belong to each item.
  static const std::vector<SynthPath> items{{pitch}, {velo}, {gate}, {trigger}};
  return items;
}

const std::vector<int>& noteRandomRanges() {
  // Exclusive upper limits, one for each entry of noteItems(). 73 keeps random gates within 0 to
  // 72, the part of the range that scales from 0 to 100%, so a tie is never drawn; 2 gives a
  // trigger of 0 or 1.
  static const std::vector<int> ranges{128, 128, 73, 2};
  return ranges;
}

const PatchController& controller() {
  static const PatchController page = [] {
    // The voice's name lies outside the sequence, under [patch], and is therefore given as a full
    // path.
    Effects effects = Effects::ctrlBlocks({pgm}, nullptr, nullptr, PatchControllerConfigParam::fullPath({patch, name}));
    // The three controllers at the end stand in the order of the switcher's titles, and the chosen
    // index picks the page.
    return PatchController::paged(std::nullopt, std::nullopt, std::nullopt,
                                  {Builder::switcher(std::nullopt, {"Main", "Motion", "Notes"}, std::nullopt, 1),
                                   Builder::panel("pgm", {}, 1, false, {{Item::select("Program", std::nullopt, SynthPath{pgm})}})},
                                  std::move(effects), {Constraint::grid({{{{"switch", 14.5}, {"pgm", 1.5}}, 1}, {{{"page", 1}}, 8}})},
                                  PatchControllerPageSetup::controllers({mainController(), motionController(), notesController()}));
  }();
  return page;
}

}  // namespace Drell::VolcaFM2::Sequence
