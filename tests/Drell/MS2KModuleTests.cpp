// The four MS2000 modules: one description under four names, identifiers and colour guides, the
// shared sidebar and trusses, bank slot names, and how program and bank are fetched and sent.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Fixtures/FakeEditor.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/FetchTransform.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Pages/PatchController.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MS2KModuleTests {

using namespace zv;
using namespace zv::sp;
namespace MS2K = Drell::MS2K;
using zv::testing::FakeEditor;

namespace {

using ModuleFn = const std::shared_ptr<const BasicModuleTruss>& (*)();

/// The program page's paged area, which every copy of the page shares.
const PatchController* pagedAreaOf(const BasicModuleTruss& m) {
  // The items come as a copy; the pages they hold share their children with the module's own.
  const auto items = m.sections()[0].items();
  // Item 1 is the Voice entry. The page pointer leads into the local copy, so `items` has to stay
  // alive until the loop is done.
  const auto* page = items[1].controller.page();
  if (!page) return nullptr;
  for (const auto& b : page->patchFields()->builders) {
    // get returns null for builders of another kind, which the id check relies on. The raw pointer
    // handed back outlives `items` because the module still shares ownership of the child.
    if (const auto* c = b.get<PatchControllerBuilder::Child>(); c && c->id == "page") return c->child.get();
  }
  // Two modules without a paged area would compare as equal, so callers must also check for null.
  return nullptr;
}

/// Each fetch step of a path on channel 5: the message and the size it awaits (-1: none awaited).
std::vector<std::pair<Bytes, int>> fetchOf(const SynthPath& path) {
  const auto& editor = *MS2K::moduleTruss()->editorTruss();
  FakeEditor live;
  // The live editor takes the module's own trusses, and channel 5 appears as 0x35 in the third
  // byte of each message.
  live.trusses = editor.sysexMap();
  live.channel = 5;
  std::vector<std::pair<Bytes, int>> out;
  // A path without fetch steps turns into an empty list. value_or returns a value of its own, so
  // the loop does not refer to the temporary optional.
  for (const auto& s : editor.fetchSteps(path, live).value_or(FetchSteps{})) {
    if (const auto* r = std::get_if<RxMidi::FetchCommand::RequestMsg>(&s.kind)) {
      out.emplace_back(r->message.bytes(), r->intent ? r->intent->count() : -1);
    } else if (const auto* m = std::get_if<RxMidi::FetchCommand::SendMsg>(&s.kind)) {
      out.emplace_back(m->message.bytes(), -1);
    } else {
      // A step of any other kind adds empty bytes with -2, so it fails the comparison instead of
      // being dropped unnoticed.
      out.emplace_back(Bytes{}, -2);
    }
  }
  return out;
}

}  // namespace

