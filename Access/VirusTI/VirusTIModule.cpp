// The Virus TI as a module: its editor (global settings kept by the program, the single, the
// multi with its part singles, four banks of singles and a bank of multis), the sidebar, its
// folders and colours.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Access/Virus.h"
#include "Access/VirusTI/VirusTI.h"
#include "Access/VirusTI/VirusTIMulti.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"

namespace Access::VirusTI {

using namespace zv;
using namespace zv::sp;

namespace {

using TiModFn = MidiTransformFn<SinglePatchTruss>;

// Sets the number of single banks for the trusses, fetches, outputs, slot names and sidebar alike,
// so they can't drift apart.
constexpr int tiModBanks = 4;
constexpr int tiModThrottle = 100;
constexpr int tiModWait = 10;
constexpr int tiModFetchWait = 100;

// The explicit cast is needed because braces don't accept a narrowing int. Values above 255 would
// wrap; the callers here stay at 15 or below.
std::uint8_t tiModByte(int v) { return static_cast<std::uint8_t>(v); }

// Fills one editor with tables keyed by path. A path used for a fetch, an output or a slot name
// has to be the one its truss is listed under.
std::shared_ptr<const BasicEditorTruss> tiModEditorTruss() {
  TrussList trusses{{{sp::global}, globalTruss()},
                    {{patch}, voicePatchTruss()},
                    {{multi}, embeddedMultiTruss()},
                    {{multi, bank}, embeddedMultiBankTruss()}};
  for (int n = 0; n < tiModBanks; ++n) trusses.emplace_back(SynthPath{bank, i(n)}, voiceBankTruss());
  // Held as non-const while the tables are filled; the return converts it to a pointer to const.
  auto t = std::make_shared<BasicEditorTruss>("Virus TI", trusses);

  // The global settings live in the program only: nothing fetches them.
  auto& fetches = t->fetchTransforms();
  // The last byte is 40, outside the range 00 to 0F that the multi fetch below uses for its parts.
  fetches[{patch}] = virusFetch({0x30, 0x00, 0x40});
  // The multi's own block is requested first, then the 16 part singles, 17 requests in all. Part
  // 15 is asked for with 30 00 0F.
  std::vector<std::pair<SynthPath, ToMidiFn<Bytes>>> multiItems{{{common}, virusCmd({0x31, 0x00, 0x00})}};
  for (int k = 0; k < multiParts; ++k) multiItems.emplace_back(SynthPath{part, i(k)}, virusCmd({0x30, 0x00, tiModByte(k)}));
  fetches[{multi}] = FetchTransform::multiFetch(multiItems, tiModFetchWait);
  for (int n = 0; n < tiModBanks; ++n) {
    // Bank bytes start at 1, because 0 addresses the edit buffer: bank/0 asks with 30 01 and
    // bank/3 with 30 04, followed by what bankFetch passes in.
    fetches[{bank, i(n)}] = FetchTransform::bankFetch(
        ToMidiFn<Bytes>::bt((ByteTransform::const_({0x30, tiModByte(n + 1)}) + ByteTransform::ident()) >> virusSysexWrapper()),
        tiModFetchWait);
  }
  // Built when the fetch runs, since the requests need the editor. Each slot takes one multi
  // request and 16 single requests, so 16 slots make 272 steps. Slot 3 uses the bank byte 0x23.
  fetches[{multi, bank}] = FetchTransform::fn([](const AnySynthEditor& editor, const SynthPath&) -> std::optional<FetchSteps> {
    FetchSteps steps;
    for (int s = 0; s < multiSlots; ++s) {
      const auto slot = embeddedMultiRequests(&editor, multiSingleBankBase + s, multiParts);
      steps.insert(steps.end(), slot.begin(), slot.end());
    }
    return steps;
  });

  // This assignment replaces the whole list, so it has to come before the loop and the line that
  // append the bank outputs.
  t->midiOuts() = {{{patch}, voiceTransform()}, {{multi}, embeddedMultiTransform()}};
  for (int n = 0; n < tiModBanks; ++n) {
    // n is captured by value because the function outlives the loop. The bank byte is n + 1, as in
    // the fetch, so a bank is written where it is read.
    t->midiOuts().emplace_back(
        SynthPath{bank, i(n)},
        MidiTransform::single(tiModThrottle, TiModFn::bank(TiModFn::BankPatch::location(
                                                 [n](int location) { return bankSlotSyx(n + 1, location); }, tiModWait))));
  }
  t->midiOuts().emplace_back(SynthPath{multi, bank}, embeddedMultiBankTransform());

  t->midiChannels()[{patch}] = MidiChannelTransform::basic();
  t->midiChannels()[{multi}] = MidiChannelTransform::perf();
  // The letter list is indexed without a bounds check and needs at least tiModBanks entries.
  for (int n = 0; n < tiModBanks; ++n)
    t->slotTransforms()[{bank, i(n)}] = MemSlot::Transform::user(virusUserSlotName(virusBankLetters()[static_cast<std::size_t>(n)]));
  t->slotTransforms()[{multi, bank}] = MemSlot::Transform::offset(0);
  return t;
}

std::string tiModBankTitle(int n) { return "Bank " + virusBankLetters()[static_cast<std::size_t>(n)]; }

}  // namespace

const std::shared_ptr<const BasicEditorTruss>& editorTruss() {
  static const std::shared_ptr<const BasicEditorTruss> truss = tiModEditorTruss();
  return truss;
}

const std::vector<ModuleTrussSection>& sections() {
  using Item = ModuleTrussSection::Item;
  // The paths repeat those in tiModEditorTruss; an item with another path would have no truss
  // behind it.
  static const std::vector<ModuleTrussSection> list{
      ModuleTrussSection::first({Item::global(globalController(), "Global"), Item::voice("Single", {patch}, voiceController()),
                                 Item::perf("Multi", {multi}, multiController())}),
      ModuleTrussSection::basic("Patch Banks", Item::banks(tiModBanks, &tiModBankTitle, {bank})),
      // Not "Multi": that is the multi editor's title, and the two windows would share it.
      ModuleTrussSection::basic("Multi Bank", {Item::bank("Multi Bank", {multi, bank})}),
  };
  return list;
}

const std::shared_ptr<const BasicModuleTruss>& moduleTruss() {
  // The index path counts from 0: section 0, item 1 is "Single" in sections(), so reordering the
  // first section changes what it points at.
  static const auto truss = std::make_shared<const BasicModuleTruss>(editorTruss(), Manufacturer::Case::access, "Virus TI", "virusti",
                                                                     BasicModuleTrussOptions{
                                                                         .sections = sections(),
                                                                         .dirMap = virusDirMap(),
                                                                         .colorGuide = {"#e8bc29", "#ff783a", "#4d2dff", "#9bff28"},
                                                                         .indexPath = IndexPath{0, 1},
                                                                     });
  return truss;
}

}  // namespace Access::VirusTI
