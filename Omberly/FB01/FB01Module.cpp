// The FB-01 module: its sidebar, library folders and colours over the one editor description.

#include <memory>
#include <string>
#include <vector>

#include "Omberly/FB01/FB01.h"
#include "Omberly/FB01/FB01Pages.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Omberly::FB01 {

using namespace zv;
using namespace zv::sp;

const std::vector<ModuleTrussSection>& sections() {
  using Item = ModuleTrussSection::Item;
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({Item::channel("MIDI Channel", "Global"), Item::perf("Performance", {perf}, Perf::controller())}),
      ModuleTrussSection::basic(
          "Voices", Item::perfParts(8, [](int n) { return "Instrument " + std::to_string(n + 1); }, {part}, Voice::controller())),
      ModuleTrussSection::banks({Item::bank("Voice Bank 1", {bank, i(0)}), Item::bank("Voice Bank 2", {bank, i(1)}),
                                 Item::bank("Perf Bank", {bank, perf})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::omberly, "FB-01", "fb01",
      BasicModuleTrussOptions{
          .sections = sections(),
          .dirMap = SynthPathMap<std::string>{{{part}, "Patch"}, {{bank}, "Patch Bank"}, {{bank, perf}, "Perf Bank"}},
          .colorGuide = {"#10ed7d", "#ff260f", "#8afc38"},
      });
  return truss;
}

}  // namespace Omberly::FB01
