#pragma once

// What makes the XV-2020, XV-3080 and XV-5050 differ from one another: effect blocks with fewer
// types and outputs, output lists, voice blocks, part groups and preset names, and each
// model's voice, voice bank, performance and performance bank. Every value is built once, on
// first use, and shared; any thread may read it.
//
// A model's list is the base list followed by the parameters it redefines; a truss keys its
// parameters by path, so the later definition is the one in force.

#include <span>
#include <string_view>
#include <vector>

#include "Velkor/XV/XVPerf.h"

namespace Velkor::XV {

/// {i: "i: name"} for one multi-effect type; a model offers the first n of them.
OptionMap xvFXTypeOptionEntry(int i);

/// "Voice" at 1F 00 00 00 over a model's blocks: common, the three effects, the tone mix and
/// the one tone block four times. Every model reads the initial file "xv5050-voice".
MultiWerkRef xvVoiceWerk(const zv::VelkorSinglePatchTrussWerk& common, const zv::VelkorSinglePatchTrussWerk& fx,
                         const zv::VelkorSinglePatchTrussWerk& chorus, const zv::VelkorSinglePatchTrussWerk& reverb,
                         const zv::VelkorSinglePatchTrussWerk& tone);
/// 128 voices at 30 00 00 00, voice n at 30 nn 00 00, from "xv5050-voice-bank".
MultiBankWerkRef xvVoiceBankWerk(const zv::VelkorMultiPatchTrussWerk& voice);

/// 64 performances at 20 00 00 00, performance n at 20 nn 00 00.
MultiBankWerkRef xvPerfBankWerk(const zv::VelkorMultiPatchTrussWerk& perf, const std::string& initFile);

}  // namespace Velkor::XV

namespace Velkor::XV3080 {

/// Types 0-63.
const XV::OptionMap& fxTypeOptions();
/// "A", "B", "C".
const XV::OptionMap& fxOutOptions();

const zv::Parms& fxParms();
const zv::Parms& chorusParms();
const zv::Parms& reverbParms();
const XV::SingleWerkRef& fxWerk();
const XV::SingleWerkRef& chorusWerk();
const XV::SingleWerkRef& reverbWerk();
const XV::SingleWerkRef& voiceCommonWerk();
const XV::SingleWerkRef& voiceToneWerk();

// The names of the instrument's preset patches, 128 a bank and 256 in GM2; two rhythm sets a
// bank and nine in GM2.
std::span<const std::string_view> voicePresetA();
std::span<const std::string_view> voicePresetB();
std::span<const std::string_view> voicePresetC();
std::span<const std::string_view> voicePresetD();
std::span<const std::string_view> voicePresetE();
std::span<const std::string_view> voicePresetF();
std::span<const std::string_view> voicePresetG();
std::span<const std::string_view> voicePresetH();
std::span<const std::string_view> voiceGM2Presets();
std::span<const std::string_view> rhythmPresetA();
std::span<const std::string_view> rhythmPresetB();
std::span<const std::string_view> rhythmPresetC();
std::span<const std::string_view> rhythmPresetD();
std::span<const std::string_view> rhythmPresetE();
std::span<const std::string_view> rhythmPresetF();
std::span<const std::string_view> rhythmPresetG();
std::span<const std::string_view> rhythmPresetH();
std::span<const std::string_view> rhythmGM2Presets();

/// Keyed `preset/0` ... `preset/7` and `gm2`, each its names by position.
const zv::SynthPathMap<XV::OptionMap>& voicePresets();
const zv::SynthPathMap<XV::OptionMap>& rhythmPresets();

const XV::MultiWerkRef& voiceWerk();
const XV::MultiBankWerkRef& voiceBankWerk();

/// "Perf Common" over the XV-5050's list, dealing the XV-3080's 128 voices.
const XV::SingleWerkRef& perfCommonWerk();
/// "Perf Part": 33 bytes at 20 00.
const XV::SingleWerkRef& perfPartWerk();
/// "Performance" at 10 00 00 00: common, one multi-effect, chorus, reverb, 16 MIDI and 16 part
/// blocks.
const XV::MultiWerkRef& perfWerk();
const XV::MultiBankWerkRef& perfBankWerk();

/// "Rhythm" at 1F 10 00 00 over the model's effects and outputs.
const XV::MultiWerkRef& rhythmWerk();
/// "Global" at 00 00 00 00: the common block and 32 parts of scale tuning.
const XV::MultiWerkRef& globalWerk();

}  // namespace Velkor::XV3080

