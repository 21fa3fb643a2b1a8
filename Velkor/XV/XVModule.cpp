// The four XV models as modules: one sidebar for all of them, sized by the model's part count,
// and the rule that shows a part's voice page or rhythm page by what the performance gives
// the part.

#include "Velkor/XV/XVModule.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Velkor/XV/XVFullPerf.h"
#include "Velkor/XV/XVGlobal.h"
#include "Velkor/XV/XVModels.h"
#include "Velkor/XV/XVPages.h"
#include "Velkor/XV/XVPerf.h"
#include "Velkor/XV/XVPerfEditor.h"
#include "Velkor/XV/XVRhythmEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

namespace Velkor::XV {

using namespace zv;
using namespace zv::sp;

namespace {

using SectionItem = ModuleTrussSection::Item;

constexpr int performanceSection = 1;
/// Full Perf and Performance come first in the performance section; the parts follow.
constexpr int firstPartItem = 2;

}  // namespace

std::vector<ModuleTrussSection> xvSections(const CtrlConfig& config, const PatchController& globalPage) {
  const PatchController voicePage = xvVoiceController(config);
  std::vector<SectionItem> perfItems{SectionItem::fullRef("Full Perf", {extra, perf}),
                                     SectionItem::perf("Performance", {perf}, xvPerfController(config))};
  for (int n = 0; n < config.partCount; ++n) perfItems.push_back(SectionItem::voice("Part " + std::to_string(n + 1), {part, i(n)}, voicePage));
  return {
      ModuleTrussSection::first({SectionItem::deviceId("Device ID"), SectionItem::global(globalPage, "Global"),
                                 SectionItem::voice("Patch", {patch}, voicePage),
                                 SectionItem::custom("Rhythm", {rhythm}, xvRhythmController(config))}),
      ModuleTrussSection::basic("Performance", std::move(perfItems)),
      ModuleTrussSection::banks({SectionItem::bank("Patch Bank", {bank, patch, i(0)}), SectionItem::bank("Rhythm Bank", {bank, rhythm, i(0)}),
                                 SectionItem::bank("Perf Bank", {bank, perf, i(0)})}),
      ModuleTrussSection::backup(),
  };
}

ModuleTrussController xvViewController(const AnySynthModule& module, const IndexPath& indexPath, const CtrlConfig& config) {
  const BasicModuleTruss& truss = module.truss();
  const auto* item = truss.item(indexPath);
  if (item && indexPath[0] == performanceSection && indexPath[1] >= firstPartItem) {
    const auto performance = module.anySynthEditor().patch({perf});
    const auto msb = performance ? performance->value(item->path + SynthPath{bank, hi}) : std::nullopt;
    if (msb && xvRhythmBankSelect(*msb)) {
      // The Rhythm row holds the same page; taking it spares building it on every open.
      const auto* rhythmItem = truss.item({0, 3});
      return ModuleTrussController::custom(rhythmItem && rhythmItem->controller.page() ? *rhythmItem->controller.page()
                                                                                        : xvRhythmController(config));
    }
    return item->controller;
  }
  // Rows that do not exist open the backup view, as everywhere.
  return item ? item->controller : ModuleTrussController::backup();
}

ModuleCommandEffect xvPartBankCommandEffect(int n) {
  // Followed in the performance itself, not in the edits made to it: an undo, a redo, a file
  // or a fetch changes a part's kind as a click on its Type does, and a window left as the
  // other kind's editor would write its values into the object the part now plays.
  return ModuleCommandEffect::patchValueChange({perf}, {part, i(n), bank, hi}, [n](std::optional<int> before, std::optional<int> after) {
    const auto kind = [n](std::optional<int> msb) { return msb ? xvPartPatchPath(*msb, n) : SynthPath{part, i(n)}; };
    if (kind(before) == kind(after)) return ModuleCommands{};
    return ModuleCommands{ModuleCommand::invalidateWindow({part, i(n)})};
  });
}

ModuleTrussRef moduleTruss(const EditorTrussRef& editor, const std::string& subid, const CtrlConfig& config,
                           const PatchController& globalPage) {
  auto t = std::make_shared<BasicModuleTruss>(
      editor, Manufacturer::Case::velkor, editor->displayId(), subid,
      BasicModuleTrussOptions{
          .sections = xvSections(config, globalPage),
          .viewController = [&config](const AnySynthModule& module, const IndexPath& indexPath) {
            return xvViewController(module, indexPath, config);
          },
          .dirMap = SynthPathMap<std::string>{{{part, patch}, "Patch"}, {{part, rhythm}, "Rhythm*"}},
          .colorGuide = {"#db8a2d", "#15a9e8", "#ec9a2c", "#0ba6ff"},
          .indexPath = IndexPath{0, 2},
          .configPaths = {{global}},
      });
  for (int n = 0; n < config.partCount; ++n) t->commandEffects().push_back(xvPartBankCommandEffect(n));
  return t;
}

}  // namespace Velkor::XV

// Each model reads its own static, so the first to be read builds only what it needs.

const Velkor::XV::ModuleTrussRef& Velkor::XV2020::moduleTruss() {
  static const auto t = XV::moduleTruss(editorTruss(), "xv2020", ctrlConfig(), XV::xv2020GlobalController());
  return t;
}

const Velkor::XV::ModuleTrussRef& Velkor::XV3080::moduleTruss() {
  static const auto t = XV::moduleTruss(editorTruss(), "xv3080", ctrlConfig(), XV::xv3080GlobalController());
  return t;
}

const Velkor::XV::ModuleTrussRef& Velkor::XV5050::moduleTruss() {
  static const auto t = XV::moduleTruss(editorTruss(), "xv5050", ctrlConfig(), XV::xv5050GlobalController());
  return t;
}

const Velkor::XV::ModuleTrussRef& Velkor::XV5080::moduleTruss() {
  static const auto t = XV::moduleTruss(editorTruss(), "xv5080", ctrlConfig(), XV::xv5080GlobalController());
  return t;
}
