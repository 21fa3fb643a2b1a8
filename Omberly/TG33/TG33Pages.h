#pragma once

// The TG33 voice editor's page descriptions. Each is built once, on first use, and shared.

#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TG33 {

/// The voice page: the pages "A/B", "C/D" and "Common" beside the levels and pans of the four
/// elements.
const zv::PatchController& voiceController();
/// The page of one pair of elements: the sample element at "pcm" and the FM element at "fm",
/// elements 0 and 1 at index 0, 2 and 3 at index 1.
const zv::PatchController& elementPageController();
/// The vector editor above the common settings.
const zv::PatchController& commonPageController();
/// The common settings under [common].
const zv::PatchController& commonController();

const zv::PatchController& fmElementController();
const zv::PatchController& pcmElementController();
const zv::PatchController& modEnvController();
const zv::PatchController& carrierEnvController();
const zv::PatchController& pcmEnvController();
/// An amplitude envelope editor under [env]; its display carries the label.
zv::PatchController envController(const std::optional<std::string>& label);
zv::PatchControllerPanelItem envDisplay(const std::optional<std::string>& label);
/// Copy and paste of an envelope's eight rates and levels, one format for every envelope.
const zv::PatchControllerEffect& envEditMenu();

/// The paths of element `element`, relative to it, in the order of the voice's parameter
/// list, so that a copy pasted after a restart lands on the same parameters.
std::vector<zv::SynthPath> elementCopyPaths(int element);
const std::vector<zv::SynthPath>& fmElementCopyPaths();
const std::vector<zv::SynthPath>& pcmElementCopyPaths();
/// "Element A" … "Element D" for the index mod 4.
std::string elementLabel(int index);
/// Controls at these ids show and set their parameter as 127 minus the stored value.
zv::PatchControllerEffects invertedCtrlBlocks(const std::vector<zv::SynthPath>& paths);

/// The two vector sequences, 17 steps at a time.
const zv::PatchController& vectorController();
/// 17 step columns; the column c of row p edits step 17p + c.
const zv::PatchController& vectorStepRowController();
/// One step's six knobs.
const zv::PatchController& vectorStepController();

}  // namespace Omberly::TG33
