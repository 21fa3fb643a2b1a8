#pragma once

// The four-operator family's descriptions (DX21, DX100, DX11, TX81Z) that other models,
// other libraries and the application use. Every value is built once, on first use, and
// shared; any thread may read it.
//
// Only forward declarations here: the parameter tables include this header, and a table unit
// must stay cheap to compile. The sub-format records and message builders are in Op4Werk.h.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {
struct Parms;
struct DXAlgorithm;
struct MidiTransform;
struct PackIso;
class BackupTruss;
class SysexTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
class SinglePatchTruss;
class MultiPatchTruss;
template <class PT>
class SomeBankTruss;
template <class A, class B>
struct Iso;
}  // namespace zv

namespace Omberly::Op4 {

/// The operator of each stored block: voice data and the bank form keep OP4, OP2, OP3, OP1.
inline constexpr std::array<int, 4> opOrder{3, 1, 2, 0};

struct PatchWerk;

/// The 83 parameters of the 93-byte basic voice (VCED), in stored order.
const zv::Parms& vcedParms();
/// The basic voice's fields inside the 128-byte bank form (bytes 0-72).
const zv::Parms& vcedCompactParms();
/// The 23 parameters of the additional voice data (ACED).
const zv::Parms& acedParms();
/// The additional data's fields inside the 128-byte bank form (bytes 73-83).
const zv::Parms& acedCompactParms();

const PatchWerk& vcedWerk();
const PatchWerk& acedWerk();

/// Operator ratios by coarse value 0-63.
const std::array<float, 64>& freqRatios();
/// Operator ratios by coarse × 16 + fine.
const std::array<float, 1024>& fineFreqRatios();
/// The eight routings; entry a is the algorithm whose [algo] value is a.
const std::vector<zv::DXAlgorithm>& algorithms();

namespace Micro {
struct Werk;
/// Two bytes per key: [i(k), note] and [i(k), fine].
zv::Parms keyParms(int count);
const zv::Parms& octaveParms();
const zv::Parms& fullParms();
/// Note names with value 0 named "C-2".
const zv::Iso<float, std::string>& noteIso();
const Werk& octaveWerk();
const Werk& fullWerk();
}  // namespace Micro

}  // namespace Omberly::Op4

namespace Omberly::TX81Z {

/// The 110-byte performance's parameters and its 76-byte packed form inside a bank.
const zv::Parms& perfParms();
const zv::Parms& compactPerfParms();
/// Note names with value 0 named "C-2".
const zv::Iso<float, std::string>& perfNoteIso();
/// The 128 preset voices, "A1. GrandPiano" to "D32. Efem Toms" ([voice, number] 32-159).
std::span<const std::string_view> presetVoiceNames();

/// The editor of the TX81Z: channel, voice and voice bank, both tuning tables, performance,
/// performance bank and the backup of all four kinds of bank.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// The voice bank, the performance bank and both tuning tables, told apart by message length.
const std::shared_ptr<const zv::BackupTruss>& backupTruss();

namespace Module {
/// Global, Voice, Performance and both tuning tables; the two banks; the backup.
const std::vector<zv::ModuleTrussSection>& sections();
const std::vector<std::string>& colorGuide();
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Module

}  // namespace Omberly::TX81Z

namespace Omberly::DX11 {

/// The four aftertouch parameters of the 10-byte ACED2 and their place in the bank form.
const zv::Parms& aced2Parms();
const zv::Parms& aced2CompactParms();
/// The performance parameters: the TX81Z's with the DX11's effect choices.
const zv::Parms& perfParms();
const zv::Parms& compactPerfParms();
/// The effect choice as its four-bit code in the packed performance.
const zv::PackIso& compactFxPackIso();
/// The packed aftertouch pitch bias: 0…+50 as itself, −50…−1 as 51…100.
const zv::PackIso& aced2PitchBiasPacking();
/// The 128 preset voices, "A1. Syn.Str 1" to "D32. White Blow".
std::span<const std::string_view> presetVoiceNames();

/// The TX81Z's editor layout over the DX11's voices, performances and backup.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BackupTruss>& backupTruss();

namespace Module {
/// The TX81Z's sidebar over the DX11's own voice and performance pages.
const std::vector<zv::ModuleTrussSection>& sections();
const std::vector<std::string>& colorGuide();
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Module

}  // namespace Omberly::DX11

namespace Omberly::DX100 {
/// Channel, voice and the 24-voice bank.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();

namespace Module {
/// Global and Voice; the voice bank.
const std::vector<zv::ModuleTrussSection>& sections();
/// The colours the DX100, DX21 and DX11 share.
const std::vector<std::string>& colorGuide();
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Module

}  // namespace Omberly::DX100

namespace Omberly::DX21 {
/// Channel, voice and the 32-voice bank; it sends what a DX100 sends.
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();

namespace Module {
const std::vector<zv::ModuleTrussSection>& sections();
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Module

}  // namespace Omberly::DX21
