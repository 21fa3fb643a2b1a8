#pragma once

// The JD-990's descriptions that its records, editor and pages use. Every value is built once,
// on first use, and shared; any thread may read it.
//
// Only light headers here: the parameter tables include this one and must stay cheap to compile.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Velkor/JD800Shared.h"
#include "ZVAPI/Midi/ToMidiFn.h"
#include "ZVAPI/Vocabulary/VelkorAddress.h"

namespace zv {
struct Parms;
struct PackIso;
struct ValidBundle;
struct VelkorSysexTrussWerk;
struct Parm;
struct PatchChange;
struct PatchController;
struct MidiChannelTransform;
struct EditorValueTransform;
class AnySysexPatch;
class JSONPatchTruss;
class EditorTruss;
class VelkorEditorTrussWerk;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
template <class Werk>
struct VelkorAddressMapEntry;
template <class A, class B>
struct Iso;
template <class V>
class SynthPathTree;
}  // namespace zv

namespace Velkor::JD990 {

using OptionMap = std::map<int, std::string>;
using TextIso = zv::Iso<float, std::string>;
using BlockMap = std::vector<zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>>;
using SynthPathInts = zv::SynthPathTree<int>;
using SingleWerkRef = std::shared_ptr<const zv::VelkorSinglePatchTrussWerk>;
using MultiWerkRef = std::shared_ptr<const zv::VelkorMultiPatchTrussWerk>;
using MultiBankWerkRef = std::shared_ptr<const zv::VelkorMultiBankTrussWerk>;
using CompactSysexDataFn = std::function<zv::MidiMessages(const zv::MultiBody&, int deviceId, zv::VelkorAddress address)>;

// ---- Framing ----

/// Model id 57, four address bytes: F0 41 dev 57 12, address, data, checksum, F7; requests
/// with 11 and four size bytes. Every JD-990 werk is made by its factories.
const zv::VelkorSysexTrussWerk& jd990SysexWerk();

/// An 8-bit value over two bytes from the parameter's byte: bit 7 in bit 0 of the first, bits
/// 0-6 in bits 0-6 of the second. The other bits of both bytes keep what they hold.
const zv::PackIso& jd990SplitPackIso();

/// A voice, rhythm set or performance as the instrument takes it: the first block of the map in
/// its own message(s), then the later blocks back to back in data sets of at most 256 bytes.
/// Only bytes that a body holds are sent: where a body is missing (or short) the run stops and
/// the next present block starts a run of its own, so no record in the instrument is
/// overwritten with zeros that stand for nothing.
zv::MidiMessages jd990CompactSysexData(const zv::MultiBody& bodies, int deviceId, zv::VelkorAddress address,
                                       const BlockMap& map);
/// `jd990CompactSysexData` over a fixed map, as a multi-block werk's message function.
CompactSysexDataFn jd990CompactSysexDataFn(BlockMap map);

// ---- Value texts ----

/// "C-1" ... "G9".
const TextIso& jd990NoteNameIso();
/// "50Hz" ... "980Hz", "1kHz" ... "15kHz" for 0-99.
const TextIso& jd990PhaserFreqIso();
/// "0.1Hz" ... "10Hz" for 0-99.
const TextIso& jd990ChorusRateIso();
/// "0.1ms" ... "50ms" for 0-99.
const TextIso& jd990ChorusDelayIso();
/// "0.1ms" ... "3s" for 0-245, then the tempo note values "16th" ... "1/1".
const TextIso& jd990DelayTimeIso();
/// "-98%" ... "98%" in steps of 2.
const TextIso& jd990FeedbackIso();
/// "0.1s" ... "20s" for 0-99; a larger value as its plain number.
const TextIso& jd990ReverbTimeIso();
/// -50 ... 50, then "Rnd", "Alt-L", "Alt-R".
const TextIso& jd990TonePanIso();
/// 0 ... 100, then "Rel".
const TextIso& jd990LfoDelayIso();

// ---- Option lists ----

const OptionMap& jd990CtrlSrcOptions();
const OptionMap& jd990FxCtrlDestOptions();
const OptionMap& jd990DelayModeOptions();
const OptionMap& jd990ToneCtrlDestOptions();
/// The 195 internal waves, "Syn Saw 1" ... "Loop 4".
std::span<const std::string_view> jd990WaveNames();

// ---- Pictures ----
//
// Options shown as pictures name files among the library's resources (`Velkor::rsrcFolder`).

/// The prefix, n + 1 and ".pdf".
std::string jd990ImageName(int n, std::string_view prefix);
/// The five structure pictures as options 0-4.
const OptionMap& jd990StructImageOptions();
/// The six velocity curve pictures as options 0-5.
const OptionMap& jd990VeloImageOptions();

// ---- Tone ----
//
// 92 bytes, one per parameter except the wave number (two bytes, `jd990SplitPackIso`). A voice
// holds four from 00 00 00 76; a rhythm set's tone holds the same list behind its own bytes.

/// The 91 parameters: 57 singles, both LFOs, then the two control sources' four destinations
/// and four depths.
const zv::Parms& jd990VoiceToneParms();
/// Laid over a randomized tone: an internal wave at a level of 80-100, no bias, a first amp
/// time of 0-50, no delay, key follow "98" to "102", no transposition, detune or random pitch.
SynthPathInts jd990ToneRandomize();
/// "Voice Tone": 92 bytes, one message; its own start is 00 00 20 00, but a voice places each
/// tone by its map offset.
const SingleWerkRef& jd990VoiceToneWerk();

// ---- Voice common ----
//
// 118 bytes: the name in 0x00-0x0F, then one value a byte except the tones' switches (four
// bits of 0x18 and of 0x19) and the three delay times (two bytes, `jd990SplitPackIso`).

/// The 105 parameters: level to structure, the key and velocity ranges of the four tones, then
/// the effects (`jd990VoiceFxParmsA`, `jd990VoiceFxParmsB`).
const zv::Parms& jd990VoiceCommonParms();
/// The effect balance and control, group A's order and switches, distortion and phaser.
const zv::Parms& jd990VoiceFxParmsA();
/// Spectrum and enhancer, group B's order and switches, chorus, delay, reverb, and the octave.
const zv::Parms& jd990VoiceFxParmsB();
/// Tone n on, over the whole keyboard, with no velocity split.
void jd990VoiceCommonRandomizeTone(int n, SynthPathInts& values);
/// Full level, centred, every tone on (`jd990VoiceCommonRandomizeTone`).
SynthPathInts jd990VoiceCommonRandomize();
/// "Voice Common": 118 bytes, one message, named by its first 16 bytes.
const SingleWerkRef& jd990VoiceCommonWerk();

// ---- Voice and bank ----

/// The common block at 00 00 00 00, tones A-D from 00 00 00 76, 92 bytes apart.
const BlockMap& jd990VoiceMap();
/// A message per block (541 bytes) or the compact form (519).
const zv::ValidBundle& jd990VoiceValid();
/// The voice being edited, at 03 00 00 00; sent in the compact form.
const MultiWerkRef& jd990VoiceWerk();
/// 64 voices compact (33,216 bytes) or a message per block (34,624).
const zv::ValidBundle& jd990VoiceBankValid();
/// Voice n at 06 nn 00 00.
const MultiBankWerkRef& jd990VoiceBankWerk();

// ---- SO-JD80 cards ----
//
// The JD-990's card slot takes the JD-800's wave cards: one table serves both.

using SOJD80Card = Velkor::SOJD80Card;

// ---- System ----
//
// 38 bytes at 00 00 00 00, one value a byte.

/// 0-15 show 1-16; 16 "Part", 17 "Off".
const TextIso& jd990PatchChannelIso();
/// 0-15 show 1-16; 16 "Patch", 17 "Part 8", 18 "Off".
const TextIso& jd990RhythmChannelIso();
/// 0-15 show 1-16; 16 "Off".
const TextIso& jd990CtrlChannelIso();
/// 0 "Off", then "A0" for 1 on, one semitone a step.
const TextIso& jd990PreviewNoteIso();
/// The four preview notes, each with its velocity: note n at byte 30 + n, velocity at 34 + n.
const zv::Parms& jd990PreviewParms();
/// The 38 parameters, the preview notes last.
const zv::Parms& jd990SystemParms();
/// "Global": the whole record as one data set.
const SingleWerkRef& jd990SystemWerk();

// ---- Settings (kept by the application, never sent) ----

/// `deviceId` (16-31, shown 17-32), the installed card `pcm` and expansion board `extra`.
const zv::Parms& jd990SettingsParms();
/// "Settings": the three values as JSON.
const std::shared_ptr<const zv::JSONPatchTruss>& jd990SettingsTruss();
/// The system page: mode, channels, equaliser, preview, controls and receive switches.
const zv::PatchController& jd990SystemController();

// ---- Rhythm set ----
//
// A 58-byte common block, then 61 tones of 106 bytes, one per key from C2 to C7, back to back.

/// 0 "Off", then "A" ... "Z".
const TextIso& jd990MuteGroupIso();
/// The 39 parameters of the common block, after its 16-character name.
const zv::Parms& jd990RhythmCommonParms();
/// The key's four own settings, then the voice tone's parameters 14 bytes up.
const zv::Parms& jd990RhythmToneParms();
/// "Rhythm Common": 58 bytes, named by its first 16.
const SingleWerkRef& jd990RhythmCommonWerk();
/// "Rhythm Tone": 106 bytes, named by its first 10; its start is the first tone's offset.
const SingleWerkRef& jd990RhythmToneWerk();
/// Key n's tone, 58 + 106 × n bytes into the set.
BlockMap::value_type jd990RhythmToneEntry(int n);
/// The common block, then the 61 tones.
const BlockMap& jd990RhythmMap();
/// A message per block (7,206 bytes) or the compact form (6,821).
const zv::ValidBundle& jd990RhythmValid();
/// The rhythm set being edited, at 04 00 00 00; sent in the compact form.
const MultiWerkRef& jd990RhythmWerk();
const zv::ValidBundle& jd990RhythmBankValid();
/// One rhythm set at 07 00 00 00.
const MultiBankWerkRef& jd990RhythmBankWerk();

// ---- Performance ----
//
// A 48-byte common block and eight 12-byte parts, back to back; part 8 plays the rhythm set.

/// 0 "None", then "Part 1" ... "Part 7".
const TextIso& jd990SyncPartIso();
/// The 28 parameters of the common block, after its 16-character name.
const zv::Parms& jd990PerfCommonParms();
/// The 11 parameters of a part.
const zv::Parms& jd990PerfPartParms();
const SingleWerkRef& jd990PerfCommonWerk();
const SingleWerkRef& jd990PerfPartWerk();
/// Part 8's block: the same layout, its Random drawing a rhythm set in place of a patch.
const SingleWerkRef& jd990PerfRhythmPartWerk();
/// Part n at 0x30 + 12 × n bytes.
BlockMap::value_type jd990PerfPartMapEntry(int n);
const BlockMap& jd990PerfMap();
/// A message per block (243 bytes) or the compact form (166).
const zv::ValidBundle& jd990PerfValid();
/// The performance being edited, at 01 00 00 00; sent in the compact form.
const MultiWerkRef& jd990PerfWerk();
/// 16 performances, a message per block (3,888 bytes) or compact (2,656).
const zv::ValidBundle& jd990PerfBankValid();
/// Performance n at 05 nn 00 00.
const MultiBankWerkRef& jd990PerfBankWerk();
/// "A11: Killer Pad" ... "A88: AfricaMetals".
const std::vector<std::string>& jd990PresetANames();
/// "B11: JD-T.Chimes" ... "B88: Pink Bomb".
const std::vector<std::string>& jd990PresetBNames();
/// The A labels at 0-63, the B labels at 64-127.
const OptionMap& jd990PresetPatchOptions();
/// 0 "A: Drum Set A", 64 "B: Drum Set B".
const OptionMap& jd990PresetRhythmOptions();

// ---- Editor ----

/// Everything the instrument holds, by path and address.
const zv::VelkorEditorTrussWerk& jd990EditorWerk();
/// "JD-990": the settings at `deviceId`, then every record of the map.
const std::shared_ptr<const zv::EditorTruss>& jd990EditorTruss();
/// The values the rhythm set's channel depends on: the system's mode, rhythm and patch
/// channels and the performance's part 8 channel, each 0 when unknown.
const std::vector<zv::EditorValueTransform>& jd990RhythmChannelValues();
/// The channel the rhythm set plays on, from the values of `jd990RhythmChannelValues`.
int jd990RhythmChannel(std::optional<int> mode, std::optional<int> part8, std::optional<int> rhythm, std::optional<int> patch);
/// The installed board's waves as `extra`, numbered from 0; none for an unknown board.
zv::SynthPathMap<zv::Parm> jd990BoardWaveParms(const zv::PatchChange& change, const std::shared_ptr<zv::AnySysexPatch>& settings);
/// The installed card's waves as `pcm`; none for no card or an unknown one.
zv::SynthPathMap<zv::Parm> jd990PcmCardParms(const zv::PatchChange& change, const std::shared_ptr<zv::AnySysexPatch>& settings);
/// "I22: Pad" for slot 9 of the internal voices; "C: Name" for the card's rhythm set.
std::string jd990BankSlotName(std::string_view letter, bool numbered, int slot, const std::string& name);
/// "11" ... "88" for slots 0-63.
std::string jd990SlotName(int slot);

}  // namespace Velkor::JD990

namespace Velkor {

/// "Part 1" for 0: the option text of a part number.
std::string partNumberLabel(int n);
/// The same text, under the name the JV family's pages use.
std::string jvPartText(int n);
/// Part n plays on the channel its performance stores for it: `part/n` and its channel rule,
/// an entry of an editor's channel table. The XV editors share it.
std::pair<zv::SynthPath, zv::MidiChannelTransform> velkorPartChannelEntry(int n);

}  // namespace Velkor

// ---- Numbered labels (the JD-Xi names its banks with these too) ----

namespace Velkor {

/// The prefix followed by n + 1: "LFO 1" for 0 and "LFO ".
std::string oneBasedLabel(int n, std::string_view prefix);

}  // namespace Velkor
