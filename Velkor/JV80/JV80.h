#pragma once

// The JV-80 and JV-880 descriptions that their editors, pages and the application use. Every
// value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations of the engine here: the parameter tables include this header, and
// a table unit must stay cheap to compile.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ZVAPI/Vocabulary/SynthPathItem.h"

namespace zv {
struct Parm;
struct Parms;
struct PatchChange;
struct VelkorSysexTrussWerk;
struct VelkorAddress;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
class JSONPatchTruss;
class EditorTruss;
class AnySysexPatch;
class AnyVelkorSysexTrussWerk;
template <class V>
class SynthPathTree;
template <class Werk>
struct VelkorAddressMapEntry;
}  // namespace zv

namespace Velkor::JV80 {

using OptionMap = std::map<int, std::string>;
using TextList = std::span<const std::string_view>;
using SynthPathInts = zv::SynthPathTree<int>;
using SingleWerkRef = std::shared_ptr<const zv::VelkorSinglePatchTrussWerk>;
using MultiWerkRef = std::shared_ptr<const zv::VelkorMultiPatchTrussWerk>;
using MultiBankWerkRef = std::shared_ptr<const zv::VelkorMultiBankTrussWerk>;
using SingleEntry = zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk>;

// ---- Framing ----

/// Model id 46, four address bytes: F0 41 dev 46 12, address, data, checksum, F7; requests
/// with 11 and four size bytes. Every werk of both models is made by its factories.
const zv::VelkorSysexTrussWerk& jv80SysexWerk();

// ---- Global settings ----
//
// 33 bytes at 00 00 00 00 on the JV-80; the JV-880 adds its output mode, rhythm edit key and
// the scale tunes of the eight parts and the patch, 144 bytes in all.

const zv::Parms& jv80GlobalParms();
const zv::Parms& jv880GlobalParms();
/// One scale-tune note at `offset` (an address offset): shown -64 ... +63.
zv::Parms jv880ScaleTuneParm(int offset);
const SingleWerkRef& jv80GlobalWerk();
const SingleWerkRef& jv880GlobalWerk();

/// "Aftertouch", "Bend Up", "Bend Down", "Pgm Up", "Pgm Down", "CC0" ... "CC95".
const OptionMap& jv80ControlAssignOptions();
/// "Rx Ch", "Off", "1" ... "16".
const OptionMap& jv80TxChannelOptions();

// ---- Value lists of the voice ----

const OptionMap& jv80ToneCtrlDestOptions();
/// "1" ... "255" for the numbers of waves that have no names here.
const OptionMap& jv80WaveNumberOptions();
/// "1: Ac Piano 1" ... "129: REV Crash 1".
const OptionMap& jv80InternalWaveOptions();

// ---- Voices ----
//
// A voice at 00 08 20 00: the 34-byte common block (named in bytes 0-11), then tone n at
// 00 00 (08 + n) 00, 115 bytes on the JV-80 and 116 on the JV-880. Wave numbers, pans and
// delays above 127 take the low nibbles of two bytes, high nibble first.

const zv::Parms& jv80VoiceCommonParms();
const zv::Parms& jv80VoiceToneParms();
/// The JV-80 tone followed by the tone's output assign.
const zv::Parms& jv880VoiceToneParms();
/// Full level, centre pan.
SynthPathInts jv80VoiceCommonRandom();
/// A tone that sounds at once: on, internal wave, no delay, full level, centre pan, no random
/// pitch, key follow 100, no pitch envelope depth, velocities 1-127.
SynthPathInts jv80VoiceToneRandom();
/// The JV-80 tone's draw, sent to the mix output.
SynthPathInts jv880VoiceToneRandom();

const SingleWerkRef& jv80VoiceCommonWerk();
const SingleWerkRef& jv80VoiceToneWerk();
const SingleWerkRef& jv880VoiceToneWerk();
/// Tone n (0-3) at (08 + n) 00 of a voice.
SingleEntry jv80VoiceToneEntry(int n, const zv::VelkorSinglePatchTrussWerk& werk);
/// "Voice": the common block and four tones of `tone`, starting from the file `initFile`.
MultiWerkRef jv80VoiceMultiWerk(const SingleWerkRef& tone, std::string_view initFile);
/// 64 voices at 01 40 20 00, voice m at 01 (40 + m) 20 00.
MultiBankWerkRef jv80VoiceMultiBankWerk(const MultiWerkRef& voice, std::string_view initFile);
/// The offset of bank voice m from the bank's start: 00 m 00 00.
zv::VelkorAddress jv80VoiceBankAddress(std::uint8_t location);
/// The voice a bank message belongs to: its second address byte less 40; a byte below 40
/// belongs to no voice and gives a location past the bank.
std::uint8_t jv80VoiceBankLocation(zv::VelkorAddress address);
const MultiWerkRef& jv80VoiceWerk();
const MultiWerkRef& jv880VoiceWerk();
const MultiBankWerkRef& jv80VoiceBankWerk();
const MultiBankWerkRef& jv880VoiceBankWerk();

// ---- Performances ----
//
// A performance at 00 00 10 00: the 31-byte common block (named in bytes 0-11), then part n
// at 00 00 (18 + n) 00, 34 bytes on the JV-80 and 35 on the JV-880. Part 8 is the rhythm part.

const zv::Parms& jv80PerfCommonParms();
const zv::Parms& jv80PerfPartParms();
/// The JV-80 part followed by the part's output assign.
const zv::Parms& jv880PerfPartParms();
const SingleWerkRef& jv80PerfCommonWerk();
const SingleWerkRef& jv80PerfPartWerk();
const SingleWerkRef& jv880PerfPartWerk();
/// Part n (0-7) at (08 + n) 00 of a performance.
SingleEntry jv80PerfPartEntry(int n, const zv::VelkorSinglePatchTrussWerk& werk);
/// "Perf": the common block and eight parts of `part`, starting from the file `initFile`.
MultiWerkRef jv80PerfMultiWerk(const SingleWerkRef& part, std::string_view initFile);
const MultiWerkRef& jv80PerfWerk();
const MultiWerkRef& jv880PerfWerk();
/// 16 performances at 01 00 10 00, performance m at 01 0m 10 00.
const MultiBankWerkRef& jv80PerfBankWerk();
const MultiBankWerkRef& jv880PerfBankWerk();

/// A part's patch number is group × 64 + number in the group.
const OptionMap& jv80PatchGroupOptions();
/// "1" ... "64": card patches have no stored names.
const OptionMap& jv80CardPatchOptions();
const OptionMap& jv80PresetAPatchOptions();
const OptionMap& jv80PresetBPatchOptions();

// ---- Rhythm sets ----
//
// A set at 00 07 40 00: one block per key (note n plays key 36 + n, n = 0-60) at
// 00 07 (40 + n) 00, 51 bytes on the JV-80 and 52 on the JV-880. A set has no name.

const zv::Parms& jv80RhythmNoteParms();
/// The JV-80 note followed by the note's output assign.
const zv::Parms& jv880RhythmNoteParms();
const SingleWerkRef& jv80RhythmNoteWerk();
const SingleWerkRef& jv880RhythmNoteWerk();
/// Note n (0-60) at n 00 of a set.
SingleEntry jv80RhythmNoteEntry(int n, const zv::VelkorSinglePatchTrussWerk& werk);
/// "Rhythm": the 61 notes of `note`, starting from the file `initFile`.
MultiWerkRef jv80RhythmWerk(const SingleWerkRef& note, std::string_view initFile);
const MultiWerkRef& jv80RhythmSetWerk();
const MultiWerkRef& jv880RhythmSetWerk();
/// The one internal set at 01 7F 40 00.
const MultiBankWerkRef& jv80RhythmBankWerk();
const MultiBankWerkRef& jv880RhythmBankWerk();

// ---- Editors ----

/// [int] the installed expansion board, [pcm] the card in the card slot.
const zv::Parms& jv880CardParms();
/// "JV-880 Card": the cards the user has installed; kept here, never sent or fetched.
const std::shared_ptr<const zv::JSONPatchTruss>& jv880CardTruss();
/// [pcm] numbered with the installed board of the card settings (0 without one).
zv::SynthPathMap<zv::Parm> jv80CardParmOut(const zv::PatchChange& change, const std::shared_ptr<zv::AnySysexPatch>& cards);
/// The temporary patch of performance part n (0-6) at 00 0n 20 00: the patch werk again.
zv::VelkorAddressMapEntry<std::shared_ptr<const zv::AnyVelkorSysexTrussWerk>> jv80PartEntry(int n, const MultiWerkRef& patchWerk);
/// "I01" for location 0.
std::string jv80SlotName(int location);
const std::shared_ptr<const zv::EditorTruss>& jv80EditorTruss();
const std::shared_ptr<const zv::EditorTruss>& jv880EditorTruss();

}  // namespace Velkor::JV80
