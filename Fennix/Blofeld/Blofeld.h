#pragma once

// The Blofeld: the frame of its messages, the value lists and display mappings of its sound.
// Every value is built once, on first use, and shared; any thread may read it.
//
// Every message is F0 3E 13 dev ... F7, dev the device ID of the editor's global settings, 7F
// where no editor is at hand (as in files). Dumps carry no checksum: the byte before F7 is
// written as 7F and never read.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SysexShape.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/EditorValueTransform.h"
#include "ZVAPI/Vocabulary/Iso.h"

namespace zv {
class SinglePatchTruss;
template <class PT>
class SomeBankTruss;
class FullRefTruss;
class BackupTruss;
class BasicEditorTruss;
class BasicModuleTruss;
struct MidiTransform;
struct MidiChannelTransform;
}  // namespace zv

namespace Fennix::Blofeld {

// ---- The frame ----

/// The device ID: `deviceId` of the patch at `global`, else 7F.
const zv::EditorValueTransform& deviceIdValue();
/// F0 3E 13 dev, the given bytes, F7.
const zv::ToMidiFn<zv::Bytes>& sysexWrapper();
/// A dump of a body: cmd 7F 00 body 7F to the edit buffer, or cmd body 7F without one, framed.
zv::ToMidiFn<zv::Bytes> sysexData(std::uint8_t command, bool editBuffer);
/// A dump of a body to a bank slot: cmd bank location body 7F, framed.
zv::ToMidiFn<zv::Bytes> sysexData(std::uint8_t command, int bank, int location);
/// A dump of this command and length as the instrument sends it: F0 3E 13, any device ID, the
/// command. The address bytes after it are left open: a dump from any slot is the same data.
zv::SysexMessageShape dumpKind(std::uint8_t command, int dumpCount);
/// A file of `count` such dumps and nothing else.
zv::SysexFileShape dumpShape(std::uint8_t command, int dumpCount, int count);
/// The three checks of data that is `count` such dumps: the size, and the dumps' own bytes.
zv::ValidBundle dumpBundle(std::uint8_t command, int dumpCount, int count);
/// The same, for a bank, whose fetch is whole only when its dumps name each slot once: a bank
/// fetched slot by slot whose answers named other slots would leave the slots asked for with the
/// sounds they had. A file is read by the slots its dumps name, whatever they are.
zv::ValidBundle bankDumpBundle(std::uint8_t command, int dumpCount, int count);

// ---- Value lists ----

/// Options with their values given: {16, "128'"} ...
zv::OptionMap keyedOptions(const std::vector<std::pair<int, std::string>>& entries);

const zv::OptionMap& octaveOptions();
const zv::OptionMap& osc3ShapeOptions();
const zv::OptionMap& fmSourceOptions();
const zv::OptionMap& glideModeOptions();
const zv::OptionMap& unisonOptions();
const zv::OptionMap& filterTypeOptions();
const zv::OptionMap& driveCurveOptions();
const zv::OptionMap& modifOpOptions();
const zv::OptionMap& lfoShapeOptions();
const zv::OptionMap& envModeOptions();
const zv::OptionMap& envTriggerOptions();
const zv::OptionMap& arpModeOptions();
const zv::OptionMap& arpDirectionOptions();
const zv::OptionMap& arpSortOptions();
const zv::OptionMap& arpVeloOptions();
const zv::OptionMap& arpStepOptions();
/// Four characters each, blank-filled, except "Seq".
const zv::OptionMap& categoryOptions();
const zv::OptionMap& fx1TypeOptions();
const zv::OptionMap& fx2TypeOptions();
const zv::OptionMap& polarityOptions();
/// The filter's drive curves without "Osc 1 Mod".
const zv::OptionMap& fxDriveCurveOptions();
/// The first 30 arpeggiator clocks, "1/96" to "10 bars".
const zv::OptionMap& fxClockOptions();
/// The 31 modulation sources, "Off" to "MAXIMUM".
const std::vector<std::string>& modSourceList();
const zv::OptionMap& modDestOptions();
/// 43 clocks; some end in a blank, as the instrument shows them.
const zv::OptionMap& arpClockOptions();
/// The clocks without trailing blanks, then "legato" (43).
const zv::OptionMap& arpLengthOptions();
/// The waves of oscillators 1 and 2: 73 named waves, "Rsrvd 67"...79, "User WT 80"...118.
const zv::OptionMap& waveOptions();
/// "Sample 1" ... "Sample 128".
const zv::OptionMap& sampleOptions();

// ---- Display mappings ----

/// -200% ... 196%, 0% at 64, never 99%.
const zv::Iso<float, std::string>& keyTrackIso();
/// "64 F1" ... "1 F1", "Bal", "1 F2" ... "63 F2".
const zv::Iso<float, std::string>& balanceIso();
/// Pairs of values share a text: bars from "1280bars" to "1bar", then notes "1/2." ... "1/48".
const zv::Iso<float, std::string>& lfoSpeedIso();
/// 0 "Off", 1 "User", then the patterns 1...15.
const zv::Iso<float, std::string>& arpPatternIso();

// ---- The sound's parameters ----

/// Glide, mono, unison and the oscillator levels and balances (bytes 53-66); the microQ's sound
/// holds them at the same bytes.
const zv::Parms& commonParms();
/// The three LFOs, 12 bytes apart from 160; shared with the microQ like the common block.
const zv::Parms& lfoParms();
/// The four envelopes, 12 bytes apart from 196; shared with the microQ like the common block.
const zv::Parms& envParms();
/// All 344 parameters of the 383-byte sound body, in the sound's order.
const zv::Parms& soundParms();

// ---- The sound ----

inline constexpr int soundBodyCount = 383;
/// Body byte k is message byte 7 + k.
inline constexpr int soundBodyStart = 7;
inline constexpr int soundDumpCount = 392;
inline constexpr int soundBankCount = 128;
inline constexpr int soundBankFileCount = soundBankCount * soundDumpCount;
inline constexpr int soundBanks = 8;
/// The instrument's 1,024 sounds in one file: a dump for every slot of banks A to H.
inline constexpr int allSoundBanksFileCount = soundBanks * soundBankFileCount;

/// "blofeld.Voice": one dump to the edit buffer, read from any dump of exactly 392 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& soundTruss();
/// 128 sounds, written as dumps to bank 00, read by each dump's slot byte; bank A's.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& soundBankTruss();
/// The same bank as kept for instrument bank `bank` (0-7): of a file of all eight banks it
/// reads the dumps that name this one.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& soundBankTruss(int bank);
/// Whether the data is all eight sound banks: 1,024 sound dumps, one to each slot of banks 0-7.
bool isAllSoundBanks(const zv::Bytes& data);
/// F0 3E 13 dev 20 location, the byte index in two 7-bit halves, the body byte, F7.
zv::ToMidiFn<zv::Bytes> paramMsg(int location, int byte);
/// The message of one parameter change at `location`, and its 10 ms pause.
std::function<std::optional<std::pair<zv::ToMidiFn<zv::Bytes>, int>>(const zv::SynthPath&, const zv::Parm*, int)> paramChange(int location);
/// How edits of the sound at `location` go out: up to 7 parameters one by one, more as the whole
/// sound, a rename as its 16 name bytes.
zv::MidiTransform soundTransform(int throttle, int location);

// ---- The multi ----

inline constexpr int multiBodyCount = 416;
inline constexpr int multiDumpCount = 425;
inline constexpr int multiBankCount = 128;
inline constexpr int multiBankFileCount = multiBankCount * multiDumpCount;
inline constexpr int partCount = 16;

/// 0 "Global", 1 "Omni", then the channels 1…16.
const zv::Iso<float, std::string>& partChannelIso();
/// "C-2" … "G8".
const zv::Iso<float, std::string>& noteNameIso();
/// "A" … "H".
const zv::OptionMap& partBankOptions();
const zv::OptionMap& muteOptions();
/// Volume, tempo and the 16 parts of 21 settings each.
const zv::Parms& multiParms();
/// "blofeld.Multi": one dump to the multi edit buffer, 425 bytes.
const std::shared_ptr<const zv::SinglePatchTruss>& multiTruss();
/// 128 multis, written to slot s as 11 00 s, read by each dump's slot byte.
const std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>& multiBankTruss();
/// A multi with the sounds its 16 parts play: the multi, then sound n to part n's edit buffer.
const std::shared_ptr<const zv::FullRefTruss>& fullMultiTruss();

// ---- The global settings ----

inline constexpr int globalBodyCount = 73;
inline constexpr int globalDumpCount = 80;

/// 0 "Omni", 1…16.
const zv::Iso<float, std::string>& midiChannelIso();
const zv::Parms& globalParms();
/// "blofeld.Global": body bytes 5…77 of an 80-byte dump.
const std::shared_ptr<const zv::SinglePatchTruss>& globalTruss();

// ---- The module ----

const std::vector<std::string>& bankLetters();
/// The bank letter (or "?") and slot + 1: "A1" … "H128".
std::string slotName(int slot, int bank);
/// Part n's channel: its own (2…17 → 0…15), the global channel for 0, the first for Omni.
zv::MidiChannelTransform partChannel(int part);
/// Where a dump of a backup belongs: sound banks by their bank byte, the multi bank, the global.
std::optional<zv::SynthPath> backupPath(const zv::Bytes& message);
/// The global settings, the eight sound banks and the multi bank: 455,888 bytes; or a file of
/// the eight sound banks alone, which is a backup of those banks and nothing else.
const std::shared_ptr<const zv::BackupTruss>& backupTruss();
const std::shared_ptr<const zv::BasicEditorTruss>& editorTruss();
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss();

}  // namespace Fennix::Blofeld
