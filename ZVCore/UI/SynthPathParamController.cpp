/*
 * Delivers patch edits and MIDI commands to the bound module, or climbs from ancestor to ancestor
 * until one has both a live module and a path.
 */
#include "ZVCore/UI/SynthPathParamController.h"

#include "ZVCore/UI/ViewController.h"

namespace zv {

SynthPathParamController* SynthPathParamController::ancestor() const {
  // This class does not derive from ViewController, so the cast crosses to the other base of the
  // concrete object.
  auto* controller = dynamic_cast<const ViewController*>(this);
  return controller ? controller->firstTypedAncestor<SynthPathParamController>() : nullptr;
}

void SynthPathParamController::changePatch(const PatchChange& change) {
  // The lock keeps the module alive during the call; an expired one counts as unbound.
  if (auto module = module_.lock(); module && path_) {
    module->changePatch(*path_, change, true);
  } else if (auto* up = ancestor()) {
    up->changePatch(change);
  }
}

void SynthPathParamController::changePatchAsOne(const std::vector<PatchChange>& changes) {
  if (auto module = module_.lock(); module && path_) {
    module->changePatchAsOne(*path_, changes, true);
  } else if (auto* up = ancestor()) {
    up->changePatchAsOne(changes);
  }
}

void SynthPathParamController::handleMidi(const RxMidi::Command& command) {
  if (auto module = module_.lock(); module && path_) {
    module->handleMidiCommand(*path_, command);
  } else if (auto* up = ancestor()) {
    up->handleMidi(command);
  }
}

}  // namespace zv
