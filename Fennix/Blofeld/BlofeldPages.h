#pragma once

// The Blofeld's editor pages: the sound editor (Main, Mods and FX/Arp in the shared frame) and
// the table of its effect pages. Each page is built once, on first use, and shared.

#include <vector>

#include "Fennix/MicroQ/MicroQPanels.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Fennix::Blofeld {

/// The knobs of every effect type, indexed by the type value (0 "Bypass" … 8 "Reverb").
const std::vector<MicroQ::FxPage>& fxPages();

/// The sound editor: the shared frame around the Main, Mods and FX/Arp pages.
const zv::PatchController& soundController();
const zv::PatchController& mainPage();
const zv::PatchController& modsPage();
const zv::PatchController& fxArpPage();
/// Oscillator n (0…2) under `osc/n`.
zv::PatchController oscPanel(int n);
/// One filter under `filter/index`.
const zv::PatchController& filterPanel();
/// Modulation slot `mod/index`.
const zv::PatchController& modSlot();
/// Modifier `modif/index`.
const zv::PatchController& modifPanel();

/// Device, tuning and controller settings.
const zv::PatchController& globalController();
/// Volume and tempo over three pages: parts 1–8, parts 9–16, and the receive switches of all 16.
const zv::PatchController& multiController();
/// One part's column of a main page, under `part/index`.
const zv::PatchController& multiPartController();
/// The 16 columns of receive switches.
const zv::PatchController& multiReceiveController();

}  // namespace Fennix::Blofeld
