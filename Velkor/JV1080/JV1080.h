#pragma once

// The JV-1080 family's descriptions that its models, the other families and the application
// use. Every value is built once, on first use, and shared; any thread may read it.
//
// Only forward declarations here: the parameter tables include this header, and a table unit
// must stay cheap to compile. An effect table's entries are defined in JV1080Efx.h.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zv {
struct Parm;
struct Parms;
struct ParmSpan;
struct VelkorSysexTrussWerk;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
template <class V>
class SynthPathTree;
template <class Werk>
struct VelkorAddressMapEntry;
}  // namespace zv

namespace Velkor::JV1080 {

using OptionMap = std::map<int, std::string>;
using SynthPathInts = zv::SynthPathTree<int>;
using SingleWerkRef = std::shared_ptr<const zv::VelkorSinglePatchTrussWerk>;
using MultiWerkRef = std::shared_ptr<const zv::VelkorMultiPatchTrussWerk>;
using MultiBankWerkRef = std::shared_ptr<const zv::VelkorMultiBankTrussWerk>;

// ---- Framing ----

/// Model id 6A, four address bytes: F0 41 dev 6A 12, address, data, checksum, F7; requests
/// with 11 and four size bytes. Every werk of the family is made by its factories.
const zv::VelkorSysexTrussWerk& jvFamilySysexWerk();
/// The same werk under the name the JV/XP editors know it by.
inline const zv::VelkorSysexTrussWerk& jv1080SysexWerk() { return jvFamilySysexWerk(); }

// ---- Voice common ----
//
// 72 bytes: the name (0x00-0x0B), then one byte per parameter, except the tempo, which takes
// the low nibbles of 0x2C and 0x2D.

/// The 59 parameters after the name, in address order.
const zv::Parms& jv1080VoiceCommonParms();

const OptionMap& jv1080EfxCtrlSrcOptions();
const OptionMap& jv1080ChorusOutOptions();
const OptionMap& jv1080ReverbTypeOptions();
const OptionMap& jv1080ReverbHFDampOptions();
/// "xv-struct-1.pdf" ... "xv-struct-10.pdf": the picture of each structure type among the
/// library's files.
const OptionMap& jv1080StructureImageOptions();

// ---- Effects ----
//
// The twelve effect parameters are plain bytes whatever the type; the type decides what each
// slot is called and how its value reads. A slot a type's table does not name is unused.

struct EfxParam;
using EfxParams = std::map<int, EfxParam>;
using EfxParamsRef = std::shared_ptr<const EfxParams>;

/// The 40 type names, "Stereo-eq" ... "Chorus/Flanger".
const OptionMap& jv1080EfxTypeOptions();
/// One table per type, position = type. Types that share a display share the one table.
const std::vector<EfxParamsRef>& jv1080EfxParams();
/// The table of a type; null for a number that is no type (a byte from a file may hold
/// anything up to 127).
EfxParamsRef jv1080EfxParams(int type);

// The shared displays.
const zv::ParmSpan& jv1080EfxGainSpan();       // 0-30 shown -15...+15
const zv::ParmSpan& jv1080EfxPanSpan();        // 0-127 shown -64...+63
const zv::ParmSpan& jv1080EfxCoarseSpan();     // 0-36 shown -24...+12
const zv::ParmSpan& jv1080EfxEqFreqSpan();     // "200" ... "8000"
const zv::ParmSpan& jv1080EfxEqQSpan();        // "0.5" ... "9.0"
const zv::ParmSpan& jv1080EfxAmpTypeSpan();
const zv::ParmSpan& jv1080EfxHFDampSpan();     // the reverb's damping texts
const zv::ParmSpan& jv1080EfxRateSpan();       // "0.05" ... "10.0"
const zv::ParmSpan& jv1080EfxFineSpan();       // -100, -98 ... 100
const zv::ParmSpan& jv1080EfxFeedbackSpan();   // -98, -96 ... 98
const zv::ParmSpan& jv1080EfxBalanceSpan();    // "D100:0E" ... "D0:100E"
const zv::ParmSpan& jv1080EfxDelayTimeSpan();  // "0.0" ... "500.0"
const zv::ParmSpan& jv1080EfxPreDelaySpan();   // "0.0" ... "100.0"
const zv::ParmSpan& jv1080EfxTapDelaySpan();   // 200 ... 1000, then note values
const zv::ParmSpan& jv1080EfxLongDelaySpan();  // 200 ... 1000

// ---- Tone ----
//
// 129 bytes at 00 00 10 00 of a voice: one byte per parameter, the wave number in the low
// nibbles of 0x03 and 0x04, and the reverb send at address 01 00 (body byte 128).

/// The 128 parameters; within each controller its four destinations come before its depths.
const zv::Parms& jv1080VoiceToneParms();
/// "Voice Tone": one 140-byte message at 00 00 10 00.
const SingleWerkRef& jv1080VoiceToneWerk();
/// What a randomized tone always takes: an internal wave (group A or B at random), full
/// levels and ranges, pan 63, pitch key follow 100, no delay or random pitch.
SynthPathInts jv1080VoiceToneRandomize();

// ---- Waves ----

/// "1" ... "255" for the wave numbers 0-254.
const OptionMap& jv1080WaveNumberOptions();
/// "1 <name>" ... "255 <name>": internal group A.
const OptionMap& jv1080IntAWaveOptions();
/// "1 <name>" ... "193 <name>": internal group B.
const OptionMap& jv1080IntBWaveOptions();
/// The labels of a tone's wave number: group 0 (internal) and id 1 group A, any other id group
/// B; groups 1 and 2 the waves of the board with that id, or the plain numbers for an id no
/// board has.
const OptionMap& jv1080WaveOptions(int group, int groupId);

// ---- Voices ----
//
// A voice at 03 00 00 00: the common block, then tone n at 00 00 10 00 + 00 00 02 00 × n. The
// three variants differ in the common block only: the XP-80 adds the clock source, the
// JV-2080 the clock source and a category.

const zv::Parms& xp80VoiceCommonParms();
const zv::Parms& jv2080VoiceCommonParms();
/// Laid over a randomized common block: level 127, pan 64, effect to the mix at a level of
/// 90-127, no velocity range, clock source and category 0 where the block has them.
SynthPathInts jv1080CommonRandomize();
/// A random wave of the internal group: its group, group id and a number among that group's.
SynthPathInts jvRandomInternalWave();
/// A random effect type with each knob it uses inside the span the type gives it.
SynthPathInts jvFxRandomize();

/// "Voice Common": 72, 73 and 74 bytes, named in bytes 0-11.
const SingleWerkRef& jv1080VoiceCommonWerk();
const SingleWerkRef& xp80VoiceCommonWerk();
const SingleWerkRef& jv2080VoiceCommonWerk();
/// "Voice": the common block and four tones at 03 00 00 00.
const MultiWerkRef& jv1080VoiceWerk();
const MultiWerkRef& xp80VoiceWerk();
const MultiWerkRef& jv2080VoiceWerk();
/// 128 voices at 11 00 00 00, voice n at 11 nn 00 00.
const MultiBankWerkRef& jv1080VoiceBankWerk();
const MultiBankWerkRef& xp80VoiceBankWerk();
const MultiBankWerkRef& jv2080VoiceBankWerk();

// ---- Rhythm sets ----
//
// A set at 02 09 00 00: its 12-byte name, then note n (key 35 + n, n = 0-63) at 02 09 23+n 00,
// 58 bytes each. Every model of the family has the same sets.

/// The 57 parameters of a note block; the wave number takes the low nibbles of 0x03 and 0x04.
const zv::Parms& jv1080RhythmNoteParms();
/// What a randomized note always takes: on, an internal wave (group A or B at random), full
/// level to the mix, centred, no random pitch.
SynthPathInts jv1080RhythmNoteRandomize();

/// "Rhythm Common": the name only.
const SingleWerkRef& jv1080RhythmCommonWerk();
/// "Rhythm Note": one key's block.
const SingleWerkRef& jv1080RhythmNoteWerk();
/// The map entry of note n (0-63): path note/n at 23+n 00.
zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk> jv1080RhythmNoteEntry(int n);
/// "Rhythm": the common block, then the 64 notes.
const MultiWerkRef& jv1080RhythmWerk();
/// Two sets at 10 40 00 00, set n at 10 40+n 00 00. A message below 10 40 belongs to no set
/// and is left out.
const MultiBankWerkRef& jv1080RhythmBankWerk();

// ---- Performances ----
//
// A performance at 01 00 00 00: its common block (name, effects, tempo, each part's voice
// reserve), then part n at 00 00 10 00 + 00 00 01 00 × n, 32 of them in the bank at 10 00 00 00
// (performance n at 10 nn 00 00). The XP family and the JV-2080 grow both blocks at their ends
// and keep every address.

/// 51 parameters after the name; the tempo takes the low nibbles of 0x2D and 0x2E.
const zv::Parms& jv1080PerfCommonParms();
/// 18 parameters; the patch number takes the low nibbles of 0x04 and 0x05.
const zv::Parms& jv1080PerfPartParms();
/// "Perform", "Part 1" ... "Part 9", then "Part 11" ... "Part 16": no value names part 10.
const OptionMap& jv1080FxSourceOptions();
/// Laid over a randomized performance common: the voice common's fixed values where the
/// block has the path.
std::function<SynthPathInts()> jv1080PerfCommonRandomize(const zv::Parms& parms);
/// What a randomized part always plays: an internal patch among the first 128, user patches
/// twice as often as each preset group.
SynthPathInts jv1080PerfPartRandomize();
/// Part 10, which plays a rhythm set: the same, among the two sets every group holds.
SynthPathInts jv1080PerfRhythmPartRandomize();
/// Part 10's place among the parts (0-15).
constexpr int jv1080PerfRhythmPart = 9;

/// "Perf Common": 64 bytes, named in bytes 0-11.
const SingleWerkRef& jv1080PerfCommonWerk();
/// "Perf Part": 19 bytes.
const SingleWerkRef& jv1080PerfPartWerk();
/// Part 10's "Perf Part": the same block, drawn by `jv1080PerfRhythmPartRandomize`.
const SingleWerkRef& jv1080PerfRhythmPartWerk();
/// The map entry of part n (0-15): path part/n at 10+n 00.
zv::VelkorAddressMapEntry<zv::VelkorSinglePatchTrussWerk> jv1080PerfPartEntry(int n, const zv::VelkorSinglePatchTrussWerk& werk);
/// "Perf": the common block, then the 16 parts.
const MultiWerkRef& jv1080PerfWerk();
const MultiBankWerkRef& jv1080PerfBankWerk();

/// The XP family's blocks: the JV-1080 lists, then key mode and clock source (66 bytes), and
/// octave shift, local, send switch, send bank group and send volume (25 bytes).
const zv::Parms& xpPerfCommonParms();
const zv::Parms& xpPerfPartParms();
/// "Perf Common" of 66 bytes and "Perf Part" of 25, randomized as the JV-1080's blocks are.
const SingleWerkRef& xpPerfCommonWerk();
const SingleWerkRef& xpPerfPartWerk();
const SingleWerkRef& xpPerfRhythmPartWerk();
/// "Perf": the XP-80, XP-60, XP-50, XP-30 and JV-1010 performance, no initial file of its own.
const MultiWerkRef& xpPerfWerk();
/// 32 of them at 10 00 00 00, starting from "xp80-perf-bank".
const MultiBankWerkRef& xpPerfBankWerk();
inline const MultiWerkRef& xp80PerfWerk() { return xpPerfWerk(); }
inline const MultiBankWerkRef& xp80PerfBankWerk() { return xpPerfBankWerk(); }
/// "Patch" for 0, else "Group <n>".
std::string xpSendBankGroupLabel(int n);
/// "Off" for 128, else the number.
std::string xpSendVolumeLabel(int n);

/// The XP lists, then a clock source that reads "System" instead of "Seq" and two more EFX
/// sources (68 bytes), and the output select (26 bytes).
const zv::Parms& jv2080PerfCommonParms();
const zv::Parms& jv2080PerfPartParms();
const SingleWerkRef& jv2080PerfCommonWerk();
const SingleWerkRef& jv2080PerfPartWerk();
const SingleWerkRef& jv2080PerfRhythmPartWerk();
const MultiWerkRef& jv2080PerfWerk();
const MultiBankWerkRef& jv2080PerfBankWerk();

/// The names a performance page offers for a part's patch: by internal group id, the preset
/// groups' voice and rhythm-set names; the plain patch numbers for a group no board names;
/// the group choices (internal groups at id − 100, boards at their own id); and whether the
/// part output offers the three effect processors.
///
/// The lists are shared, not copied: the configurations that offer the same names hold the
/// same lists.
struct PerfPartConfig {
  using PresetLists = std::map<int, OptionMap>;
  std::shared_ptr<const PresetLists> voicePresets;
  std::shared_ptr<const PresetLists> rhythmPresets;
  std::shared_ptr<const OptionMap> patchNumberOptions;
  std::shared_ptr<const OptionMap> patchGroupOptions;
  bool multiFxOutAssign = false;
};

const PerfPartConfig& jv1080PartConfig();
/// The JV-1080's, with the Preset-E group (id 7, choice −93) and three effect processors.
const PerfPartConfig& jv2080PartConfig();
/// The XP-30's and JV-1010's: the JV-2080's lists, one effect processor.
const PerfPartConfig& xp30PerfCtrlConfig();
/// "001 <name>" ... "128 <name>".
const OptionMap& jv2080PresetEVoiceNames();
const OptionMap& jv2080PresetERhythmNames();

// ---- Globals ----
//
// One block at 00 00 00 00, sent whole. Each longer model appends to the one before it, so the
// first 40 bytes always read as a JV-1080 global.

/// 39 parameters over 40 bytes; the patch number takes the low nibbles of 0x04 and 0x05.
const zv::Parms& jv1080GlobalParms();
/// 82 bytes: transmit, keyboard, pedals 1-2, controllers 1-2, hold and seven bank selects.
const zv::Parms& xp50GlobalParms();
/// 96 bytes: pedals 3-4 and the arpeggiator.
const zv::Parms& xp80GlobalParms();
/// 98 bytes: the system tempo in the low nibbles of 0x60 and 0x61.
const zv::Parms& jv2080GlobalParms();
/// 102 bytes: controllers 3 and 4.
const zv::Parms& jv1010GlobalParms();

const OptionMap& xpKeyVeloOptions();

/// "Global": 40, 82, 96, 98 and 102 bytes, each with an initial file of its own.
const SingleWerkRef& jv1080GlobalWerk();
const SingleWerkRef& xp50GlobalWerk();
const SingleWerkRef& xp80GlobalWerk();
const SingleWerkRef& jv2080GlobalWerk();
const SingleWerkRef& jv1010GlobalWerk();

}  // namespace Velkor::JV1080

// ---- Modules ----
//
// The seven models the application offers. Each module truss is built once, on first use,
// with its editor, its performance page and its sidebar; any thread may read it.

namespace zv {
class BasicModuleTruss;
}  // namespace zv

namespace Velkor::JV1080::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Velkor::JV1080::Module
namespace Velkor::XP80::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Velkor::XP80::Module
namespace Velkor::XP60::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Velkor::XP60::Module
namespace Velkor::XP50::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Velkor::XP50::Module
namespace Velkor::XP30::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Velkor::XP30::Module
namespace Velkor::JV2080::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Velkor::JV2080::Module
namespace Velkor::JV1010::Module {
const std::shared_ptr<const zv::BasicModuleTruss>& truss();
}  // namespace Velkor::JV1010::Module
