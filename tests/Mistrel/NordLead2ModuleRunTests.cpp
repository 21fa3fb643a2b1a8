// The Nord Lead 2X module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, and a fake instrument that answers the performance request.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Mistrel/NordLead2/NordLead2.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace NordLead2ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

constexpr std::int32_t nl2SynthId = 71;

struct NL2Run : OmberlyFixtures::ModuleRun {
  int requests = 0;

  NL2Run() : OmberlyFixtures::ModuleRun(Mistrel::NordLead2X::moduleTruss(), "8E2D7C41-5B1A-4F6E-9C03-A7D4E2B9F160", nl2SynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message != Bytes{0xF0, 0x33, 0x00, 0x04, 0x28, 0x00, 0xF7}) return {};
      ++requests;
      const auto& perf = *Mistrel::NordLead2X::Perf::patchTruss();
      Bytes body = perf.core.initBodyData;
      perf.setValue(body, SynthPath{part, i(2), channel}, 5);
      return {perf.fileData(body)};
    };
  }
};

}  // namespace

TEST(NordLead2ModuleRun, FetchedPerformanceGivesTheSlotItsChannel) {
  NL2Run run;
  run.editor().fetch({perf});
  run.play();
  ASSERT_EQ(run.requests, 1);
  ASSERT_TRUE(run.editor().patch({perf}));
  EXPECT_EQ(run.editor().patch({perf})->value({part, i(2), channel}), 5);

  // A slot's edit reaches the instrument as its controller on the part's channel.
  const auto from = run.mark();
  run.module->changePatch({patch, i(2)}, PatchChange::paramsChange(SynthPathInts{{{filter, cutoff}, 100}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xB5, 0x4A, 0x64}}));
  EXPECT_EQ(run.editor().patch({patch, i(2)})->value({filter, cutoff}), 100);
}

}  // namespace NordLead2ModuleRunTests
