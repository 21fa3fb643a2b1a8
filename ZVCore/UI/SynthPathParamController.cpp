#include "ZVCore/UI/SynthPathParamController.h"

#include "ZVCore/UI/ViewController.h"

namespace zv {

SynthPathParamController* SynthPathParamController::ancestor() const {
  auto* controller = dynamic_cast<const ViewController*>(this);
  return controller ? controller->firstTypedAncestor<SynthPathParamController>() : nullptr;
}

void SynthPathParamController::changePatch(const PatchChange& change, bool transmit) {
  if (auto module = module_.lock(); module && path_) {
    module->changePatch(*path_, change, transmit);
  } else if (auto* up = ancestor()) {
    up->changePatch(change, transmit);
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
