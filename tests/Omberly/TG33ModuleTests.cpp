// The TG33 module and its editor description; then the module running as the application
// runs it, against a fake TG33 that answers dump requests, on virtual time.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "ModuleRunFixture.h"
#include "Omberly/TG33/TG33.h"
#include "Omberly/TG33/TG33Midi.h"
#include "ZVAPI/Editors/BasicEditorTruss.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Editors/MidiChannelTransform.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"

// Names of this file stay its own where test files are compiled together.
namespace TG33ModuleTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using zv::testing::FakeEditor;
using Strings = std::vector<std::string>;
namespace TG33 = Omberly::TG33;

namespace {

const BasicEditorTruss& editorTruss() { return *TG33::editorTruss(); }

// Flattens the sidebar into one list with a "|" after each section, so comparing it checks where a
// section ends as well as the titles: two sections of three and two rows give seven strings.
Strings rowTitles(const BasicModuleTruss& t) {
  Strings out;
  for (int s = 0; s < t.numberOfSections(); ++s) {
    for (int r = 0; r < t.numberOfRows(s); ++r) out.push_back(t.title({s, r}));
    out.push_back("|");
  }
  return out;
}

// The channel goes in twice, as the value under global and as the fake's own channel, so both
// agree whichever one is read. The trusses come from the real editor's own map.
FakeEditor editorOn(int channel) {
  FakeEditor editor;
  for (const auto& [p, truss] : editorTruss().core().trussMap()) editor.trusses[p] = truss;
  editor.setPatch({global}, SynthPathInts{{{sp::channel}, channel}});
  editor.channel = channel;
  return editor;
}

// Gives the bytes of the one request that fetching a path sends. No command, another kind of
// command, a step count other than one or a step that is no request all give empty bytes, so an
// empty result does not tell which of these happened.
Bytes requestOf(const SynthPath& path, int channel) {
  const auto command = editorTruss().fetchCommand(path, editorOn(channel));
  if (!command) return {};
  const auto* fetch = std::get_if<RxMidi::Command::Nufetch>(&command->kind);
  if (!fetch || fetch->steps.size() != 1) return {};
  const auto* request = std::get_if<RxMidi::FetchCommand::RequestMsg>(&fetch->steps[0].kind);
  return request ? request->message.bytes() : Bytes{};
}

// Empty unless there is exactly one message, so a dump split in two fails the size check that
// follows instead of passing on its first part.
Bytes only(const MidiMessages& messages) { return messages.size() == 1 ? messages[0].bytes() : Bytes{}; }

constexpr std::int32_t synthId = 33;

struct ModuleRun : OmberlyFixtures::ModuleRun {
  ModuleRun() : OmberlyFixtures::ModuleRun(TG33::moduleTruss(), "1C6B0E52-7A43-4F1D-8B2E-33D0A9C4F710", synthId) {}
};

}  // namespace

