// The Blofeld module running as the application runs it: the real engine over a fake MIDI system
// on virtual time, and a fake instrument that answers each request with its dump. What reaches
// the instrument, and when.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BlofeldAllBanks.h"
#include "Fennix/Blofeld/Blofeld.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/BackupTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/TrussExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace BlofeldModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace Blofeld = Fennix::Blofeld;

namespace {

constexpr std::int32_t blofeldSynthId = 313;

/// A message that reached the instrument, with the time its first byte did (ms after the start).
struct Heard {
  Bytes bytes;
  int at;
};

struct BlofeldRun : OmberlyFixtures::ModuleRun {
  BlofeldRun() : OmberlyFixtures::ModuleRun(Blofeld::moduleTruss(), "6B1F0C3A-2E47-4D85-9A10-3C7E5F2B8D41", blofeldSynthId) {
    // Sounds named after their bank and slot, multis after their slot, and the global settings.
    instrument = [](const Bytes& m) -> std::vector<Bytes> {
      if (m.size() < 6 || m[0] != 0xF0 || m[1] != 0x3E || m[2] != 0x13) return {};
      if (m.size() == 6 && m[4] == 0x04) return {Blofeld::globalTruss()->fileData(Blofeld::globalTruss()->core.initBodyData)};
      if (m.size() == 9 && m[4] == 0x00) {
        Bytes sound = Blofeld::soundTruss()->core.initBodyData;
        Blofeld::soundTruss()->setName(sound, "Got " + Blofeld::slotName(m[6], m[5]));
        return {joinedBytes(Blofeld::sysexData(0x10, m[5], m[6]).call(sound, nullptr))};
      }
      if (m.size() == 9 && m[4] == 0x01) {
        Bytes multi = Blofeld::multiTruss()->core.initBodyData;
        Blofeld::multiTruss()->setName(multi, "Multi " + std::to_string(m[6] + 1));
        return {joinedBytes(Blofeld::sysexData(0x11, 0, m[6]).call(multi, nullptr))};
      }
      if (m.size() == 8 && m[4] == 0x00) {
        Bytes sound = Blofeld::soundTruss()->core.initBodyData;
        Blofeld::soundTruss()->setName(sound, "Edit " + std::to_string(m[6]));
        return {joinedBytes(Blofeld::sysexData(0x10, 0x7F, m[6]).call(sound, nullptr))};
      }
      if (m.size() == 8 && m[4] == 0x01) return {Blofeld::multiTruss()->fileData(Blofeld::multiTruss()->core.initBodyData)};
      return {};
    };
  }

  /// Lets `total` pass in 10 ms steps; what reached the instrument meanwhile, each message
  /// with the time its first byte did.
  std::vector<Heard> listen(std::chrono::milliseconds total) {
    const std::size_t from = mark();
    std::vector<std::size_t> marks;
    for (auto at = 0ms; at < total; at += 10ms) {
      play(10ms, 10ms);
      marks.push_back(mark());
    }
    std::vector<Heard> out;
    const auto packets = fake.sentPackets();
    for (std::size_t k = from; k < packets.size(); ++k) {
      if (packets[k].destination != synthIn) continue;
      int at = 0;
      while (static_cast<std::size_t>(at) < marks.size() && marks[static_cast<std::size_t>(at)] <= k) ++at;
      for (std::uint8_t byte : packets[k].bytes) {
        if (byte == 0xF0 || out.empty()) out.push_back({{}, (at + 1) * 10});
        out.back().bytes.push_back(byte);
      }
    }
    return out;
  }
};

std::vector<int> gaps(const std::vector<Heard>& heard) {
  std::vector<int> out;
  for (std::size_t k = 1; k < heard.size(); ++k) out.push_back(heard[k].at - heard[k - 1].at);
  return out;
}

}  // namespace

TEST(BlofeldModuleRun, ABankIsFetchedSlotBySlotEachRequestAfterThePreviousReply) {
  BlofeldRun run;
  run.editor().fetch({bank, i(2)});
  const auto heard = run.listen(16000ms);
  ASSERT_EQ(heard.size(), 128u);
  for (int s : {0, 1, 127}) {
    EXPECT_EQ(heard[static_cast<std::size_t>(s)].bytes,
              (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x00, 0x02, static_cast<std::uint8_t>(s), 0x7F, 0xF7}));
  }
  // The reply comes at once here; the next request waits its 100 ms after it.
  for (int gap : gaps(heard)) {
    EXPECT_GE(gap, 100);
    EXPECT_LE(gap, 120);
  }
  const auto fetched = run.editor().bank({bank, i(2)});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->patch(0)->name(), "Got C1");
  EXPECT_EQ(fetched->patch(127)->name(), "Got C128");
}

