#include <memory>
#include <string>
#include <vector>

#include "Omberly/DX7/DX7.h"
#include "ZVAPI/BasicModuleTruss.h"

namespace Omberly::DX7 {

using namespace zv;

std::vector<ModuleTrussSection> sections(const PatchController& voicePage) {
  return {
      ModuleTrussSection::first({
          ModuleTrussSection::Item::channel("MIDI Channel", "Global"),
          ModuleTrussSection::Item::voice("Voice", {sp::patch}, voicePage),
      }),
      ModuleTrussSection::banks({ModuleTrussSection::Item::bank("Voice Bank", {sp::bank})}),
  };
}

std::shared_ptr<const BasicModuleTruss> createModuleTruss(const std::string& model, const std::string& subid,
                                                          const PatchController& voicePage) {
  return std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::omberly, model, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = sections(voicePage),
                                                      .dirMap = SynthPathMap<std::string>{{{sp::bank}, "Voice Bank"}},
                                                      .colorGuide = {"#4acd7d", "#22bdff", "#fd4f45"},
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

}  // namespace Omberly::DX7
