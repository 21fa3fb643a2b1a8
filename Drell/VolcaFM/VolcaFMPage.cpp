// The volca FM voice page: the DX7's page with envelopes that mark no sustain point (the
// instrument holds none) and operator boxes whose copy carries the operator's switch.

#include <vector>

#include "Drell/VolcaFM/VolcaFM.h"
#include "Omberly/DX7/DX7Pages.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Drell::VolcaFM::Voice {

using namespace zv;
using namespace zv::sp;

namespace {

// Beyond the fourth point: no segment is held.
constexpr int volcaFMNoSustain = 1000;

}  // namespace

const std::vector<SynthPath>& opParamPaths() {
  // The voice's operator parameters are the DX7's, then the switch.
  static const std::vector<SynthPath> paths = [] {
    std::vector<SynthPath> out = Omberly::DX7::opParamPaths();
    out.push_back({on});
    return out;
  }();
  return paths;
}

const PatchController& controller() {
  static const PatchController page = [] {
    const auto envItem = Omberly::DX7::opEnvItem(volcaFMNoSustain);
    return Omberly::DX7::voicePage(Omberly::DX7::opController({op}, PatchControllerEffects::ctrlBlocks({amp, mod}), envItem),
                                   Omberly::DX7::algoOpController({op}, envItem, opParamPaths()));
  }();
  return page;
}

}  // namespace Drell::VolcaFM::Voice
