#pragma once

// The JX-8P as a module: the MIDI channel, one tone with its performance settings and a bank
// of 32 tones; fetched by waiting for the dump the instrument sends, edited on one tone page.

#include <memory>
#include <vector>

namespace zv {
struct PatchController;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
}  // namespace zv

namespace Velkor {

/// The tone page: performance, oscillator, mixer, filter, LFO, chorus and amplifier panels above
/// the two envelopes.
const zv::PatchController& jx8pToneController();
/// One envelope under [env, index]: four knobs over its drawing and key follow.
const zv::PatchController& jx8pEnvController();

}  // namespace Velkor

namespace Velkor::JX8P {

/// [global] the channel settings, [tone] the tone, [bank] the bank of 32.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global and Tone; Banks: Tone Bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// "JX-8P", identifier "jx8p".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Velkor::JX8P
