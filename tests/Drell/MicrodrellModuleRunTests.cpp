// The microDrell module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, and a fake microDrell that answers its three requests.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace Microdrell = Drell::Microdrell;

namespace {

constexpr std::int32_t microdrellSynthId = 58;

struct MicrodrellRun : OmberlyFixtures::ModuleRun {
  int requests = 0;
  /// The program the instrument holds in its edit buffer, when not the first test's.
  std::optional<Bytes> editBuffer;

  MicrodrellRun() : OmberlyFixtures::ModuleRun(Microdrell::moduleTruss(), "3B1F6C2E-8D47-4A95-B0C3-5E9A7D21F604", microdrellSynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      // Whatever channel it is on, the instrument answers requests on its own channel 2.
      if (message.size() != 6 || message[0] != 0xF0 || message[1] != 0x42 || message[3] != 0x58) return {};
      ++requests;
      const auto& program = *Microdrell::Voice::patchTruss();
      switch (message[4]) {
        case 0x0E: {
          const auto& global = *Microdrell::Global::patchTruss();
          Bytes body = global.core.initBodyData;
          global.setValue(body, {ctrl, i(12)}, 74);
          global.setValue(body, {channel}, 2);
          return {global.fileData(body)};
        }
        case 0x10: {
          if (editBuffer) return {program.fileData(*editBuffer)};
          Bytes body = program.core.initBodyData;
          program.setName(body, "Edit Buffer");
          program.setValue(body, {tone, i(0), cutoff}, 33);
          return {program.fileData(body)};
        }
        case 0x1C: {
          BankBody bank(128, program.core.initBodyData);
          program.setName(bank[127], "Last");
          return {Microdrell::Voice::bankTruss()->fileData(bank)};
        }
        default: return {};
      }
    };
  }
};

}  // namespace

TEST(MicrodrellModuleRun, FetchesThenEditsFollowTheGlobalChannel) {
  MicrodrellRun run;
  run.editor().fetch({global});
  run.play(1000ms);
  ASSERT_TRUE(run.editor().patch({global}));
  EXPECT_EQ(run.editor().patch({global})->value({ctrl, i(12)}), 74);
  run.editor().fetch({patch});
  run.editor().fetch({bank});
  run.play(5000ms);
  EXPECT_EQ(run.requests, 3);
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->name(), "Edit Buffer");
  EXPECT_EQ(run.editor().patch({patch})->value({tone, i(0), cutoff}), 33);
  const auto fetched = run.editor().bank({bank});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->patch(127)->name(), "Last");

  // The cutoff is control slot 12: timbre 1 selected, then the controller the global assigns,
  // both on the global's channel 2 (status B2), read here as one run of bytes.
  auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{tone, i(0), cutoff}, 100}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xB2, 0x5F, 0x00, 0xB2, 0x4A, 100}}));

  // The delay time has neither number nor slot: the whole program goes, on channel 2.
  from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{delay, sp::time}, 90}}), true);
  run.play(500ms);
  auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 297u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 5), (Bytes{0xF0, 0x42, 0x32, 0x58, 0x40}));
  EXPECT_EQ(Microdrell::Voice::patchTruss()->bodyData(sent[0])[20], 90);

  // One edited slot sends the whole bank in one message.
  auto edited = fetched->patch(5);
  edited->setValue({tone, i(1), reson}, 77);
  from = run.mark();
  run.editor().changeBank({bank}, BankChange::patchChange({{5, edited}}), true);
  // Paced at the default speed the bank takes about 12 s.
  run.play(20000ms);
  sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 37163u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 5), (Bytes{0xF0, 0x42, 0x32, 0x58, 0x4C}));
  const auto slots = Microdrell::Voice::bankTruss()->bodyData(sent[0]);
  ASSERT_EQ(slots.size(), 128u);
  EXPECT_EQ(Microdrell::Voice::patchTruss()->getValue(slots[5], {tone, i(1), reson}), 77);
  EXPECT_EQ(Microdrell::Voice::patchTruss()->getName(slots[127]), "Last");
}

// A program whose name is twelve spaces, fetched from the instrument: its name stays blank in the
// editor, in what a save writes and in what goes back to the instrument.
TEST(MicrodrellModuleRun, AProgramFetchedWithABlankNameGoesBackBlank) {
  MicrodrellRun run;
  const auto& truss = *Microdrell::Voice::patchTruss();
  Bytes held = truss.core.initBodyData;
  std::fill(held.begin(), held.begin() + 12, 0x20);
  truss.setValue(held, {tone, i(0), cutoff}, 33);
  run.editBuffer = held;
  run.editor().fetch({patch});
  run.play(3000ms);
  EXPECT_EQ(run.requests, 1);
  const auto fetched = run.editor().patch({patch});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->name(), "");
  EXPECT_EQ(fetched->value({tone, i(0), cutoff}), 33);
  EXPECT_EQ(truss.bodyData(run.editor().zevudedov({patch})->fileData()), held);

  const auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::push(), true);
  run.play(1000ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 297u);
  EXPECT_EQ(sent[0][4], 0x40);
  const Bytes body = truss.bodyData(sent[0]);
  EXPECT_EQ(std::string(body.begin(), body.begin() + 12), std::string(12, ' '));
  EXPECT_EQ(body, held);
}

}  // namespace MicrodrellModuleRunTests
