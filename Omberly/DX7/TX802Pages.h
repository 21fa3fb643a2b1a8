#pragma once

// The editor pages of the VCED+ACED voices (TX802, DX7II) and of the TX802's performance.
// Each value without arguments is built once, on first use, and shared.

#include "ZVAPI/Pages/PatchController.h"

namespace Omberly::TX802 {

/// The voice page: the DX7 page's graph and panels with the ACED's controls added, and three
/// pages ("Ops 1–3", "Ops 4–6", `other`). `voicePrefix` is where the two-part voice lies in
/// the editor's full paths (empty for the TX802 and DX7II).
zv::PatchController voiceController(const zv::PatchController& other, const zv::SynthPath& voicePrefix);
/// The operator panel over [voice, op, i(n)], its "Amp Mod" knob bound to the ACED's
/// sensitivity at `voicePrefix` + [extra, op, i(n), amp, mod].
zv::PatchController voiceOpController(const zv::SynthPath& voicePrefix);
/// The TX802's "Other" page: how the voice answers its controllers.
const zv::PatchController& extraController();
const zv::PatchController& voicePageController();

namespace Perf {
/// Eight part columns side by side.
const zv::PatchController& pageController();
/// One part's column, over [part, i(n)].
const zv::PatchController& partController();
/// The voice select's choices for the chosen [voice, bank]: the internal voices' names as
/// the editor publishes them ("Int"), 1-64 ("Cart"), the preset names ("A", "B").
zv::PatchControllerConfigParam voiceSelectOptions(const zv::SynthPathInts& values, const zv::PatchControllerState& state,
                                                  const zv::PatchControllerControls& controls);
/// Shows the Alt Assign switch of a part only while it and the part before share a channel.
zv::PatchControllerEffect altAssignEffect();
}  // namespace Perf

}  // namespace Omberly::TX802

namespace Omberly::DX7ii {
/// The DX7II's "Other" page, with its second foot controller and MIDI control.
const zv::PatchController& extraController();
const zv::PatchController& voiceController();
}  // namespace Omberly::DX7ii
