/*
 * Builds the modules of three models that share one editor design, one sidebar and one set of
 * colours. Each moduleTruss() passes its own name and identifier to createModuleTruss(), which
 * pairs a fresh editorTruss() with the shared sections(). The result is kept in a function static,
 * so each model's module is built once, on first request.
 */
#include <memory>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/DX7Pages.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Omberly::DX7 {

using namespace zv;

const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Voice", {sp::patch}, voiceController()),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {sp::bank})}),
  };
  return list;
}

// The index path counts from zero: section 0, item 1 is the voice page. Reordering the items in
// sections() would change the page that opens, so both must be changed together.
std::shared_ptr<const BasicModuleTruss> createModuleTruss(const std::string& model, const std::string& subid) {
  return std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::omberly, model, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = sections(),
                                                      .dirMap = SynthPathMap<std::string>{{{sp::bank}, "Voice Bank"}},
                                                      .colorGuide = {"#4acd7d", "#22bdff", "#fd4f45"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = createModuleTruss("DX7", "dx7");
  return truss;
}

}  // namespace Omberly::DX7

namespace Omberly::TX7 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = DX7::createModuleTruss("TX7", "tx7");
  return truss;
}

}  // namespace Omberly::TX7

namespace Omberly::TX816 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  static const auto truss = DX7::createModuleTruss("TX816", "tx816");
  return truss;
}

}  // namespace Omberly::TX816
