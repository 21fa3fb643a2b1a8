// The SY77 and TG77 modules: the sidebar with the system, voice, multi and pan pages and the two
// banks, the library folders and the colours. The two differ only in their multi and the
// voice page's individual outputs.

#include "Omberly/TG77/TG77Module.h"

#include <memory>
#include <string>
#include <vector>

#include "Omberly/TG77/TG77Multi.h"
#include "Omberly/TG77/TG77Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Omberly {

namespace TG77 {

using namespace zv;
using namespace zv::sp;

std::vector<ModuleTrussSection> moduleSections(bool isSY77) {
  using Item = ModuleTrussSection::Item;
  return {
      ModuleTrussSection::first({Item::global(System::controller(), "Global"), Item::voice("Voice", {patch}, voiceController(isSY77)),
                                 Item::perf("Multi", {multi}, Multi::controller(isSY77)), Item::custom("Pan", {pan}, Pan::controller())}),
      ModuleTrussSection::banks({Item::bank("Voice Bank", {bank}), Item::bank("Multi Bank", {multi, bank})}),
  };
}

std::shared_ptr<const BasicModuleTruss> makeModuleTruss(const std::string& model, const std::string& subid, bool isSY77) {
  return std::make_shared<const BasicModuleTruss>(
      editorTruss(model, isSY77), Manufacturer::Case::omberly, model, subid,
      BasicModuleTrussOptions{
          .sections = moduleSections(isSY77),
          // The voice and the multi bank go to the model's default folder.
          .dirMap = SynthPathMap<std::string>{{{global}, "System*"},
                                              {{bank}, "Voice Bank"},
                                              {{multi}, "Multi*"},
                                              {{pan}, "Pan Bank"},
                                              {{pan, oneShot}, "Pan*"}},
          .colorGuide = {"#4158be", "#df7757", "#425bcd", "#a7e46f"},
      });
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = makeModuleTruss("TG77", "tg77", false);
  return truss;
}

}  // namespace TG77

namespace SY77 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = TG77::makeModuleTruss("SY77", "sy77", true);
  return truss;
}

}  // namespace SY77

}  // namespace Omberly
