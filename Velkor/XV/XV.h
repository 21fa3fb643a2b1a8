#pragma once

// The XV family's descriptions that its models, editor pages and the application use: the
// framing, the editor configuration, the effect blocks and the voice. Every value is built
// once, on first use, and shared; any thread may read it.
//
// Mostly forward declarations: the parameter tables include this header, and a table unit must
// stay cheap to compile. The multi-effect type table itself is in XVFX.h.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

namespace zv {
struct Parm;
struct Parms;
struct ParmSpan;
struct VelkorSysexTrussWerk;
class PatchTruss;
class VelkorSinglePatchTrussWerk;
class VelkorMultiPatchTrussWerk;
class VelkorMultiBankTrussWerk;
template <class V>
class SynthPathTree;
template <class A, class B>
struct Iso;
}  // namespace zv

namespace Velkor::XV {

struct FXParam;

using OptionMap = std::map<int, std::string>;
using SynthPathInts = zv::SynthPathTree<int>;
using SingleWerkRef = std::shared_ptr<const zv::VelkorSinglePatchTrussWerk>;
using MultiWerkRef = std::shared_ptr<const zv::VelkorMultiPatchTrussWerk>;
using MultiBankWerkRef = std::shared_ptr<const zv::VelkorMultiBankTrussWerk>;
/// Slot number to label and display: what one effect type makes of the generic slots.
using FXParams = std::map<int, FXParam>;

// ---- Framing and editor configuration ----

/// Model id 00 10, four address bytes: F0 41 dev 00 10 12, address, data, checksum, F7;
/// requests with 11 and four size bytes. Every werk of the family is made by its factories.
const zv::VelkorSysexTrussWerk& sysexWerk();

namespace Perf::Part {

/// A model's part menus: the groups a part may choose from, and the names inside the
/// internal preset groups (keyed `preset/n`, `gm2`).
struct Config {
  OptionMap voicePartGroups;
  OptionMap rhythmPartGroups;
  zv::SynthPathMap<OptionMap> voicePresets;
  zv::SynthPathMap<OptionMap> rhythmPresets;
};

}  // namespace Perf::Part

/// What the shared editor pages need to know of one model.
struct CtrlConfig {
  /// Group type × 100 + group id to its name.
  OptionMap waveGroupOptions;
  Perf::Part::Config partConfig;
  std::shared_ptr<const zv::PatchTruss> perfTruss;
  std::shared_ptr<const zv::PatchTruss> voiceTruss;
  std::shared_ptr<const zv::PatchTruss> fxTruss;
  int partCount = 16;

