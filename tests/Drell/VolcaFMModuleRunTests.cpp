// The volca FM module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, with the instrument only listening.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Drell/VolcaFM/VolcaFM.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VolcaFMModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

TEST(VolcaFMModuleRun, EditsWithinTheThrottleGoOutAsOneVoiceAndItsNoteOff) {
  OmberlyFixtures::ModuleRun run(Drell::VolcaFM::moduleTruss(), "7A3E51C2-94B0-4D6F-A1E8-5C2B9F07D341", 66);
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, 4}}), true);
  run.play(500ms);
  const auto from = run.mark();
  auto edit = [&run](int k) {
    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{op, i(k), level}, 60 + k}}), true);
  };
  // The first edit goes out at once and opens the 300 ms window; the two within it wait.
  edit(0);
  run.play(60ms);
  edit(1);
  run.play(60ms);
  edit(2);
  run.play(160ms);
  ASSERT_EQ(run.sent(from).size(), 1u);
  run.play(1000ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), 2u) << "the two later edits together as one voice";
  for (const auto& message : sent) {
    // The voice on the basic channel, and the note-off on MIDI channel 1 behind it.
    ASSERT_EQ(message.size(), 163u + 3);
    EXPECT_EQ(message[2], 0x04);
    EXPECT_EQ((Bytes(message.end() - 3, message.end())), (Bytes{0x80, 0x40, 0x00}));
  }
  const Bytes last(sent[1].begin() + 6, sent[1].begin() + 162);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Drell::VolcaFM::Voice::patchTruss()->getValue(last, {op, i(k), level}), 60 + k) << k;
}

}  // namespace VolcaFMModuleRunTests
