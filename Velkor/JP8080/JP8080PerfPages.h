#pragma once

// The pages that edit a JP-8080 performance: the part page that serves the upper and the lower
// part (its settings with the patch choice, its voice, its amp and a voice edit menu), the
// morph edit switch, the 2-Up page of both voices, the voice modulator page and the paged
// performance page that holds them. The morph edit mode at the full path `morph/mode` belongs
// to no stored data: the editor keeps it and reports it to the pages like a value.
// Every value is built once, on first use, and shared.

#include <array>
#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/FuzzyMiso.h"

namespace Velkor::JP8080::Perf::Controller {

/// "In Perf", "User", "Preset 1" to "Preset 3", "Card 1" to "Card 64".
const std::vector<std::string>& bankOptions();
/// A Bank list index and the part's (`bank`, `group`) pair.
const zv::FuzzyIso12<int, int, int>& bankIso();
/// Per preset bank, program p as its slot name, ": " and the preset's name.
const std::array<zv::OptionMap, 3>& presetProgramOptions();
/// Program p as its slot name, ": " and p + 1.
const zv::OptionMap& cardProgramOptions();
/// What the "Program" select offers for the part's `bank` and `group` values.
zv::PatchControllerConfigParam programOptions(const zv::SynthPathInts& values);

/// One part's settings under `part` + the page index.
const zv::PatchController& partCommon();

/// The "Morph Edit" switch, and the effects that show and write `morph/mode` through it.
const zv::PatchControllerPanelItem& morphEditItem();
const zv::PatchControllerEffects& morphEditEffects();

/// The "Edit" button with the voice's copy, paste and Load/Save menu, under `patch` + index.
const zv::PatchController& voicePatchButton();
/// Part n's settings, voice, amp and edit button, for the page index n.
const zv::PatchController& partPage();

/// The compact voice editor of the 2-Up page, and the page with both part voices.
const zv::PatchController& twoUpVoice();
const zv::PatchController& twoUp();

/// Every voice modulator setting, under `voice/mod`.
const zv::PatchController& voiceMod();

/// The performance page.
const zv::PatchController& controller();

}  // namespace Velkor::JP8080::Perf::Controller
