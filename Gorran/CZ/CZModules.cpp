// The five CZ models as modules: one sidebar (the global settings, the temporary voice and the
// bank), one set of colours, and each model's own editor, differing in the bank's size, the
// slots' names and, on the CZ-1, the voice format.

#include <memory>
#include <string>
#include <vector>

#include "Gorran/CZ/CZ.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

namespace Gorran::CZ101 {

using namespace zv;
using namespace zv::sp;

std::shared_ptr<const BasicModuleTruss> makeModuleTruss(const std::string& name, const std::string& subid, int bankCount, bool letterSlots,
                                                        bool cz1) {
  std::vector<ModuleTrussSection> sections{ModuleTrussSection::first({
      ModuleTrussSection::Item::global(globalController(), "Global"),
      ModuleTrussSection::Item::voice("Temp Voice", {voice}, voiceController(cz1)),
      ModuleTrussSection::Item::bank("Voice Bank", {bank, voice}),
  })};
  return std::make_shared<const BasicModuleTruss>(editorTruss(name, bankCount, letterSlots, cz1), Manufacturer::Case::gorran, name, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = std::move(sections),
                                                      .dirMap = SynthPathMap<std::string>{},
                                                      .colorGuide = {"#ad41ef", "#b5d029", "#7520f9", "#20f975"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = makeModuleTruss("CZ-101", "cz101", 16, false, false);
  return truss;
}

}  // namespace Gorran::CZ101

namespace Gorran::CZ1000 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = CZ101::makeModuleTruss("CZ-1000", "cz1000", 16, false, false);
  return truss;
}

}  // namespace Gorran::CZ1000

namespace Gorran::CZ3000 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = CZ101::makeModuleTruss("CZ-3000", "cz3000", 32, true, false);
  return truss;
}

}  // namespace Gorran::CZ3000

namespace Gorran::CZ5000 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = CZ101::makeModuleTruss("CZ-5000", "cz5000", 32, true, false);
  return truss;
}

}  // namespace Gorran::CZ5000

namespace Gorran::CZ1 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = CZ101::makeModuleTruss("CZ-1", "cz1", 64, true, true);
  return truss;
}

}  // namespace Gorran::CZ1
