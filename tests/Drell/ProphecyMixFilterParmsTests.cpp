// The Prophecy voice's sub oscillator, noise, wave shapers, mixers and filters: bytes, bits and
// numbers, and the bytes two parameters share.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyMixFilterParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::Prophecy;

namespace {

// Pins the voice's oscillator input, mixer and filter parameters to their byte offset, parameter
// number, range and option text, and checks how pairs of them pack into one byte. Both tests look
// parameters up through one map built on first use from the mix and filter lists joined together.
// A path missing from both lists throws in that lookup, so a mistyped path ends the test with an
// exception. The packing test works on a zeroed voice body, so the bits it finds set come from the
// values it packed.
const Parm& mixFilterParm(const SynthPath& path) {
  static const auto byPath = (Voice::mixParms() << Voice::filterParms()).parms();
  return byPath.at(path);
}

}  // namespace

TEST(ProphecyMixFilterParms, BytesAndNumbers) {
  EXPECT_EQ(Voice::mixParms().size(), 60u);
  EXPECT_EQ(Voice::filterParms().size(), 33u);
  std::set<SynthPath> paths;
  for (const auto& parm : Voice::mixParms() << Voice::filterParms()) paths.insert(parm.path);
  // 60 + 33 = 93 distinct paths, so no path occurs twice; a duplicate would shrink the set here
  // and also hide one parameter in the lookup map.
  EXPECT_EQ(paths.size(), 93u);
  EXPECT_EQ(Voice::mixParms().back().path, (SynthPath{mix, i(1), feedback, mod, amt}));

  struct Case {
    SynthPath path;
    // Offset and number are listed separately because their distance is not constant: 272 - 224 is
    // 48, while 284 - 237 is 47.
    int b, p;
    IntRange range;
    std::optional<std::string> text;  // of the value `textValue`
    int textValue = 0;
  };
  for (const auto& c : std::vector<Case>{
           {{osc, i(1), input, gain}, 272, 224, {0, 99}, std::nullopt},
           {{osc, i(1), thru, gain}, 284, 237, {0, 99}, std::nullopt},
           {{osc, i(1), input, mod, src}, 273, 225, {0, 111}, "CC95", 111},
           {{mix, i(0), osc, i(0), level}, 285, 238, {0, 99}, std::nullopt},
           {{mix, i(1), osc, i(0), level}, 288, 241, {0, 99}, std::nullopt},
           {{mix, i(0), noise, level}, 303, 256, {0, 99}, std::nullopt},
           {{mix, i(1), feedback, mod, amt}, 314, 267, {-99, 99}, std::nullopt},
           {{filter, routing}, 315, 268, {0, 2}, "Para", 2},
           {{filter, i(1), type}, 332, 285, {0, 4}, "BRF", 4},
           {{filter, i(0), cutoff, key, lo}, 319, 272, {0, 127}, "C-1", 0},
           {{filter, i(0), cutoff, env}, 323, 276, {1, 6}, "Amp", 6},
           {{filter, i(0), cutoff, lfo}, 325, 278, {7, 10}, std::nullopt, 6},
           {{filter, i(1), reson, mod, amt}, 347, 300, {-99, 99}, std::nullopt},
       }) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm& parm = mixFilterParm(c.path);
    EXPECT_EQ(parm.b, c.b);
    EXPECT_EQ(parm.p, c.p);
    EXPECT_EQ(parm.span.range(), c.range);
    // A row with neither text nor value skips this check. The cutoff LFO row gives 6 without text,
    // which demands that 6 has no option, just below its range of 7 to 10; the "C-1" row is
    // checked although its value is 0.
    if (c.text || c.textValue) {
      const auto options = parm.span.options();
      const auto found = options.find(c.textValue);
      EXPECT_EQ(found == options.end() ? std::nullopt : std::optional<std::string>(found->second), c.text);
    }
  }
}

TEST(ProphecyMixFilterParms, SelectorsShareTheirByte) {
  Bytes body(535, 0);
  defaultPack(body, mixFilterParm({sub, coarse}), -24);
  defaultPack(body, mixFilterParm({sub, pitch, src}), 1);
  // 0xE8 is 0x80 for the selector plus 0x68, which is -24 in seven bits (128 - 24 = 104). The
  // selector is packed second, so it must leave the low bits as they were.
  EXPECT_EQ(body[254], 0xE8);
  // 0x18 is 24 with the top bit clear, so the two reads below must give a positive pitch and
  // selector 0.
  body[254] = 0x18;
  EXPECT_EQ(defaultUnpack(body, mixFilterParm({sub, coarse})), 24);
  EXPECT_EQ(defaultUnpack(body, mixFilterParm({sub, pitch, src})), 0);
  defaultPack(body, mixFilterParm({osc, i(0), shape, amt}), 99);
  defaultPack(body, mixFilterParm({osc, i(0), shape, sp::select}), 1);
  // 99 is 0x63, and the selector's 1 adds 0x80.
  EXPECT_EQ(body[267], 0xE3);
  // The bytes between input offset and feedback hold nothing.
  for (const auto& parm : Voice::mixParms()) {
    EXPECT_NE(*parm.b, 263);
    EXPECT_NE(*parm.b, 277);
  }
}

}  // namespace ProphecyMixFilterParmsTests
