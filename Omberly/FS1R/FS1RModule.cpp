// The FS1R module: its sidebar of system, performance, sequence, full performance, part
// voices, banks and backup, with its folders and colours.

#include "Omberly/FS1R/FS1RModule.h"

#include <string>

#include "Omberly/FS1R/FS1R.h"
#include "Omberly/FS1R/FS1RPages.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Omberly::FS1R {

using namespace zv;
using namespace zv::sp;

const std::vector<ModuleTrussSection>& moduleSections() {
  using Item = ModuleTrussSection::Item;
  static const std::vector<ModuleTrussSection> list{
      // The sequence has no page of its own here: its item opens an empty one.
      ModuleTrussSection::first({Item::global(systemController(), "Global"), Item::perf("Performance", {perf}, perfController()),
                                 Item::voice("Fseq", {fseq}, PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {})),
                                 Item::fullRef("Full Perf", {extra, perf})}),
      ModuleTrussSection::basic("Parts", Item::perfParts(4, [](int n) { return "Part " + std::to_string(n + 1); }, {part}, voiceController())),
      ModuleTrussSection::banks({Item::bank("Voice Bank", {bank, voice}), Item::bank("Perf Bank", {bank, perf}),
                                 Item::bank("Fseq Bank", {bank, fseq})}),
      ModuleTrussSection::backup(),
  };
  return list;
}

namespace Module {

const std::shared_ptr<const BasicModuleTruss>& truss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::omberly, "FS1R", "fs1r",
      BasicModuleTrussOptions{
          .sections = moduleSections(),
          // Only the 64-voice bank has a folder of its own; the 128-voice one takes the default.
          .dirMap = SynthPathMap<std::string>{{{part}, "Patch"}, {{bank, voice, extra}, "Voice Bank"}},
          .colorGuide = {"#009f63", "#ec421e", "#717efe", "#79f11e"},
          .indexPath = IndexPath{1, 0},
      });
  return truss;
}

}  // namespace Module

}  // namespace Omberly::FS1R
