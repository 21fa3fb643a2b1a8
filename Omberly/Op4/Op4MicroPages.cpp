// The micro-tuning pages: one key's note and signed fine offset, twelve of them for the
// octave table, and twelve at a time of the 128-key table.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Omberly/Op4/Op4Pages.h"

namespace Omberly::Op4::Micro {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using AttrChanges = PatchControllerAttrChanges;
using ConfigParam = PatchControllerConfigParam;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;

constexpr const char* noteNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
// The instrument tunes keys 13-108 only; the table has 128 keys and the page shows them in
// octaves, so the last page reaches past it.
constexpr int lastKey = 127;
constexpr int lowestNote = 13, highestNote = 108;

// Moving either knob stores both: a negative fine offset belongs to the note below.
Effect::ChangeFn storeKey() {
  return [](const PatchControllerState& state, const PatchControllerControls& controls) -> AttrChanges {
    if (state.index > lastKey) return {};
    const auto noteShown = controls.find(SynthPath{note});
    const auto fineShown = controls.find(SynthPath{fine});
    const auto [n, f] = keyChange(noteShown == controls.end() ? 0 : noteShown->second, fineShown == controls.end() ? 0 : fineShown->second);
    return {AttrChange::paramsChange(SynthPathInts{{{note}, n}, {{fine}, f}})};
  };
}

// The Note knob reaches one past the stored notes either way; Fine shows the offset signed.
AttrChanges shownRanges() {
  return {AttrChange::configCtrl({note}, ConfigParam::span(ParmSpan::rng(IntRange{0, 109}))),
          AttrChange::configCtrl({fine}, ConfigParam::span(ParmSpan::rng(IntRange{-31, 32})))};
}

}  // namespace

std::string keyLabel(int k, bool showOctave) {
  const int degree = ((k % 12) + 12) % 12;
  std::string label = noteNames[degree];
  if (showOctave) label += std::to_string(k / 12 - 2);
  return label;
}

std::pair<int, int> keyDisplay(int storedNote, int storedFine) {
  if (storedFine > 32) return {storedNote + 1, storedFine - 64};
  return {storedNote, storedFine};
}

std::pair<int, int> keyChange(int noteShown, int fineShown) {
  auto [n, f] = fineShown < 0 ? std::pair{noteShown - 1, fineShown + 64} : std::pair{noteShown, fineShown};
  return {std::clamp(n, lowestNote, highestNote), std::clamp(f, 0, 63)};
}

int fullKeyIndex(int switchIndex, int child) { return 12 * switchIndex + child; }

PatchController keyController(bool showOctave) {
  // Twelve keys share the window's width: beside the key's name, or even beside each other, the
  // knobs would get too narrow a share of the column to draw a ring a musician can turn. The
  // name stands above them in a short row of its own, and each knob takes the column's width.
  const Builder grid{Builder::Grid{std::nullopt,
                                   1,
                                   false,
                                   {{{Item::label("?", ZVTextAlignment::center, 13, true, SynthPath{id})}, 1},
                                    {{Item::knob("Note", SynthPath{note})}, 3},
                                    {{Item::knob("Fine", SynthPath{fine})}, 3}}}};
  PatchControllerEffects effects{
      Effect::indexChange(Effect::IndexFn([showOctave](int k) -> AttrChanges {
        // Past the table a key is shown for the octave's sake but can never be edited.
        const bool outside = k > lastKey;
        return {AttrChange::dimPanel(outside, std::nullopt), AttrChange::enableItem(!outside, {note}),
                AttrChange::enableItem(!outside, {fine}), AttrChange::setCtrlLabel({id}, keyLabel(k, showOctave))};
      })),
      // The knobs' own parameters would give them the stored ranges back whenever their
      // descriptions arrive or the page moves to another key; the shown ranges must be back
      // before the shown values are set, or a negative fine is clamped away.
      Effect::change([](const PatchControllerState& state, const PatchControllerControls&) -> AttrChanges {
        const bool reconfigured = state.event.is<PatchControllerState::Event::ParamsChange>() ||
                                  state.event.is<PatchControllerState::Event::PrefixChange>();
        return reconfigured ? shownRanges() : AttrChanges{};
      }),
      Effect::patchChange(std::vector<SynthPath>{{note}, {fine}}, Effect::TreeFn([](const SynthPathInts& values) -> AttrChanges {
                            const auto n = values[SynthPath{note}];
                            if (!n) return {};
                            const auto [noteShown, fineShown] = keyDisplay(*n, values[SynthPath{fine}].value_or(0));
                            return {AttrChange::setValue({note}, noteShown), AttrChange::setValue({fine}, fineShown)};
                          })),
      Effect::controlChange(SynthPath{note}, storeKey()),
      Effect::controlChange(SynthPath{fine}, storeKey()),
      Effect::setup(shownRanges()),
  };
  return PatchController::patch(PatchControllerPrefix::index({}), std::nullopt, std::nullopt, {grid}, std::move(effects));
}

PatchController octaveController() { return PatchController::oneRow(std::nullopt, 12, keyController(false)); }

PatchController fullController() {
  std::vector<LayoutKeyWeight> keys;
  for (int c = 0; c < 12; ++c) keys.push_back({"p" + std::to_string(c), 1});
  return PatchController::patch(
      std::nullopt, std::nullopt, std::nullopt,
      {Builder::children(12, "p", std::nullopt, false, keyController(true), fullKeyIndex),
       Builder::switcher("Octave", {"-2", "-1", "0", "1", "2", "3", "4", "5", "6", "7", "8"}, std::nullopt, 1)},
      {}, {Constraint::grid({{{{"switch", 11}}, 1}, {std::move(keys), 3}})});
}

}  // namespace Omberly::Op4::Micro
