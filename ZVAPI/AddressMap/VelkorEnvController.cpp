#include "ZVAPI/AddressMap/VelkorEnvController.h"

#include "ZVAPI/Vocabulary/Random.h"

namespace zv {

const std::vector<SynthPath>& VelkorEnvController::stagePaths() {
  static const std::vector<SynthPath> paths{{sp::attack}, {sp::decay}, {sp::sustain}, {sp::release}};
  return paths;
}

std::pair<PatchControllerPanelItem, PatchControllerEffect> VelkorEnvController::adsr(const SynthPath& prefix, std::string label,
                                                                                     std::optional<std::vector<int>> inits,
                                                                                     SynthPath envId) {
  std::vector<PatchControllerDisplayMap> maps;
  std::vector<SynthPath> paths;
  for (const auto& stage : stagePaths()) {
    maps.push_back(PatchControllerDisplayMap::unit(stage, std::nullopt, displayScale).srcPrefix(prefix));
    paths.push_back(prefix + stage);
  }
  auto item = PatchControllerPanelItem::display(PatchControllerDisplay::adsrEnv(), std::move(label), std::move(maps), envId);
  auto menu = PatchControllerEffect::editMenu(
      std::move(envId), std::move(paths), menuType, inits ? std::move(*inits) : std::vector<int>{0, 0, 127, 0}, [] {
        std::vector<int> values;
        for (std::size_t k = 0; k < stagePaths().size(); ++k) values.push_back(static_cast<int>(randomUniform(128)));
        return values;
      });
  return {std::move(item), std::move(menu)};
}

}  // namespace zv