  /// Only the 32-part models route parts to outputs of their own; part 30 tells them apart.
  bool hasPartOutAssign() const;
  bool hasPartScaleTune() const;
};

// ---- Effect blocks ----
//
// Every voice, rhythm set and performance holds three: "FX" (145 bytes) at 02 00, "Chorus" (52)
// at 04 00 and "Reverb" (83) at 06 00 of its owner. The type-dependent slots hold four nibbles
// each, 32768 being the neutral value.

/// "CC 1" ... "CC 95" without 32, then "Bend", "Aftertouch", "System 1" ... "System 4" (101).
const OptionMap& xvFXCtrlSourceOptions();
/// 0 "Off", then "1" ... "16".
const OptionMap& xvFXCtrlAssignOptions();
/// "A" ... "D": the XV-5080's four outputs.
const OptionMap& xvFXOutOptions();

/// The types the second and third multi-effect of a performance may take, and which the
/// first must use for them to sound. The two menus below and the panels' dimming read it.
const std::set<int>& xvMFXBCTypes();
/// All 91 types, "n: name".
const OptionMap& xvMFXTypeOptions();
/// All 91, those of `xvMFXBCTypes` marked " ♢".
const OptionMap& xvMFXATypeOptions();
/// Only those of `xvMFXBCTypes`, unmarked.
const OptionMap& xvMFXBCTypeOptions();
inline const OptionMap& xvFXTypeOptionsMarked() { return xvMFXATypeOptions(); }
inline const OptionMap& xvFXTypeOptionsSubset() { return xvMFXBCTypeOptions(); }

/// The fixed part of a randomized multi-effect: a type drawn among `types`, output A, sends of
/// 64-127, no control depth, and each slot the type defines inside that slot's range.
SynthPathInts xvMFXRandomize(const std::vector<int>& types);
/// A randomized chorus or reverb sounds at full level on output A.
SynthPathInts xvChorusReverbRandomize();

/// The block builders over a model's parameter list.
/// Size and start are seven-bit address literals (0x0111 is 145 bytes).
zv::VelkorSinglePatchTrussWerk xvEffectBlockWerk(const zv::Parms& parms, int size, int start, const std::string& name,
                                                 std::function<SynthPathInts()> randomize);
SingleWerkRef xvFXWerk(const zv::Parms& parms);
/// The same, drawing its random type among `types`.
SingleWerkRef xvFXWerk(const zv::Parms& parms, std::vector<int> types);
SingleWerkRef xvChorusWerk(const zv::Parms& parms);
SingleWerkRef xvReverbWerk(const zv::Parms& parms);

/// A chorus or reverb list with the four-way output at 02 appended; the later path wins.
zv::Parms xv5080EffectParms(const zv::Parms& base);
const zv::Parms& xv5080FXParms();
const zv::Parms& xv5080ChorusParms();
const zv::Parms& xv5080ReverbParms();
const SingleWerkRef& xv5080FXWerk();
const SingleWerkRef& xv5080ChorusWerk();
const SingleWerkRef& xv5080ReverbWerk();

/// The slots of each chorus type (0-3) and reverb type (0-5).
const std::vector<FXParams>& xvChorusTypeParams();
const std::vector<FXParams>& xvReverbTypeParams();
/// The slots of a stored type value; empty for a value no type has (files and devices may
/// hold any byte).
const FXParams& xvChorusTypeParams(int type);
const FXParams& xvReverbTypeParams(int type);

// ---- Waves ----

/// 0 "Off", then the 1083 internal waves.
const std::vector<std::string>& xvWaveNames();
const OptionMap& xvWaveOptions();

// ---- Voice blocks ----

/// "Voice Common": 79 bytes, named in bytes 0-11.
SingleWerkRef xvVoiceCommonWerk(const zv::Parms& parms);
/// "Voice Tone": 137 bytes at 20 00; a voice places its four tones itself.
SingleWerkRef xvVoiceToneWerk(const zv::Parms& parms);
/// The fixed part of a randomized common block and tone block. The tone's is every fixed
/// value the family knows; a builder keeps only those its list has a parameter for.
SynthPathInts xvVoiceCommonRandomize();
SynthPathInts xvVoiceToneRandomize();

const OptionMap& xvVoiceOutAssignOptions();
const OptionMap& xvToneOutAssignOptions();
const OptionMap& xvMatrixSourceOptions();
/// Stored 44-84 shown -200 ... +200.
const zv::Iso<float, float>& xvPitchKeyTrackIso();
/// 0-127 as numbers, 128-149 as note lengths "1/64t" ... "2/1".
const zv::Iso<float, std::string>& xvLFORateIso();
/// 0 "C-1", a semitone a step.
const zv::Iso<float, std::string>& xvKeyNameIso();

/// The family's lists (those of the XV-5050): 65 common and 125 tone parameters.
const zv::Parms& xvVoiceCommonParms();
const zv::Parms& xvVoiceToneParms();

/// "Voice Tone Mix": 41 bytes at 10 00, the structures and the tones' key and velocity ranges.
const zv::Parms& xvVoiceToneMixParms();
const SingleWerkRef& xvVoiceToneMixWerk();
/// Four tones on over the whole keyboard and velocity range, no fades, the first structure.
SynthPathInts xvToneMixRandomValues();
/// "xv-struct-1.pdf" ... "xv-struct-10.pdf".
const std::vector<std::string>& xvStructureImageNames();

// ---- Wave groups ----

/// The union of what `name` makes of each board of a table; a later entry wins a key.
template <class Board>
OptionMap boardOptions(const std::map<int, Board>& boards, const std::function<OptionMap(int, const Board&)>& name) {
  OptionMap out;
  for (const auto& [id, board] : boards) {
    for (auto& [key, text] : name(id, board)) out[key] = std::move(text);
  }
  return out;
}

/// Key 100 + id, "SRJV: " and the board's name, one per SR-JV80 board.
const OptionMap& xvSRJVBoardOptions();
/// Key 200 + id, "SRX: " and the board's name, one per SRX board.
const OptionMap& xvSRXBoardOptions();
/// 0 "Off", 1 "Internal".
const OptionMap& xvBoardOffInternalOptions();
/// "Off", "Internal" and the SRX boards.
const OptionMap& xvSRXWaveGroupOptions();

// ---- The XV-5080 voice ----

const OptionMap& xv5080VoiceOutOptions();
const OptionMap& xv5080ToneOutOptions();
const zv::Parms& xv5080VoiceCommonParms();
const zv::Parms& xv5080VoiceToneParms();
const SingleWerkRef& xv5080VoiceCommonWerk();
const SingleWerkRef& xv5080VoiceToneWerk();
const OptionMap& xv5080WaveGroupOptions();
/// "Voice" at 1F 00 00 00: common, the three effects, the tone mix and four tones.
const MultiWerkRef& xv5080VoiceWerk();
/// 128 voices at 30 00 00 00, voice n at 30 nn 00 00.
const MultiBankWerkRef& xv5080VoiceBankWerk();

}  // namespace Velkor::XV

// The base lists the other models redefine a few parameters of.
namespace Velkor::XV5050 {

const zv::Parms& fxParms();
const zv::Parms& chorusParms();
const zv::Parms& reverbParms();
const XV::SingleWerkRef& fxWerk();
/// A performance's multi-effects B and C: the same block, drawing its random type among the
/// types they offer.
const XV::SingleWerkRef& fxBCWerk();
const XV::SingleWerkRef& chorusWerk();
const XV::SingleWerkRef& reverbWerk();
inline const XV::OptionMap& fxTypeOptions() { return XV::xvMFXTypeOptions(); }

}  // namespace Velkor::XV5050

namespace Velkor::XV3080 {

const XV::OptionMap& commonOutAssignOptions();
const XV::OptionMap& toneOutAssignOptions();
const zv::Parms& voiceCommonParms();
const zv::Parms& voiceToneParms();
/// "Off", "Internal", the SRX boards, then the SR-JV80 boards.
const XV::OptionMap& waveGroupOptions();

}  // namespace Velkor::XV3080
