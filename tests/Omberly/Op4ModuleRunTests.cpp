// The four-operator modules running as the application runs them: the real engine over a fake
// MIDI system on virtual time, and a fake instrument that answers dump requests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ModuleRunFixture.h"
#include "Omberly/Op4/Op4.h"
#include "Omberly/Op4/Op4Pages.h"
#include "Omberly/Op4/Op4Werk.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"

// Names of this file stay its own where test files are compiled together.
namespace Op4ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using Messages = std::vector<Bytes>;

namespace {

constexpr std::int32_t synthId = 41;

// Time passes in 10 ms steps here, finer than the throttle windows the tests look into.
struct ModuleRun : OmberlyFixtures::ModuleRun {
  explicit ModuleRun(std::shared_ptr<const BasicModuleTruss> truss)
      : OmberlyFixtures::ModuleRun(std::move(truss), "7D41C2E9-0B3A-4C56-9E8F-1A2B3C4D5E6F", synthId) {}

  void play(std::chrono::milliseconds total = 3000ms) { OmberlyFixtures::ModuleRun::play(total, 10ms); }
  void edit(const SynthPath& param, int value) {
    module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{param, value}}), true);
  }
};

Bytes request(const std::string& header) { return Omberly::Op4::headerRequest(0, header); }

}  // namespace

TEST(Op4ModuleRun, TheTX81ZFetchesItsVoiceInTwoParts) {
  ModuleRun run(Omberly::TX81Z::Module::truss());
  const auto& voiceTruss = *Omberly::TX81Z::Voice::patchTruss();
  MultiBody answer = voiceTruss.core.initBodyData;
  // Values the voice in the editor does not have, so that only the fetch can bring them.
  ASSERT_NE(voiceTruss.getValue(SysexBodyData::multi(answer), {voice, algo}), 5);
  ASSERT_NE(voiceTruss.getValue(SysexBodyData::multi(answer), {extra, op, i(3), fine}), 9);
  voiceTruss.setValue(answer, {voice, algo}, 5);
  voiceTruss.setValue(answer, {extra, op, i(3), fine}, 9);
  const Bytes reply = voiceTruss.fileData(answer);
  ASSERT_EQ(reply.size(), 142u) << "the additional data, then the voice";
  run.answers[request("8976AE")] = reply;

  // An operator switched off before the fetch stays off: the instrument sent its voice and kept
  // its switches.
  run.edit({voice, op, i(2), on}, 0);
  run.play(200ms);
  ASSERT_EQ(run.editor().getExtra({patch}, {voice, op, i(2), on}), 0);

  const auto from = run.mark();
  run.editor().fetch({patch});
  run.play();
  const auto asked = run.sent(from);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), request("8976AE"));
  EXPECT_EQ(run.editor().parameter({patch}, {voice, algo}), 5);
  EXPECT_EQ(run.editor().parameter({patch}, {extra, op, i(3), fine}), 9);
  for (int n = 0; n < 4; ++n) EXPECT_EQ(run.editor().getExtra({patch}, {voice, op, i(n), on}), n == 2 ? 0 : 1) << n;
}

TEST(Op4ModuleRun, EditsAreGatheredForAHundredMilliseconds) {
  ModuleRun run(Omberly::TX81Z::Module::truss());
  const SynthPath op1Level{voice, op, i(0), level};
  const auto from = run.mark();
  run.edit(op1Level, 50);
  run.play(20ms);
  EXPECT_EQ(run.sent(from), (Messages{{0xF0, 0x43, 0x10, 0x12, 0x31, 50, 0xF7}}));

  // Further edits inside the window go out together, once it closes.
  run.edit(op1Level, 60);
  run.edit(op1Level, 99);
  run.play(50ms);
  EXPECT_EQ(run.sent(from).size(), 1u);
  run.play(100ms);
  EXPECT_EQ(run.sent(from), (Messages{{0xF0, 0x43, 0x10, 0x12, 0x31, 50, 0xF7}, {0xF0, 0x43, 0x10, 0x12, 0x31, 0x63, 0xF7}}));
}

// The tuning pages store a key's note and fine together for one turn of a knob; the key goes
// out as one message either way, in the octave table and in the full one.
TEST(Op4ModuleRun, OneTurnOfATuningKnobSendsOneMessageForItsKey) {
  ModuleRun run(Omberly::TX81Z::Module::truss());
  struct Case {
    SynthPath table;
    std::uint8_t subCmd;
    int key;
  };
  for (const auto& c : {Case{{micro, octave}, 0x7D, 3}, Case{{micro, key}, 0x7E, 100}}) {
    // Fine turned from 0 to -1 on Note 60: note 59 and fine 63 are stored.
    const auto [note, fine] = Omberly::Op4::Micro::keyChange(60, -1);
    ASSERT_EQ(note, 59);
    ASSERT_EQ(fine, 63);
    const auto from = run.mark();
    run.module->changePatch(c.table, PatchChange::paramsChange(SynthPathInts{{{i(c.key), sp::note}, note}, {{i(c.key), sp::fine}, fine}}),
                            true);
    run.play(300ms);
    EXPECT_EQ(run.sent(from), (Messages{{0xF0, 0x43, 0x10, 0x10, c.subCmd, static_cast<std::uint8_t>(c.key), 59, 63, 0xF7}}))
        << c.table.stringPath();
  }
}

TEST(Op4ModuleRun, ABankEditSendsTheWholeBank) {
  ModuleRun run(Omberly::TX81Z::Module::truss());
  const SynthPath bankPath{bank};
  const auto current = run.editor().bank(bankPath);
  ASSERT_TRUE(current);
  auto edited = current->patch(7);
  ASSERT_NE(edited->value({voice, algo}), 3);
  edited->setValue({voice, algo}, 3);
  const auto from = run.mark();
  run.editor().changeBank(bankPath, BankChange::patchChange({{7, edited}}), true);
  run.play(5000ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 4104u);
  EXPECT_EQ((std::vector<std::uint8_t>(sent[0].begin(), sent[0].begin() + 6)), (Bytes{0xF0, 0x43, 0x00, 0x04, 0x20, 0x00}));
  const auto slots = Omberly::TX81Z::Voice::bankTruss()->bodyData(sent[0]);
  ASSERT_EQ(slots.size(), 32u);
  EXPECT_EQ(Omberly::TX81Z::Voice::patchTruss()->getValue(SysexBodyData::multi(slots[7]), {voice, algo}), 3);
}

TEST(Op4ModuleRun, TheDX21AndTheDX100SendTheSameMessages) {
  auto session = [](std::shared_ptr<const BasicModuleTruss> truss) {
    ModuleRun run(std::move(truss));
    const auto from = run.mark();
    run.edit({voice, op, i(0), level}, 71);
    run.play(200ms);
    run.edit({voice, op, i(3), on}, 0);
    run.play(200ms);
    run.edit({voice, lfo, wave}, 2);
    run.play(200ms);
    return run.sent(from);
  };
  const auto dx21 = session(Omberly::DX21::Module::truss());
  EXPECT_EQ(dx21, (Messages{{0xF0, 0x43, 0x10, 0x12, 0x31, 71, 0xF7},
                            {0xF0, 0x43, 0x10, 0x12, 0x5D, 0x0E, 0xF7},
                            {0xF0, 0x43, 0x10, 0x12, 0x3B, 0x02, 0xF7}}));
  EXPECT_EQ(session(Omberly::DX100::Module::truss()), dx21);
}

}  // namespace Op4ModuleRunTests
