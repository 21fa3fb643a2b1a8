// The Virus C as a module: its sidebar (global and single; multi and the 16 parts; the two RAM
// banks; the multi bank), its folders and its colours. There is no backup.

#include <memory>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusA/VirusA.h"
#include "Access/VirusC/VirusC.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"

namespace Access::VirusC {

using namespace zv;
using namespace zv::sp;

namespace {

// The editor and the multi keep counts of their own, also 16. They must agree, because each part
// listed in the sidebar needs the data that the editor registers for that part.
constexpr int vcmoPartCount = 16;
// The editor registers banks 0 and 1 under the bank path; a higher count here would list banks
// that it has no truss for.
constexpr int vcmoRamBanks = 2;

}  // namespace

std::string virusCBankTitle(int bank) { return VirusA::virusBankTitle(bank); }

const std::vector<std::string>& virusCColorGuide() {
  static const std::vector<std::string> colors{"#e8bc29", "#ff783a", "#4d2dff", "#9bff28"};
  return colors;
}

const std::vector<ModuleTrussSection>& virusCSections() {
  using Item = ModuleTrussSection::Item;
  // The sections are put together once, on the first call. The lambda is there because the multi's
  // items are collected in steps before the section takes them.
  static const std::vector<ModuleTrussSection> sections = [] {
    std::vector<Item> multiItems{Item::perf("Multi", {sp::multi}, virusCMultiController())};
    // The parts use the voice page built with true, the single the one built with false. The list
    // is held in a local so that begin and end in the insert below come from the same vector.
    const auto parts = Item::perfParts(vcmoPartCount, &virusPartTitle, {part}, voiceController(true));
    multiItems.insert(multiItems.end(), parts.begin(), parts.end());
    return std::vector<ModuleTrussSection>{
        ModuleTrussSection::first(
            {Item::global(virusCGlobalController(), "Global"), Item::voice("Single", {patch}, voiceController(false))}),
        ModuleTrussSection::basic("Multi", std::move(multiItems)),
        ModuleTrussSection::basic("Patch Banks", Item::banks(vcmoRamBanks, &virusCBankTitle, {bank})),
        ModuleTrussSection::basic("Multi Bank", {Item::bank("Multi Bank", {sp::multi, bank})}),
    };
  }();
  return sections;
}

// The truss is built on the first call, which also builds the editor truss and each page in the
// sidebar; later calls share the same object.
const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  static const auto truss = std::make_shared<const BasicModuleTruss>(virusCEditorTruss(), Manufacturer::Case::access, "Virus C", "virusc",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = virusCSections(),
                                                                         .dirMap = virusDirMap(),
                                                                         .colorGuide = virusCColorGuide(),
                                                                         .indexPath = IndexPath{0, 1},
                                                                     });
  return truss;
}

}  // namespace Access::VirusC
