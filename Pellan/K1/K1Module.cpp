// The K1, K1m and K1r as modules: one editor and one sidebar, the K1m and K1r without the parts'
// "Mode" switch on their multi page.

#include <memory>
#include <string>
#include <vector>

#include "Pellan/K1/K1.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Pellan::K1 {

using namespace zv;
using namespace zv::sp;

namespace {

using K1SectionItem = ModuleTrussSection::Item;

}  // namespace

// Builds a module from a model name, an id and a multi page. Each call makes its own editor truss
// under the model's name, while the page goes only into the sidebar, so a variant can change its
// multi page without touching how data is stored or sent.
std::shared_ptr<const BasicModuleTruss> k1ModuleTruss(const std::string& model, const std::string& subid,
                                                      const PatchController& multiPage) {
  return std::make_shared<const BasicModuleTruss>(
      editorTruss(model), Manufacturer::Case::pellan, model, subid,
      BasicModuleTrussOptions{
          .sections = sections(multiPage),
          .dirMap = SynthPathMap<std::string>{{{bank}, "Single Bank"}, {multiBankPath(), "Multi Bank"}, {{sp::perf}, "Multi"}},
          .colorGuide = {"#65524D", "#817E9F", "#7FC29B", "#D7F171"},
          .indexPath = IndexPath{0, 1},
      });
}

// The order matters to k1ModuleTruss, whose index path 0, 1 counts section and then item from zero
// and so points at "Single". An item put before it would shift that choice.
std::vector<ModuleTrussSection> sections(const PatchController& multiPage) {
  return {
      ModuleTrussSection::first({K1SectionItem::global(globalController(), "Global"),
                                 K1SectionItem::voice("Single", SynthPath{sp::patch}, singleController()),
                                 K1SectionItem::perf("Multi", SynthPath{sp::perf}, multiPage)}),
      ModuleTrussSection::banks({K1SectionItem::bank("Single Block I", SynthPath{bank, i(0)}),
                                 K1SectionItem::bank("Single Block i", SynthPath{bank, i(1)}),
                                 K1SectionItem::bank("Multi Bank", multiBankPath())}),
      ModuleTrussSection::backup(),
  };
}

// Built on the first call and shared by later ones, so callers hold a reference to the same
// module.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = k1ModuleTruss("K1", "k1", multiController());
  return truss;
}

}  // namespace Pellan::K1

namespace Pellan::K1m {
// Uses the same page object as the K1r, because multiControllerNoMode keeps a single static page;
// the model name and the id are what differ.
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = K1::k1ModuleTruss("K1m", "k1m", K1::multiControllerNoMode());
  return truss;
}
}  // namespace Pellan::K1m

namespace Pellan::K1r {
const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = K1::k1ModuleTruss("K1r", "k1r", K1::multiControllerNoMode());
  return truss;
}
}  // namespace Pellan::K1r
