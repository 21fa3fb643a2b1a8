// The DW-8000 module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, and a fake instrument that answers each dump request with a voice.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Drell/DW8000/DW8000.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace DW8000ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

constexpr std::int32_t dw8kSynthId = 58;

struct DW8KRun : OmberlyFixtures::ModuleRun {
  /// How many dump requests the instrument has answered; the n-th answer has its cutoff at n.
  int requests = 0;

  DW8KRun() : OmberlyFixtures::ModuleRun(Drell::DW8K::moduleTruss(), "3C9B1E52-7A40-4F1D-8E6B-2D5F90A4C713", dw8kSynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message != Bytes{0xF0, 0x42, 0x30, 0x03, 0x10, 0xF7}) return {};
      Bytes body = Drell::DW8K::voiceTruss()->core.initBodyData;
      body[15] = static_cast<std::uint8_t>(requests++);
      return {Drell::DW8K::voiceTruss()->fileData(body)};
    };
  }
};

}  // namespace

TEST(DW8000ModuleRun, FetchesTheVoiceAndTheBankFromTheInstrument) {
  DW8KRun run;
  run.editor().fetch({patch});
  run.play();
  ASSERT_EQ(run.requests, 1);
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->value({cutoff}), 0);
  EXPECT_EQ(run.editor().patch({patch})->value({osc, i(0), level}), Drell::DW8K::voiceTruss()->core.initBodyData[2]);

  const auto from = run.mark();
  run.editor().fetch({bank});
  // 64 voices, each behind its program change, 200 ms apart.
  run.play(20000ms);
  EXPECT_EQ(run.requests, 65);
  Bytes asked, expected;
  for (const auto& bytes : run.sent(from)) asked.insert(asked.end(), bytes.begin(), bytes.end());
  for (std::uint8_t loc = 0; loc < 64; ++loc) {
    for (std::uint8_t b : {0xC0, static_cast<int>(loc), 0xF0, 0x42, 0x30, 0x03, 0x10, 0xF7}) expected.push_back(b);
  }
  EXPECT_EQ(asked, expected);
  const auto fetched = run.editor().bank({bank});
  ASSERT_TRUE(fetched);
  for (int loc : {0, 1, 63}) EXPECT_EQ(fetched->patch(loc)->value({cutoff}), loc + 1) << loc;
}

TEST(DW8000ModuleRun, OneKnobSendsOneParameterChange) {
  DW8KRun run;
  const auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{cutoff}, 50}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x42, 0x30, 0x03, 0x41, 0x0F, 0x32, 0xF7}}));
  EXPECT_EQ(run.editor().patch({patch})->value({cutoff}), 50);
}

}  // namespace DW8000ModuleRunTests
