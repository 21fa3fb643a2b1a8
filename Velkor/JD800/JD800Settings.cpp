// What a JD-800 module keeps of its connection: the device ID, the channel and the wave card
// in the slot. Kept as JSON in the editor's state and never sent to the instrument.

#include <memory>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800Shared.h"
#include "Velkor/Rsrc.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"

namespace Velkor::JD800 {

using namespace zv;
using namespace zv::sp;

const Parms& settingsParms() {
  // The byte indexes only number them: a settings object has no bytes.
  static const Parms list{
      Parm::make(std::nullopt, {deviceId}, 0, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::rng(IntRange{16, 31}, 1)),
      Parm::make(std::nullopt, {pcm}, 1, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::options(SOJD80Card::cardNameOptions())),
      Parm::make(std::nullopt, {channel}, 2, std::nullopt, std::nullopt, {}, std::nullopt, ParmSpan::max(15, 1)),
  };
  return list;
}

const std::shared_ptr<const JSONPatchTruss>& settingsTruss() {
  static const std::shared_ptr<const JSONPatchTruss> truss =
      std::make_shared<const JSONPatchTruss>("Settings", settingsParms().parms(), Rsrc::syx("jd800-settings"));
  return truss;
}

}  // namespace Velkor::JD800
