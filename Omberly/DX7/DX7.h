#pragma once

// The DX7 family's descriptions that other models, other libraries and the application use.
// Every value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations here: the parameter tables include this header, and a table unit
// must stay cheap to compile.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zv {
struct Parms;
struct DXAlgorithm;
struct MidiTransform;
class EditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct PatchController;
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
template <class V>
class SynthPathTree;
}  // namespace zv

namespace Omberly::DX7 {

/// A dump request: F0 43 (0x20 + channel) format F7. Format 00 asks for the current voice,
/// 09 for the 32-voice bank. Only the low four bits of the channel are sent.
std::vector<std::uint8_t> fetchRequest(int channel, std::uint8_t format);

/// The editor of the DX7, TX7 and TX816: [global] channel, [patch] voice, [bank] 32 voices.
/// Each call builds a fresh one, for a module truss to own.
std::shared_ptr<const zv::EditorTruss> editorTruss();

/// The sidebar the DX7, TX7 and TX816 share: Global and Voice, then the bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// One of the three models: they differ only in name and identifier. Opens on the voice.
std::shared_ptr<const zv::BasicModuleTruss> createModuleTruss(const std::string& model, const std::string& subid);
/// The DX7's module, built on first use.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

/// The 32 algorithms; entry a is the algorithm whose [algo] value is a. Operator indexes are
/// those of the voice's paths (0 is operator 1).
const std::vector<zv::DXAlgorithm>& algorithms();

/// An operator's frequency as the pages show it, without unit: the ratio ("1.00") or, in
/// fixed mode, the frequency in Hz ("316.2").
std::string freqRatio(bool fixedMode, int coarse, int fine);

namespace Voice {

/// The 145 parameters of the 155-byte voice: operator blocks 1 to 6, the pitch envelope, then
/// bytes 134-144. Not in byte order.
const zv::Parms& parms();
/// The voice: 155 bytes, sent and stored as one 163-byte bulk message.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();

/// The 128-byte packed form of a voice inside a bank, field by field.
const zv::Parms& bankParms();
/// The packed voice; only the bank's conversions use it.
const std::shared_ptr<const zv::SinglePatchTruss>& compactTruss();
/// 32 voices, sent and stored packed in one 4104-byte bulk message.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();

/// What the voice's randomizer lays over random values of every parameter, for an algorithm
/// table: an algorithm drawn among the table's entries (at most 32), its carriers loud and
/// sounding, one of them at ratio 1.00, a flat pitch envelope and every operator switched on.
zv::SynthPathTree<int> randomOverlay(const std::vector<zv::DXAlgorithm>& algorithms);

/// How edits of a voice reach the instrument: single parameter changes, or the whole voice.
const zv::MidiTransform& midiTransform();
/// How edits of a bank reach the instrument: always the whole bank.
const zv::MidiTransform& bankMidiTransform();

}  // namespace Voice
}  // namespace Omberly::DX7

namespace Omberly::TX7 {
/// The DX7's module under the TX7's name.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Omberly::TX7

namespace Omberly::TX816 {
/// The DX7's module under the TX816's name.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();
}  // namespace Omberly::TX816
