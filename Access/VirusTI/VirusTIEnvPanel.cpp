// The Virus TI's envelope panel, used for all four envelopes, and its edit menu.

#include <string>
#include <vector>

#include "Access/VirusTI/VirusTI.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Vocabulary/Random.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiEnvItem = PatchControllerPanelItem;

// The order here is a contract with envEditMenu, which pairs its fixed and random values with
// these paths by position. Sustain appears twice, as the level and, one step deeper, as its slope.
const std::vector<SynthPath>& tiEnvStages() {
  static const std::vector<SynthPath> stages{{attack}, {decay}, {sustain}, {sustain, slop}, {release}};
  return stages;
}

}  // namespace

// The prefix chooses which envelope the panel edits, so the stage paths inside stay relative to
// it. The label goes on the drawing alone, and the knobs keep the same captions for each envelope.
// A new controller is built and returned by value on each call, because the result depends on the
// arguments.
PatchController envController(const SynthPath& prefix, const std::string& label) {
  // The drawing leaves out the sustain slope: it shows the four times and the level.
  std::vector<PatchControllerDisplayMap> maps;
  for (const SynthPathItem stage : {attack, decay, sustain, release})
    maps.push_back(PatchControllerDisplayMap::unit(SynthPath{stage}, std::nullopt, 127));
  return PatchController::patch(
      PatchControllerPrefix::fixed(prefix), std::nullopt, std::nullopt,
      {PatchControllerBuilder::grid(
          std::nullopt, std::nullopt, false,
          {{TiEnvItem::display(PatchControllerDisplay::dadsrEnv(), label, std::move(maps), std::nullopt, 2),
            TiEnvItem::knob("Attack", SynthPath{attack}), TiEnvItem::knob("Decay", SynthPath{decay}),
            TiEnvItem::knob("Sustain", SynthPath{sustain}), TiEnvItem::knob("Sus Slope", SynthPath{sustain, slop}),
            TiEnvItem::knob("Release", SynthPath{release})}})});
}

// The prefix is joined to each stage here, so the menu gets full paths, unlike the relative ones
// in envController.
PatchControllerEffect envEditMenu(const SynthPath& prefix) {
  std::vector<SynthPath> paths;
  for (const auto& stage : tiEnvStages()) paths.push_back(prefix + stage);
  // The five numbers follow tiEnvStages: attack 0, decay 127, sustain 127, sustain slope 64,
  // release 4. A stage added or moved there needs the same change here.
  return PatchControllerEffect::editMenu(prefix, std::move(paths), "VirusTIEnv", std::vector<int>{0, 127, 127, 64, 4}, [] {
    std::vector<int> values;
    // The loop runs over the stage list instead of a literal five, so the random values stay as
    // many as the paths.
    for (std::size_t k = 0; k < tiEnvStages().size(); ++k) values.push_back(static_cast<int>(randomUniform(128)));
    return values;
  });
}

}  // namespace Access::VirusTI
