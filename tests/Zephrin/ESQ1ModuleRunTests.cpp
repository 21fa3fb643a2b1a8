// The three Zephrin modules running as the application runs them: the real engine over a fake
// MIDI system on virtual time, and a fake instrument that answers each voice request.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where test files are compiled together.
namespace ESQ1ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;

namespace {

struct ESQRun : OmberlyFixtures::ModuleRun {
  int requests = 0;

  ESQRun(std::shared_ptr<const BasicModuleTruss> module, std::shared_ptr<const SinglePatchTruss> voice, const std::string& uuid)
      : OmberlyFixtures::ModuleRun(std::move(module), uuid, 61) {
    instrument = [this, voice](const Bytes& message) -> std::vector<Bytes> {
      if (message != Bytes{0xF0, 0x0F, 0x02, 0x00, 0x09, 0xF7}) return {};
      ++requests;
      Bytes body = voice->core.initBodyData;
      voice->setValue(body, {cutoff}, 17);
      voice->setName(body, "FETCHD");
      return {voice->fileData(body)};
    };
  }
};

}  // namespace

TEST(ESQ1ModuleRun, EachModelFetchesAVoiceAndSendsAnEdit) {
  struct Case {
    std::shared_ptr<const BasicModuleTruss> module;
    std::shared_ptr<const SinglePatchTruss> voice;
    std::string uuid;
    bool leadingMessage;
  };
  const std::vector<Case> cases{
      {Zephrin::ESQ1::moduleTruss(), Zephrin::ESQ1::voiceTruss(), "6F1C2B0E-3A5D-4E7B-9C21-0D8E5A4B7F31", true},
      {Zephrin::ESQM::moduleTruss(), Zephrin::ESQ1::voiceTruss(), "A2D94E17-58C3-4B6A-8F0E-71C5D3E29B40", false},
      {Zephrin::SQ80::moduleTruss(), Zephrin::SQ80::voiceTruss(), "0B7E3F58-C2A1-4D96-B84E-5F1A9C6D2E07", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module->model());
    ESQRun run(c.module, c.voice, c.uuid);
    run.editor().fetch({patch});
    run.play();
    ASSERT_EQ(run.requests, 1);
    ASSERT_TRUE(run.editor().patch({patch}));
    EXPECT_EQ(run.editor().patch({patch})->value({cutoff}), 17);
    EXPECT_EQ(run.editor().patch({patch})->name(), "FETCHD");

    const auto from = run.mark();
    run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{layer, pgm}, 12}}), true);
    run.play(1000ms);
    // One send: the leading message where the model has one, then NRPN 128 (layer program) = 12.
    Bytes expected;
    if (c.leadingMessage) expected = {0xF0, 0x0F, 0x02, 0x00, 0x0E, 0x08, 0x3B, 0xF7};
    for (std::uint8_t b : {0xB0, 99, 1, 0xB0, 98, 0, 0xB0, 6, 12}) expected.push_back(b);
    EXPECT_EQ(run.sent(from), (std::vector<Bytes>{expected}));
    EXPECT_EQ(run.editor().patch({patch})->value({layer, pgm}), 12);
  }
}

}  // namespace ESQ1ModuleRunTests
