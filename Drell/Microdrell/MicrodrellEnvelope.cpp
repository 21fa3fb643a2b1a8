// The four-stage envelope graph the microDrell and MS2000 pages draw beside an envelope's knobs,
// and its edit menu: every envelope of either editor copies onto any other.

#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Drell::Microdrell {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr double mdeStageMax = 127;
constexpr SynthPathItem mdeStages[] = {attack, decay, sustain, release};

std::vector<int> mdeRandomStages() {
  std::vector<int> out;
  for (std::size_t k = 0; k < std::size(mdeStages); ++k) out.push_back(static_cast<int>(randomUniform(128)));
  return out;
}

}  // namespace

PatchControllerPanelItem envDisplay(const std::string& label, int env) {
  std::vector<PatchControllerDisplayMap> maps;
  for (const SynthPathItem stage : mdeStages) {
    maps.push_back(PatchControllerDisplayMap::unit(SynthPath{sp::env, i(env), stage}, SynthPath{stage}, mdeStageMax));
  }
  return PatchControllerPanelItem::display(PatchControllerDisplay::dadsrEnv(), label, std::move(maps), SynthPath{sp::env});
}

PatchControllerEffect envMenu(int env) {
  std::vector<SynthPath> paths;
  for (const SynthPathItem stage : mdeStages) paths.push_back(SynthPath{sp::env, i(env), stage});
  // Init: no attack, half decay down to full sustain, no release.
  return PatchControllerEffect::editMenu(SynthPath{sp::env}, std::move(paths), "DrellMEnvelope", std::vector<int>{0, 64, 127, 0},
                                         &mdeRandomStages);
}

}  // namespace Drell::Microdrell
