// What each of the twelve models is as a module: its editor, the sidebar (setup, voice, preset
// map, pattern and tuning table, then the banks), the folders its files are kept in and its
// colours. The models share all of it but their name, identifier, editor and setup page.

#include <memory>
#include <string>
#include <vector>

#include "Sablo/P2K/P2K.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Sablo::P2K {

using namespace zv;

// Builds the sidebar from two sections. The model matters to the Setup page alone; the other pages
// and the banks come out the same for each model. The items' order counts, because moduleTruss()
// points at one of them by position.
std::vector<ModuleTrussSection> moduleSections(const Model& model) {
  using Item = ModuleTrussSection::Item;
  std::vector<Item> banks;
  // The title and the path come from the same n, so "Bank 3" opens bankPaths()[3]. The subscript
  // is unchecked: bankPaths() must hold at least bankCount entries.
  for (int n = 0; n < bankCount; ++n) banks.push_back(Item::bank("Bank " + std::to_string(n), bankPaths()[static_cast<std::size_t>(n)]));
  // The pattern and tuning banks are single, so their paths carry no bank number, and they follow
  // the numbered preset banks.
  banks.push_back(Item::bank("Arp Bank", {sp::bank, sp::arp}));
  banks.push_back(Item::bank("Tuning Bank", {sp::bank, sp::tune}));
  return {
      ModuleTrussSection::first({
          Item::global(Setup::Controller::controller(model), "Setup"),
          Item::voice("Voice", {sp::patch}, Voice::Controller::controller()),
          Item::custom("Preset Map", {sp::preset}, Map::Controller::controller()),
          Item::voice("Arp Pattern", {sp::arp}, ArpPattern::Controller::controller()),
          Item::voice("Tuning Table", {sp::tune}, Tuning::Controller::controller()),
      }),
      ModuleTrussSection::banks(std::move(banks)),
  };
}

std::shared_ptr<const BasicModuleTruss> moduleTruss(const std::shared_ptr<const BasicEditorTruss>& editor, const Model& model) {
  // The display name is taken from the editor, so the two cannot differ, while the identifier is
  // copied out of the model into a string of its own. In the folder map one "Bank" entry without a
  // number stands for the preset banks. The index path {0, 1} counts from zero into
  // moduleSections(): first section, second item, the Voice page. Putting an item before Voice
  // would make it point elsewhere.
  return std::make_shared<const BasicModuleTruss>(editor, Manufacturer::Case::sablo, editor->displayId(), std::string(model.subid),
                                                  BasicModuleTrussOptions{
                                                      .sections = moduleSections(model),
                                                      .dirMap =
                                                          SynthPathMap<std::string>{
                                                              {{sp::global}, "Setup"},
                                                              {{sp::bank, sp::patch}, "Bank"},
                                                              {{sp::preset}, "Preset Map"},
                                                              {{sp::arp}, "Arp Pattern"},
                                                              {{sp::bank, sp::arp}, "Arp Bank"},
                                                              {{sp::tune}, "Tuning Table"},
                                                              {{sp::bank, sp::tune}, "Tuning Bank"},
                                                          },
                                                      .colorGuide = {"#A25DB8", "#5EB893", "#B89C5E", "#5F5363", "#2C3833"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

}  // namespace Sablo::P2K

// Each model's editor and module, built on first use and kept.
#define ZV_P2K_MODEL(NS)                                                                                       \
  const std::shared_ptr<const zv::BasicEditorTruss>& Sablo::NS::editorTruss() {                                \
    static const std::shared_ptr<const zv::BasicEditorTruss> truss = P2K::editorTruss(model());                \
    return truss;                                                                                              \
  }                                                                                                            \
  const std::shared_ptr<const zv::BasicModuleTruss>& Sablo::NS::moduleTruss() {                                \
    static const std::shared_ptr<const zv::BasicModuleTruss> truss = P2K::moduleTruss(editorTruss(), model()); \
    return truss;                                                                                              \
  }

// Each use defines two functions in that model's own scope, so model() and the inner editorTruss()
// are the model's own, while the P2K:: prefix reaches the shared builders. For B3,
// P2K::editorTruss() receives p2kB3. The function-local statics are initialised once, even with
// several threads calling. Asking for the module first builds the editor on the way, and both then
// share that one editor object.
ZV_P2K_MODEL(B3)
ZV_P2K_MODEL(B3Turbo)
ZV_P2K_MODEL(MoPhatt)
ZV_P2K_MODEL(Orbit3)
ZV_P2K_MODEL(PlanetEarth)
ZV_P2K_MODEL(Proteus1000)
ZV_P2K_MODEL(Proteus2000)
ZV_P2K_MODEL(TurboPhatt)
ZV_P2K_MODEL(VintagePro)
ZV_P2K_MODEL(Virtuoso2000)
ZV_P2K_MODEL(XL1Turbo)
ZV_P2K_MODEL(XtremeLead1)

#undef ZV_P2K_MODEL
