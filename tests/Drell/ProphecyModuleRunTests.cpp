// The Prophecy module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, and a fake instrument that answers each request with its dump.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/ByteTransform.h"
#include "ZVCore/Editor/UndoManager.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyModuleRunTests {

using namespace zv;
using namespace zv::sp;
using namespace std::chrono_literals;
namespace Prophecy = Drell::Prophecy;

namespace {

constexpr std::int32_t prophecySynthId = 77;

/// The initial voice with its first name byte set to `mark`.
Bytes markedVoice(char mark) {
  Bytes body = Prophecy::Voice::patchTruss()->core.initBodyData;
  body[0] = static_cast<std::uint8_t>(mark);
  return body;
}

struct ProphecyRun : OmberlyFixtures::ModuleRun {
  ProphecyRun() : OmberlyFixtures::ModuleRun(Prophecy::moduleTruss(), "5E0C7A21-93B4-4C8D-A1F6-7B2E90D4C318", prophecySynthId) {
    instrument = [](const Bytes& message) -> std::vector<Bytes> {
      if (message == Bytes{0xF0, 0x42, 0x30, 0x41, 0x10, 0x00, 0xF7}) return {Prophecy::Voice::patchTruss()->fileData(markedVoice('V'))};
      if (message == Bytes{0xF0, 0x42, 0x30, 0x41, 0x1C, 0x11, 0x00, 0x00, 0xF7}) {
        BankBody voices;
        for (int k = 0; k < Prophecy::Voice::voiceCount; ++k) voices.push_back(markedVoice(static_cast<char>('A' + k % 26)));
        Bytes dump = Prophecy::Voice::bankTruss()->fileData(voices);
        dump[5] = 0x11;  // as bank B's own dump
        return {dump};
      }
      if (message == Bytes{0xF0, 0x42, 0x30, 0x41, 0x34, 0x10, 0x00, 0xF7}) {
        // One message: the header, then the ten patterns packed as one block.
        Bytes patterns;
        for (int k = 0; k < Prophecy::Arp::patternCount; ++k) {
          Bytes pattern = Prophecy::Arp::patchTruss()->core.initBodyData;
          Prophecy::Arp::patchTruss()->setValue(pattern, {step, i(0), velo}, 10 + k);
          patterns.insert(patterns.end(), pattern.begin(), pattern.end());
        }
        Bytes reply{0xF0, 0x42, 0x30, 0x41, 0x69, 0x10, 0x00};
        const Bytes packed = ByteTransform::pack78().call(patterns, nullptr);
        reply.insert(reply.end(), packed.begin(), packed.end());
        reply.push_back(0xF7);
        return {reply};
      }
      return {};
    };
  }
};

}  // namespace

TEST(ProphecyModuleRun, FetchesVoiceBankAndPatternsThenAKnobSendsOneChange) {
  ProphecyRun run;
  run.editor().fetch({patch});
  run.play();
  ASSERT_TRUE(run.editor().patch({patch}));
  EXPECT_EQ(run.editor().patch({patch})->name(), "Vnit Voice");

  run.editor().fetch({bank, patch, i(1)});
  run.play(5000ms);
  const auto fetched = run.editor().bank({bank, patch, i(1)});
  ASSERT_TRUE(fetched);
  EXPECT_EQ(fetched->patch(0)->name(), "Anit Voice");
  EXPECT_EQ(fetched->patch(63)->name(), "Lnit Voice");

  const auto from = run.mark();
  run.editor().fetch({arp});
  run.play();
  EXPECT_EQ(run.sent(from), (std::vector<Bytes>{{0xF0, 0x42, 0x30, 0x41, 0x34, 0x10, 0x00, 0xF7}}));
  ASSERT_TRUE(run.editor().patch({arp}));
  for (int k : {0, 6, 9}) EXPECT_EQ(run.editor().patch({arp})->value({i(k), step, i(0), velo}), 10 + k) << k;

  const auto knob = run.mark();
  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{osc, sp::select}, 11}}), true);
  run.play(500ms);
  EXPECT_EQ(run.sent(knob), (std::vector<Bytes>{{0xF0, 0x42, 0x30, 0x41, 0x41, 0x01, 0x1A, 0x01, 0x0B, 0x00, 0xF7}}));
  EXPECT_EQ(run.editor().patch({patch})->value({osc, sp::select}), 11);
}

