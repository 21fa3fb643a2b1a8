/*
 * Checks what the DX200 trusses give when asked for random values. Each test installs a random
 * source for its scope, and the trusses and step helpers draw from it. Most tests use a seeded
 * source and many rounds, checking that results stay within their limits and, where it matters,
 * that the possible results turn up. The gate test scripts the draws instead, so that exact
 * results can be traced. Values come back as a tree of paths, and a path left out means that the
 * parameter is not touched.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <utility>

#include "Omberly/DX200/DX200.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace DX200RandomizeTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::DX200;

namespace {

// Large enough for the tests that expect each possible value to turn up at least once; lowering it
// can make those fail with no change in the code they check.
constexpr int draws = 400;

/// A seeded source, so a failure repeats.
RandomSource seeded(std::uint32_t seed) {
  // The engine sits behind a shared pointer so that copies of the source go on with one sequence
  // instead of each starting again from the seed.
  auto engine = std::make_shared<std::mt19937>(seed);
  // The bound must not be zero, as it is the divisor. The engine's output for a given seed is
  // fixed by the C++ standard.
  return [engine](std::uint32_t bound) { return static_cast<std::uint32_t>((*engine)() % bound); };
}

/// A source that answers the given draws in order, then 0; each answer is checked against the
/// bound asked for.
RandomSource scripted(std::deque<std::uint32_t> answers) {
  auto queue = std::make_shared<std::deque<std::uint32_t>>(std::move(answers));
  return [queue](std::uint32_t bound) -> std::uint32_t {
    // Once the script runs out, each further draw picks the lowest choice, which is why the gate
    // test can expect fixed notes and pitches.
    if (queue->empty()) return 0;
    const auto v = queue->front();
    queue->pop_front();
    EXPECT_LT(v, bound);
    return v;
  };
}

// A missing path is recorded as a failure with its name, and the loop goes on with -1000 instead
// of reading an empty optional.
int at(const SynthPathInts& values, const SynthPath& path) {
  const auto v = values[path];
  EXPECT_TRUE(v) << path.stringPath();
  return v.value_or(-1000);
}

}  // namespace

TEST(DX200Randomize, VoiceCommon) {
  ScopedRandomSource source(seeded(7));
  std::set<int> types;
  std::set<int> gains;
  for (int k = 0; k < draws; ++k) {
    const auto v = voiceCommon1Truss()->randomize();
    EXPECT_EQ(v.count(), 39u);
    EXPECT_EQ(at(v, {voice, level}), 127);
    EXPECT_EQ(at(v, {eq, lo, gain}), 64);
    EXPECT_EQ(at(v, {eq, mid, gain}), 64);
    for (auto stage : {attack, decay, sustain, release}) EXPECT_EQ(at(v, {amp, env, stage}), 64);
    const int g = at(v, {filter, gain});
    EXPECT_TRUE(g >= 60 && g <= 65) << g;
    gains.insert(g);
    const int filterType = at(v, {filter, type});
    types.insert(filterType);
    const int cut = at(v, {cutoff});
    const int amount = at(v, {filter, env, amt});
    // The limits for cutoff and envelope amount depend on the filter type drawn in the same round,
    // so the three values have to be judged together.
    if (filterType < 3) {
      EXPECT_TRUE(cut >= 25 && cut <= 127) << cut;
      EXPECT_TRUE(amount >= 56 && amount <= 127) << amount;
    } else if (filterType == 4) {
      EXPECT_LE(cut, 90);
      EXPECT_LE(amount, 110);
    } else {
      EXPECT_TRUE(cut >= 0 && cut <= 127) << cut;
      EXPECT_TRUE(amount >= 54 && amount <= 74) << amount;
    }
    // Besides the special limits above, each parameter has to stay within the range its own span
    // declares.
    for (const auto& p : voiceCommon1Parms()) {
      const int x = at(v, p.path);
      EXPECT_TRUE(x >= p.span.range().lo && x <= p.span.range().hi) << p.path.stringPath() << " " << x;
    }
  }
  // Range checks alone would accept a generator stuck on one value. The gain has six possible
  // values, 60 to 65, and all of them must appear.
  EXPECT_EQ(types.size(), 6u);
  EXPECT_EQ(gains.size(), 6u);

  std::set<int> tempos;
  for (int k = 0; k < draws; ++k) {
    const auto v = voiceCommon2Truss()->randomize();
    const int t = at(v, {tempo});
    EXPECT_TRUE(t >= 60 && t <= 150) << t;
    tempos.insert(t);
    EXPECT_EQ(v.count(), 4u);
  }
  // There are 91 tempos from 60 to 150; more than 40 different ones show a real spread without
  // asking for each.
  EXPECT_GT(tempos.size(), 40u);
}

TEST(DX200Randomize, SceneAndFreeEGStayAsTheyAre) {
  ScopedRandomSource source(seeded(11));
  // An empty result means that no value is set, so these blocks are left alone. The list holds raw
  // pointers, so the trusses must be owned beyond this line.
  for (const auto* truss : {voiceSceneTruss().get(), voiceFreeEGTruss().get()}) {
    SCOPED_TRACE(truss->displayId());
    EXPECT_TRUE(truss->randomize().empty());
  }
}

TEST(DX200Randomize, Sequences) {
  ScopedRandomSource source(seeded(3));
  std::set<int> hiGates;
  for (int k = 0; k < draws / 4; ++k) {
    const auto seq = voiceSeqTruss()->randomize();
    const auto rhythm = rhythmSeqTruss()->randomize();
    EXPECT_EQ(seq.count(), 98u);
    EXPECT_EQ(rhythm.count(), 96u);
    for (int n = 0; n < 16; ++n) {
      const int noteValue = at(seq, {i(n), note});
      EXPECT_TRUE(noteValue >= 35 && noteValue <= 90) << noteValue;
      const int pitchValue = at(rhythm, {i(n), pitch});
      EXPECT_TRUE(pitchValue >= 54 && pitchValue <= 90) << pitchValue;
      for (const auto* v : {&seq, &rhythm}) {
        const int hiGate = at(*v, {i(n), gate, hi});
        const int loGate = at(*v, {i(n), gate, lo});
        EXPECT_LE(hiGate, 4);
        hiGates.insert(hiGate);
        // Either a short gate or a whole multiple of 64.
        const int g = hiGate * 128 + loGate;
        // The longest gate is 8 × 64 = 512, which is stored as high half 4 and low half 0.
        EXPECT_TRUE(g < 64 || (g % 64 == 0 && g <= 512)) << g;
      }
      const int voiceKey = at(rhythm, {i(n), voice});
      EXPECT_TRUE(voiceKey >= 0 && voiceKey <= 120) << voiceKey;
    }
  }
  // The multiples 64, 128, 256, 384 and 512 have the high halves 0 to 4, so each of these must be
  // seen and nothing else.
  EXPECT_EQ(hiGates, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST(DX200Randomize, GateDraws) {
  // The first answer picks the kind of gate, where 0 is a short one taken as drawn; otherwise the
  // second answer plus one is multiplied by 64. Answers 1 and 2 give 192, split into high 1 and
  // low 64.
  struct Case {
    std::deque<std::uint32_t> answers;  // r, then the draw within its range
    int lo, hi;
  };
  const Case cases[] = {
      {{1, 2}, 64, 1},   // 3 × 64 = 192
      {{2, 7}, 0, 4},    // 8 × 64 = 512
      {{0, 63}, 63, 0},  // a short gate
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lo);
    {
      // Each helper gets a fresh copy of the script. The gate must be drawn before anything else,
      // or another value would use up its answers; the note then gets 0 and lands on its lowest
      // value, 35.
      ScopedRandomSource source(scripted(c.answers));
      SynthPathInts v;
      randomizeSeqStep(5, v);
      EXPECT_EQ(at(v, {i(5), gate, lo}), c.lo);
      EXPECT_EQ(at(v, {i(5), gate, hi}), c.hi);
      EXPECT_EQ(at(v, {i(5), note}), 35);
    }
    {
      ScopedRandomSource source(scripted(c.answers));
      SynthPathInts v;
      randomizeRhythmStep(9, v);
      EXPECT_EQ(at(v, {i(9), gate, lo}), c.lo);
      EXPECT_EQ(at(v, {i(9), gate, hi}), c.hi);
      EXPECT_EQ(at(v, {i(9), pitch}), 54);
    }
  }
}

TEST(DX200Randomize, RhythmPartAndEffect) {
  ScopedRandomSource source(seeded(5));
  // The effect type is stored in two halves, and not all combinations exist: four low values go
  // with high 0, but three with each of the others.
  const std::set<std::pair<int, int>> types{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2},
                                            {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};
  std::set<std::pair<int, int>> seen;
  for (int k = 0; k < draws; ++k) {
    const auto part = rhythmPartTruss()->randomize();
    EXPECT_EQ(part.count(), 5u);
    EXPECT_GE(at(part, {volume}), 100);
    for (const SynthPath& path : {SynthPath{pan}, SynthPath{cutoff}, SynthPath{reson}}) {
      const int x = at(part, path);
      EXPECT_TRUE(x >= 54 && x <= 74) << path.stringPath() << " " << x;
    }
    const auto fx = rhythmFXTruss()->randomize();
    EXPECT_EQ(fx.count(), 3u);
    const std::pair<int, int> pair{at(fx, {type, hi}), at(fx, {type, lo})};
    EXPECT_EQ(types.count(pair), 1u) << pair.first << " " << pair.second;
    seen.insert(pair);
    EXPECT_LE(at(fx, {param}), 127);
  }
  // Equality works both ways: no pair outside the list was drawn, and none of the thirteen was
  // left out.
  EXPECT_EQ(seen, types);
}

}  // namespace DX200RandomizeTests
