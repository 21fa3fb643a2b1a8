// The Virus A as a module: its sidebar (global and single; full multi, multi and the 16 parts;
// the two RAM banks; the multi bank; the backup), its folders and its colours. The Virus B builds
// its sidebar with the same builder from its own pages.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusA {

using namespace zv;
using namespace zv::sp;

namespace {

constexpr int vmoPartCount = 16;

}  // namespace

std::string virusBankTitle(int bank) { return "Bank " + virusBankLetters()[static_cast<std::size_t>(bank)]; }

const SynthPathMap<std::string>& virusABDirMap() {
  static const SynthPathMap<std::string> map = [] {
    auto out = virusDirMap();
    out.insert_or_assign(SynthPath{extra, perf}, "Full Multi*");
    return out;
  }();
  return map;
}

std::vector<ModuleTrussSection> virusABSections(const PatchController& global, const PatchController& multi, const PatchController& main,
                                                const std::function<PatchController(bool)>& fx) {
  using Item = ModuleTrussSection::Item;
  std::vector<Item> multiItems{Item::fullRef("Full Multi", {extra, perf}), Item::perf("Multi", {sp::multi}, multi)};
  // A part's delay is the multi's: its FX page shows it dimmed.
  const auto parts = Item::perfParts(vmoPartCount, &virusPartTitle, {part}, virusVoiceController(main, fx(true)));
  multiItems.insert(multiItems.end(), parts.begin(), parts.end());
  return {
      ModuleTrussSection::first({Item::global(global, "Global"), Item::voice("Single", {patch}, virusVoiceController(main, fx(false)))}),
      ModuleTrussSection::basic("Multi", std::move(multiItems)),
      ModuleTrussSection::basic("Patch Banks", Item::banks(static_cast<int>(virusABRamBanks().size()), &virusBankTitle, {bank})),
      ModuleTrussSection::basic("Multi Bank", {Item::bank("Multi Bank", {sp::multi, bank})}),
      ModuleTrussSection::backup(),
  };
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      virusAEditorTruss(), Manufacturer::Case::access, "Virus A", "virusa",
      BasicModuleTrussOptions{
          .sections = virusABSections(virusAGlobalController(), virusAMultiController(), virusAMainPage(), &virusAFXPage),
          .dirMap = virusABDirMap(),
          .colorGuide = {"#7A1A14", "#ff7a3d", "#c9a7ff", "#ffd84a"},
          .indexPath = IndexPath{0, 1},
      });
  return truss;
}

}  // namespace Access::VirusA
