// The JD-990 voice: the common block and tones A-D, sent as the common block and then the
// four tones in 256-byte slices; and the bank of 64 voices.

#include <memory>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"

namespace Velkor::JD990 {

using namespace zv;
using namespace zv::sp;

const BlockMap& jd990VoiceMap() {
  static const BlockMap map = [] {
    BlockMap out{{{common}, VelkorAddress(0), *jd990VoiceCommonWerk()}};
    // The tones follow the common block directly, 92 bytes each.
    for (int n = 0; n < 4; ++n) out.push_back({{tone, i(n)}, VelkorAddress(0x76) + VelkorAddress(0x5C) * n, *jd990VoiceToneWerk()});
    return out;
  }();
  return map;
}

const ValidBundle& jd990VoiceValid() {
  static const ValidBundle bundle = [] {
    std::vector<std::shared_ptr<const SinglePatchTruss>> trusses;
    for (const auto& entry : jd990VoiceMap()) trusses.push_back(entry.werk.truss());
    // Besides a message per block: the compact form.
    return MultiPatchTruss::fileDataCountBundle(trusses, {519}, true);
  }();
  return bundle;
}

const MultiWerkRef& jd990VoiceWerk() {
  static const MultiWerkRef werk = std::make_shared<const VelkorMultiPatchTrussWerk>(jd990SysexWerk().compactMultiPatchWerk(
      "Voice", jd990VoiceMap(),
      {.start = VelkorAddress(0x03000000),
       .initURL = Rsrc::syx("jd990-voice"),
       .sysexDataFn = jd990CompactSysexDataFn(jd990VoiceMap()),
       .valid = jd990VoiceValid()}));
  return werk;
}

const ValidBundle& jd990VoiceBankValid() {
  // The voice's own file is the compact one, so a bank of voices sent a message per block
  // (64 × 541) is named here too.
  static const ValidBundle bundle = MultiBankTruss::fileDataCountBundle(*jd990VoiceWerk()->truss(), 64, {33216, 34624}, true);
  return bundle;
}

const MultiBankWerkRef& jd990VoiceBankWerk() {
  static const MultiBankWerkRef werk = std::make_shared<const VelkorMultiBankTrussWerk>(jd990SysexWerk().compactMultiBankWerk(
      *jd990VoiceWerk(), 64,
      {.start = VelkorAddress(0x06000000), .initURL = Rsrc::syx("jd990-voice-bank"), .valid = jd990VoiceBankValid()}));
  return werk;
}

}  // namespace Velkor::JD990