TEST(MS2KModule, FourNamesOneDescription) {
  // The R before the plain model: both then hold the same shared parts.
  const auto& first = *Drell::MS2KR::moduleTruss();
  const auto& second = *MS2K::moduleTruss();
  const std::vector<std::string> green{"#00ff31", "#f93048", "#3048f9", "#ff4499"};
  const std::vector<std::string> blue{"#b6c9f0", "#f90028", "#3048f9", "#ff4499"};
  struct Case {
    ModuleFn truss;
    std::string name, id;
    std::vector<std::string> colours;
  };
  const std::vector<Case> cases{{&MS2K::moduleTruss, "MS2000", "drell.ms2k", green},
                                {&Drell::MS2KR::moduleTruss, "MS2000R", "drell.ms2kr", green},
                                {&Drell::MS2KB::moduleTruss, "MS2000B", "drell.ms2kb", blue},
                                {&Drell::MS2KBR::moduleTruss, "MS2000BR", "drell.ms2kbr", blue}};
  // All four trusses run through the same checks; the name, the identifier and the colours are
  // what may differ.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto& m = *c.truss();
    EXPECT_EQ(m.model(), c.name);
    EXPECT_EQ(m.productId(), c.id);
    EXPECT_EQ(m.colorGuide(), c.colours);
    // Section 0, item 1 is Voice, so that page is the one selected by default.
    EXPECT_EQ(m.defaultIndexPath(), (IndexPath{0, 1}));
    ASSERT_TRUE(m.dirMap());
    EXPECT_EQ(m.dirMap()->at({bank}), "Bank");
    std::string sidebar;
    // The sidebar is flattened into one string, so a single comparison covers titles, paths and
    // order. A section without a title shows as "[]".
    for (const auto& section : m.sections()) {
      sidebar += "[" + section.title().value_or("") + "]";
      for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
    }
    EXPECT_EQ(sidebar, "[] Global@/global Voice@/patch[Banks] Voice Bank@/bank");
    const auto items = m.sections()[0].items();
    EXPECT_TRUE(std::holds_alternative<ModuleTrussController::Custom>(items[0].controller.kind));
    const auto& editor = *m.editorTruss();
    EXPECT_EQ(editor.displayId(), c.name);
    // These compare shared pointers, so each module must hold the very same truss object; an equal
    // copy would fail.
    EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
    EXPECT_EQ(editor.sysexMap().at({patch}), MS2K::Voice::patchTruss());
    EXPECT_EQ(editor.sysexMap().at({bank}), MS2K::Voice::bankTruss());
    // Compares addresses: every model has to show the same paged area, not one built again from
    // the same description.
    EXPECT_EQ(pagedAreaOf(m), pagedAreaOf(second));
    ASSERT_EQ(editor.midiOuts().size(), 2u);
    EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{patch}));
    EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{bank}));
  }
  // Guards the comparisons above, which two null pointers would also pass.
  ASSERT_NE(pagedAreaOf(first), nullptr);
  EXPECT_EQ(pagedAreaOf(first), pagedAreaOf(second));
  // The channel item shows the channel counted from 1.
  EXPECT_EQ(ChannelSettingsTruss()->parm({channel})->span.dispOff(), 1);
}

TEST(MS2KModule, SlotNamesRunA01ToH16) {
  // The letter is the slot divided by 16 and the number is the remainder plus one: 71 = 4 * 16 + 7
  // gives E08. The other cases sit at the edges of a letter or of the whole range.
  const std::vector<std::pair<int, std::string>> cases{{0, "A01"}, {15, "A16"}, {16, "B01"}, {71, "E08"}, {127, "H16"}};
  for (const auto& [slot, name] : cases) EXPECT_EQ(MS2K::userSlotName(slot), name) << slot;
  const auto& slots = MS2K::moduleTruss()->editorTruss()->slotTransforms();
  // Has to pass first, since at() throws when the key is absent.
  ASSERT_TRUE(slots.count({bank}));
  EXPECT_EQ(slots.at({bank}).slot(16), "B01");
}

TEST(MS2KModule, ProgramFetchIsFollowedByItsSendOnlyMessage) {
  // The request awaits 297 bytes, and the message after it awaits no answer. Their order is part
  // of the check.
  EXPECT_EQ(fetchOf({patch}), (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x42, 0x35, 0x58, 0x10, 0xF7}, 297},
                                                                  {{0xF0, 0x42, 0x35, 0x58, 0x4E, 0x01, 0x00, 0xF7}, -1}}));
  // The awaited size equals the length of the whole bank dump that the next test sends.
  EXPECT_EQ(fetchOf({bank}), (std::vector<std::pair<Bytes, int>>{{{0xF0, 0x42, 0x35, 0x58, 0x1C, 0xF7}, 37163}}));
  EXPECT_TRUE(fetchOf({global}).empty());
}

TEST(MS2KModule, OneChangedSlotSendsTheWholeBank) {
  const auto& editor = *MS2K::moduleTruss()->editorTruss();
  const std::vector<SysexBodyData> slots(128, SysexBodyData::single(MS2K::Voice::patchTruss()->core.initBodyData));
  FakeEditor live;
  // Output 1 is the bank, after the program at 0. The change names slot 71 with a null patch, so
  // the bytes have to come from the 128 bodies passed beside it.
  const auto command = midiCommand(editor.midiOuts()[1].second, BankChange::patchChange({{71, nullptr}}), SysexBodyData::bank(slots), live);
  ASSERT_TRUE(command);
  // std::get throws if the command is of another kind, which fails the test just as a wrong
  // message would.
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 1u);
  const Bytes sent = messages[0].first.bytes();
  ASSERT_EQ(sent.size(), 37163u);
  // No channel was set on this editor, so the third byte is 0x30.
  EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 5), (Bytes{0xF0, 0x42, 0x30, 0x58, 0x4C}));
}

}  // namespace MS2KModuleTests
