#include "ZVCore/UI/SynthPathParamController.h"

#include "ZVCore/UI/ViewController.h"

namespace zv {

SynthPathParamController* SynthPathParamController::ancestor() const {
  auto* controller = dynamic_cast<const ViewController*>(this);
  return controller ? controller->firstTypedAncestor<SynthPathParamController>() : nullptr;
}

void SynthPathParamController::changePatch(const PatchChange& change) {
  if (module_ && path_) {
    module_->changePatch(*path_, change, true);
  } else if (auto* up = ancestor()) {
    up->changePatch(change);
  }
}

void SynthPathParamController::handleMidi(const RxMidi::Command& command) {
  if (module_ && path_) {
    module_->handleMidiCommand(*path_, command);
  } else if (auto* up = ancestor()) {
    up->handleMidi(command);
  }
}

}  // namespace zv