TEST(TG33Module, DescriptionSidebarFoldersAndColours) {
  const auto& t = *TG33::moduleTruss();
  EXPECT_EQ(t.productId(), "omberly.tg33");
  EXPECT_EQ(t.model(), "TG33");
  EXPECT_EQ(t.editorTruss(), TG33::editorTruss());
  EXPECT_EQ(t.colorGuide(), (Strings{"#a2cd50", "#f93d31", "#0050d3"}));
  EXPECT_EQ(t.defaultIndexPath(), (IndexPath{0, 1}));
  EXPECT_EQ(rowTitles(t), (Strings{"Global", "Voice", "Multi", "|", "Voice Bank", "Multi Bank", "|"}));
  EXPECT_EQ(t.sections()[1].title(), "Banks");
  const SynthPath rows[] = {{global}, {patch}, {multi}, {bank}, {multi, bank}};
  const IndexPath at[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(t.synthPath(at[k]), rows[k]) << k;
  ASSERT_TRUE(t.dirMap());
  EXPECT_EQ(*t.dirMap(), (SynthPathMap<std::string>{{{multi}, "Multi"}, {{bank}, "Voice Bank"}}));
}

TEST(TG33Editor, FiveTrussesRequestsOutputsAndChannels) {
  const auto& t = editorTruss();
  EXPECT_EQ(t.displayId(), "TG33");
  ASSERT_EQ(t.sysexMap().size(), 5u);
  EXPECT_EQ(t.sysexMap().at({global}), ChannelSettingsTruss());
  EXPECT_EQ(t.sysexMap().at({patch}), TG33::Voice::patchTruss());
  // The bank trusses come as pointers to a derived type; the cast gives the SysexTruss pointer
  // needed for the comparison, which is of identity, not contents.
  EXPECT_EQ(t.sysexMap().at({bank}), std::static_pointer_cast<const SysexTruss>(TG33::Voice::bankTruss()));
  EXPECT_EQ(t.sysexMap().at({multi}), TG33::Multi::patchTruss());
  EXPECT_EQ(t.sysexMap().at({multi, bank}), std::static_pointer_cast<const SysexTruss>(TG33::Multi::bankTruss()));

  // Fifteen bytes each, as the instrument's own examples have them.
  EXPECT_EQ(requestOf({multi}, 0),
            (Bytes{0xF0, 0x43, 0x20, 0x7E, 0x4C, 0x4D, 0x20, 0x20, 0x30, 0x30, 0x31, 0x32, 0x4D, 0x45, 0xF7}));
  // The channel is the low half of the third byte: 0x20 for channel 0, 0x2F for channel 15.
  EXPECT_EQ(requestOf({bank}, 15),
            (Bytes{0xF0, 0x43, 0x2F, 0x7E, 0x4C, 0x4D, 0x20, 0x20, 0x30, 0x30, 0x31, 0x32, 0x56, 0x43, 0xF7}));
  // Byte 13 is the last before the closing 0xF7 and, with byte 12, tells the four dumps apart.
  EXPECT_EQ(requestOf({patch}, 3).at(13), 0x45);
  EXPECT_EQ(requestOf({multi, bank}, 3).back(), 0xF7);
  EXPECT_EQ(requestOf({multi, bank}, 3).at(13), 0x55);
  EXPECT_TRUE(requestOf({global}, 0).empty());

  Strings outs;
  for (const auto& [p, transform] : t.midiOuts()) outs.push_back(p.layoutKey());
  EXPECT_EQ(outs, (Strings{SynthPath{patch}.layoutKey(), SynthPath{bank}.layoutKey(), SynthPath{multi}.layoutKey(),
                           SynthPath{multi, bank}.layoutKey()}));

  // The voice plays on the basic channel, the multi on the performance channel.
  const auto editor = editorOn(6);
  // The third argument, 9, is the performance channel here. It differs from the basic channel 6 so
  // that a mix-up of the two would show.
  EXPECT_EQ(t.channel({patch}, editor, 9), 6);
  EXPECT_EQ(t.channel({multi}, editor, 9), 9);
  EXPECT_EQ(t.midiChannels().size(), 2u);

  // Voices in the multi page are named with their bank numbers, and banks count from 1.
  ASSERT_EQ(t.extraParamOuts().size(), 1u);
  EXPECT_EQ(t.extraParamOuts()[0].first, SynthPath{multi});
  const auto* names = std::get_if<ParamOutTransform::BankNames>(&t.extraParamOuts()[0].second.kind);
  ASSERT_TRUE(names);
  EXPECT_EQ(names->bank, SynthPath{bank});
  EXPECT_EQ(names->param, (SynthPath{patch, name}));
  const MemSlot::Transform& slots = t.slotTransforms().at({bank});
  // Index 0 is shown as 1, so the expected text is "1: Init", and slot 15 of the multi bank is
  // "16".
  EXPECT_EQ(bankNameOptions({"Init", "Brass"}, names->nameBlock, &slots).at(0), "1: Init");
  EXPECT_EQ(slots.slot(0), "1");
  EXPECT_EQ(t.slotTransforms().at({multi, bank}).slot(15), "16");
}

TEST(TG33ModuleRun, FetchesAVoiceAndTheVoiceBankAndSendsAnEffectChange) {
  ModuleRun run;
  const auto& voiceTruss = *TG33::Voice::patchTruss();
  const auto& bankTruss = *TG33::Voice::bankTruss();

  // Starts from the initial voice and changes its name, so a fetch that left an initial voice in
  // place could not pass.
  Bytes voiceBody = voiceTruss.core.initBodyData;
  voiceTruss.setName(voiceBody, "Fetched");
  const Bytes voiceFile = only(TG33::Voice::sysexData().call(voiceBody, nullptr));
  ASSERT_EQ(voiceFile.size(), 605u);
  run.answers[{0xF0, 0x43, 0x20, 0x7E, 0x4C, 0x4D, 0x20, 0x20, 0x30, 0x30, 0x31, 0x32, 0x56, 0x45, 0xF7}] = voiceFile;

  std::vector<Bytes> voices(64, voiceTruss.core.initBodyData);
  // Only the last voice gets a name of its own, so finding it at index 63 shows that the bank was
  // read to its end.
  voiceTruss.setName(voices[63], "Last");
  Bytes bankFile;
  for (const auto& m : TG33::Voice::bankSysexData().call(voices, nullptr)) {
    const Bytes b = m.bytes();
    bankFile.insert(bankFile.end(), b.begin(), b.end());
  }
  ASSERT_EQ(bankFile.size(), 37631u);
  ASSERT_EQ(bankTruss.fileDataCount(), 37631);
  run.answers[{0xF0, 0x43, 0x20, 0x7E, 0x4C, 0x4D, 0x20, 0x20, 0x30, 0x30, 0x31, 0x32, 0x56, 0x43, 0xF7}] = bankFile;

  run.editor().fetch({patch});
  run.play();
  const auto fetched = run.editor().patch({patch});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->name(), "Fetched");
  run.editor().fetch({bank});
  run.play(5000ms);
  // The new variable hides the path item bank even inside its own initializer, hence the sp:: in
  // front.
  const auto bank = run.editor().bank({sp::bank});
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->patch(63)->name(), "Last");

  // Marks how much has been sent so far, so the two dump requests are left out of the comparison
  // below.
  const auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{common, fx, type}, 3}}), true);
  run.play(200ms, 1ms);
  // The changed value 3 is the next to last byte, and the list must hold this one message and
  // nothing more.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x26, 0x00, 0x01, 0x00, 0x00, 0x01, 0x01, 0x7F, 0x00, 0x03, 0xF7}}));
}

}  // namespace TG33ModuleTests
