// The XV-2020: 41 multi-effect types, the one output "A" on every effect, outputs A, 1 and 2
// on tones and parts, Preset A-D voices and no SR-JV80 boards; its voice, voice bank,
// performance parts, performance and bank.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV2020 {
namespace {

using namespace zv;
using namespace zv::sp;

/// A redefinition of a base list's parameter: the same path and byte, the model's own span.
Parm replacing(SynthPath path, int b, ParmSpan span) {
  // Each caller writes the path and byte out again, and the fields passed as nullopt take nothing
  // from the base entry. The pair must match that entry exactly: out sits at 0x04 in the effect
  // list, but out/assign at 0x02 in the chorus list.
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

XV::OptionMap groupEntries(std::initializer_list<SynthPath> groups) {
  XV::OptionMap out;
  for (const auto& group : groups) {
    // The loop keeps the returned map alive until it ends, so each name can be moved out of it.
    // Assigning through [] lets a later group win where two share a key.
    for (auto& [key, name] : XV::xvPartGroupEntry(group)) out[key] = std::move(name);
  }
  return out;
}

/// `groups` with the SRX boards over them.
XV::OptionMap withSRXBoards(XV::OptionMap groups) {
  // A board's name replaces any name already on its key, where merge would keep the old one. The
  // parameter is a copy, so internalVoiceGroups() itself stays without boards.
  for (const auto& [key, name] : XV::xvSRXGroupOptions()) groups[key] = name;
  return groups;
}

// Works on a copy, so the four-entry tone map can be extended twice, under different labels, and
// stay as it was.
XV::OptionMap withKey(XV::OptionMap map, int key, const char* name) {
  map[key] = name;
  return map;
}

}  // namespace

// ---- Options ----

const XV::OptionMap& fxTypeOptions() {
  static const XV::OptionMap map = [] {
    XV::OptionMap out;
    // t runs from 0 to 40, one entry a turn. merge would skip a key already present, but these
    // keys are all different, so 41 entries result.
    for (int t = 0; t < 41; ++t) out.merge(XV::xvFXTypeOptionEntry(t));
    return out;
  }();
  return map;
}

const XV::OptionMap& fxOutOptions() {
  static const XV::OptionMap map = ParmSpan::makeOptions({"A"});
  return map;
}

const XV::OptionMap& toneOutAssignOptions() {
  // The keys skip 2 to 4, so they are written out rather than counted from a list of names. The
  // label is not the value: "1" is stored as 5 and "2" as 6.
  static const XV::OptionMap map{{0, "MFX"}, {1, "A"}, {5, "1"}, {6, "2"}};
  return map;
}

const XV::OptionMap& commonOutAssignOptions() {
  static const XV::OptionMap map = withKey(toneOutAssignOptions(), 13, "Tone");
  return map;
}

const XV::OptionMap& perfPartOutAssignOptions() {
  // Key 13 again, but labelled "Patch" where the voice common map says "Tone". The byte is the
  // same and only the wording depends on the level.
  static const XV::OptionMap map = withKey(toneOutAssignOptions(), 13, "Patch");
  return map;
}

// ---- Effects ----

const Parms& fxParms() {
  // The base has already had type and out redefined once for the XV-3080; this second layer
  // narrows 64 types to 41 and outputs A-C to A.
  static const Parms list = XV3080::fxParms() << Parms{replacing({type}, 0x00, ParmSpan::options(fxTypeOptions())),
                                                       replacing({out}, 0x04, ParmSpan::options(fxOutOptions()))};
  return list;
}

const Parms& chorusParms() {
  // Starts from the XV-5050's list, not the XV-3080's as the effect list does.
  static const Parms list = XV5050::chorusParms() << Parms{replacing({type}, 0x00, ParmSpan::opts({"Off", "Chorus"})),
                                                           replacing({out, assign}, 0x02, ParmSpan::options(fxOutOptions()))};
  return list;
}

const Parms& reverbParms() {
  static const Parms list = XV5050::reverbParms() << Parms{replacing({type}, 0x00, ParmSpan::opts({"Off", "Reverb"})),
                                                           replacing({out, assign}, 0x02, ParmSpan::options(fxOutOptions()))};
  return list;
}

const XV::SingleWerkRef& fxWerk() {
  static const XV::SingleWerkRef werk = XV::xvFXWerk(fxParms());
  return werk;
}

const XV::SingleWerkRef& chorusWerk() {
  static const XV::SingleWerkRef werk = XV::xvChorusWerk(chorusParms());
  return werk;
}

const XV::SingleWerkRef& reverbWerk() {
  static const XV::SingleWerkRef werk = XV::xvReverbWerk(reverbParms());
  return werk;
}

// ---- Voice ----

const Parms& voiceCommonParms() {
  static const Parms list =
      XV::xvVoiceCommonParms() << Parms{replacing({out, assign}, 0x27, ParmSpan::options(commonOutAssignOptions()))};
  return list;
}

const Parms& voiceToneParms() {
  static const Parms list = XV::xvVoiceToneParms() << Parms{replacing({out, assign}, 0x11, ParmSpan::options(toneOutAssignOptions()))};
  return list;
}

const XV::SingleWerkRef& voiceCommonWerk() {
  static const XV::SingleWerkRef werk = XV::xvVoiceCommonWerk(voiceCommonParms());
  return werk;
}

const XV::SingleWerkRef& voiceToneWerk() {
  static const XV::SingleWerkRef werk = XV::xvVoiceToneWerk(voiceToneParms());
  return werk;
}

const XV::MultiWerkRef& voiceWerk() {
  // All five arguments have one type, so swapping two of them still compiles. Keep the order
  // common, effect, chorus, reverb, tone.
  static const XV::MultiWerkRef werk = XV::xvVoiceWerk(*voiceCommonWerk(), *fxWerk(), *chorusWerk(), *reverbWerk(), *voiceToneWerk());
  return werk;
}

const XV::MultiBankWerkRef& voiceBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvVoiceBankWerk(*voiceWerk());
  return werk;
}

