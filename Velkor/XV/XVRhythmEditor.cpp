// The XV rhythm editor's frame: the effects page, the key pages that pick one of the 88 tones an
// octave at a time (and play it), the tone name, and the tone pages' frame with its switches and
// copy button. Tone t sounds on note t + 21, A0 to C8.

#include "Velkor/XV/XVRhythmEditor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVRhythm.h"
#include "ZVAPI/Pages/PatchControllerState.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using Item = PatchControllerPanelItem;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Builder = PatchControllerBuilder;
using Constraint = PatchControllerConstraint;
using Opt = Constraint::FormatOption;

constexpr int cellsPerOctave = 12;
constexpr int octaveCount = 9;
constexpr int firstNote = 21;
constexpr int toneCount = 88;

const SynthPath& keyGrid() {
  static const SynthPath path{note, ctrl};
  return path;
}

/// The tone under cell `cell` of octave `octave`; outside 0-87 on the cells that hold no key.
int toneAt(int octave, int cell) { return cellsPerOctave * octave + cell - 9; }

bool isKey(int tone) { return tone >= 0 && tone < toneCount; }

}  // namespace

SynthPath xvTonePagePath(int n) { return SynthPath{tone, i(n)}; }

PatchControllerAttrChanges xvRhythmOctaveChanges(int octave, int cell) {
  std::vector<std::string> labels;
  for (int c = 0; c < cellsPerOctave; ++c) {
    const int t = toneAt(octave, c);
    labels.push_back(isKey(t) ? ParmSpan::noteName(t + firstNote) : "--");
  }
  // A cell that holds no key in the new octave shows the nearest tone, never one that is not there.
  const int t = std::clamp(toneAt(octave, cell), 0, toneCount - 1);
  return {AttrChange::configCtrl(keyGrid(), PatchControllerConfigParam::span(ParmSpan::opts(labels))), AttrChange::setIndex("tone", t),
          AttrChange::setIndex("name", t)};
}

PatchControllerAttrChanges xvRhythmKeyClickChanges(int octave, int cell) {
  const int t = toneAt(octave, cell);
  // The "--" cells are not keys: there is no tone to show and no note to play.
  if (!isKey(t)) return {};
  return {AttrChange::setIndex("tone", t), AttrChange::setIndex("name", t), AttrChange::midiNote(0, t + firstNote, 100, 500)};
}

const std::vector<SynthPath>& xvRhythmToneCopyPaths() {
  // The output assign is the model's and stays with the tone it was set on.
  static const std::vector<SynthPath> paths = [] {
    const SynthPath outAssign{out, assign};
    std::vector<SynthPath> copied;
    for (const auto& p : xvRhythmToneParms()) {
      if (p.path != outAssign) copied.push_back(p.path);
    }
    return copied;
  }();
  return paths;
}

const PatchController& xvRhythmToneNameController() {
  static const PatchController page = PatchController::patch(PatchControllerPrefix::index(SynthPath{tone}), 2, std::nullopt,
                                                             {Builder::grid({{Item::name("Tone Name", SynthPath{})}})});
  return page;
}

PatchController xvRhythmToneController(const CtrlConfig& config) {
  std::vector<Item> single;
  for (int w = 0; w < 4; ++w) single.push_back(Item::checkbox("WMT " + std::to_string(w + 1), SynthPath{wave, i(w), on}));
  single.push_back(Item::checkbox("Single", SynthPath{assign, type}));
  single.push_back(Item::switsch("WMT Velo", SynthPath{wave, velo}));
  single.push_back(Item::checkbox("Rx Expr", SynthPath{rcv, expression}));
  single.push_back(Item::checkbox("Rx Hold-1", SynthPath{rcv, hold}));
  single.push_back(Item::switsch("Rx Pan", SynthPath{rcv, pan}));

  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"Main", "WMT"}, std::nullopt, 2),
      Builder::panel("single", {}, 2, false, {std::move(single)}),
      Builder::button("Tone", 2),
  };
  PatchControllerEffects effects{Effect::editMenu(SynthPath{button}, xvRhythmToneCopyPaths(), "XV5050RhythmTone", std::nullopt, nullptr)};
  PatchController inner = PatchController::paged(
      std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects),
      {Constraint::grid({{{{"page", 1}}, 6}, {{{"switch", 3}, {"single", 10.5}, {"button", 2.5}}, 1}})},
      PatchControllerPageSetup::controllers(
          {xvRhythmToneMainController(config), PatchController::oneRow(std::nullopt, 4, xvRhythmWMTColumnController(config))}));
  return PatchController::patch(PatchControllerPrefix::index(SynthPath{tone}), std::nullopt, std::nullopt,
                                {Builder::child(std::move(inner), "t")}, {}, {Constraint::simpleGrid({{{"t", 1}}})});
}

PatchController xvRhythmKeyController(const CtrlConfig& config) {
  PatchControllerBuilders builders{
      // Not bound to a parameter: its value is the key's place in the octave shown.
      Builder::panel("grid", {}, 1, true, {{Item::grid("", std::nullopt, cellsPerOctave, keyGrid(), 12.0)}}),
      Builder::child(xvRhythmToneController(config), "tone"),
      Builder::child(xvRhythmToneNameController(), "name"),
  };
  PatchControllerEffects effects{
      Effect::indexChange(Effect::ChangeFn([](const PatchControllerState& state, const PatchControllerControls& controls) {
        const auto current = controls.find(keyGrid());
        return xvRhythmOctaveChanges(state.index, current == controls.end() ? 0 : current->second);
      })),
      Effect::controlCommand(keyGrid(), {}, [](int cell, const SynthPathInts&, int octave) { return xvRhythmKeyClickChanges(octave, cell); }),
  };
  PatchController::Layout layout{
      Constraint::row({{"name", 2.5}, {"grid", 13.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"tone", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"name", 1}, {"tone", 7}}, {Opt::alignAllLeading}),
  };
  return PatchController::patch(std::nullopt, std::nullopt, std::nullopt, std::move(builders), std::move(effects), std::move(layout));
}

PatchController xvRhythmController(const CtrlConfig& config) {
  PatchControllerBuilders builders{
      Builder::switcher(std::nullopt, {"FX", "0", "1", "2", "3", "4", "5", "6", "7", "8"}, std::nullopt, 1),
      Builder::panel("level", {common}, 1, false,
                     {{Item::knob("Level", SynthPath{level}), Item::switsch("Clock Src", SynthPath{sp::clock, src}),
                       Item::knob("Tempo", SynthPath{tempo}), Item::select("Out Assign", SynthPath{out, assign})}}),
  };
  PatchController::Layout layout{
      Constraint::row({{"switch", 12}, {"level", 4.5}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::row({{"page", 1}}, {Opt::alignAllTop, Opt::alignAllBottom}),
      Constraint::col({{"switch", 1}, {"page", 8}}, {Opt::alignAllLeading}),
  };
  std::vector<SynthPath> keys{{fx}};
  for (int n = 0; n < octaveCount; ++n) keys.push_back(xvTonePagePath(n));
  SynthPathMap<PatchController> pages;
  pages.emplace(SynthPath{fx}, xvEffectsController(-1, config));
  pages.emplace(SynthPath{tone}, xvRhythmKeyController(config));
  return PatchController::paged(std::nullopt, std::nullopt, std::nullopt, std::move(builders), {}, std::move(layout),
                                PatchControllerPageSetup::map(std::move(keys), std::move(pages)));
}

}  // namespace Velkor::XV
