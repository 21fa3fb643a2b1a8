// The Matrix-6 and Matrix-1000 modules running as the application runs them: the real engine
// over a fake MIDI system on virtual time, and a fake instrument that answers voice requests.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace MatrixModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

constexpr std::int32_t matrixSynthId = 61;

/// A voice whose cutoff tells which answer it was.
Bytes matrixVoice(int cutoffValue) {
  Bytes body = Talmund::Matrix6::voiceTruss()->core.initBodyData;
  Talmund::Matrix6::voiceTruss()->setValue(body, {cutoff}, cutoffValue);
  return body;
}

Bytes joinedSent(const std::vector<Bytes>& messages) {
  Bytes out;
  for (const auto& m : messages) out.insert(out.end(), m.begin(), m.end());
  return out;
}

struct MatrixRun : OmberlyFixtures::ModuleRun {
  /// The request the instrument answers, and the voice file it answers with.
  Bytes asked;
  Bytes answer;
  int answered = 0;

  MatrixRun(std::shared_ptr<const BasicModuleTruss> truss, const char* uuid)
      : OmberlyFixtures::ModuleRun(std::move(truss), uuid, matrixSynthId) {
    instrument = [this](const Bytes& message) -> std::vector<Bytes> {
      if (message != asked) return {};
      ++answered;
      return {answer};
    };
  }
};

}  // namespace

TEST(MatrixModuleRun, TheMatrix6SharesItsVoiceThroughTheTempPatch) {
  MatrixRun run(Talmund::Matrix6::moduleTruss(), "6A1F0C2E-93D4-4B7A-8F15-0E2D7C9B4A61");
  // Channel 3 and temp patch 42: the settings go nowhere.
  auto from = run.mark();
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, 2}, {{patch}, 42}}), true);
  run.play(500ms);
  EXPECT_TRUE(run.sent(from).empty());

  run.asked = {0xF0, 0x10, 0x06, 0x04, 0x01, 0x2A, 0xF7};
  run.answer = joinedBytes(Talmund::Matrix6::locationVoice(42).call(matrixVoice(77), nullptr));
  from = run.mark();
  run.editor().fetch({patch});
  run.play();
  EXPECT_EQ(run.answered, 1);
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->value({cutoff}), 77);
  // The request, then the program change that selects the temp patch on channel 3.
  EXPECT_EQ(joinedSent(run.sent(from)), (Bytes{0xF0, 0x10, 0x06, 0x04, 0x01, 0x2A, 0xF7, 0xC2, 0x2A}));

  from = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{reson}, 30}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x10, 0x06, 0x05, 0xF7}, {0xF0, 0x10, 0x06, 0x06, 0x18, 0x1E, 0xF7}}));
}

TEST(MatrixModuleRun, TheMatrix1000EditsItsEditBuffer) {
  MatrixRun run(Talmund::Matrix1000::moduleTruss(), "0B7E4D21-5C8A-4F3E-A962-D18F3B7C5E04");
  run.asked = {0xF0, 0x10, 0x06, 0x04, 0x04, 0x00, 0xF7};
  run.answer = Talmund::Matrix1000::voiceTruss()->fileData(matrixVoice(90));
  auto from = run.mark();
  run.editor().fetch({patch});
  run.play();
  EXPECT_EQ(run.answered, 1);
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->value({cutoff}), 90);
  // No program change follows.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{run.asked}));

  from = run.mark();
  run.module->changePatch(
      {patch}, PatchChange::paramsChange(SynthPathInts{{{mod, i(1), src}, 5}, {{mod, i(1), amt}, -2}, {{mod, i(1), dest}, 9}}), true);
  run.play(500ms);
  // Each of the three changes sends the slot as it now stands.
  EXPECT_EQ(run.sent(from), std::vector<Bytes>(3, Bytes{0xF0, 0x10, 0x06, 0x0B, 0x01, 0x05, 0x7E, 0x09, 0xF7}));
}

}  // namespace MatrixModuleRunTests
