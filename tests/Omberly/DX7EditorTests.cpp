#include <gtest/gtest.h>

#include <memory>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/DX7.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/EditorCommand.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/RxMidi.h"
#include "ZVAPI/Trusses/JSONPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7EditorTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX7;
using zv::testing::FakeEditor;
using zv::testing::FakePatch;

namespace {

SynthPathMap<int> allOn() {
  SynthPathMap<int> v;
  for (int k = 0; k < 6; ++k) v[{op, i(k), on}] = 1;
  return v;
}

/// The one request a fetch of `path` sends, with the editor on `channel` (0-15).
Bytes requestSent(const EditorTruss& t, const SynthPath& path, int channel) {
  FakeEditor editor;
  editor.channel = channel;
  for (const auto& [p, truss] : t.core().trussMap()) editor.trusses[p] = truss;
  const auto command = t.fetchCommand(path, editor);
  if (!command) return {};
  const auto& steps = std::get<RxMidi::Command::Nufetch>(command->kind).steps;
  if (steps.size() != 1) return {};
  return std::get<RxMidi::FetchCommand::RequestMsg>(steps[0].kind).message.bytes();
}

}  // namespace

TEST(DX7Editor, RequestsCarryTheBasicChannelInTheirLowNibble) {
  struct Case { int channel; std::uint8_t format; Bytes bytes; };
  const Case cases[] = {
      {15, 0x00, {0xF0, 0x43, 0x2F, 0x00, 0xF7}},
      {0, 0x09, {0xF0, 0x43, 0x20, 0x09, 0xF7}},
      {2, 0x00, {0xF0, 0x43, 0x22, 0x00, 0xF7}},
      // A channel past 15 must not turn the request into another sub-status (0x20 + 0x10
      // would be bulk data's neighbour 0x30).
      {16, 0x00, {0xF0, 0x43, 0x20, 0x00, 0xF7}},
  };
  for (const auto& c : cases) EXPECT_EQ(fetchRequest(c.channel, c.format), c.bytes) << c.channel;

  const auto t = editorTruss();
  EXPECT_EQ(requestSent(*t, {patch}, 15), (Bytes{0xF0, 0x43, 0x2F, 0x00, 0xF7}));
  EXPECT_EQ(requestSent(*t, {bank}, 0), (Bytes{0xF0, 0x43, 0x20, 0x09, 0xF7}));
  EXPECT_EQ(requestSent(*t, {global}, 0), Bytes{});  // the channel setting is not fetched
}

TEST(DX7Editor, DescribesTheVoiceTheBankAndTheChannel) {
  const auto t = editorTruss();
  EXPECT_EQ(t->displayId(), "DX7");
  EXPECT_EQ(t->sysexMap().size(), 3u);
  EXPECT_EQ(t->sysexMap().at({global}), ChannelSettingsTruss());
  EXPECT_EQ(t->sysexMap().at({patch}), Voice::patchTruss());
  EXPECT_EQ(t->sysexMap().at({bank}), std::static_pointer_cast<const SysexTruss>(Voice::bankTruss()));
  ASSERT_EQ(t->midiOuts().size(), 2u);
  EXPECT_EQ(t->midiOuts()[0].first, (SynthPath{patch}));
  EXPECT_EQ(t->midiOuts()[1].first, (SynthPath{bank}));

  // Each module gets its own editor description.
  EXPECT_NE(editorTruss(), t);

  // The voice is sent on the editor's basic channel.
  FakeEditor editor;
  editor.channel = 9;
  editor.setPatch({global}, {{{channel}, 9}});
  EXPECT_EQ(t->channel({patch}, editor, 0), 9);
}

TEST(DX7Editor, EveryOperatorSoundsInANewVoice) {
  const auto t = editorTruss();
  EXPECT_EQ(t->extraValues().at({patch}), allOn());

  FakeEditor editor;
  auto further = [&](const EditorCommand& command) {
    EditorCommands out;
    for (const auto& effect : t->commandEffects()) {
      for (auto& c : effect.call(command, editor)) out.push_back(std::move(c));
    }
    return out;
  };
  for (const auto& change : {PatchChange::replace(std::make_shared<FakePatch>()), PatchChange::push()}) {
    const auto out = further(EditorCommand::changePatch({patch}, change, true));
    ASSERT_EQ(out.size(), 1u);
    const auto* multi = out[0].get<EditorCommand::SetExtraMulti>();
    ASSERT_TRUE(multi);
    EXPECT_EQ(multi->patch, (SynthPath{patch}));
    EXPECT_EQ(multi->values, allOn());
  }
  // Editing a parameter, or replacing the bank, leaves the operator switches as they are.
  EXPECT_TRUE(further(EditorCommand::changePatch({patch}, PatchChange::paramsChange(SynthPathMap<int>{{{algo}, 3}}), true)).empty());
  EXPECT_TRUE(further(EditorCommand::changePatch({bank}, PatchChange::replace(std::make_shared<FakePatch>()), true)).empty());
}

}  // namespace DX7EditorTests
