// The TX802 and DX7II modules: the two sidebars over the one editor description.

#include <memory>
#include <string>
#include <vector>

#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Pages.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"

namespace Omberly::TX802 {

using namespace zv;
using namespace zv::sp;

namespace {

// The DX7II module below spells out the same three values, so a change of palette has to be made
// in both places.
const std::vector<std::string>& colours() {
  static const std::vector<std::string> list{"#4acd7d", "#22bdff", "#fd4f45"};
  return list;
}

// The editor and the sections are taken by value and moved into the options, so a caller passing a
// shared static list hands over a copy. IndexPath{0, 1} is section 0, item 1, which is Voice after
// Global; putting another item ahead of Voice would make it point elsewhere.
std::shared_ptr<const BasicModuleTruss> makeModule(std::shared_ptr<const EditorTruss> editor, const std::string& model,
                                                   const std::string& subid, std::vector<ModuleTrussSection> sections) {
  return std::make_shared<const BasicModuleTruss>(std::move(editor), Manufacturer::Case::omberly, model, subid,
                                                  BasicModuleTrussOptions{
                                                      .sections = std::move(sections),
                                                      .dirMap = SynthPathMap<std::string>{{{bank}, "Voice Bank"}},
                                                      .colorGuide = colours(),
                                                      .indexPath = IndexPath{0, 1},
                                                  });
}

}  // namespace

// The item paths must be the ones the editor truss is keyed by: {bank, i(0)} holds voices 1-32 and
// {bank, i(1)} voices 33-64.
const std::vector<ModuleTrussSection>& sections() {
  using Item = ModuleTrussSection::Item;
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({
          Item::channel("Device ID", "Global"),
          Item::voice("Voice", {patch}, voicePageController()),
          Item::perf("Performance", {perf}, Perf::pageController()),
      }),
      ModuleTrussSection::banks({Item::bank("Voices (1-32)", {bank, i(0)}), Item::bank("Voices (33-64)", {bank, i(1)}),
                                 Item::bank("Perf Bank", {perf, bank})}),
  };
  return list;
}

// The first call also builds the editor and the pages behind the sections; the module then holds
// the same editor object that editor() returns.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = makeModule(editor(), "TX802", "tx802", sections());
  return truss;
}

}  // namespace Omberly::TX802

namespace Omberly::DX7ii {

using namespace zv;
using namespace zv::sp;

// No performance item appears here, although the shared editor description still carries [perf]
// and its bank. Voice stays at item 1, as the module's index path expects.
const std::vector<ModuleTrussSection>& sections() {
  using Item = ModuleTrussSection::Item;
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({Item::channel("Device ID", "Global"), Item::voice("Voice", {patch}, voiceController())}),
      ModuleTrussSection::banks({Item::bank("Voices (1-32)", {bank, i(0)}), Item::bank("Voices (33-64)", {bank, i(1)})}),
  };
  return list;
}

// Each window gets its own bank truss, unlike on the TX802, because a full dump holds both
// memories and each window must keep only its own.
const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const auto truss = TX802::editorTruss(voiceTruss(), memoryBankTruss(0), memoryBankTruss(1));
  return truss;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(
      editorTruss(), Manufacturer::Case::omberly, "DX7II", "dx7ii",
      BasicModuleTrussOptions{
          .sections = sections(),
          .dirMap = SynthPathMap<std::string>{{{bank}, "Voice Bank"}},
          .colorGuide = {"#4acd7d", "#22bdff", "#fd4f45"},
          .indexPath = IndexPath{0, 1},
      });
  return truss;
}

}  // namespace Omberly::DX7ii
