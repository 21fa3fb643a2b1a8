#pragma once

// The FS1R's descriptions that its performance, its module and the application use. Every
// value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations here: the parameter tables include this header, and a table unit
// must stay cheap to compile. An effect list's entries are defined in FS1RFx.h.

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ZVAPI/Trusses/SysexShape.h"

namespace zv {
struct Parm;
struct Parms;
struct ParmSpan;
struct ByteTransform;
struct MidiTransform;
class SinglePatchTruss;
class SysexTruss;
class SynthPath;
template <class Body>
struct ToMidiFn;
template <class PT>
class SomeBankTruss;
class FullRefTruss;
class BackupTruss;
class EditorTruss;
struct PatchChange;
}  // namespace zv

namespace Omberly::FS1R {

using OptionMap = std::map<int, std::string>;
using Bytes = std::vector<std::uint8_t>;
using SingleTrussRef = std::shared_ptr<const zv::SinglePatchTruss>;
using SingleBankRef = std::shared_ptr<const zv::SomeBankTruss<zv::SinglePatchTruss>>;

/// Text k at key k, counting from 0. Callers keep the map in a static of their own.
OptionMap optionList(std::span<const std::string_view> texts);

// ---- Messages ----
//
// Bulk dump: F0 43 0n 5E, the body's length as two 7-bit bytes, a three-byte address, the
// body, checksum over length, address and body, F7. Parameter change: F0 43 1n 5E, the
// address, two data bytes, F7. n is the device number of the system settings.

/// The system settings' [deviceId] read from the editor's [global] patch each time a message
/// is built: that number when it is 0-15, else 0 (and 0 without an editor). A change of the
/// settings themselves goes out under the number in force before it, since the editor answers
/// for [global] as the instrument has it then.
const zv::ByteTransform& deviceByte();
/// A bulk dump of the body to a three-byte address.
zv::ToMidiFn<Bytes> bulkToMidi(const Bytes& address);
/// A bulk dump as the instrument sends it: F0 43 0n 5E, then these bytes (the count, the
/// address or its start), at one of the sizes given.
zv::SysexMessageShape dumpShape(std::initializer_list<zv::SysexByte> countAndAddress, std::vector<int> sizes);
/// A parameter change carrying `value` (its low 14 bits) as two 7-bit bytes, high first.
zv::ToMidiFn<Bytes> paramToMidi(const Bytes& address, int value);

// ---- System settings ----

/// The 36 parameters of the 76-byte block.
const zv::Parms& globalParms();
/// The block as one bulk dump to 00 00 00 (87 bytes).
const zv::ToMidiFn<Bytes>& globalToMidi();
/// "Global": 76 bytes, all zero before anything is received.
const SingleTrussRef& globalTruss();
/// Single changes carry the new value; eight or more at once send the whole block.
const zv::MidiTransform& globalMidiTransform();

// ---- Voice ----
//
// 608 bytes: the name (0-9), the common block (10-111) and eight operators of 62 bytes from
// byte 112, each a voiced half (offsets 0-34) and an unvoiced half (35-61). An operator
// parameter's number is its offset, the same in every operator.

const OptionMap& categoryOptions();

const zv::Parms& voicedOpParms();
const zv::Parms& unvoicedOpParms();
/// The filter section of the common block, with its envelope at bytes 101-108.
const zv::Parms& filterParms();
/// All 672: common, voiced operators, unvoiced operators, filter.
const zv::Parms& voiceParms();

/// "Voice": one 619-byte dump to 40 00 00.
const SingleTrussRef& voiceTruss();
/// A bank of `patchCount` voices, one dump per slot to 51 00 slot. Either bank reads a file of
/// 128 or of 64 voices, and the voice memory of a factory set (below).
SingleBankRef makeVoiceBankTruss(int patchCount);
const SingleBankRef& voiceBankTruss();
const SingleBankRef& voiceBank64Truss();
/// One voice as a dump to 51 00 slot.
zv::ToMidiFn<Bytes> voiceSlotToMidi(int slot);
/// A common parameter (or name character) of part `part`'s voice: F0 43 1n 5E (40 + part) 00
/// byte 00 (the body's byte) F7.
zv::ToMidiFn<Bytes> voiceCommonParamToMidi(int part, int byte);
/// The message for a change of one voice parameter of part `part`, or none for a path the
/// voice has no parameter at.
std::optional<std::pair<zv::ToMidiFn<Bytes>, int>> voiceParamToMidi(const zv::SynthPath& path, const zv::Parm* parm, int part);
/// How edits of the voice of performance part 0-3 reach the instrument.
zv::MidiTransform voiceMidiTransform(int part);
/// Every changed slot of a bank goes out as its dump.
const zv::MidiTransform& voiceBankMidiTransform();

// ---- Formant sequence ----
//
// A 32-byte header (the name at 0-7) and 128, 256, 384 or 512 frames of 50 bytes. Loop
// points, the end and every frequency are 14-bit values in two 7-bit bytes, high part first:
// the low part sits in the next byte, or, for the operators' frequencies, eight bytes on.

inline constexpr int fseqHeaderSize = 32;
inline constexpr int fseqFrameSize = 50;
inline constexpr int fseqMaxFrames = 512;
inline constexpr int fseqFrameParmCount = 33;

/// The header's 11 parameters, then 33 for each of the 512 frames.
const zv::Parms& fseqParms();
/// Where the low part of the two-byte value whose high part is at `byte` lives.
int fseqCompanionByte(int byte);
/// The whole sequence as one dump to 60 00 00.
const zv::ToMidiFn<Bytes>& fseqToMidi();
/// "Fseq": its initial file is a sequence of 128 frames; a fetch waits for that size.
const SingleTrussRef& fseqTruss();
/// Whether the bytes are one whole sequence dump of one of the four sizes.
bool isFseqDump(const Bytes& data);
/// Edits: renames character by character, eight or more changes as the whole sequence.
const zv::MidiTransform& fseqMidiTransform();
/// One sequence as a dump to 61 00 slot.
zv::ToMidiFn<Bytes> fseqSlotToMidi(int slot);
/// The six sequences of the instrument's memory, one dump each.
const SingleBankRef& fseqBankTruss();
bool fseqBankSizeTest(int size);
/// More than 38657 bytes of exactly six whole sequence dumps.
bool fseqBankDataTest(const Bytes& data);
const zv::MidiTransform& fseqBankMidiTransform();

// ---- Performance ----
//
// 400 bytes at 10 00 00: the common block (0-191) and four parts of 52 bytes from 192. Values
// past 7 bits take two bytes, high part first. Bytes no parameter names are carried as read.

inline constexpr int perfBodySize = 400;

/// A dump request: F0 43 2n 5E and the three-byte address, F7.
zv::ToMidiFn<Bytes> dumpRequest(const Bytes& address);

/// The 48 things a performance controller can act on.
const OptionMap& ctrlDestOptions();
/// 0-4 MIDI clock ratios, 5-99 "10.0%", 100-5000 tenths of a percent.
const OptionMap& fseqSpeedOptions();
std::span<const std::string_view> midiRatioNames();
const OptionMap& partPanOptions();

/// All 442: general, controllers, effect slots, effects and EQ, parts.
const zv::Parms& perfParms();
/// "Perf": one 411-byte dump to 10 00 00.
const SingleTrussRef& perfTruss();
/// The message for a change of one performance parameter, or none where no message can say it.
std::optional<std::pair<zv::ToMidiFn<Bytes>, int>> perfParamMessage(const zv::SynthPath& path, const zv::Parm* parm);
const zv::MidiTransform& perfMidiTransform();

/// One performance as a dump to 11 00 location.
zv::ToMidiFn<Bytes> perfBankBulk(int location);
/// The 128 internal performances, one dump each; of a file of several memories (below), the
/// performance memory.
const SingleBankRef& perfBankTruss();
const zv::MidiTransform& perfBankMidiTransform();

/// The performance with its four part voices and its sequence, as the memory slots they name.
const std::shared_ptr<const zv::FullRefTruss>& fullPerfTruss();
/// Which part of a full performance a message is, by its first address byte; none for others.
std::optional<zv::SynthPath> fullPerfPath(const Bytes& message);

/// The voice names of the eleven preset banks (128 each) and the 90 preset sequence names.
const std::vector<std::vector<std::string>>& presetVoiceNames();
const std::vector<std::string>& presetFseqNames();
/// "1: ..." ... "90: ...", keys 0-89.
const OptionMap& fseqNumberOptions();

// ---- Backups ----
//
// The instrument's whole memory: the system block, the voice bank and the performance bank,
// and in the 64-voice memory mode the six formant sequences.

/// The part of a backup a message belongs to, by its first address byte; none for others.
std::optional<zv::SynthPath> backupPath(const Bytes& message);
/// The 128-voice memory.
const std::shared_ptr<const zv::BackupTruss>& backupTruss();
/// The 64-voice memory with six sequences of any lengths; its voices are under [bank, voice].
const std::shared_ptr<const zv::BackupTruss>& fseqBackupTruss();

// ---- Several memories in one file ----
//
// The instrument's dumps of more than one memory, saved as one file: the factory set (the 128
// performances at 11 00 pp, then the 128 voices at 51 00 vv: a backup without its system block,
// 131,840 bytes), and the performance edit buffer with its four part voices followed by the 128
// performances (55,495 bytes). A bank window takes such a file when its own memory is in it and
// reads its own dumps alone.

/// The sizes of those files that hold the memory whose dumps go to `address` (11 or 51).
std::vector<int> memoryDumpSizes(std::uint8_t address);
/// Whether the data is one of those files, every dump in it where the file's layout puts it and
/// each memory whole (each slot once), the memory at `address` among them.
bool isMemoryDumpWith(const Bytes& data, std::uint8_t address);
/// What `own` takes, and those files with the memory at `address`. A fetch is still the bank's
/// own dumps alone.
zv::ValidBundle withMemoryDumps(zv::ValidBundle own, std::uint8_t address);
/// A bank slot as `slot` reads it, but none for a dump to another address than `address`: a bank
/// read from a file of several memories passes over the others' dumps.
zv::ByteTransform slotOfDumpTo(std::uint8_t address, zv::ByteTransform slot);

// ---- Editor ----

/// The fourteen stored objects of the module, in order: system, performance, sequence, the
/// banks, both backups, the full performance, then the four part voices.
const std::vector<std::pair<zv::SynthPath, std::shared_ptr<const zv::SysexTruss>>>& sysexMap();
/// What binds every path to its data, fetches, messages and channels.
const std::shared_ptr<const zv::EditorTruss>& editorTruss();
/// A part's receive channel as a MIDI channel: 16 ("Pfm") and 127 ("Off") give 0.
int partChannel(int value);
/// "Int-1" for location 0.
std::string userSlotName(int location);
/// "PrD-5" for bank 3, location 5.
std::string presetVoiceSlotName(int bank, int location);
/// "Pre-0" for location 0.
std::string presetFseqSlotName(int location);
/// `base` with [extra] appended in the 64-voice memory mode.
zv::SynthPath memoryPath(const zv::SynthPath& base, int memory);
/// What a performance change tells the voice editor of part `part`: [filter, on] and [fseq, on],
/// each only when the change sets what it follows.
std::map<zv::SynthPath, zv::Parm> partExtraParams(int part, const zv::PatchChange& change);

// ---- Effects ----
//
// A performance has three effect blocks, each a type and sixteen slots. The type decides what
// each slot means: its list maps the slots in use to a label and a span; slots it does not
// name are unused by that type.

struct FxParam;
using FxParams = std::map<int, FxParam>;
using FxParamsRef = std::shared_ptr<const FxParams>;
/// One list per type number; several types hold the same list.
using FxTypeTable = std::vector<FxParamsRef>;

/// The type names: reverb 0-16, variation 0-28, insertion 0-40.
const OptionMap& reverbTypeOptions();
const OptionMap& variationTypeOptions();
const OptionMap& insertTypeOptions();

const FxTypeTable& reverbTypeParams();
const FxTypeTable& variationTypeParams();
const FxTypeTable& insertTypeParams();
/// The list of a type, or null for a type the table has no list for: a type byte read from a
/// file may hold anything up to 127.
FxParamsRef typeParams(const FxTypeTable& table, int type);

// The lists.
const FxParamsRef& hallParams();
const FxParamsRef& spaceParams();
const FxParamsRef& delayLCRParams();
const FxParamsRef& delayLRParams();
const FxParamsRef& echoParams();
const FxParamsRef& crossDelayParams();
const FxParamsRef& chorusParams();
const FxParamsRef& flangerParams();
const FxParamsRef& symphonicParams();
/// The two phasers differ in one slot: its number and label are the arguments.
FxParamsRef phaserParams(int slot, std::string_view label);
const FxParamsRef& ensDetuneParams();
const FxParamsRef& rotarySpParams();
const FxParamsRef& tremoloParams();
const FxParamsRef& autoPanParams();
const FxParamsRef& autoWahParams();
const FxParamsRef& touchWahParams();
const FxParamsRef& hmEnhancerParams();
const FxParamsRef& noiseGateParams();
const FxParamsRef& compressorParams();
const FxParamsRef& distortionParams();
const FxParamsRef& ampSimParams();
const FxParamsRef& karaokeParams();
const FxParamsRef& insChorusParams();
const FxParamsRef& insFlangerParams();
const FxParamsRef& insSymphonicParams();
FxParamsRef insPhaserParams(int slot, std::string_view label);
const FxParamsRef& pitchChangeParams();
const FxParamsRef& insEnsDetuneParams();
const FxParamsRef& insRotarySpParams();
const FxParamsRef& twoWayRotaryParams();
const FxParamsRef& insTremoloParams();
const FxParamsRef& insAutoPanParams();
const FxParamsRef& ambienceParams();
const FxParamsRef& autoWahDistParams();
const FxParamsRef& touchWahDistParams();
const FxParamsRef& wahDistDelayParams();
const FxParamsRef& loFiParams();
const FxParamsRef& threeBandEQParams();
const FxParamsRef& compDistParams();
const FxParamsRef& compDistDelayParams();
const FxParamsRef& insDistortionParams();
const FxParamsRef& distDelayParams();
const FxParamsRef& insAmpSimParams();
const FxParamsRef& insDelayLCRParams();
const FxParamsRef& insDelayLRParams();
const FxParamsRef& insEchoParams();
const FxParamsRef& insCrossDelayParams();
/// Early reflections and gate reverbs: slot 0 is labelled by the argument.
FxParamsRef earlyRefParams(std::string_view typeLabel);

// The value displays. Each is built once; every list holds the same span, so the large delay
// maps exist once in the process.
const zv::ParmSpan& fxFeedback();  // 1-127 shown -63...+63
const zv::ParmSpan& fxEQGain();    // 52-76 shown -12...+12
const zv::ParmSpan& fxRevTime();
const zv::ParmSpan& fxDelay200();
const zv::ParmSpan& fxDelay400();
const zv::ParmSpan& fxDelay99();
const zv::ParmSpan& fxDamp();
const zv::ParmSpan& fxQ();
const zv::ParmSpan& fxDelay1365();
const zv::ParmSpan& fxDelay682();
const zv::ParmSpan& fxERRev();
const zv::ParmSpan& fxFreqHPF();
const zv::ParmSpan& fxFreqLPF();
const zv::ParmSpan& fxFreqEQLow();
const zv::ParmSpan& fxFreqEQHigh();
const zv::ParmSpan& fxFreqMid();
const zv::ParmSpan& fxWidth();
const zv::ParmSpan& fxHeight();
const zv::ParmSpan& fxDepth();

/// The Q of the performance's EQ bands: 1-120 shown "0.1" ... "12.0".
const OptionMap& eqQOptions();

/// The 61 filter frequency texts ("thru", "22" ... "18.0k", "thru") and the 105 room sizes.
std::span<const std::string_view> fxFreqTexts();
/// Keys first...last with the table's texts at those indexes: the keys stay the table's, so
/// a control's range is the cut's. A cut past the table is a broken description and stops
/// the program.
OptionMap textSubrange(int first, int last, std::span<const std::string_view> table);

}  // namespace Omberly::FS1R
