// The M1 module running as the application runs it: the real engine over a fake MIDI system on
// virtual time, and a fake M1 that answers each request with its initial data.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Drell/M1/M1Module.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace M1ModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
using namespace Drell::M1;

namespace {

constexpr std::int32_t m1SynthId = 61;

// Puts the header and the closing F7 around a command: {0x10} becomes F0 42 30 19 10 F7. The 30
// fixes channel 0, so a message sent on another channel equals nothing built here.
Bytes m1Message(Bytes command) {
  Bytes out{0xF0, 0x42, 0x30, 0x19};
  out.insert(out.end(), command.begin(), command.end());
  out.push_back(0xF7);
  return out;
}

struct M1Run : OmberlyFixtures::ModuleRun {
  M1Run() : OmberlyFixtures::ModuleRun(Drell::M1::moduleTruss(), "6F1C2A8E-93B4-4C77-A1D2-5E0B7F3C9D41", m1SynthId) {
    // Requests are matched as whole messages. One that differs in a single byte gets the empty
    // list, as the mode messages do, and so no reply.
    instrument = [](const Bytes& message) -> std::vector<Bytes> {
      if (message == m1Message({0x0E, 0x00})) return {m1GlobalTruss()->fileData(m1GlobalTruss()->core.initBodyData)};
      if (message == m1Message({0x10})) return {m1ProgramTruss()->fileData(m1ProgramTruss()->core.initBodyData)};
      if (message == m1Message({0x19})) return {m1CombiTruss()->fileData(m1CombiTruss()->core.initBodyData)};
      if (message == m1Message({0x1C, 0x00})) return {m1ProgramBankTruss()->fileData(m1ProgramBankTruss()->core.initBodyData)};
      if (message == m1Message({0x1D, 0x00})) return {m1CombiBankTruss()->fileData(m1CombiBankTruss()->core.initBodyData)};
      return {};
    };
  }
};

}  // namespace

TEST(M1ModuleRun, EveryPathFetchesAndTheModeMessagesFollowTheirReplies) {
  M1Run run;
  struct Case {
    SynthPath path;
    Bytes request;
    std::optional<Bytes> mode;
  };
  const std::vector<Case> cases{
      {{sp::system}, m1Message({0x0E, 0x00}), std::nullopt},      {{patch}, m1Message({0x10}), m1Message({0x4E, 0x03, 0x10})},
      {{perf}, m1Message({0x19}), m1Message({0x4E, 0x01, 0x10})}, {{bank}, m1Message({0x1C, 0x00}), std::nullopt},
      {{perf, bank}, m1Message({0x1D, 0x00}), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    // The five cases share one run, so the mark keeps the messages of earlier fetches out of this
    // case's comparison.
    const auto from = run.mark();
    run.editor().fetch(c.path);
    run.play(3000ms);
    // The lists are compared whole: the request must come first, the mode message second, and a
    // repeated or extra message fails the case too.
    std::vector<Bytes> expected{c.request};
    if (c.mode) expected.push_back(*c.mode);
    EXPECT_EQ(run.sent(from), expected);
  }
  // These patches and banks are filled by the replies to the fetches above, so the checks have to
  // come after the loop.
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->value({osc, i(0), amp, level}), 99);
  ASSERT_TRUE(run.editor().patch({perf}));
  EXPECT_EQ(run.editor().patch({perf})->value({part, i(0), level}), 99);
  ASSERT_TRUE(run.editor().patch({sp::system}));
  ASSERT_TRUE(run.editor().bank({bank}));
  ASSERT_TRUE(run.editor().bank({perf, bank}));
}

TEST(M1ModuleRun, ATimbreLevelInAMultiCombinationIsOneParameterChange) {
  M1Run run;
  // The type is set and half a second played before the mark, so whatever this change sets off
  // stays out of the comparison.
  run.module->changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{{sp::type}, 4}}), false);
  run.play(500ms);
  const auto from = run.mark();
  run.module->changePatch({perf}, PatchChange::paramsChange(SynthPathInts{{{part, i(2), level}, 64}}), true);
  run.play(500ms);
  // The value 64 travels as 40 00, low part first. With one short message as the full list, a dump
  // of the whole combination would fail here.
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{m1Message({0x41, 0x07, 0x0A, 0x40, 0x00})}));
}

}  // namespace M1ModuleRunTests
