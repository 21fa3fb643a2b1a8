#pragma once

// The FB-01's editor pages: the voice of one instrument and the performance of all eight.
// Each value without arguments is built once, on first use, and shared.

#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::FB01 {

namespace Voice {
/// The voice page of one instrument.
const zv::PatchController& controller();
/// The diagram of the algorithm at [algo], a `miniOpController` in each operator's box.
const zv::PatchController& algoController();
/// An operator's box in the diagram, over [op, i(n)]: envelope, number and ratio.
const zv::PatchController& miniOpController();
/// An operator's editor, over [op, i(n)].
const zv::PatchController& opController();
/// The operator envelope both operator pages draw.
const zv::PatchControllerPanelItem& envItem();
/// An operator's frequency ratio as its box and its Ratio switch show it ("1.00", "0.50",
/// "3.46"): coarse 0 is half, fine 0-3 a fixed factor, any other fine none.
std::string ratioText(int coarse, int fine);
}  // namespace Voice

namespace Perf {
/// One column per instrument, then the settings they share.
const zv::PatchController& controller();
/// One instrument's column, over [part, i(n)].
const zv::PatchController& partController();
/// The program select's choices for an instrument's [bank] value: the user banks' names as
/// the editor publishes them (0, 1), the preset banks' names (2-6), else the bare numbers.
zv::PatchControllerConfigParam voiceOptions(int bank);
}  // namespace Perf

}  // namespace Omberly::FB01
