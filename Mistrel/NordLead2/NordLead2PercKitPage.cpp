// The page of one percussion kit: a switch picks one of the eight drums, which plays it and
// shows its program on the voice page below; the button names the drum and carries the
// program's edit menu.

#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Mistrel::NordLead2::PercKit {

using namespace zv;
using namespace zv::sp;

int noteForIndex(int index) { return 36 + 12 * (index / 2) + (index % 2 == 1 ? 5 : 0); }

PatchControllerAttrChanges indexChange(int index) {
  const int m = noteForIndex(index);
  return {
      PatchControllerAttrChange::midiNote(0, m, 100, 500),
      PatchControllerAttrChange::midiNote(0, m + 1, 100, 500),
      PatchControllerAttrChange::setCtrlLabel(SynthPath{button}, "Drum " + std::to_string(index + 1)),
  };
}

const PatchController& controller() {
  static const PatchController page = PatchController::patch(
      PatchControllerPrefix::index({note}), std::nullopt, std::nullopt,
      {
          PatchControllerBuilder::switcher("Drum", {"1", "2", "3", "4", "5", "6", "7", "8"}, std::nullopt, 1),
          PatchControllerBuilder::button("Drum", 2),
          PatchControllerBuilder::child(Voice::controller(PatchControllerPrefix::fixed({})), "main"),
      },
      {
          PatchControllerEffect::indexChange(PatchControllerEffect::IndexFn(&indexChange)),
          PatchControllerEffect::midiNoteForIndex(&noteForIndex),
          Voice::editMenu(),
      },
      {PatchControllerConstraint::grid({{{{"switch", 12}, {"button", 2}}, 1}, {{{"main", 1}}, 6}})});
  return page;
}

}  // namespace Mistrel::NordLead2::PercKit
