// The volca FM module: its editor (paths, no fetches, what edits and banks send) and sidebar.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Drell/VolcaFM/VolcaFM.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFMModuleTests {

using namespace zv;
using namespace zv::sp;
using zv::testing::FakeEditor;
namespace VFM = Drell::VolcaFM;

namespace {

const BasicModuleTruss& volca() { return *VFM::moduleTruss(); }

using Sent = zv::testing::SentMessages;

}  // namespace

TEST(VolcaFMModule, DescriptionAndSidebar) {
  EXPECT_EQ(volca().productId(), "drell.volcafm");
  EXPECT_EQ(volca().model(), "Volca FM");
  EXPECT_EQ(volca().editorTruss()->displayId(), "Volca FM");
  // Flattens the sidebar into one string, with section titles in brackets and items as title@path,
  // so a single comparison covers order, titles and paths. The untitled first section appears as
  // empty brackets.
  std::string sidebar;
  for (const auto& section : volca().sections()) {
    sidebar += "[" + section.title().value_or("") + "]";
    for (const auto& item : section.items()) sidebar += " " + item.title + "@" + item.path.stringPath();
  }
  EXPECT_EQ(sidebar, "[] Global@/global Voice@/patch[Banks] Voice Bank@/bank");
  // Section 0, item 1: the module opens on the voice and not on the global settings above it.
  EXPECT_EQ(volca().defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(volca().colorGuide(), (std::vector<std::string>{"#6fadd6", "#d0a76c", "#fb948b"}));
  ASSERT_TRUE(volca().dirMap());
  EXPECT_EQ(volca().dirMap()->at({bank}), "Voice Bank");

  const auto& editor = *volca().editorTruss();
  EXPECT_EQ(editor.paths(), (std::vector<SynthPath>{{global}, {patch}, {bank}}));
  EXPECT_EQ(editor.sysexMap().at({global}), ChannelSettingsTruss());
  EXPECT_EQ(editor.sysexMap().at({patch}), VFM::Voice::patchTruss());
  EXPECT_EQ(editor.sysexMap().at({bank}), VFM::Voice::bankTruss());
  ASSERT_EQ(editor.midiOuts().size(), 2u);
  EXPECT_EQ(editor.midiOuts()[0].second.throttle(), 300);
  // Nothing is ever asked of the instrument.
  FakeEditor live;
  // The editor is given all its trusses first, so that the absence of fetch steps cannot be due to
  // a path without a truss.
  live.trusses = editor.sysexMap();
  for (const auto& path : editor.paths()) EXPECT_FALSE(editor.fetchSteps(path, live)) << path.stringPath();
  EXPECT_TRUE(editor.slotTransforms().empty());
  EXPECT_TRUE(editor.setupCommands().empty());
}

TEST(VolcaFMModule, EveryVoiceEditSendsTheVoiceAndANoteOffOnChannelOne) {
  const auto& truss = *VFM::Voice::patchTruss();
  const Bytes body = truss.core.initBodyData;
  FakeEditor onFive;
  onFive.channel = 5;
  const Bytes message = joinedBytes(truss.toMidiFn.call(body, &onFive));
  ASSERT_EQ(message[2], 0x05);
  // The dump carries the editor's channel, 5, in its third byte, but the note-off does not: status
  // 0x80 is MIDI channel 1 whatever the setting. It releases note 64 with velocity 0, and each of
  // the two messages has a pause of 10.
  const Sent expected{{message, 10}, {Bytes{0x80, 0x40, 0x00}, 10}};
  // The body handed over is the same for a parameter edit, a rename and a replacement, so all
  // three must send the same pair of messages. There is no shorter message for a single parameter
  // or a name.
  const PatchChange changes[] = {PatchChange::paramsChange(SynthPathInts{{{op, i(0), level}, 50}}), PatchChange::nameChange({}, "BRASS 1"),
                                 PatchChange::replace(nullptr)};
  for (const auto& change : changes) {
    EXPECT_EQ(zv::testing::sentMessages(midiCommand(VFM::Voice::midiTransform(), change, SysexBodyData::single(body), truss, onFive)),
              expected);
  }
}

TEST(VolcaFMModule, ABankGoesAsOneDump) {
  const auto& bankTruss = *VFM::Voice::bankTruss();
  const BankBody voices = bankTruss.core.initBodyData;
  std::vector<SysexBodyData> entries;
  // The transform takes a bank as wrapped entries, so each initial voice is wrapped in slot order;
  // a different order would change the dump compared below.
  for (const auto& v : voices) entries.push_back(SysexBodyData::single(v));
  FakeEditor onThree;
  onThree.channel = 3;
  const Sent sent = zv::testing::sentMessages(
      midiCommand(VFM::Voice::bankMidiTransform(), BankChange::replace(nullptr), SysexBodyData::bank(entries), onThree));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first.size(), 4104u);
  // The file form is made without an editor, while the sent one had an editor on channel 3. Their
  // equality means that the channel leaves no mark on a bank dump, unlike the single voice above.
  EXPECT_EQ(sent[0].first, bankTruss.fileData(voices));
  EXPECT_EQ(sent[0].second, 10);
}

}  // namespace VolcaFMModuleTests