TEST(BlofeldModuleRun, ABankIsSentDumpByDump200MsApart) {
  BlofeldRun run;
  const auto sounds = run.editor().bank({bank, i(3)});
  ASSERT_TRUE(sounds);
  run.editor().changeBank({bank, i(3)}, BankChange::replace(sounds), true);
  const auto heard = run.listen(27000ms);
  ASSERT_EQ(heard.size(), 128u);
  for (int s : {0, 5, 127}) {
    const auto& m = heard[static_cast<std::size_t>(s)].bytes;
    ASSERT_EQ(m.size(), 392u);
    EXPECT_EQ(Bytes(m.begin() + 3, m.begin() + 7), (Bytes{0x00, 0x10, 0x03, static_cast<std::uint8_t>(s)}));
  }
  // 392 bytes take 125 ms on the wire at 3125 bytes a second; the 200 ms pause sets the pace.
  for (int gap : gaps(heard)) {
    EXPECT_GE(gap, 190);
    EXPECT_LE(gap, 220);
  }
  EXPECT_NEAR(heard.back().at - heard.front().at, 127 * 200, 200);
}

TEST(BlofeldModuleRun, EditsOfGlobalMultiAndAPartsSound) {
  BlofeldRun run;
  // Three quick global edits: the whole settings at most once in 400 ms, in the live form with
  // two address bytes, the last carrying the last value. (Our initial settings have device 0.)
  for (int v : {10, 20, 30}) run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{contrast}, v}}), true);
  auto heard = run.listen(1000ms);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_GE(heard[1].at - heard[0].at, 400);
  for (const auto& h : heard) {
    EXPECT_EQ(h.bytes.size(), 82u);
    EXPECT_EQ(Bytes(h.bytes.begin(), h.bytes.begin() + 7), (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x14, 0x00, 0x00}));
  }
  EXPECT_EQ(heard[1].bytes[7 + 39], 30);

  // A multi edit or rename sends the whole multi to its edit buffer.
  run.module->changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{{part, i(4), volume}, 99}}), true);
  heard = run.listen(1000ms);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].bytes.size(), 425u);
  EXPECT_EQ(Bytes(heard[0].bytes.begin() + 4, heard[0].bytes.begin() + 7), (Bytes{0x11, 0x7F, 0x00}));
  EXPECT_EQ(heard[0].bytes[7 + 34 + 24 * 4], 99);
  run.module->changePatch({perf}, PatchChange::nameChange({}, "Stage"), true);
  heard = run.listen(1000ms);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(Blofeld::multiTruss()->getName(Blofeld::multiTruss()->bodyData(heard[0].bytes)), "Stage");

  // The sound of part 6 is addressed at location 05.
  run.module->changePatch({part, i(5)}, PatchChange::paramsChange(SynthPathInts{{{filter, i(0), cutoff}, 20}}), true);
  heard = run.listen(500ms);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x20, 0x05, 0x00, 78, 20, 0xF7}));
}

TEST(BlofeldModuleRun, BackupAndFullMultiFetchAsCompositesAndSendWithPauses) {
  BlofeldRun run;
  run.editor().fetch({extra, perf});
  auto heard = run.listen(4000ms);
  // The multi, then the sounds of its 16 parts, each asked 100 ms after the previous reply.
  ASSERT_EQ(heard.size(), 17u);
  EXPECT_EQ(heard[0].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x01, 0x7F, 0x00, 0xF7}));
  EXPECT_EQ(heard[16].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x00, 0x7F, 0x0F, 0xF7}));
  for (int gap : gaps(heard)) {
    EXPECT_GE(gap, 100);
    EXPECT_LE(gap, 120);
  }
  const auto full = run.editor().stateManager<CompositeStateManager>({extra, perf});
  ASSERT_TRUE(full);
  ASSERT_TRUE(full->multiSysex());
  const auto partSound = std::dynamic_pointer_cast<AnySysexPatch>(full->multiSysex()->getZevudedov({part, i(15)}));
  ASSERT_TRUE(partSound);
  EXPECT_EQ(partSound->name(), "Edit 15");

  run.editor().fetch({backup});
  heard = run.listen(140000ms);
  // Global, 8 × 128 sounds, 128 multis.
  ASSERT_EQ(heard.size(), 1u + 1024u + 128u);
  EXPECT_EQ(heard[0].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x04, 0xF7}));
  EXPECT_EQ(heard[1].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x00, 0x00, 0x00, 0x7F, 0xF7}));
  EXPECT_EQ(heard.back().bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x01, 0x00, 0x7F, 0x7F, 0xF7}));
  const auto backupState = run.editor().stateManager<CompositeStateManager>({backup});
  ASSERT_TRUE(backupState && backupState->multiSysex());
  const auto bankH = std::dynamic_pointer_cast<AnySysexPatchBank>(backupState->multiSysex()->getZevudedov({bank, i(7)}));
  ASSERT_TRUE(bankH);
  EXPECT_EQ(bankH->patch(127)->name(), "Got H128");

  // Sent back: the Full Multi's 17 dumps with 300 ms between members.
  full->input().onNext({MultiSysexChange::replace(full->multiSysex()), true});
  heard = run.listen(8000ms);
  ASSERT_EQ(heard.size(), 17u);
  EXPECT_EQ(heard[0].bytes.size(), 425u);
  // Heard to the 10 ms step, of chunks cut every 10.24 ms.
  for (int gap : gaps(heard)) {
    EXPECT_GE(gap, 280);
    EXPECT_LE(gap, 330);
  }
  EXPECT_NEAR(heard.back().at - heard.front().at, 16 * 300, 40);
}