namespace Velkor::XV2020 {

/// Types 0-40.
const XV::OptionMap& fxTypeOptions();
/// "A" only.
const XV::OptionMap& fxOutOptions();
/// 0 "MFX", 1 "A", 5 "1", 6 "2".
const XV::OptionMap& toneOutAssignOptions();
/// The tone's and 13 "Tone".
const XV::OptionMap& commonOutAssignOptions();
/// The tone's and 13 "Patch".
const XV::OptionMap& perfPartOutAssignOptions();

const zv::Parms& fxParms();
const zv::Parms& chorusParms();
const zv::Parms& reverbParms();
const zv::Parms& voiceCommonParms();
const zv::Parms& voiceToneParms();
const XV::SingleWerkRef& fxWerk();
const XV::SingleWerkRef& chorusWerk();
const XV::SingleWerkRef& reverbWerk();
const XV::SingleWerkRef& voiceCommonWerk();
const XV::SingleWerkRef& voiceToneWerk();

std::span<const std::string_view> voicePresetA();
std::span<const std::string_view> voicePresetB();
std::span<const std::string_view> voicePresetC();
std::span<const std::string_view> voicePresetD();
std::span<const std::string_view> rhythmPresetA();
std::span<const std::string_view> rhythmPresetB();

/// "---", "User", "Preset A" ... "Preset D", "GM2".
const XV::OptionMap& internalVoiceGroups();
/// The internal voice groups and the SRX boards; no SR-JV80 boards.
const XV::OptionMap& voicePartGroups();
/// "---", "User", "Preset A", "Preset B", "GM2" and the SRX boards.
const XV::OptionMap& rhythmPartGroups();
/// Its own Preset A-D names and the XV-3080's from E on; both maps hold nine lists.
const zv::SynthPathMap<XV::OptionMap>& voicePresets();
const zv::SynthPathMap<XV::OptionMap>& rhythmPresets();
const XV::Perf::Part::Config& partConfig();
/// "Off", "Internal" and the SRX boards.
const XV::OptionMap& waveGroupOptions();

const XV::MultiWerkRef& voiceWerk();
const XV::MultiBankWerkRef& voiceBankWerk();

/// The XV-5050's part list with outputs "MFX", "A", "1", "2", "Patch" and the one effect
/// output "A".
const zv::Parms& perfPartParms();
/// "Perf Part": 49 bytes at 20 00.
const XV::SingleWerkRef& perfPartWerk();
const XV::MultiWerkRef& perfWerk();
const XV::MultiBankWerkRef& perfBankWerk();

const XV::MultiWerkRef& rhythmWerk();
/// "Global" at 02 00 00 00: the XV-5050's common block alone.
const XV::MultiWerkRef& globalWerk();

}  // namespace Velkor::XV2020

namespace Velkor::XV5050 {

const XV::SingleWerkRef& voiceCommonWerk();
const XV::SingleWerkRef& voiceToneWerk();
const XV::MultiWerkRef& voiceWerk();
const XV::MultiBankWerkRef& voiceBankWerk();

/// The tone outputs and 13 "Patch": "MFX", "A", "B", "1" ... "4".
const XV::OptionMap& perfPartOutAssignOptions();
/// The XV-3080's part list with its own outputs, then tone modifications at 33-36 and the
/// part's scale tune at 37-48.
const zv::Parms& perfPartParms();
/// "Perf Part": 49 bytes at 20 00.
const XV::SingleWerkRef& perfPartWerk();
const XV::SingleWerkRef& perfCommonWerk();

/// "---", "User", "Preset A" ... "Preset H", "GM2" (no Card).
const XV::OptionMap& internalPartGroups();
/// The internal groups and the SRX boards.
const XV::OptionMap& voicePartGroups();
const XV::OptionMap& rhythmPartGroups();
const zv::SynthPathMap<XV::OptionMap>& voicePresets();
const zv::SynthPathMap<XV::OptionMap>& rhythmPresets();
const XV::Perf::Part::Config& partConfig();

/// "Performance" at 10 00 00 00, with its second and third multi-effect after the parts.
const XV::MultiWerkRef& perfWerk();
const XV::MultiBankWerkRef& perfBankWerk();

const XV::MultiWerkRef& rhythmWerk();

/// 28 parameters over 33 bytes (byte 10 unused): tuning, channels, the scale, controllers,
/// clock and tempo; the multi-byte values spread by their parameter number.
const zv::Parms& globalCommonParms();
/// `on`, then four bands of low and high frequency and gain, band n at 1 + 4n.
const zv::Parms& globalEqParms();
/// "Global Common": 33 bytes at 00 00.
const XV::SingleWerkRef& globalCommonWerk();
/// "Global Eq": 17 bytes at 02 00.
const XV::SingleWerkRef& globalEqWerk();
/// "Global" at 02 00 00 00: common and eq.
const XV::MultiWerkRef& globalWerk();

}  // namespace Velkor::XV5050