// ---- Part menus ----

const XV::OptionMap& internalVoiceGroups() {
  // Presets 0 to 3 are the four lists voicePresets() replaces with this model's names. Leaving out
  // 4 to 7 keeps Preset E-H off the menu.
  static const XV::OptionMap map =
      groupEntries({{}, {int_, user}, {int_, preset, i(0)}, {int_, preset, i(1)}, {int_, preset, i(2)}, {int_, preset, i(3)}, {int_, gm2}});
  return map;
}

const XV::OptionMap& voicePartGroups() {
  static const XV::OptionMap map = withSRXBoards(internalVoiceGroups());
  return map;
}

const XV::OptionMap& rhythmPartGroups() {
  static const XV::OptionMap map =
      withSRXBoards(groupEntries({{}, {int_, user}, {int_, preset, i(0)}, {int_, preset, i(1)}, {int_, gm2}}));
  return map;
}

const XV::Perf::Part::Config& partConfig() {
  // Designated initializers must follow the order in which Config declares its members.
  static const XV::Perf::Part::Config config{
      .voicePartGroups = voicePartGroups(),
      .rhythmPartGroups = rhythmPartGroups(),
      .voicePresets = voicePresets(),
      .rhythmPresets = rhythmPresets(),
  };
  return config;
}

const XV::OptionMap& waveGroupOptions() { return XV::xvSRXWaveGroupOptions(); }

// ---- Performance ----

const Parms& perfPartParms() {
  static const Parms list = XV5050::perfPartParms() << Parms{replacing({out, assign}, 0x1F, ParmSpan::options(perfPartOutAssignOptions())),
                                                             replacing({out, fx}, 0x20, ParmSpan::opts({"A"}))};
  return list;
}

const XV::SingleWerkRef& perfPartWerk() {
  // Size 0x31 is 49 bytes, against 33 on the XV-3080, and takes in the redefined bytes 0x1F and
  // 0x20.
  static const XV::SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(XV::sysexWerk().singlePatchWerk(
      "Perf Part", perfPartParms(), {.size = VelkorAddress(0x31), .start = VelkorAddress(0x2000), .randomize = &XV::xvPerfPartRandomize}));
  return werk;
}

const XV::MultiWerkRef& perfWerk() {
  // The common block is the XV-5050's own, while the effect, chorus and reverb werks are the ones
  // the voice uses.
  static const XV::MultiWerkRef werk = XV::xvPerfWerk(*XV5050::perfCommonWerk(), *fxWerk(), *chorusWerk(), *reverbWerk(),
                                                      *perfPartWerk(), 16, "xv2020-perf", {});
  return werk;
}

const XV::MultiBankWerkRef& perfBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvPerfBankWerk(*perfWerk(), "xv2020-perf-bank");
  return werk;
}

}  // namespace Velkor::XV2020
