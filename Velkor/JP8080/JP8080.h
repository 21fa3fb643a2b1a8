#pragma once

// The JP-8080's framing, its voice and voice bank, its performance and performance bank, its
// global settings, and the lists its later descriptions share.
// Every value is built once, on first use, and shared; any thread may read it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct Parms;
struct ParmSpan;
struct PackIso;
struct VelkorSysexTrussWerk;
struct ValidBundle;
class VelkorSinglePatchTrussWerk;
class VelkorSingleBankTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
template <class A, class B>
struct Iso;
}  // namespace zv

namespace Velkor::JP8080 {

// ---- Framing ----

/// Model id 00 06, four address bytes; device byte from the `deviceId` setting, else 10 hex.
const zv::VelkorSysexTrussWerk& jp8080SysexWerk();
/// Bit 7 of a value in bit 0 of the first byte, bits 0-6 in the second; addresses in digits.
const zv::PackIso& jp8080SplitPack();

// ---- Voice ----

inline constexpr int jp8080VoiceSize = 248;
/// A voice's data-set message, and the instrument's own two-message form (128 + 120 bytes).
inline constexpr int jp8080VoiceFileSize = 260;
inline constexpr int jp8080VoiceDumpSize = 272;

const zv::Parms& jp8080VoiceParms();
const zv::VelkorSinglePatchTrussWerk& jp8080VoiceWerk();

/// Shown values of the oscillator balance (0-127) and of oscillator 2's range (0-50).
const zv::Iso<float, std::string>& jp8080OscBalanceIso();
const zv::Iso<float, std::string>& jp8080OscRangeIso();

inline constexpr std::array<std::string_view, 13> jp8080FxTypeTexts{
    "Chorus Slw",       "Chorus Mid",  "Chorus Fst", "Chorus Clr",     "Flanger Slow",   "Flanger Deep", "Flanger Fast",
    "Deep Phasing Slw", "Jet Phasing", "Twisting",   "Freeze Phase 1", "Freeze Phase 2", "Distortion"};
inline constexpr std::array<std::string_view, 5> jp8080DelayTypeTexts{"Pan L→R", "Pan R→L", "Pan Short", "Mono Short", "Mono Long"};
/// The three preset banks of 128 voice names, bank 1 first.
const std::array<std::array<std::string_view, 128>, 3>& jp8080PresetNames();
/// A11 to B88, then again from A11.
std::string jp8080SlotName(int slot);

// ---- Voice bank ----

inline constexpr int jp8080VoiceBankCount = 128;

zv::VelkorAddress jp8080VoiceSlotOffset(std::uint8_t slot);
/// The slot of a message's full address; 0 outside the bank's area.
std::uint8_t jp8080VoiceSlotIndex(zv::VelkorAddress address);
bool jp8080VoiceBankSizeValid(int count);
const zv::VelkorSingleBankTrussWerk& jp8080VoiceBankWerk();

// ---- Performance ----

/// Six blocks, one message each; and the instrument's dump, each part voice in two messages.
inline constexpr int jp8080PerfFileSize = 662;
inline constexpr int jp8080PerfDumpSize = 686;
/// A performance whose one part voice came whole and the other in two messages.
inline constexpr int jp8080PerfMixedSize = jp8080PerfDumpSize - jp8080VoiceDumpSize + jp8080VoiceFileSize;

const zv::Parms& jp8080PerfCommonParms();
const zv::Parms& jp8080VoiceModParms();
const zv::Parms& jp8080PerfPartParms();
const zv::VelkorSinglePatchTrussWerk& jp8080PerfCommonWerk();
const zv::VelkorSinglePatchTrussWerk& jp8080VoiceModWerk();
const zv::VelkorSinglePatchTrussWerk& jp8080PerfPartWerk();
/// `common`, `voice/mod`, `part/0`, `part/1`, `patch/0`, `patch/1` from 01 00 00 00; any split
/// of the messages reads.
const zv::VelkorMultiPatchTrussWerk& jp8080PerfWerk();

const std::vector<std::string>& jp8080ArpPatternOptions();
const std::vector<std::string>& jp8080VoiceModCtrlOptions();

// ---- Performance bank ----

inline constexpr int jp8080PerfBankCount = 64;

/// Slot n at 03 nn 00 00.
zv::VelkorAddress jp8080PerfSlotOffset(std::uint8_t slot);
/// The second address byte; no slot (past the bank) for an address outside 03 xx xx xx.
std::uint8_t jp8080PerfSlotIndex(zv::VelkorAddress address);
const zv::VelkorMultiBankTrussWerk& jp8080PerfBankWerk();

// ---- Global ----

/// `param`, `motion` and `rcv` from 00 00 00 00.
const zv::VelkorSinglePatchTrussWerk& jp8080GlobalParamWerk();
const zv::VelkorSinglePatchTrussWerk& jp8080GlobalMotionWerk();
const zv::VelkorSinglePatchTrussWerk& jp8080GlobalTxRxWerk();
const zv::VelkorMultiPatchTrussWerk& jp8080GlobalWerk();

}  // namespace Velkor::JP8080
