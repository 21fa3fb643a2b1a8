// The JD-800 module: its sidebar, colours and folders over the editor description.

#include "Velkor/JD800/JD800Module.h"

#include <memory>
#include <string>
#include <vector>

#include "Velkor/JD800/JD800.h"
#include "Velkor/JD800/JD800Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Velkor::JD800 {

using namespace zv;
using namespace zv::sp;

namespace {

using SectionItem = ModuleTrussSection::Item;

/// Part n's voice: the voice page without its effects.
SectionItem partSectionItem(int n) { return SectionItem::voice("Part " + std::to_string(n + 1), SynthPath{part, i(n)}, voiceController(true)); }

}  // namespace

// The order of sections and items is more than display: moduleTruss picks an item by its position
// here. Each item's path must be one the editor holds data under, such as perf for the Parts or
// part/i(n) for a part's voice.
const std::vector<ModuleTrussSection>& sections() {
  static const std::vector<ModuleTrussSection> list = [] {
    std::vector<SectionItem> multiItems{SectionItem::custom("Parts", SynthPath{perf}, partsController())};
    // The loop runs over the same five part voices that editorWerk maps. The special part gets no
    // voice page, and its key map follows as "Special Setup".
    for (int n = 0; n < 5; ++n) multiItems.push_back(partSectionItem(n));
    multiItems.push_back(SectionItem::custom("Special Setup", SynthPath{rhythm}, specialSetupController()));
    return std::vector<ModuleTrussSection>{
        ModuleTrussSection::first({SectionItem::custom("Config", SynthPath{deviceId}, settingsController()),
                                   SectionItem::global(systemController(), "System"),
                                   SectionItem::voice("Patch", SynthPath{patch}, voiceController(false))}),
        ModuleTrussSection::basic("Multi", std::move(multiItems)),
        ModuleTrussSection::banks({SectionItem::bank("Patch Bank", SynthPath{bank, patch}),
                                   SectionItem::bank("Special Setup Bank", SynthPath{bank, rhythm})}),
    };
  }();
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // The index path {0, 2} counts from 0 into sections(): section 0, item 2, which is "Patch".
  // Putting an item before it in the first section, or a section before that one, would make the
  // path point elsewhere. The config paths name the system block and the settings, the two entries
  // that hold setup instead of sounds.
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::velkor, "JD-800", "jd800",
      BasicModuleTrussOptions{
          .sections = sections(),
          // A part's voice is a voice: both go where voices are kept.
          .dirMap = SynthPathMap<std::string>{{{patch}, "Patch"}, {{part}, "Patch"}, {{perf}, "Part"}},
          .colorGuide = {"#8adb2d", "#a915e8", "#9aec2c", "#a60bff"},
          .indexPath = IndexPath{0, 2},
          .configPaths = {{global}, {deviceId}},
      });
  return truss;
}

}  // namespace Velkor::JD800
