// The Nord Lead 2 and the Nord Lead 2X as modules: one editor and one sidebar, told apart by
// their performance's bank texts, their slot request and the 2X's percussion bank 0.

#include <memory>
#include <string>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Mistrel::NordLead2 {

using namespace zv;
using namespace zv::sp;

namespace {

using NL2Item = ModuleTrussSection::Item;

// Names a bank for the sidebar: bank 2 is "Bank 2" when isX is set and "Card Bank 2" otherwise,
// where bank 0 alone is "Int Bank". The percussion items put "Perc " before the same text, so both
// kinds of bank stay named alike.
std::string nl2VoiceBankTitle(int bank, bool isX) {
  if (isX) return "Bank " + std::to_string(bank);
  return bank == 0 ? "Int Bank" : "Card Bank " + std::to_string(bank);
}

// Builds either model's module. The one isX goes to both editorTruss and sections, which keeps the
// sidebar from listing a percussion bank the editor holds no truss for.
std::shared_ptr<const BasicModuleTruss> nl2ModuleTruss(const std::string& name, const std::string& id,
                                                       const std::shared_ptr<const SinglePatchTruss>& perfTruss, int slotRequest,
                                                       bool isX) {
  return std::make_shared<const BasicModuleTruss>(
      editorTruss(name, perfTruss, slotRequest, isX), Manufacturer::Case::mistrel, name, id,
      BasicModuleTrussOptions{
          .sections = sections(isX),
          .dirMap = SynthPathMap<std::string>{{{perf}, "Performance*"}, {{bank}, "Bank"}, {{rhythm}, "Perc Kit"}},
          .colorGuide = {"#ed132e", "#ffcf58", "#3a84f5"},
          .indexPath = IndexPath{0, 0},
      });
}

}  // namespace

std::vector<ModuleTrussSection> sections(bool isX) {
  std::vector<NL2Item> slots, percSlots, banks;
  for (int slot = 0; slot < 4; ++slot) {
    const std::string& letter = slotLetters()[static_cast<std::size_t>(slot)];
    slots.push_back(NL2Item::voice("Slot " + letter, SynthPath{patch, i(slot)}, Voice::controller(PatchControllerPrefix::fixed({}))));
    percSlots.push_back(NL2Item::drum("Perc Slot " + letter, SynthPath{rhythm, i(slot)}, PercKit::controller()));
  }
  for (int b = 0; b < 4; ++b) banks.push_back(NL2Item::bank(nl2VoiceBankTitle(b, isX), SynthPath{bank, voice, i(b)}));
  // Starts where editorTruss starts its own percussion loop, so each item's path has a truss, a
  // fetch and an output there: banks 1 to 3, or 0 to 3 when isX is set.
  for (int k = firstPercBank(isX); k < 4; ++k)
    banks.push_back(NL2Item::bank("Perc " + nl2VoiceBankTitle(k, isX), SynthPath{bank, rhythm, i(k)}));
  return {
      ModuleTrussSection::first({NL2Item::perf("Performance", {perf}, Perf::controller())}),
      ModuleTrussSection::basic("Slots", slots),
      ModuleTrussSection::basic("Percussion", percSlots),
      ModuleTrussSection::banks(banks),
  };
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // Built on the first call and shared from then on. 0x0A becomes the first byte of each slot's
  // fetch request, with the slot number after it: slot 2 is asked for with 0x0A 0x02.
  static const auto truss = nl2ModuleTruss("Nord Lead 2", "nordlead2", Perf::patchTruss(), 0x0A, false);
  return truss;
}

}  // namespace Mistrel::NordLead2

namespace Mistrel::NordLead2X {

const std::shared_ptr<const zv::BasicModuleTruss>& moduleTruss() {
  // Perf here is NordLead2X::Perf, found from the enclosing namespace, so this module gets the
  // parameter list with the other bank texts. Writing NordLead2::Perf would compile too and show
  // the wrong ones.
  static const auto truss = NordLead2::nl2ModuleTruss("Nord Lead 2X", "nordlead2x", Perf::patchTruss(), 0x0E, true);
  return truss;
}

}  // namespace Mistrel::NordLead2X
