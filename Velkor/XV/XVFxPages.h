#pragma once

// What the XV effect panels share: a row of generic knobs that the block's type labels,
// ranges, fills or hides.

#include <functional>
#include <vector>

#include "Velkor/XV/XV.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Velkor::XV {

/// Knob "?" with id `param/n` and no path: only the type gives it a meaning.
zv::PatchControllerPanelItem xvFXParamKnob(int n);
/// The patch value at `param/n` sets the knob; turning the knob changes `param/n`.
std::vector<zv::PatchControllerEffect> xvFXParamBindings(int n);
/// Slot n as the type's map has it: configured, set to its stored value, labelled and shown;
/// hidden when the type does not use the slot.
zv::PatchControllerAttrChanges xvFXParamChanges(int n, const FXParams& params, const zv::PatchControllerState& state);
/// Slots 0 ... count − 1 for the type among `values` (0 when it is not there).
zv::PatchControllerAttrChanges xvFXParamConfigChanges(const SynthPathInts& values, const zv::PatchControllerState& state,
                                                      const std::function<const FXParams&(int)>& paramsFor, int count);

/// A multi-effect's page: at `fx` for a negative index (voices, rhythm sets), else at `fx/i`
/// (multi-effect A, B or C of a performance): type, outputs, four control blocks, 32 slots.
zv::PatchController xvMFXController(int index, const CtrlConfig& config);

/// The chorus block's page at `chorus`: type, level and outputs, then eight slots.
zv::PatchController xvChorusController();
/// The reverb block's page at `reverb`: type, level and output, then ten slots.
zv::PatchController xvReverbController();

}  // namespace Velkor::XV
