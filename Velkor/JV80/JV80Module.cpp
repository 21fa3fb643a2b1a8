// The JV-80 and JV-880 modules: their sidebars, colours and folders over the editor
// descriptions. The two differ in their editor, global and performance pages and in the flag
// that hides what the JV-80 lacks.

#include "Velkor/JV80/JV80Module.h"

#include <memory>
#include <string>
#include <vector>

#include "Velkor/JV80/JV80.h"
#include "Velkor/JV80/JV80Pages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Velkor::JV80 {

using namespace zv;
using namespace zv::sp;

namespace {

using SectionItem = ModuleTrussSection::Item;

// n counts from 0 and the label from 1, so n = 0 is "Part 1" at [part, i(0)]. The first flag marks
// the page as a performance part's, the second passes the model on.
SectionItem jv80PartItem(int n, bool jv80) { return SectionItem::voice("Part " + std::to_string(n + 1), SynthPath{sp::part, i(n)}, jv80VoiceController(true, jv80)); }

std::shared_ptr<const BasicModuleTruss> makeModuleTruss(const std::shared_ptr<const EditorTruss>& editor, const char* subid,
                                                        const PatchController& global, const PatchController& perf, bool jv80) {
  // The index path counts in the order jv80Sections() builds: section 0, item 3 is "Patch", after
  // Device ID, Cards and Global. An item put in front of it there changes what this path points
  // to, so the two have to be edited together.
  return std::make_shared<const BasicModuleTruss>(editor, Manufacturer::Case::velkor, editor->displayId(), subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = jv80Sections(global, perf, jv80),
                                                      // A part's patch is a patch: both go where patches are kept.
                                                      .dirMap = SynthPathMap<std::string>{{{sp::part}, "Patch"}},
                                                      .colorGuide = {"#43a6fb", "#ed1107", "#edc007"},
                                                      .indexPath = IndexPath{0, 3},
                                                      .configPaths = {SynthPath{sp::global}},
                                                  });
}

}  // namespace

// The two controllers come from the caller because they differ by model, while the voice, part and
// rhythm pages are built here from the flag alone.
std::vector<ModuleTrussSection> jv80Sections(const PatchController& global, const PatchController& perf, bool jv80) {
  std::vector<SectionItem> perfItems{SectionItem::perf("Performance", SynthPath{sp::perf}, perf)};
  // Stops at seven: indices 0 to 6 are the melodic parts, and the eighth place goes to Rhythm,
  // which has its own path and page instead of [part, i(7)].
  for (int n = 0; n < 7; ++n) perfItems.push_back(jv80PartItem(n, jv80));
  perfItems.push_back(SectionItem::custom("Rhythm", SynthPath{rhythm}, jv80RhythmController(jv80)));
  return {
      ModuleTrussSection::first({SectionItem::deviceId("Device ID"), SectionItem::custom("Cards", SynthPath{pcm}, jv880CardController()),
                                 SectionItem::global(global, "Global"), SectionItem::voice("Patch", SynthPath{patch}, jv80VoiceController(false, jv80))}),
      ModuleTrussSection::basic("Performance", std::move(perfItems)),
      ModuleTrussSection::banks({SectionItem::bank("Patch Bank", SynthPath{bank, patch, i(0)}), SectionItem::bank("Rhythm Bank", SynthPath{bank, rhythm, i(0)}),
                                 SectionItem::bank("Perf Bank", SynthPath{bank, sp::perf, i(0)})}),
  };
}

// In spite of its name it serves both models: jv80Sections() adds it without looking at the jv80
// flag.
const PatchController& jv880CardController() {
  static const PatchController page = PatchController::patch(
      std::nullopt, 1, std::nullopt,
      {PatchControllerBuilder::grid(std::nullopt, std::nullopt, false,
                                    {{PatchControllerPanelItem::select("Expansion Card", SynthPath{int_}),
                                      PatchControllerPanelItem::select("PCM Card", SynthPath{pcm})}})});
  return page;
}

// The first call builds the editor, the pages and the module in one go; later calls return the
// same object. The editor, both controllers and the flag must belong to one model, as nothing here
// checks them against each other.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = makeModuleTruss(jv80EditorTruss(), "jv80", jv80GlobalController(), jv80PerfController(), true);
  return truss;
}

}  // namespace Velkor::JV80

namespace Velkor::JV880 {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  // makeModuleTruss has no external name, but code in this same source file can still reach it
  // through JV80::, so this namespace has to stay in the file.
  static const auto truss =
      JV80::makeModuleTruss(JV80::jv880EditorTruss(), "jv880", JV80::jv880GlobalController(), JV80::jv880PerfController(), false);
  return truss;
}

}  // namespace Velkor::JV880
