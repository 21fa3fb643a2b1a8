#pragma once

// The editor page of a JD-Xi program: a strip with tempo, levels and outputs over two pages, the
// four part strips and the effects with arpeggio, auto pitch and vocoder. The shared pages are
// built once, on first use; any thread may read them.

#include <string>

#include "Velkor/JDXi/JDXiProgramBlocks.h"
#include "Velkor/JDXi/JDXiProgramEffects.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Pages/PatchControllerEffect.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace Velkor::JDXi {

// ---- The program page ----

/// The whole page: "Parts" / "FX/Arp" switch and the tempo strip over the page area.
const zv::PatchController& jdxiProgramController();
/// The four part strips side by side: "p0"-"p3".
const zv::PatchController& jdxiPartsController();
/// The effect, arpeggio, auto-pitch and vocoder panels with the vocal effect's own panel.
const zv::PatchController& jdxiFXArpController();

/// Digital part n (0 or 1): "Digital 1" or "Digital 2" under `digital/n`.
zv::PatchController jdxiDigitalPartController(int n);
/// One part's strip under `prefix`: on, bank and program, levels, tuning, envelope, vibrato, pan
/// and velocity range. `kind` (`digital`, `rhythm`, `analog`) names the user banks whose names
/// the editor publishes for the program select; `Kind` gives the bank choices and presets.
template <JDXiPartPatchBuilder Kind>
zv::PatchController jdxiPartController(const std::string& label, const zv::SynthPath& prefix, zv::SynthPathItem kind);
/// What keeps the "Program" select's choices in step with the part's bank select `bank/lo`:
/// the presets at 64 and 65, the published names of user bank v at `kind/v/name` otherwise.
template <JDXiPartPatchBuilder Kind>
zv::PatchControllerEffects jdxiProgramSelector(zv::SynthPathItem kind);

// ---- Effects ----

/// Under `delay`: switch, type, tempo sync with time or note, and the rest of its slots.
const zv::PatchController& jdxiDelayController();
/// Under `reverb`: switch, type, time, damping and level.
const zv::PatchController& jdxiReverbController();
/// Under `fx/0`: type, eleven slots the type names, output and sends.
const zv::PatchController& jdxiFX1Controller();
/// Under `fx/1`: type, eight slots the type names and sends.
const zv::PatchController& jdxiFX2Controller();

/// The slot knobs `param/0` ... `param/count − 1` follow the type: each labelled, ranged and
/// shown as the type's list has it, or hidden; the whole panel fades while the type is 0.
zv::PatchControllerEffects jdxiFXParamEffects(int count, const JDXiFXParamsByType& table);
/// Slot `index` under one type's list: shown as the list has it, hidden when the list has no
/// entry there or its entry has no label. The value shown is the patch's, never changed.
zv::PatchControllerAttrChanges jdxiFXParamChanges(int index, const JDXiFXParams& params, const zv::PatchControllerState& state);

// ---- Arpeggio and vocal effect ----

/// The arpeggio with its part selector: one part at a time arpeggiates, or none.
const zv::PatchController& jdxiArpController();
/// Under `voice/fx/auto/pitch`.
const zv::PatchController& jdxiAutoPitchController();
/// Under `voice/fx`: the vocoder's envelope and microphone.
const zv::PatchController& jdxiVocoderController();

}  // namespace Velkor::JDXi
