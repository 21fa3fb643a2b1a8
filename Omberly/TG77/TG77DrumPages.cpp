// The drum tab: 61 key buttons over the chosen key's settings, or the placeholder while the
// voice is no drum set.

#include <string>
#include <vector>

#include "Omberly/TG77/TG77Pages.h"
#include "ZVAPI/Vocabulary/Miso.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;

namespace {

using PC = PatchController;
using Builder = PatchControllerBuilder;
using Effect = PatchControllerEffect;
using AttrChange = PatchControllerAttrChange;
using Changes = PatchControllerAttrChanges;
using Constraint = PatchControllerConstraint;

// Keys are numbered from 0 in the names, the switch and the parameter paths. Only the played note
// is shifted, so keys 0 to 60 sound notes 36 to 96.
constexpr int drumKeyCount = 61;
constexpr int lowestDrumNote = 36;

const Miso::TextIso& drumNoteIso() {
  static const Miso::TextIso iso = Miso::noteName("C1", true);
  return iso;
}

}  // namespace

// Takes the key's number from 0, not its MIDI note: key 0 is the C1 that the conversion starts
// from.
std::string drumKeyName(int key) { return drumNoteIso().forward(static_cast<float>(key)); }

// Built once on first use and then shared. The switch's index selects the rhythm entry that the
// "note" child edits, so names must stay in key order: button k, its label and its settings all go
// by the same k.
const PC& drumController() {
  static const PC page = [] {
    std::vector<std::string> names;
    for (int k = 0; k < drumKeyCount; ++k) names.push_back(drumKeyName(k));
    return PC::patch(PatchControllerPrefix::index({rhythm}), std::nullopt, std::nullopt,
                     {Builder::child(drumKeyController(), "note"), Builder::switcher(std::string(), std::move(names), 16, 1)},
                     // Choosing a key plays it, so the user hears what the settings below change.
                     {Effect::indexChange(Effect::IndexFn(
                         [](int key) -> Changes { return {AttrChange::midiNote(0, key + lowestDrumNote, 100, 500)}; }))},
                     {Constraint::grid({{{{"switch", 1}}, 4}, {{{"note", 1}}, 4}})});
  }();
  return page;
}

// The order of the two pages is a contract with rhythmPageController(), which picks them by index:
// 0 for the drum settings, 1 for the placeholder.
const PC& drumSwitchController() {
  static const PC page = PC::paged(std::nullopt, std::nullopt, std::nullopt, {}, {}, {Constraint::simpleGrid({{{"page", 1}}})},
                                   PatchControllerPageSetup::controllers({drumController(), disabledController()}));
  return page;
}

// Watches the voice mode and turns the inner "sw" page accordingly. Mode 10 is the drum set and
// shows page 0; another mode shows page 1.
const PC& rhythmPageController() {
  static const PC page = PC::patch(
      std::nullopt, std::nullopt, std::nullopt, {Builder::child(drumSwitchController(), "sw")},
      {Effect::patchChange({structure}, Effect::ValueFn([](int mode) -> Changes { return {AttrChange::setIndex("sw", mode == 10 ? 0 : 1)}; }))},
      {Constraint::simpleGrid({{{"sw", 1}}})});
  return page;
}

}  // namespace Omberly::TG77
