/*
 * Checks the JX-8P module as it is assembled: its names, sidebar, colours and folders, and the
 * editor under it with its trusses, outgoing transforms and channel. For fetches, request gives a
 * FakeEditor the module's own sysex map, asks the editor truss for the steps of one path and
 * unpacks the one request found there. fetchDone then judges received bytes by that request's
 * awaited count and by the truss at the same path. The helpers read the one module through
 * module(), and each fake editor is local, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Velkor/JX8P/JX8P.h"
#include "Velkor/JX8P/JX8PTone.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Manufacturer.h"

// Names of this file stay its own where test files are compiled together.
namespace JX8PModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

const BasicModuleTruss& module() { return *JX8P::moduleTruss(); }

/// The one request a fetch of the path sends, and what its reply must satisfy.
RxMidi::FetchCommand::RequestMsg request(const SynthPath& path) {
  FakeEditor editor;
  editor.trusses = module().editorTruss()->sysexMap();
  const auto steps = module().editorTruss()->fetchSteps(path, editor);
  // The size is read only once steps holds a value. Throwing ends the calling test, since there
  // would be no request to return.
  if (!steps || steps->size() != 1) throw std::logic_error("not one fetch step at " + path.stringPath());
  return std::get<RxMidi::FetchCommand::RequestMsg>((*steps)[0].kind);
}

/// Whether a fetch of the path ends once `received` has arrived: a reply of the awaited size
/// that its truss calls complete.
bool fetchDone(const SynthPath& path, const Bytes& received) {
  // The intent is dereferenced here, so the request must have one; the fetch test asserts that for
  // both paths before it calls this. A reply below the count is refused before the truss is asked.
  const auto r = request(path);
  const auto truss = module().editorTruss()->sysexMap().at(path);
  return static_cast<int>(received.size()) >= r.intent->count() && truss->isCompleteFetch(received);
}

// A controller of another kind becomes "other", so it shows up in the sidebar comparison as a
// mismatch.
std::string kindOf(const ModuleTrussController& c) {
  if (std::holds_alternative<ModuleTrussController::Voice>(c.kind)) return "voice";
  if (std::holds_alternative<ModuleTrussController::Bank>(c.kind)) return "bank";
  if (std::holds_alternative<ModuleTrussController::Custom>(c.kind)) return "custom";
  return "other";
}

}  // namespace

TEST(JX8PModule, DescriptionSidebarAndFolders) {
  const std::string maker(Manufacturer(Manufacturer::Case::velkor).shortId());
  EXPECT_EQ(module().productId(), maker + ".jx8p");
  EXPECT_EQ(module().model(), "JX-8P");
  // Equal results from two calls mean one shared module, which is what lets module() hand out a
  // reference.
  EXPECT_EQ(JX8P::moduleTruss(), JX8P::moduleTruss());

  // The sidebar is flattened to one list, so a changed title, path, kind or order fails in a
  // single comparison. A section without a title gives "[]".
  std::vector<std::string> sidebar;
  for (const auto& section : module().sections()) {
    sidebar.push_back("[" + section.title().value_or("") + "]");
    for (const auto& item : section.items()) sidebar.push_back(item.title + "@" + item.path.stringPath() + ":" + kindOf(item.controller));
  }
  EXPECT_EQ(sidebar, (std::vector<std::string>{"[]", "Global@/global:custom", "Tone@/tone:voice", "[Banks]", "Tone Bank@/bank:bank"}));
  EXPECT_EQ(module().colorGuide(), (std::vector<std::string>{"#77d6ff", "#eea147", "#6d85e5", "#ed6e5f"}));
  // Both numbers count from 0: section 0 is the untitled one, and its item 1 is Tone, after
  // Global.
  EXPECT_EQ(module().defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(module().title(module().defaultIndexPath()), "Tone");
  ASSERT_TRUE(module().dirMap());
  const auto folder = [](const SynthPath& p) {
    return p.directory([](const SynthPath& key) -> std::optional<std::string> {
      const auto found = module().dirMap()->find(key);
      return found == module().dirMap()->end() ? std::nullopt : std::optional<std::string>(found->second);
    });
  };
  EXPECT_EQ(folder({tone}), "Tones");
  EXPECT_EQ(folder({bank}), "Tone Banks");
  EXPECT_TRUE(module().core().configPaths.empty());
  EXPECT_FALSE(module().postAddMessage());

  const auto& editor = *module().editorTruss();
  EXPECT_EQ(editor.displayId(), "JX-8P");
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {tone}, {bank}}));
  EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
  EXPECT_EQ(editor.sysexMap().at({tone}), JX8PTone::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({bank}), JX8PTone::bankTruss());
  EXPECT_EQ(JX8PTone::bankTruss()->displayId(), "Tone.bank");
  ASSERT_EQ(editor.midiOuts().size(), 2u);
  EXPECT_EQ(editor.midiOuts()[0].first, (SynthPath{tone}));
  EXPECT_EQ(editor.midiOuts()[1].first, (SynthPath{bank}));
  EXPECT_EQ(editor.midiOuts()[0].second.throttle(), 10);
  EXPECT_EQ(editor.midiOuts()[1].second.throttle(), 30);
  EXPECT_TRUE(editor.patchParts().empty());
  EXPECT_TRUE(editor.setupCommands().empty());
  EXPECT_TRUE(editor.midiInEffects().empty());

  // The tone follows the module's channel; bank slots are named from 1, and slot "1" stores to 00.
  FakeEditor live;
  live.setPatch({global}, SynthPathInts{{{channel}, 2}});
  EXPECT_EQ(editor.channel({tone}, live, 0), 2);
  const auto& slots = editor.slotTransforms().at({bank});
  EXPECT_EQ(slots.slot(0), "1");
  EXPECT_EQ(slots.slot(31), "32");
  FakeEditor sending;
  sending.channel = 2;
  BankBody tones(32, JX8PTone::patchTruss()->core.initBodyData);
  std::vector<SysexBodyData> entries;
  for (const auto& t : tones) entries.push_back(SysexBodyData::single(t));
  // The change names slot 0 with a null patch, so the tone that goes out is taken from the bank
  // body passed beside it.
  const auto command = midiCommand(editor.midiOuts()[1].second, BankChange::patchChange({{0, nullptr}}), SysexBodyData::bank(entries),
                                   sending);
  ASSERT_TRUE(command);
  const auto& messages = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(messages.size(), 2u);
  // Byte 3 is the channel, 2, and byte 8 the slot, 0, counting from 0.
  EXPECT_EQ(messages[1].first.bytes(), (Bytes{0xF0, 0x41, 0x34, 0x02, 0x21, 0x20, 0x01, 0x00, 0x00, 0x02, 0xF7}));
}

TEST(JX8PModule, FetchesWaitForTheDumpTheInstrumentSends) {
  for (const SynthPath& path : {SynthPath{tone}, SynthPath{bank}}) {
    SCOPED_TRACE(path.stringPath());
    const auto r = request(path);
    // The message is a bare sysex start and end with nothing between, so the wait rests on the
    // intent and not on what was asked.
    EXPECT_EQ(r.message.bytes(), (Bytes{0xF0, 0xF7}));
    ASSERT_TRUE(r.intent);
    EXPECT_TRUE(std::holds_alternative<RxMidi::FetchIntent::GtEq>(r.intent->kind));
  }
  const auto& toneTruss = *JX8PTone::patchTruss();
  // Only the first message is taken: the 67-byte dump without the patch message that follows it.
  const Bytes dump = toneTruss.toMidiFn.call(toneTruss.core.initBodyData, nullptr)[0].bytes();
  ASSERT_EQ(dump.size(), 67u);
  EXPECT_TRUE(fetchDone({tone}, dump));
  EXPECT_FALSE(fetchDone({tone}, Bytes(dump.begin(), dump.end() - 1)));

  const Bytes bankData = JX8PTone::bankTruss()->fileData(JX8PTone::bankTruss()->core.initBodyData);
  // 32 slots of a 67-byte dump and an 11-byte store message: 32 * 78 = 2496.
  ASSERT_EQ(bankData.size(), 2496u);
  EXPECT_TRUE(fetchDone({bank}, bankData));
  EXPECT_FALSE(fetchDone({bank}, Bytes(bankData.begin(), bankData.begin() + 2463)));
  // The awaited count is the shorter bank form, 32 * (67 + 10) = 2464, so the 2496 bytes above
  // pass as well, while 2463 fall one short.
  EXPECT_EQ(request({bank}).intent->count(), 2464);
}

}  // namespace JX8PModuleTests
