// The XV-5050, whose lists the family builds on: its voice and voice bank, its 49-byte
// performance parts (tone modifications and the part's own scale tune), its part menus and its
// performance with three multi-effects, and the bank of 64.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XVModels.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV5050 {
namespace {

using namespace zv;
using namespace zv::sp;

Parm byteParm(SynthPath path, int b, ParmSpan span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

ParmSpan bipolar() { return ParmSpan::rng(std::nullopt, -64); }

}  // namespace

// ---- Voice ----

const XV::SingleWerkRef& voiceCommonWerk() {
  static const XV::SingleWerkRef werk = XV::xvVoiceCommonWerk(XV::xvVoiceCommonParms());
  return werk;
}

const XV::SingleWerkRef& voiceToneWerk() {
  static const XV::SingleWerkRef werk = XV::xvVoiceToneWerk(XV::xvVoiceToneParms());
  return werk;
}

const XV::MultiWerkRef& voiceWerk() {
  static const XV::MultiWerkRef werk = XV::xvVoiceWerk(*voiceCommonWerk(), *fxWerk(), *chorusWerk(), *reverbWerk(), *voiceToneWerk());
  return werk;
}

const XV::MultiBankWerkRef& voiceBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvVoiceBankWerk(*voiceWerk());
  return werk;
}

// ---- Performance parts ----

const XV::OptionMap& perfPartOutAssignOptions() {
  static const XV::OptionMap map = [] {
    XV::OptionMap out = XV::xvToneOutAssignOptions();
    out[13] = "Patch";
    return out;
  }();
  return map;
}

const Parms& perfPartParms() {
  static const Parms list = [] {
    Parms more{
        byteParm({out, assign}, 0x1F, ParmSpan::options(perfPartOutAssignOptions())),
        byteParm({decay}, 0x21, bipolar()),
        byteParm({vib, rate}, 0x22, bipolar()),
        byteParm({vib, depth}, 0x23, bipolar()),
        byteParm({vib, delay}, 0x24, bipolar()),
    };
    return XV3080::perfPartParms() << std::move(more)
                                   << Parms::prefix({scale, tune}, 12, VelkorAddress(1), Parms{byteParm({}, 0x25, bipolar())});
  }();
  return list;
}

const XV::SingleWerkRef& perfPartWerk() {
  static const XV::SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(XV::sysexWerk().singlePatchWerk(
      "Perf Part", perfPartParms(), {.size = VelkorAddress(0x31), .start = VelkorAddress(0x2000), .randomize = &XV::xvPerfPartRandomize}));
  return werk;
}

const XV::SingleWerkRef& perfCommonWerk() {
  static const XV::SingleWerkRef werk = XV::xvPerfCommonWerk(perfCommonParms(), 64);
  return werk;
}

// ---- Part menus ----

const XV::OptionMap& internalPartGroups() {
  static const XV::OptionMap map = [] {
    std::vector<SynthPath> groups{{}, {int_, user}};
    for (int k = 0; k < 8; ++k) groups.push_back({int_, preset, i(k)});
    groups.push_back({int_, gm2});
    XV::OptionMap out;
    for (const auto& group : groups) {
      for (auto& [key, name] : XV::xvPartGroupEntry(group)) out[key] = std::move(name);
    }
    return out;
  }();
  return map;
}

const XV::OptionMap& voicePartGroups() {
  static const XV::OptionMap map = [] {
    XV::OptionMap out = internalPartGroups();
    for (const auto& [key, name] : XV::xvSRXGroupOptions()) out[key] = name;
    return out;
  }();
  return map;
}

const XV::OptionMap& rhythmPartGroups() { return voicePartGroups(); }

const zv::SynthPathMap<XV::OptionMap>& voicePresets() { return XV3080::voicePresets(); }

const zv::SynthPathMap<XV::OptionMap>& rhythmPresets() { return XV3080::rhythmPresets(); }

const XV::Perf::Part::Config& partConfig() {
  static const XV::Perf::Part::Config config{
      .voicePartGroups = voicePartGroups(),
      .rhythmPartGroups = rhythmPartGroups(),
      .voicePresets = voicePresets(),
      .rhythmPresets = rhythmPresets(),
  };
  return config;
}

// ---- Performance ----

const XV::MultiWerkRef& perfWerk() {
  // Its second and third multi-effect lie below the parts but come after them in the map. The
  // initial file is its own: "xv5050-perf" holds the XV-5080's layout, with 33-byte parts and
  // one multi-effect, and would leave this one's longer parts and two effects at zero.
  static const XV::MultiWerkRef werk = XV::xvPerfWerk(
      *perfCommonWerk(), *fxWerk(), *chorusWerk(), *reverbWerk(), *perfPartWerk(), 16, "xv5050-perf16",
      {{{fx, i(1)}, VelkorAddress(0x0800), *fxBCWerk()}, {{fx, i(2)}, VelkorAddress(0x0A00), *fxBCWerk()}});
  return werk;
}

const XV::MultiBankWerkRef& perfBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvPerfBankWerk(*perfWerk(), "xv5050-perf-bank");
  return werk;
}

}  // namespace Velkor::XV5050
