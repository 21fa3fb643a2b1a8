// The JD-Xi as a module: which page each sidebar row opens, where the library files each kind of
// data, and the colours the pages' colour indices stand for.

#include "Velkor/JDXi/JDXiModule.h"

#include <memory>
#include <string>
#include <vector>

#include "Velkor/JD990/JD990.h"
#include "Velkor/JDXi/JDXiDrumPages.h"
#include "Velkor/JDXi/JDXiEditor.h"
#include "Velkor/JDXi/JDXiGlobal.h"
#include "Velkor/JDXi/JDXiProgramPages.h"
#include "Velkor/JDXi/JDXiTonePages.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

namespace Velkor::JDXi {

using namespace zv;
using namespace zv::sp;

namespace {

using JDXiSectionItem = ModuleTrussSection::Item;

/// `count` bank rows at bank/kind/n, titled by the prefix and n + 1.
std::vector<JDXiSectionItem> jdxiBankItems(int count, const std::string& prefix, SynthPathItem kind) {
  return JDXiSectionItem::banks(
      count, [&prefix](int n) { return oneBasedLabel(n, prefix); }, SynthPath{bank, kind});
}

}  // namespace

std::vector<ModuleTrussSection> jdxiSections() {
  return {
      ModuleTrussSection::first({
          JDXiSectionItem::global(jdxiGlobalController(), "Global"),
          JDXiSectionItem::perf("Program", {perf}, jdxiProgramController()),
          JDXiSectionItem::fullRef("Full Program", {extra, perf}),
      }),
      // The two digital parts are edited side by side, so each row keeps a page of its own.
      ModuleTrussSection::basic("Parts",
                                {
                                    JDXiSectionItem::voice("Digital 1", {digital, i(0)}, jdxiDigitalController()),
                                    JDXiSectionItem::voice("Digital 2", {digital, i(1)}, jdxiDigitalController()),
                                    JDXiSectionItem::voice("Analog", {analog}, jdxiAnalogController()),
                                    JDXiSectionItem::custom("Drums", {rhythm}, jdxiDrumKitController()),
                                }),
      ModuleTrussSection::banks(jdxiBankItems(2, "Prgm Bank ", perf)
                                << jdxiBankItems(4, "Digital Bank ", digital) << jdxiBankItems(2, "Analog Bank ", analog)
                                << jdxiBankItems(2, "Drum Bank ", rhythm)),
      ModuleTrussSection::backup(),
  };
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      jdxiEditorTruss(), Manufacturer::Case::velkor, "JD-Xi", "jdxi",
      BasicModuleTrussOptions{
          .sections = jdxiSections(),
          // A trailing "*" keeps "Digital" and "Analog" from taking a plural "s".
          .dirMap = SynthPathMap<std::string>{{{digital}, "Digital*"},
                                              {{analog}, "Analog*"},
                                              {{perf}, "Program"},
                                              {{rhythm}, "Drum"},
                                              {{rhythm, partial}, "Drum Partial"}},
          .colorGuide = {"#00c76f", "#f23518", "#1868f2", "#abe817"},
          .indexPath = IndexPath{1, 0},
      });
  return truss;
}

}  // namespace Velkor::JDXi
