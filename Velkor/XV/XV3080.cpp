// The XV-3080: 64 multi-effect types, three outputs on every effect, outputs A-C and 1-6 on
// tones and parts, and its voice, voice bank, 33-byte performance parts, performance and bank.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XVFX.h"
#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVPerf.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"

namespace Velkor::XV {

// One entry, keyed by the type number itself, for callers to merge into a table of the length they
// need. The number is passed on unchecked.
OptionMap xvFXTypeOptionEntry(int i) { return {{i, FX::numberedName(i)}}; }

}  // namespace Velkor::XV

namespace Velkor::XV3080 {
namespace {

using namespace zv;
using namespace zv::sp;

/// A redefinition of a base list's parameter: the same path and byte, the model's own span.
Parm replacing(SynthPath path, int b, ParmSpan span) {
  return Parm::make(std::nullopt, std::move(path), b, std::nullopt, std::nullopt, {}, std::nullopt, std::move(span));
}

}  // namespace

const XV::OptionMap& fxTypeOptions() {
  static const XV::OptionMap map = [] {
    XV::OptionMap out;
    // Keys 0 to 63. The XV-2020 builds its table from the same entries and stops after 40, so a
    // type number has the same name on both models.
    for (int t = 0; t < 64; ++t) out.merge(XV::xvFXTypeOptionEntry(t));
    return out;
  }();
  return map;
}

const XV::OptionMap& fxOutOptions() {
  static const XV::OptionMap map = ParmSpan::makeOptions({"A", "B", "C"});
  return map;
}

const Parms& fxParms() {
  // The XV-2020 builds its effect list on this one, so another redefinition added here reaches
  // that model too, unless it overrides the same parameter.
  static const Parms list = XV5050::fxParms() << Parms{replacing({type}, 0x00, ParmSpan::options(fxTypeOptions())),
                                                       replacing({out}, 0x04, ParmSpan::options(fxOutOptions()))};
  return list;
}

const Parms& chorusParms() {
  // The XV-2020's chorus list ends before "Delay", so the choices the two models share stand first
  // and in the same order.
  static const Parms list = XV5050::chorusParms() << Parms{replacing({type}, 0x00, ParmSpan::opts({"Off", "Chorus", "Delay"})),
                                                           replacing({out, assign}, 0x02, ParmSpan::options(fxOutOptions()))};
  return list;
}

// Only "Off" and "Reverb" are shared with the XV-2020; the three "Bright" types follow them.
const Parms& reverbParms() {
  static const Parms list =
      XV5050::reverbParms() << Parms{
          replacing({type}, 0x00, ParmSpan::opts({"Off", "Reverb", "Bright Room", "Bright Hall", "Bright Plate"})),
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

const XV::SingleWerkRef& voiceCommonWerk() {
  static const XV::SingleWerkRef werk = XV::xvVoiceCommonWerk(voiceCommonParms());
  return werk;
}

const XV::SingleWerkRef& voiceToneWerk() {
  static const XV::SingleWerkRef werk = XV::xvVoiceToneWerk(voiceToneParms());
  return werk;
}

const XV::MultiWerkRef& voiceWerk() {
  // Asking for the voice werk first builds the five blocks it is made of. They are passed by
  // position and have one type, so the compiler cannot notice two in the wrong order.
  static const XV::MultiWerkRef werk = XV::xvVoiceWerk(*voiceCommonWerk(), *fxWerk(), *chorusWerk(), *reverbWerk(), *voiceToneWerk());
  return werk;
}

const XV::MultiBankWerkRef& voiceBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvVoiceBankWerk(*voiceWerk());
  return werk;
}

const XV::SingleWerkRef& perfPartWerk() {
  // 0x21 is 33 bytes, offsets 0x00 to 0x20. A parameter placed at 0x21 or later would lie outside
  // the part.
  static const XV::SingleWerkRef werk = std::make_shared<const VelkorSinglePatchTrussWerk>(XV::sysexWerk().singlePatchWerk(
      "Perf Part", perfPartParms(), {.size = VelkorAddress(0x21), .start = VelkorAddress(0x2000), .randomize = &XV::xvPerfPartRandomize}));
  return werk;
}

const XV::SingleWerkRef& perfCommonWerk() {
  // The XV-5050's common list, with the XV-3080's 128 voices to deal.
  static const XV::SingleWerkRef werk = XV::xvPerfCommonWerk(XV5050::perfCommonParms(), 128);
  return werk;
}

const XV::MultiWerkRef& perfWerk() {
  // Uses this model's own common block, dealt from 128 voices, where the XV-2020 passes the
  // XV-5050's. The effect, chorus and reverb werks are the same objects the voice is built from.
  static const XV::MultiWerkRef werk = XV::xvPerfWerk(*perfCommonWerk(), *fxWerk(), *chorusWerk(), *reverbWerk(), *perfPartWerk(), 16,
                                                      "xv3080-perf", {});
  return werk;
}

const XV::MultiBankWerkRef& perfBankWerk() {
  static const XV::MultiBankWerkRef werk = XV::xvPerfBankWerk(*perfWerk(), "xv3080-perf-bank");
  return werk;
}

}  // namespace Velkor::XV3080
