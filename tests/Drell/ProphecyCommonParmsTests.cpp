// The first piece of the Prophecy voice's parameters: bytes, bits and numbers, the bytes several
// parameters share, and the texts.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyCommonParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::Prophecy;

namespace {

// The map is static so that the returned reference stays valid after the call; it is also built
// only once.
const Parm& parmAt(const SynthPath& path) {
  static const auto byPath = Voice::commonParms().parms();
  return byPath.at(path);
}

// A missing text comes back as nullopt, so a wrong value fails the comparison in the test instead
// of throwing.
std::optional<std::string> textOf(const SynthPath& path, int value) {
  const auto options = parmAt(path).span.options();
  const auto found = options.find(value);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

}  // namespace

TEST(ProphecyCommonParms, BytesBitsAndNumbers) {
  const auto& parms = Voice::commonParms();
  ASSERT_EQ(parms.size(), 154u);
  // Sets drop duplicates: as many paths as parameters means no path is used twice, while fewer
  // bytes than parameters means some bytes are shared.
  std::set<SynthPath> paths;
  std::set<int> bytes;
  for (const auto& parm : parms) {
    paths.insert(parm.path);
    bytes.insert(*parm.b);
  }
  EXPECT_EQ(paths.size(), 154u);
  // Bytes 16-157 all carry a parameter but 21 and 145.
  EXPECT_EQ(*bytes.begin(), 16);
  EXPECT_EQ(*bytes.rbegin(), 157);
  // That is 140 bytes for 154 parameters.
  EXPECT_EQ(bytes.size(), 157u - 16u + 1u - 2u);
  EXPECT_FALSE(bytes.count(21));
  EXPECT_FALSE(bytes.count(145));
  EXPECT_FALSE(parms.parms().count({pitch, env, sustain, level}));

  struct Case {
    SynthPath path;
    int b, p;
    std::optional<IntRange> bits;
    IntRange range;
  };
  // No bits means the parameter has the whole byte. Envelopes repeat every 18 bytes (start level
  // at 22 for the first, 76 for the fourth). The parameter number p runs ahead of the byte b,
  // since parameters that share a byte still have a number each: the gap is 12 at the second LFO's
  // freq, 14 at the third's amp source and 16 at the fourth's fade.
  for (const auto& c : std::vector<Case>{
           {{pgm, category}, 16, 17, IntRange{0, 3}, {0, 15}},
           {{retrigger, threshold, velo}, 18, 24, IntRange{0, 6}, {1, 127}},
           {{env, i(0), start, level}, 22, 30, std::nullopt, {-99, 99}},
           {{env, i(3), start, level}, 76, 84, std::nullopt, {-99, 99}},
           {{env, i(3), release, sp::time}, 83, 91, std::nullopt, {0, 99}},
           {{env, i(3), velo, release}, 93, 101, std::nullopt, {-99, 99}},
           {{lfo, i(3), wave}, 127, 141, IntRange{0, 4}, {0, 29}},
           {{lfo, i(3), fade}, 137, 153, std::nullopt, {-99, 99}},
           {{lfo, i(1), freq}, 106, 118, std::nullopt, {0, 199}},
           {{lfo, i(2), amp, mod, src}, 123, 137, std::nullopt, {0, 111}},
           {{osc, sp::select}, 138, 154, std::nullopt, {0, 11}},
           {{bend, up}, 152, 168, std::nullopt, {-60, 12}},
           {{porta, sp::time, velo}, 157, 175, std::nullopt, {-99, 99}},
       }) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm& parm = parmAt(c.path);
    EXPECT_EQ(parm.b, c.b);
    EXPECT_EQ(parm.p, c.p);
    EXPECT_EQ(parm.bits, c.bits);
    EXPECT_EQ(parm.span.range(), c.range);
  }
}

TEST(ProphecyCommonParms, SharedBytesKeepTheirNeighbours) {
  Bytes body(535, 0);
  const auto put = [&body](const SynthPath& path, int value) { defaultPack(body, parmAt(path), value); };
  body[17] = 0x05;  // bits 0-2 hold nothing of these three
  put({trigger, mode}, 2);
  put({key, priority}, 2);
  put({hold}, 1);
  // 0xAD is 1010 1101. The low 101 is the 0x05 set beforehand, bit 3 is hold at 1, and the two
  // pairs above it are trigger mode and key priority, both at 2.
  EXPECT_EQ(body[17], 0xAD);
  put({bend, step, up}, 3);
  put({bend, step, down}, 12);
  // Step up takes the low four bits and step down the high four: 12 * 16 + 3 is 0xC3.
  EXPECT_EQ(body[154], 0xC3);
  put({lfo, i(2), wave}, 21);
  put({lfo, i(2), mode}, 2);
  put({lfo, i(2), key, sp::sync}, 1);
  // Wave, mode and key sync go into one byte, so wave is read back only after the other two are
  // written, to show that they left it alone.
  EXPECT_EQ(defaultUnpack(body, parmAt({lfo, i(2), wave})), 21);
  EXPECT_EQ(defaultUnpack(body, parmAt({lfo, i(2), mode})), 2);
  EXPECT_EQ(body[116] & 0x80, 0x80);
  put({env, i(1), start, level}, -99);
  // Negative values are stored as a signed byte: 256 - 99 is 157, or 0x9D. Reading back must
  // extend the sign to give -99 again.
  EXPECT_EQ(body[40], 0x9D);
  EXPECT_EQ(defaultUnpack(body, parmAt({env, i(1), start, level})), -99);
  put({porta, mode}, 1);
  put({porta, sp::time}, 99);
  // Mode sits in the top bit and is written first, so writing the time into the lower seven bits
  // must keep it.
  EXPECT_EQ(body[156], 0x80 | 99);
}

TEST(ProphecyCommonParms, Texts) {
  struct Case {
    SynthPath path;
    int value;
    std::optional<std::string> text;
  };
  // Modulation sources 0 to 15 are the instrument's own, ending with "After Touch"; from 16 on,
  // source n is controller n - 16. So 16 is "CC0", 111 is "CC95", and the list has 16 + 96 = 112
  // entries.
  for (const auto& c : std::vector<Case>{
           {{scale, key}, 11, "B"},
           {{scale, key}, 0, "C"},
           {{scale, type}, 9, "User Scale 1"},
           {{pgm, category}, 12, "SFX/etc"},
           {{lfo, i(0), wave}, 29, "String Vibrato"},
           {{lfo, i(0), freq, mod, src}, 16, "CC0"},
           {{lfo, i(0), freq, mod, src}, 111, "CC95"},
           {{lfo, i(3), amp, mod, src}, 10, "LFO4"},
           {{osc, sp::select}, 11, "Pluck"},
           {{porta, mode}, 1, "Fingered"},
       }) {
    EXPECT_EQ(textOf(c.path, c.value), c.text) << c.path.stringPath() << " " << c.value;
  }
  EXPECT_EQ(Voice::modSourceOptions().size(), 112u);
  EXPECT_EQ(Voice::modSourceOptions()[15], "After Touch");
}

}  // namespace ProphecyCommonParmsTests
