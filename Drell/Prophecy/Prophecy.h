#pragma once

// The Prophecy: the frame every message it exchanges shares and the parameter-change message.
// Every value is built once, on first use, and shared; any thread may read it.
//
// Every message is F0 42 3n 41, the function bytes and data, F7 (n the basic channel, 0 where
// no editor is at hand, as in files); data blocks travel 7-bit packed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/FromMidiFn.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
class BasicEditorTruss;
class BasicModuleTruss;
struct ModuleTrussSection;
struct PatchController;
struct Parm;
struct Parms;
class SinglePatchTruss;
class MultiPatchTruss;
template <class PT>
class SomeBankTruss;
}  // namespace zv

namespace Drell::Prophecy {

/// Which data a parameter change addresses.
enum class ParamTable : std::uint8_t { global = 0x00, voice = 0x01, arp = 0x02 };

/// After each parameter change.
inline constexpr int paramChangePause = 10;

/// F0 42 3n 41, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysex();
/// F0 42 3n 41 41 tt pL pH vL vH F7: the number and the value each as their low 7 bits, then
/// bits 7-13; a negative value in 14-bit two's complement.
zv::ToMidiFn<zv::Bytes> paramChange(ParamTable table, int number, int value);
/// The change of the parameter's number, then 10 ms; nothing for a parameter without a number,
/// as any other message would change something the musician did not touch.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> numberedChange(ParamTable table, const zv::Parm* parm, int value);
/// F0 42 3n 41, the function bytes, the body packed seven to eight, F7.
zv::ToMidiFn<zv::Bytes> packedDump(zv::Bytes function);

/// Global settings [global], the edited voice [patch], voice banks A and B [bank, patch, 0/1],
/// the ten arpeggiator patterns [arp] and one single pattern [arp, oneShot].
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
/// Global, Voice and Arp, then the two voice banks.
const std::vector<zv::ModuleTrussSection>& sections();
/// The Prophecy as the application offers it.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Drell::Prophecy

namespace Drell::Prophecy::Voice {

// ---- The voice as data ----

/// The body: name (bytes 0-15), then every setting up to byte 534.
inline constexpr int bodyCount = 535;
inline constexpr int packedBodyCount = 612;
/// F0 42 3n 41 40 01, the packed body, F7.
inline constexpr int dumpCount = 619;
/// F0 42 3n 41 4C 1b ss 00, the packed body, F7.
inline constexpr int slotDumpCount = 621;
inline constexpr int voiceCount = 64;
inline constexpr int packedBankCount = 39132;
/// F0 42 3n 41 4C 1b 00 00, the 64 bodies packed, F7.
inline constexpr int bankDumpCount = 39141;

/// The current-voice dump.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// The 612 bytes before the last: the body of a current-voice dump or of a slot write.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// The voice into slot `location` (0-63) of bank `bank` (0 = A, 1 = B).
zv::ToMidiFn<zv::Bytes> slotToMidi(int bank, int location);
/// The 64 voices as one bank dump for bank `bank`.
zv::ToMidiFn<zv::BankBody> bankToMidi(int bank);
/// 64 voices from the data after the 8 header bytes; the bank byte is not read.
const zv::FromMidiFn<zv::BankBody>& bankFromMidi();
/// "Voice": read from 619 or 621 bytes, named by bytes 0-15.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// 64 voices, read from and written as one 39,141-byte dump.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& bankTruss();
/// The parameter change of the parameter's number, then 10 ms; nothing for a path without one.
std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>> paramMessage(const zv::SynthPath& path, const zv::Parm* parm, int value);
/// Within 50 ms; under 8 values as parameter changes, else (and for a replace or rename) the dump.
const zv::MidiTransform& midiOut();

// ---- The parameters ----

/// The 112 modulation sources: "Off", "EG1"-"EG4", "Pitch EG", "Amp EG", "LFO1"-"LFO4",
/// "Portamento", "Note No.", "Velocity", "Pitch Bender", "After Touch", "CC0"-"CC95".
const std::vector<std::string>& modSourceOptions();
/// Every parameter spanning the modulation sources' values (0-111) given their names; the others unchanged.
zv::Parms withModSources(zv::Parms parms);
/// Note names from "C-1" at 0.
const zv::Iso<float, std::string>& noteIso();
/// The 154 parameters of body bytes 16-157: category and play settings, EG1-EG4, LFO1-LFO4,
/// oscillator set, pitch envelope, bend, aftertouch pitch and portamento.
const zv::Parms& commonParms();
/// Bytes 254-314: sub oscillator, noise, the two input and wave-shaper blocks and the two mixers (60).
const zv::Parms& mixParms();
/// Bytes 315-347: the filter routing and the two filters (33).
const zv::Parms& filterParms();
/// Oscillator n (0 or 1), paths under it: the 14 common ones, then the standard, comb, VPM,
/// modulation, brass, reed and pluck models' (129).
zv::Parms oscParms(int osc);
/// "Off", "PBend+/-", "PBend+", "PBend-", "After Touch", "CC0"-"CC95".
const std::vector<std::string>& ctrlAssignOptions();
/// Bytes 348-443: amplifiers, amp envelope, effects, EQ, pan, output, controller assignments (91).
const zv::Parms& ampFxParms();
/// Bytes 444-530: the performance knobs, their switches and values, the portamento switch (90).
const zv::Parms& perfParms();
/// The whole voice (686): common, oscillators, mixers, filters, amp and effects, performance.
const zv::Parms& parms();
/// The voice page: "Osc", "Filter/Amp", "FX/Ctrl" and "Perf" beside the envelopes and LFOs.
const zv::PatchController& controller();

}  // namespace Drell::Prophecy::Voice

namespace Drell::Prophecy::Global {

inline constexpr int bodyCount = 574;
inline constexpr int packedBodyCount = 656;
/// F0 42 3n 41 51 00, the packed body, F7.
inline constexpr int dumpCount = 663;

/// "Off", "PBend", "After Touch", "CC0"-"CC95": what drives the arpeggiator's velocity and gate.
const std::vector<std::string>& arpCtrlOptions();
/// "PBend", "ATouch", "CC0"-"CC95": what a received bend, aftertouch or controller becomes.
const std::vector<std::string>& controllerNameOptions();
/// The 765 settings.
const zv::Parms& parms();
/// The global dump.
const zv::ToMidiFn<zv::Bytes>& toMidi();
/// "Global": read from 663 bytes only; no name.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// Within 50 ms; under 8 values as parameter changes 10 ms apart, else the dump.
const zv::MidiTransform& midiOut();
/// "Main", "Program Ch" and "Controllers".
const zv::PatchController& controller();

}  // namespace Drell::Prophecy::Global

namespace Drell::Prophecy::Arp {

inline constexpr int bodyCount = 128;
inline constexpr int packedBodyCount = 147;
/// F0 42 3n 41 69 00 n, the packed pattern, F7.
inline constexpr int dumpCount = 155;
inline constexpr int patternCount = 10;
inline constexpr int packedBankCount = 1463;
/// The bank as the instrument sends it: F0 42 3n 41, three function bytes, ten packed patterns, F7.
inline constexpr int bankDumpCount = 1471;
/// The bank as written here: the ten pattern dumps.
inline constexpr int writtenBankCount = patternCount * dumpCount;

/// "Up", "Down", "Alt 1", "Alt 2", "Random", "Pat1"-"Pat5".
const std::vector<std::string>& patternNames();
/// Note names from "C-1" at 0.
const zv::Iso<float, std::string>& noteIso();
/// The number; 128 "Key", 129 "Step".
const zv::Iso<float, std::string>& veloIso();
/// Percent; 101 "Step".
const zv::Iso<float, std::string>& gateIso();
/// The number; 13 "Loop".
const zv::Iso<float, std::string>& toneIso();
/// 0 "Off", else percent.
const zv::Iso<float, std::string>& stepGateIso();
/// The pattern-wide settings, then 24 steps (106).
const zv::Parms& parms();
/// The 147 bytes from byte 7, unpacked.
const zv::FromMidiFn<zv::Bytes>& fromMidi();
/// "Arp": one pattern, written as pattern 0's dump; read from 155 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& patchTruss();
/// "Arp Bank": the ten patterns at [0]-[9]; read from the instrument's 1,471-byte dump or from
/// the ten dumps it is written as (1,550 bytes).
const std::shared_ptr<const zv::MultiPatchTruss>& bankTruss();
/// The edits of pattern n: the three controllers that select it, then the parameter change.
std::pair<zv::SynthPath, zv::MidiTransformFn<zv::SinglePatchTruss>::Param> patternParam(int n);
/// Within 50 ms; a pattern's values as parameter changes, 8 or more of one pattern as that
/// pattern's dump; the ten dumps, 10 ms apart, only for the whole bank.
const zv::MidiTransform& midiOut();
/// Twelve knobs each of offset, tone, velocity and gate from step `first` (0 or 12).
const zv::PatchController& stepsController(int first);
/// One pattern: its settings, and the steps on two pages.
const zv::PatchController& patternController();
/// The ten patterns behind a switcher; choice n puts the page at [n].
const zv::PatchController& controller();

}  // namespace Drell::Prophecy::Arp
