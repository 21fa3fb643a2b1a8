#pragma once

// The TX802's and DX7II's data: the additional voice data (ACED) beside a DX7 voice, the
// joined voice and its bank, the TX802's performances and its preset voice names. Every value
// is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations here: the parameter tables include this header, and a table unit
// must stay cheap to compile. The message builders are in TX802Midi.h.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv {
struct Parms;
struct MidiTransform;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
class SinglePatchTruss;
class MultiPatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Omberly::TX802 {

using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using SingleBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;
using MultiTrussRef = std::shared_ptr<const zv::MultiPatchTruss>;
using MultiBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::MultiPatchTruss>>;

/// The editor of a VCED+ACED instrument: [global] channel (the device ID), [patch] voice,
/// [bank, i(0)] and [bank, i(1)] the two internal voice banks, [perf] and [perf, bank]. Each
/// call builds a fresh one.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const MultiTrussRef& voice, const MultiBankRef& bank);
/// The same with a bank truss of its own for each voice memory.
std::shared_ptr<const zv::BasicEditorTruss> editorTruss(const MultiTrussRef& voice, const MultiBankRef& bank0, const MultiBankRef& bank1);
/// The TX802's editor, built on first use.
const std::shared_ptr<const zv::BasicEditorTruss>& editor();
/// Global, Voice and Performance, then the two voice banks and the performance bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// The TX802's module, built on first use.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

/// The voice names of the fixed preset banks A and B, keyed 0-63: "1: MellowHorn" and so on.
const std::map<int, std::string>& presetVoiceOptionsA();
const std::map<int, std::string>& presetVoiceOptionsB();

namespace ACED {

/// The 49 one-byte parameters; [mono] offers "Poly" and "Mono".
const zv::Parms& parms();
/// The 49-byte ACED over a parameter list (each model has its own [mono] options), sent and
/// stored as one 57-byte bulk message.
SingleTrussRef createPatchTruss(const zv::Parms& parms);
const SingleTrussRef& patchTruss();
/// The 35-byte packed form inside a bank, field by field.
const zv::Parms& compactParms();
const SingleTrussRef& compactTruss();
/// 32 packed ACEDs in one 1128-byte bulk message.
SingleBankRef createBankTruss(const SingleTrussRef& patchTruss);
const SingleBankRef& bankTruss();

}  // namespace ACED

namespace Voice {

/// [extra]: an ACED, [voice]: a DX7 voice; written and sent in this order (220 bytes).
MultiTrussRef createPatchTruss(const SingleTrussRef& aced);
const MultiTrussRef& patchTruss();
/// 32 voices: a bank flag message, the ACED bank and the DX7 bank (5239 bytes).
MultiBankRef createBankTruss(const MultiTrussRef& patchTruss);
const MultiBankRef& bankTruss();
/// The bank as the window of voice memory `memory` (0: voices 1-32, 1: 33-64) keeps it: what
/// `createBankTruss` takes, written the same, and of the instrument's dump of both memories
/// (each after its bank flag, beside the other dumps it makes) this memory's banks alone.
MultiBankRef createMemoryBankTruss(const MultiTrussRef& patchTruss, int memory);
/// Single parameter changes of either half, or the whole voice.
const zv::MidiTransform& midiTransform();

}  // namespace Voice

namespace Perf {

/// The 104 parameters of the 116-byte performance: 13 per part, parts 0-7 under [part, i(t)].
const zv::Parms& parms();
/// The performance, sent and stored as one 250-byte dump of hexadecimal text.
const SingleTrussRef& patchTruss();
/// The 84-byte packed performance inside a bank.
const zv::Parms& compactParms();
const SingleTrussRef& compactTruss();
/// 64 performances in one 11589-byte message.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();
const zv::MidiTransform& midiTransform();
const zv::MidiTransform& bankMidiTransform();

}  // namespace Perf
}  // namespace Omberly::TX802

namespace Omberly::DX7ii {

/// The TX802's ACED parameters with [mono]'s two unison modes added.
const zv::Parms& acedParms();
const TX802::SingleTrussRef& acedTruss();
const TX802::SingleBankRef& acedBankTruss();
const TX802::MultiTrussRef& voiceTruss();
const TX802::MultiBankRef& bankTruss();
/// The bank of the "Voices (1-32)" window (0) or of "Voices (33-64)" (1): `bankTruss`, and of
/// the instrument's full dump the voice memory of that window.
const TX802::MultiBankRef& memoryBankTruss(int memory);
/// Global and Voice, then the two voice banks.
const std::vector<zv::ModuleTrussSection>& sections();
/// The TX802's editor over the DX7II's voices.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Omberly::DX7ii