// The file of the eight sound banks opened in the backup window, which sends what it opens: the
// 1,024 sounds reach the instrument, bank by bank, and nothing for the global settings or the
// multis, which the file does not hold; the editor keeps its own multi bank.
TEST(BlofeldModuleRun, TheSoundBanksAloneOpenedAsTheBackupSendOnlyTheSounds) {
  BlofeldRun run;
  run.editor().fetch({perf, bank});
  run.play(20000ms);
  const auto multis = run.editor().bank({perf, bank});
  ASSERT_TRUE(multis);
  ASSERT_EQ(multis->patch(9)->name(), "Multi 10");

  const auto backupState = run.editor().stateManager<CompositeStateManager>({backup});
  ASSERT_TRUE(backupState);
  const auto opened = std::dynamic_pointer_cast<AnyMultiZevudedov>(
      createZevudedov(Blofeld::backupTruss(), BlofeldAllBanks::asSent(BlofeldAllBanks::namedSounds(5))));
  ASSERT_TRUE(opened);
  const std::size_t from = run.mark();
  backupState->input().onNext({MultiSysexChange::replace(opened), true});
  // 200 ms a sound and 300 ms between banks; no answer is awaited, so long steps serve.
  run.play(220000ms, 500ms);
  const auto heard = run.sent(from);
  ASSERT_EQ(heard.size(), 1024u);
  for (std::size_t k = 0; k < heard.size(); ++k) {
    ASSERT_EQ(heard[k].size(), 392u) << k;
    EXPECT_EQ(heard[k][4], 0x10) << k;
    EXPECT_EQ(heard[k][5], k / 128) << k;
    EXPECT_EQ(heard[k][6], k % 128) << k;
  }
  const auto bankH = run.editor().bank({bank, i(7)});
  ASSERT_TRUE(bankH);
  EXPECT_EQ(bankH->patch(127)->name(), "H128");
  EXPECT_EQ(run.editor().bank({perf, bank})->patch(9)->name(), "Multi 10");
}

TEST(BlofeldModuleRun, EditsOfOtherWindowsWhileAFetchWaitsLeaveInTheOrderTheyWereMadeOnceItIsCanceled) {
  BlofeldRun run;
  // The instrument does not answer the fetch of part 1's sound.
  const auto answers = run.instrument;
  run.instrument = [answers](const Bytes& m) {
    if (m.size() == 8 && m[4] == 0x00 && m[5] == 0x7F) return std::vector<Bytes>{};
    return answers(m);
  };
  run.editor().fetch({part, i(0)});
  auto heard = run.listen(300ms);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x00, 0x7F, 0x00, 0xF7}));

  // Meanwhile part 2's window turns a knob, the Multi window its volume, and then bank A's
  // window takes a sound into slot A4.
  run.module->changePatch({part, i(1)}, PatchChange::paramsChange(SynthPathInts{{{filter, i(0), cutoff}, 20}}), true);
  run.listen(100ms);
  run.module->changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{{volume}, 90}}), true);
  run.listen(100ms);
  std::shared_ptr<AnySysexPatch> sound = createPatch(Blofeld::soundTruss());
  sound->setName("Kept");
  run.editor().changeBank({bank, i(0)}, BankChange::patchChange({{3, sound}}), true);
  heard = run.listen(1000ms);
  EXPECT_TRUE(heard.empty()) << "nothing overtakes the waiting fetch";

  run.editor().cancel();
  heard = run.listen(3000ms);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0].bytes, (Bytes{0xF0, 0x3E, 0x13, 0x00, 0x20, 0x01, 0x00, 78, 20, 0xF7}));
  ASSERT_EQ(heard[1].bytes.size(), 425u);
  EXPECT_EQ(Bytes(heard[1].bytes.begin() + 4, heard[1].bytes.begin() + 7), (Bytes{0x11, 0x7F, 0x00}));
  EXPECT_EQ(heard[1].bytes[7 + 17], 90);
  ASSERT_EQ(heard[2].bytes.size(), 392u);
  EXPECT_EQ(Bytes(heard[2].bytes.begin() + 4, heard[2].bytes.begin() + 7), (Bytes{0x10, 0x00, 0x03}));
  EXPECT_EQ(Blofeld::soundTruss()->getName(Blofeld::soundTruss()->bodyData(heard[2].bytes)), "Kept");
}

}  // namespace BlofeldModuleRunTests
