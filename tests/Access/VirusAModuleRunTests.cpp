// The Virus A run end to end as a module of the real runtime against a fake instrument: a single
// fetched from the edit buffer fills the editor, and a turned cutoff goes out as its one message.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace VirusAModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace VA = Access::VirusA;

namespace {

constexpr std::int32_t virusASynthId = 61;

struct VirusARun : OmberlyFixtures::ModuleRun {
  int requests = 0;

  VirusARun() : OmberlyFixtures::ModuleRun(VA::moduleTruss(), "6F1D2C3B-4A59-4E6D-9C7B-8A1F2E3D4C5B", virusASynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message != Bytes{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x30, 0x00, 0x40, 0xF7}) return {};
      ++requests;
      const auto& truss = *VA::virusAVoiceTruss();
      Bytes body = truss.core.initBodyData;
      truss.setValue(body, {filter, i(0), cutoff}, 33);
      truss.setName(body, "Fetched");
      return {truss.fileData(body)};
    };
  }
};

}  // namespace

TEST(VirusAModuleRun, FetchedSingleFillsTheEditorAndACutoffGoesOutAlone) {
  VirusARun run;
  run.editor().fetch({patch});
  run.play();
  ASSERT_EQ(run.requests, 1);
  const auto single = run.editor().patch({patch});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->value({filter, i(0), cutoff}), 33);
  EXPECT_EQ(single->name(), "Fetched");

  const auto from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{filter, i(0), cutoff}, 90}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x00, 0x20, 0x33, 0x01, 0x10, 0x70, 0x40, 0x28, 0x5A, 0xF7}}));
}

}  // namespace VirusAModuleRunTests
