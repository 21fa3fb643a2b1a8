#pragma once

// The editor pages of the JD-Xi's synth tones: the digital synth page with its partial, common
// and palette pages, and the analog synth page. Every call builds a new description, so the
// two digital synth parts never share a page.

#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace Velkor::JDXi {

// ---- Digital synth partial ----

/// One partial's whole editor under `partial` + its index: oscillator, LFOs, the filter and
/// amplifier child pages and a "Partial" button with the partial's copy menu.
zv::PatchController jdxiDigitalPartialController();
/// The filter with its envelope; fades while the filter is bypassed.
zv::PatchController jdxiDigitalPartialFilterController();
/// The amplifier with its envelope.
zv::PatchController jdxiDigitalPartialAmpController();
/// Which oscillator controls the wave `wave` (the value of `osc/wave`) leaves visible: seven
/// `dimItem` changes with the alpha 0, variation, PCM wave, PCM gain, pulse width, PW mod, PW
/// shift and super-saw detune.
zv::PatchControllerAttrChanges jdxiDigitalWaveChanges(int wave);
/// "Rate" while `lfo/tempo/sync` is off (any value but 1), "Sync Note" while it is on.
zv::PatchControllerAttrChanges jdxiDigitalLFOSyncChanges(int sync);
/// The same for the modulation LFO under `mod/lfo`.
zv::PatchControllerAttrChanges jdxiDigitalModLFOSyncChanges(int sync);
/// The two effects that apply those to a page holding both LFOs.
zv::PatchControllerEffects jdxiDigitalLFOSyncEffects();
/// `common/partial/n/on`: the tone's switch of partial n.
zv::SynthPath jdxiDigitalPartialOnPath(int n);
/// The values of a partial section pasted onto another, each kept inside its parameter's span.
/// Copies of other instruments share the pasteboard types, and their values run wider.
zv::SynthPathInts jdxiDigitalClampedPaste(const zv::SynthPathInts& values);

// ---- Digital synth tone ----

/// The page of a whole digital synth tone: a strip with the page switch, the partial switches
/// and the level above "Pitch/Filter/Amp", "LFO", "Common" and "P1"-"P3".
zv::PatchController jdxiDigitalController();
/// The tone-wide settings of the common and modify blocks.
zv::PatchController jdxiDigitalCommonController();
/// One partial's oscillator, filter and amplifier, shown three times side by side.
zv::PatchController jdxiDigitalPFAController();
/// One partial's two LFOs, shown three times side by side.
zv::PatchController jdxiDigitalLFOController();
/// The page path of partial n's own page, `partial` + n.
zv::SynthPath jdxiDigitalPartialPagePath(int n);

// ---- Analog synth tone ----

/// The analog synth tone's page, all under `common`.
zv::PatchController jdxiAnalogController();
/// The filter with its envelope; fades while the filter is off.
zv::PatchController jdxiAnalogFilterController();
/// The amplifier with its envelope.
zv::PatchController jdxiAnalogAmpController();
/// "Rate" while `lfo/tempo/sync` is off (any value but 1), "Sync Note" while it is on.
zv::PatchControllerAttrChanges jdxiAnalogLFOSyncChanges(int sync);

}  // namespace Velkor::JDXi