// Before any fetch the patterns are the initial pattern, so Send writes that to the instrument
// and not patterns of no data (velocity 1, every gate off).
TEST(ProphecyModuleRun, ANewModuleSendsTheInitialPatterns) {
  ProphecyRun run;
  const auto patterns = run.editor().patch({arp});
  ASSERT_TRUE(patterns);
  for (int k : {0, 9}) {
    EXPECT_EQ(patterns->value({i(k), step, i(0), velo}), 100) << k;
    EXPECT_EQ(patterns->value({i(k), step, i(23), gate}), 75) << k;
  }

  const auto from = run.mark();
  run.module->changePatch({arp}, PatchChange::push(), true);
  run.play(1000ms);
  const auto sent = run.sent(from);
  ASSERT_EQ(sent.size(), static_cast<std::size_t>(Prophecy::Arp::patternCount));
  Bytes dump = Prophecy::Arp::patchTruss()->fileData(Prophecy::Arp::patchTruss()->core.initBodyData);
  ASSERT_EQ(Prophecy::Arp::patchTruss()->getName(Prophecy::Arp::patchTruss()->core.initBodyData), "Init Pattern");
  for (std::size_t k = 0; k < sent.size(); ++k) {
    dump[6] = static_cast<std::uint8_t>(k);
    EXPECT_EQ(sent[k], dump) << k;
  }
}

namespace {

/// A Prophecy that hears only its own global channel: there it takes parameter changes, and a
/// change of the global channel (parameter 184) moves it to the new channel.
struct ListeningProphecy {
  int channel = 0;
  std::vector<Bytes> taken;
  std::vector<Bytes> ignored;

  std::vector<Bytes> operator()(const Bytes& m) {
    if (m.size() < 4 || m[1] != 0x42 || m[2] != 0x30 + channel || m[3] != 0x41) {
      ignored.push_back(m);
      return {};
    }
    taken.push_back(m);
    if (m.size() == 11 && m[4] == 0x41 && m[5] == 0x00 && (m[6] | (m[7] << 7)) == 184) channel = m[8] | (m[9] << 7);
    return {};
  }
};

}  // namespace

TEST(ProphecyModuleRun, AChannelChangeIsHeardOnTheOldChannelAndEverythingAfterItOnTheNewOne) {
  ProphecyRun run;
  auto unit = std::make_shared<ListeningProphecy>();
  run.instrument = [unit](const Bytes& m) { return (*unit)(m); };

  // The global channel set to 2 (parameter 184), said on channel 1 where the instrument is.
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, 2}}), true);
  run.play(500ms);
  ASSERT_EQ(unit->taken.size(), 1u);
  EXPECT_EQ(unit->taken[0], (Bytes{0xF0, 0x42, 0x30, 0x41, 0x41, 0x00, 0x38, 0x01, 0x02, 0x00, 0xF7}));
  EXPECT_EQ(unit->channel, 2);

  run.module->changePatch({patch}, PatchChange::paramsChange(SynthPathInts{{{osc, sp::select}, 11}}), true);
  run.play(500ms);
  ASSERT_EQ(unit->taken.size(), 2u);
  EXPECT_EQ(unit->taken[1], (Bytes{0xF0, 0x42, 0x32, 0x41, 0x41, 0x01, 0x1A, 0x01, 0x0B, 0x00, 0xF7}));

  // The channel and another setting in one batch, then the undo of that batch: each value must
  // reach the channel the instrument is on when it arrives.
  run.module->changePatch({global}, PatchChange::paramsChange(SynthPathInts{{{channel}, 5}, {{local}, 0}}), true);
  run.play(500ms);
  EXPECT_EQ(unit->channel, 5);
  ASSERT_TRUE(run.editor().undoManager({global})->undo());
  run.play(500ms);
  EXPECT_EQ(unit->channel, 2);
  EXPECT_EQ(run.editor().parameter({global}, {channel}), 2);
  EXPECT_EQ(unit->taken.size(), 6u);
  EXPECT_TRUE(unit->ignored.empty()) << unit->ignored.size() << " messages went to a channel the instrument was not on";
}

}  // namespace ProphecyModuleRunTests
