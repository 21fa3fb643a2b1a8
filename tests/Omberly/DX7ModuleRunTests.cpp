// The DX7 and TX802 modules running as the application runs them: the real engine over a
// fake MIDI system on virtual time, and a fake instrument that answers dump requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ModuleRunFixture.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

// Names of this file stay its own where test files are compiled together.
namespace DX7ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

constexpr std::int32_t synthId = 31;

// The first 32 ROM voices as the instrument sends its bank.
Bytes hexterBank() {
  std::ifstream in(std::filesystem::path(ZV_HEXTER_DIR) / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (packed.size() < 4096) return {};
  return Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin(), packed.begin() + 4096));
}

struct ModuleRun : OmberlyFixtures::ModuleRun {
  explicit ModuleRun(std::shared_ptr<const BasicModuleTruss> truss)
      : OmberlyFixtures::ModuleRun(std::move(truss), "3C9E2B71-5A4D-4F08-8B1E-2D6C7A9F0E15", synthId) {}
};

Bytes dx7Voice(int algoValue) {
  const auto& truss = *Omberly::DX7::Voice::patchTruss();
  Bytes body = truss.core.initBodyData;
  body[134] = static_cast<std::uint8_t>(algoValue);
  return truss.fileData(body);
}

}  // namespace

TEST(DX7ModuleRun, FetchesEditsAndSendsTheVoice) {
  ModuleRun run(Omberly::DX7::moduleTruss());
  const SynthPath voicePath{patch};

  // Edits go out as parameter changes: a voice byte, or the six operator switches together.
  auto from = run.mark();
  run.module->changePatch(voicePath, PatchChange::paramsChange(SynthPathInts{{{op, i(0), level}, 99}}), true);
  run.play(200ms);
  run.module->changePatch(voicePath, PatchChange::paramsChange(SynthPathInts{{{op, i(1), on}, 0}}), true);
  run.play(200ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x43, 0x10, 0x00, 0x79, 0x63, 0xF7}, {0xF0, 0x43, 0x10, 0x01, 0x1B, 0x2F, 0xF7}}));
  EXPECT_EQ(run.editor().getExtra(voicePath, {op, i(1), on}), 0);

  // A fetched voice replaces the edited one; the instrument that sent it keeps its operators'
  // switches, and so does the window: operator 2 stays off.
  run.answers[{0xF0, 0x43, 0x20, 0x00, 0xF7}] = dx7Voice(12);
  from = run.mark();
  run.editor().fetch(voicePath);
  run.play();
  ASSERT_FALSE(run.sent(from).empty());
  EXPECT_EQ(run.sent(from).front(), (Bytes{0xF0, 0x43, 0x20, 0x00, 0xF7}));
  EXPECT_EQ(run.editor().parameter(voicePath, {algo}), 12);
  EXPECT_EQ(run.editor().parameter(voicePath, {op, i(0), level}), Omberly::DX7::Voice::patchTruss()->core.initBodyData[121])
      << "the edit is gone with the voice";
  for (int k = 0; k < 6; ++k) EXPECT_EQ(run.editor().getExtra(voicePath, {op, i(k), on}), k == 1 ? 0 : 1) << k;
}

