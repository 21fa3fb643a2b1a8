// The minilogue module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, and a fake minilogue that answers its three requests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Drell/Minilogue/Minilogue.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MinilogueModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace Minilogue = Drell::Minilogue;

namespace {

constexpr std::int32_t minilogueSynthId = 61;
const Bytes minilogueHeader{0xF0, 0x42, 0x30, 0x00, 0x01, 0x2C};

struct MinilogueRun : OmberlyFixtures::ModuleRun {
  int bankRequests = 0;

  MinilogueRun() : OmberlyFixtures::ModuleRun(Minilogue::moduleTruss(), "9E4D7A21-5B36-4C8F-A0E2-71D3B5C69F08", minilogueSynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message.size() < 8 || !std::equal(minilogueHeader.begin(), minilogueHeader.end(), message.begin())) return {};
      const auto& program = *Minilogue::Voice::patchTruss();
      switch (message[6]) {
        case 0x0E: {
          const auto& global = *Minilogue::Global::patchTruss();
          Bytes body = global.core.initBodyData;
          global.setValue(body, {tune}, 7);
          global.setValue(body, {user, i(0)}, 150);
          return {global.fileData(body)};
        }
        case 0x10: {
          Bytes body = program.core.initBodyData;
          program.setName(body, "Edit Buffer");
          program.setValue(body, {cutoff}, 300);
          return {program.fileData(body)};
        }
        case 0x1C: {
          const int location = message[7] + 128 * message[8];
          ++bankRequests;
          Bytes body = program.core.initBodyData;
          program.setName(body, "Prog " + std::to_string(location + 1));
          return {joinedBytes(Minilogue::Voice::programDump(location).call(body, nullptr))};
        }
        default: return {};
      }
    };
  }
};

}  // namespace

TEST(MinilogueModuleRun, FetchesFillTheEditorAndTheGlobalChannelMovesEveryMessage) {
  MinilogueRun run;
  run.editor().fetch({global});
  run.editor().fetch({patch});
  run.play(1000ms);
  ASSERT_TRUE(run.editor().patch({global}));
  EXPECT_EQ(run.editor().patch({global})->value({tune}), 7);
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->value({cutoff}), 300);
  EXPECT_EQ(run.editor().patch({patch})->name(), "Edit Buffer");

  run.editor().fetch({bank});
  // 200 programs, each answered at once and followed by 100 ms.
  run.play(25000ms);
  EXPECT_EQ(run.bankRequests, 200);
  const auto fetched = run.editor().bank({bank});
  ASSERT_TRUE(fetched);
  for (int loc : {0, 127, 128, 199}) EXPECT_EQ(fetched->patch(loc)->name(), "Prog " + std::to_string(loc + 1)) << loc;

  // "MIDI Ch" 4 on the global page: the global dump goes out whole on channel 1, where the
  // instrument still is, and from then on the program's control changes and dumps follow it to
  // channel 4.
  auto from = run.mark();
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, 3}}), true);
  run.play(500ms);
  auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 118u);
  EXPECT_EQ(sent[0][2], 0x30);
  EXPECT_EQ(Minilogue::Global::patchTruss()->bodyData(sent[0])[17], 3);

  from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{cutoff}, 1023}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xB3, 0x2B, 0x7F}}));

  from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{voice, mode}, 4}}), true);
  run.play(500ms);
  sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 520u);
  EXPECT_EQ(Bytes(sent[0].begin(), sent[0].begin() + 3), (Bytes{0xF0, 0x42, 0x33}));
}

// A global setting edited before the instrument's settings were fetched still sends them all:
// they must be those of a fresh instrument, not zeros (keyboard and MIDI off).
TEST(MinilogueModuleRun, AGlobalEditBeforeAnyFetchSendsOurInitialSettings) {
  MinilogueRun run;
  const auto from = run.mark();
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{transpose}, 2}}), true);
  run.play(500ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 118u);
  const auto& truss = *Minilogue::Global::patchTruss();
  const Bytes body = truss.bodyData(sent[0]);
  const std::vector<std::pair<SynthPath, int>> expected{{{transpose}, 2}, {{tune}, 0},     {{channel}, 0}, {{local}, 1},
                                                        {{rcv}, 1},       {{sp::send}, 1}, {{param}, 1},   {{user, i(7)}, 7}};
  for (const auto& [path, value] : expected) EXPECT_EQ(truss.getValue(body, path), value) << path.stringPath();
}

}  // namespace MinilogueModuleRunTests
