#pragma once

// The Alpha Juno-1 and Alpha Juno-2: one editor (the MIDI channel, a tone, a bank of 64
// tones), one sidebar and one tone page for both; they differ only in name and identifier.
// The MKS-50 shows its tones on the same page.

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Pages/PatchControllerDisplay.h"

namespace zv {
struct PatchController;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
}  // namespace zv

namespace Velkor {

/// The tone page: oscillator, filter, amplifier, LFO and chorus panels over the envelope.
const zv::PatchController& alphaJunoToneController();
/// The envelope under the fixed prefix [env]: its drawing beside its eight knobs.
const zv::PatchController& alphaJunoEnvController();
/// The envelope drawn from its times and levels (each 0-1, a missing one 0): each time and
/// the held sustain a fifth of the width at most, so the longest envelope just fills it.
std::vector<zv::PatchControllerDisplay::PathCommand> alphaJunoEnvPath(const zv::DisplayValues& values);

/// [global] the channel settings, [tone] the tone, [bank, tone] the bank; the display
/// identifier is the model's name.
std::shared_ptr<const zv::BasicEditorTruss> alphaJunoEditorTruss(const std::string& model);
/// Global and Tone; Banks: Tone Bank. Shared by both models.
const std::vector<zv::ModuleTrussSection>& alphaJunoSections();
/// A model over a fresh editor truss of its own.
std::shared_ptr<const zv::BasicModuleTruss> alphaJunoModuleTruss(const std::string& model, const std::string& subid);

}  // namespace Velkor

namespace Velkor::AlphaJuno {
/// "Alpha Juno-1", identifier "alphajuno1".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Velkor::AlphaJuno

namespace Velkor::AlphaJuno2 {
/// "Alpha Juno-2", identifier "alphajuno2".
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Velkor::AlphaJuno2