// Undo and redo of a fetched voice leave the instrument playing what the window shows.
TEST(DX7ModuleRun, UndoAndRedoOfAFetchSendTheVoiceTheWindowShows) {
  ModuleRun run(Omberly::DX7::moduleTruss());
  const SynthPath voicePath{patch};
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{sp::channel}, 4}}), true);
  run.play(200ms);

  // The instrument's edit buffer holds MYPATCH; it answers a request on its own channel and
  // takes a voice dump sent to it there.
  const auto& truss = *Omberly::DX7::Voice::patchTruss();
  Bytes body = truss.core.initBodyData;
  const std::string name = "MYPATCH   ";
  std::copy(name.begin(), name.end(), body.begin() + 145);
  body[134] = 21;
  const Bytes myPatch = truss.fileData(body);
  Bytes held = myPatch;
  int foreign = 0;
  run.instrument = [&](const Bytes& message) -> std::vector<Bytes> {
    if (message.size() < 4 || message[1] != 0x43) return {};
    if ((message[2] & 0x0F) != 4) {
      ++foreign;
      return {};
    }
    if (message == Bytes{0xF0, 0x43, 0x24, 0x00, 0xF7}) {
      Bytes answer = held;
      answer[2] = 0x04;
      return {answer};
    }
    if (message[2] == 0x04 && message[3] == 0x00 && message.size() == myPatch.size()) {
      held = message;
      held[2] = 0x00;
    }
    return {};
  };
  // The file form of the window's voice, as the instrument keeps it (channel 0 in its header).
  const auto shown = [&] {
    Bytes data = run.editor().patch(voicePath)->fileData();
    data[2] = 0x00;
    return data;
  };

  run.editor().fetch(voicePath);
  run.play();
  ASSERT_EQ(run.editor().patch(voicePath)->name(), "MYPATCH");
  EXPECT_EQ(held, myPatch) << "the fetch sent nothing back";

  const auto undo = run.editor().undoManager(voicePath);
  ASSERT_TRUE(undo);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(undo->undo()) << round;
    run.play();
    EXPECT_EQ(run.editor().patch(voicePath)->name(), "INIT VOICE") << round;
    EXPECT_EQ(held, shown()) << "undo, round " << round;
    ASSERT_TRUE(undo->redo()) << round;
    run.play();
    EXPECT_EQ(run.editor().patch(voicePath)->name(), "MYPATCH") << round;
    EXPECT_EQ(held, myPatch) << "redo, round " << round;
  }
  EXPECT_EQ(foreign, 0) << "every message went to the instrument's channel";
}

TEST(DX7ModuleRun, BankFetchNamesTheSlotsAndAnEditSendsTheWholeBank) {
  ModuleRun run(Omberly::DX7::moduleTruss());
  const SynthPath bankPath{bank};
  const Bytes roms = hexterBank();
  ASSERT_EQ(roms.size(), 4104u);
  run.answers[{0xF0, 0x43, 0x20, 0x09, 0xF7}] = roms;
  run.editor().fetch(bankPath);
  run.play();
  const auto fetched = run.editor().bank(bankPath);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->patch(0)->name(), "BRASS   1");
  EXPECT_EQ(fetched->fileData(), roms) << "stored as it came";

  auto edited = fetched->patch(3);
  edited->setValue({algo}, 5);
  const auto from = run.mark();
  run.editor().changeBank(bankPath, BankChange::patchChange({{3, edited}}), true);
  run.play(5000ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 4104u);
  const auto slots = Omberly::DX7::Voice::bankTruss()->bodyData(sent[0]);
  ASSERT_EQ(slots.size(), 32u);
  EXPECT_EQ(slots[3][134], 5) << "the edited voice went out in its slot";
  EXPECT_TRUE(SysexBodyData::single(slots[4]) == fetched->patch(4)->anyBodyData()) << "the others as they came";
}

TEST(TX802ModuleRun, FetchesAndSendsTheSecondVoiceBank) {
  ModuleRun run(Omberly::TX802::moduleTruss());
  const SynthPath bank1{bank, i(1)};
  const auto& acedBank = *Omberly::TX802::ACED::bankTruss();
  const Bytes aced = acedBank.fileData(acedBank.core.initBodyData);
  ASSERT_EQ(aced.size(), 1128u);
  run.answers[{0xF0, 0x43, 0x20, 0x06, 0xF7}] = aced;
  run.answers[{0xF0, 0x43, 0x20, 0x09, 0xF7}] = hexterBank();

  auto from = run.mark();
  run.editor().fetch(bank1);
  run.play();
  const auto asked = run.sent(from);
  ASSERT_GE(asked.size(), 4u);
  EXPECT_EQ(asked[0], (Bytes{0xF0, 0x43, 0x10, 0x19, 0x4C, 0x01, 0xF7}));
  EXPECT_EQ(asked[1], (Bytes{0xF0, 0x43, 0x10, 0x19, 0x4D, 0x01, 0xF7}));
  const auto fetched = run.editor().bank(bank1);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->patch(0)->name(), "BRASS   1");

  auto edited = fetched->patch(0);
  edited->setValue({voice, algo}, 5);
  from = run.mark();
  run.editor().changeBank(bank1, BankChange::patchChange({{0, edited}}), true);
  run.play(5000ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 3u) << "flag, ACED bank, voice bank";
  EXPECT_EQ(sent[0], (Bytes{0xF0, 0x43, 0x10, 0x19, 0x4D, 0x01, 0xF7}));
  EXPECT_EQ(sent[1].size(), 1128u);
  EXPECT_EQ(sent[2].size(), 4104u);
}

}  // namespace DX7ModuleRunTests
