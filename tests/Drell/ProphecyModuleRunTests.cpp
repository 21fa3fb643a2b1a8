// The Prophecy module running as the application runs it: the real engine over a fake MIDI
// system on virtual time, and a fake instrument that answers each request with its dump.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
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

namespace {

/// A Prophecy's ten stored patterns as it keeps them on the first channel: it stores a pattern
/// dump (F0 42 30 41 69 00 n, 147 packed bytes, F7) as pattern n, and a pattern parameter
/// change (F0 42 30 41 41 02 pL pH vL vH F7) in the pattern that controllers 99 = 0, 98 = 1,
/// 6 = n on the same channel chose just before it. It hears the bytes as they leave the program,
/// controllers and all.
struct PatternStoringProphecy {
  std::vector<Bytes> patterns = [] {
    std::vector<Bytes> out;
    for (int n = 0; n < Prophecy::Arp::patternCount; ++n) {
      Bytes pattern(Prophecy::Arp::bodyCount);
      for (std::size_t b = 0; b < pattern.size(); ++b)
        pattern[b] = static_cast<std::uint8_t>((b * 3 + static_cast<std::size_t>(n) * 7) & 0x7F);
      out.push_back(pattern);
    }
    return out;
  }();
  /// The pattern numbers of the dumps taken, in order.
  std::vector<int> dumps;
  int paramsTaken = 0;
  std::vector<Bytes> ignored;

  void hear(const Bytes& stream) {
    for (std::size_t k = 0; k < stream.size();) {
      if (stream[k] == 0xF0) {
        std::size_t end = k;
        while (end < stream.size() && stream[end] != 0xF7) ++end;
        take(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(k),
                   stream.begin() + static_cast<std::ptrdiff_t>(std::min(end + 1, stream.size()))));
        k = end + 1;
      } else if (stream[k] == 0xB0 && k + 2 < stream.size()) {
        controllers[stream[k + 1]] = stream[k + 2];
        k += 3;
      } else {
        ignored.push_back({stream[k]});
        ++k;
      }
    }
  }

 private:
  std::map<int, int> controllers;

  /// 8-to-7 unpacking: each group's first byte holds the top bits of the up to seven after it.
  static Bytes unpacked(const Bytes& packed) {
    Bytes out;
    for (std::size_t g = 0; g < packed.size(); g += 8) {
      for (std::size_t j = 1; j < 8 && g + j < packed.size(); ++j) {
        out.push_back(static_cast<std::uint8_t>(packed[g + j] | (((packed[g] >> (j - 1)) & 1) << 7)));
      }
    }
    return out;
  }

  void take(const Bytes& m) {
    if (m.size() < 7 || m[1] != 0x42 || m[2] != 0x30 || m[3] != 0x41) {
      ignored.push_back(m);
      return;
    }
    if (m.size() == static_cast<std::size_t>(Prophecy::Arp::dumpCount) && m[4] == 0x69 && m[5] == 0x00 &&
        m[6] < Prophecy::Arp::patternCount) {
      patterns[m[6]] = unpacked(Bytes(m.begin() + 7, m.end() - 1));
      dumps.push_back(m[6]);
      return;
    }
    const bool selected = controllers.contains(99) && controllers[99] == 0 && controllers.contains(98) && controllers[98] == 1 &&
                          controllers.contains(6) && controllers[6] < Prophecy::Arp::patternCount;
    const int number = m.size() == 11 ? (m[6] | (m[7] << 7)) : 0;
    if (m.size() == 11 && m[4] == 0x41 && m[5] == 0x02 && selected && number >= 18 && number <= Prophecy::Arp::bodyCount) {
      patterns[static_cast<std::size_t>(controllers[6])][static_cast<std::size_t>(number - 1)] = static_cast<std::uint8_t>(m[8] |
                                                                                                                           (m[9] << 7));
      ++paramsTaken;
      return;
    }
    ignored.push_back(m);
  }
};

Bytes editorPattern(ProphecyRun& run, int n) {
  const auto data = run.editor().patch({arp})->anyBodyData();
  return data.get<MultiBody>()->at({i(n)});
}

/// Everything that left for the instrument from packet `from` on, as one stream of bytes.
Bytes sentBytes(const ProphecyRun& run, std::size_t from) {
  Bytes out;
  for (const auto& packet : run.fake.sentPackets(from)) {
    if (packet.destination == run.synthIn) out.insert(out.end(), packet.bytes.begin(), packet.bytes.end());
  }
  return out;
}

}  // namespace

// The window shows one pattern at a time: a change of that pattern whole (a load, Init, Random,
// eight values at once) rewrites that pattern alone; fewer values go as parameter changes;
// Send writes all ten.
TEST(ProphecyModuleRun, APatternChangedWholeRewritesThatPatternAlone) {
  ProphecyRun run;
  PatternStoringProphecy unit;
  const auto& truss = *Prophecy::Arp::patchTruss();

  Bytes initial = truss.core.initBodyData;
  for (int s = 0; s < 24; ++s) truss.setValue(initial, {step, i(s), velo}, 40 + s);
  truss.setValue(initial, {gate}, 101);
  struct Case {
    const char* what;
    int pattern;
    int count;  // values changed, from the first; -1 for every value
    bool dump;
  };
  const Case cases[] = {
      {"Init", 3, -1, true},
      {"eight values", 7, 8, true},
      {"seven values", 2, 7, false},
      {"one value", 6, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto before = unit.patterns;
    SynthPathInts values;
    int taken = 0;
    for (const auto& [path, value] : truss.allValues(initial)) {
      if (c.count >= 0 && taken == c.count) break;
      values.set(SynthPath{i(c.pattern)} + path, value);
      ++taken;
    }
    const auto from = run.mark();
    run.module->changePatch({arp}, PatchChange::paramsChange(values), true);
    run.play(500ms, 5ms);
    unit.dumps.clear();
    unit.paramsTaken = 0;
    unit.hear(sentBytes(run, from));
    auto expected = before;
    if (c.dump) {
      EXPECT_EQ(unit.dumps, (std::vector<int>{c.pattern}));
      EXPECT_EQ(unit.paramsTaken, 0);
      expected[static_cast<std::size_t>(c.pattern)] = editorPattern(run, c.pattern);
    } else {
      EXPECT_TRUE(unit.dumps.empty());
      EXPECT_EQ(unit.paramsTaken, c.count);
      for (const auto& [path, value] : values) {
        const auto* parm = truss.parm(path.subpath(1));
        ASSERT_TRUE(parm && parm->b);
        expected[static_cast<std::size_t>(c.pattern)][static_cast<std::size_t>(*parm->b)] = static_cast<std::uint8_t>(value);
      }
    }
    for (int n = 0; n < Prophecy::Arp::patternCount; ++n) EXPECT_EQ(unit.patterns[n], expected[n]) << "pattern " << n;
  }

  const auto from = run.mark();
  unit.dumps.clear();
  run.module->changePatch({arp}, PatchChange::push(), true);
  run.play(1000ms, 5ms);
  unit.hear(sentBytes(run, from));
  EXPECT_EQ(unit.dumps, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  for (int n = 0; n < Prophecy::Arp::patternCount; ++n) EXPECT_EQ(unit.patterns[n], editorPattern(run, n)) << "pattern " << n;
  EXPECT_TRUE(unit.ignored.empty()) << unit.ignored.size() << " messages the instrument did not take";
}

}  // namespace ProphecyModuleRunTests
