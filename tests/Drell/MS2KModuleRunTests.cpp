// An MS2000 module running as the application runs it: the real engine over a fake MIDI system on
// virtual time, and a fake MS2000 that answers the program request on any channel.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MS2KModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace MS2K = Drell::MS2K;

namespace {

constexpr std::int32_t ms2kSynthId = 59;

struct MS2KRun : OmberlyFixtures::ModuleRun {
  int programRequests = 0;

  MS2KRun() : OmberlyFixtures::ModuleRun(MS2K::moduleTruss(), "8A2D4F61-3C7B-4E09-9B15-6F0E2A8D5C37", ms2kSynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message.size() != 6 || message[0] != 0xF0 || message[1] != 0x42 || message[3] != 0x58) return {};
      const auto& program = *MS2K::Voice::patchTruss();
      if (message[4] == 0x10) {
        ++programRequests;
        Bytes body = program.core.initBodyData;
        program.setName(body, "Fetched");
        return {program.fileData(body)};
      }
      return {};
    };
  }
};

}  // namespace

TEST(MS2KModuleRun, GlobalChannelMovesTheFetchAndEditsGoAsParameterChanges) {
  MS2KRun run;
  // "MIDI Channel" 6 on the Global item: basic channel 5.
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, 5}}), true);
  run.play(500ms);
  auto from = run.mark();
  run.editor().fetch({patch});
  run.play(1000ms);
  EXPECT_EQ(run.programRequests, 1);
  auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], (Bytes{0xF0, 0x42, 0x35, 0x58, 0x10, 0xF7}));
  EXPECT_EQ(sent[1], (Bytes{0xF0, 0x42, 0x35, 0x58, 0x4E, 0x01, 0x00, 0xF7}));
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->name(), "Fetched");

  // Back on channel 1, "MIDI Ch" on the vocoder page set to "Global".
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, 0}}), true);
  run.play(500ms);
  from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{vocoder, channel}, -1}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x42, 0x30, 0x58, 0x41, 0x63, 0x02, 0x7F, 0x7F, 0xF7}}));
}

}  // namespace MS2KModuleRunTests
