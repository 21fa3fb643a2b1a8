#pragma once

// The FB-01's descriptions that other models, the editor and the application use: the voice
// and its user banks, the performance and its bank, and the option lists they share. Every
// value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations and literal tables here: the parameter tables include this
// header, and a table unit must stay cheap to compile. The message builders are in
// FB01Midi.h.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
struct Parms;
struct MidiTransform;
struct ModuleTrussSection;
class BasicEditorTruss;
class BasicModuleTruss;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Omberly::FB01 {

using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using SingleBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

/// The LFO's waves, by stored value; the voice and the performance both offer them.
inline constexpr std::string_view lfoWaveOptions[] = {"Saw Up", "Square", "Triangle", "S/Hold"};
/// What may drive the pitch modulation depth, by stored value.
inline constexpr std::string_view controllerOptions[] = {"None", "Aftertouch", "Mod Wheel", "Breath Ctrl", "Foot Ctrl"};

/// The names of the preset voices: list k holds the 48 voices of the instrument's bank k + 3
/// (banks 1 and 2 are the user banks), spelt as the instrument shows them.
const std::vector<std::vector<std::string>>& presetVoiceNames();

/// What the module holds and how it talks to the instrument: [global] the system channel,
/// [perf] and [bank, perf], the voice of each instrument at [part, i(n)], the two user banks
/// at [bank, i(n)]. Built on first use and shared by every module.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global and Performance, the eight instruments' voices, the three banks.
const std::vector<zv::ModuleTrussSection>& sections();
/// The FB-01 as the application offers it, over `editorTruss`.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

namespace Voice {

/// The 83 parameters of the 64-byte voice: bytes 8-15, the operator blocks in body order
/// (operator 3 first), then bytes 58-59. No parameter has a number.
const zv::Parms& parms();
/// The voice, sent and stored as one 139-byte message of nibbles for instrument 1.
const SingleTrussRef& patchTruss();
/// The 48 voices of a user bank, sent and stored as one 6363-byte message for bank 1.
const SingleBankRef& bankTruss();
/// How edits of instrument 0-7's voice reach the instrument: single changes, the whole voice
/// past a handful of them, the name one character at a time.
const zv::MidiTransform& patchTransform(int instrument);
/// How edits of user bank 0 or 1 reach the instrument: always the whole bank.
const zv::MidiTransform& bankTransform(int bank);

}  // namespace Voice

namespace Perf {

/// The 126 parameters of the 160-byte performance: the common ones, then 15 per instrument,
/// instruments 0-7 under [part, i(n)].
const zv::Parms& parms();
/// The performance, sent and stored as one 171-byte message.
const SingleTrussRef& patchTruss();
/// The 16 stored performances in one 2616-byte message.
const SingleBankRef& bankTruss();
/// How edits of the performance reach the instrument: single changes or the whole dump.
const zv::MidiTransform& patchTransform();
/// How edits of the bank reach the instrument: always the whole bank.
const zv::MidiTransform& bankTransform();

}  // namespace Perf
}  // namespace Omberly::FB01
