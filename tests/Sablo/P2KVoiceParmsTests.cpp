// Every parameter of a Proteus 2000 family preset: where its value lies in the 1494-byte body,
// its number, and the values and texts its span offers.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Sablo/P2K/P2K.h"

// Names of this file stay its own where test files are compiled together.
namespace P2KVoiceParmsTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Sablo::P2K::Voice;

namespace {

// The map is built from the parameter tree on the first call and then shared by the tests in this
// file, so a reference taken from it with at() stays valid until the program ends.
const SynthPathMap<Parm>& voiceParms() {
  static const SynthPathMap<Parm> map = Voice::parms().parms();
  return map;
}

std::string spanText(const SynthPath& path, int value) {
  const auto options = voiceParms().at(path).span.options();
  const auto it = options.find(value);
  return it == options.end() ? "<none>" : it->second;
}

}  // namespace

TEST(P2KVoiceParms, BytesOfTheNumbers) {
  struct Case {
    int p;
    std::optional<int> preset, layer;
  };
  // The preset ranges follow the 16 name bytes without a gap: the 52 numbers from 915 end with 966
  // at byte 118, so 1025 starts at 120. Layer bytes count from 0 inside one layer, whichever layer
  // it is. Rows with two empty values are numbers outside the ranges, mostly the direct neighbours
  // of a range's end.
  const Case cases[] = {
      {915, 16, {}},  {930, 46, {}},  {966, 118, {}}, {1025, 120, {}}, {1043, 156, {}}, {1153, 158, {}}, {1281, 190, {}}, {1300, 228, {}},
      {914, {}, {}},  {967, {}, {}},  {1024, {}, {}}, {1044, {}, {}},  {1301, {}, {}},  {897, {}, {}},   {1409, {}, 0},   {1439, {}, 60},
      {1537, {}, 62}, {1665, {}, 68}, {1793, {}, 88}, {1834, {}, 170}, {1921, {}, 172}, {1992, {}, 314}, {1408, {}, {}},  {1993, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(Voice::presetByte(c.p), c.preset);
    EXPECT_EQ(Voice::layerByte(c.p), c.layer);
  }
  // Walking the numbers upwards, each member of a range takes the next two bytes: no gaps, and
  // a member that no table describes still owns its two.
  const std::tuple<std::optional<int> (*)(int), int, int> walks[] = {{&Voice::presetByte, 16, 107}, {&Voice::layerByte, 0, 158}};
  for (const auto& [byteOf, start, count] : walks) {
    int next = start, members = 0;
    // The walk begins below zero and runs past 1993, the last layer number being 1992, so a byte
    // given to a number outside the ranges would upset the running position or the member count.
    for (int p = -1; p < 2100; ++p) {
      if (const auto b = byteOf(p)) {
        // Stops at the first misplaced number, because next would be off for the ones after it as
        // well.
        ASSERT_EQ(*b, next) << p;
        next += 2;
        ++members;
      }
    }
    // The counts are the sums of the ranges: 52 + 19 + 16 + 20 = 107 for the preset and 31 + 3 +
    // 10 + 42 + 72 = 158 for a layer.
    EXPECT_EQ(members, count) << start;
  }
  // 16 name bytes, 107 preset values of two bytes and four layers of 158 values of two bytes: 16 +
  // 214 + 1264 = 1494.
  EXPECT_EQ(Voice::bodyByteCount, 1494);
  // With an empty first argument even 915, which presetByte puts at 16, has no byte.
  EXPECT_FALSE(Voice::byteOf({}, 16, 915));
}

TEST(P2KVoiceParms, PresetLevelFillsItsBytes) {
  const auto& list = Voice::presetParms();
  ASSERT_EQ(list.size(), 107u);
  // The sets drop duplicates, so a size of 107 further down means that no two parameters share a
  // path or a byte.
  std::set<SynthPath> paths;
  std::set<int> bytes;
  for (const auto& parm : list) {
    SCOPED_TRACE(parm.path.stringPath());
    paths.insert(parm.path);
    // Both optionals are read right after this, so an empty one has to end the test here.
    ASSERT_TRUE(parm.b && parm.p);
    bytes.insert(*parm.b);
    // Every parameter at its own number's place.
    EXPECT_EQ(Voice::presetByte(*parm.p), parm.b);
  }
  EXPECT_EQ(paths.size(), 107u);
  EXPECT_EQ(bytes.size(), 107u);
  EXPECT_EQ(*bytes.begin(), 16);
  // 107 different even bytes from 16 to 228 leave no hole, since (228 - 16) / 2 + 1 = 107.
  EXPECT_EQ(*bytes.rbegin(), 228);
  // The first range of 52 numbers is split over two lists, 16 common values and 36 of the cords;
  // the other three lists match one range each.
  EXPECT_EQ(Voice::commonParms().size(), 16u);
  EXPECT_EQ(Voice::presetCordParms().size(), 36u);
  EXPECT_EQ(Voice::arpParms().size(), 19u);
  EXPECT_EQ(Voice::fxParms().size(), 16u);
  EXPECT_EQ(Voice::linkParms().size(), 20u);
}

TEST(P2KVoiceParms, WhereParametersLie) {
  struct Case {
    SynthPath path;
    int p, b, lo, hi;
  };
  // A layer parameter has the same number in all four layers and only its byte moves: 230 + 316 *
  // layer + its byte in the layer. Filter freq of layer 2 is number 1538, byte 64 of a layer, so
  // it lies at 230 + 632 + 64 = 926. Layer 1 starts at 546.
  const Case cases[] = {
      {{ctrl, i(7)}, 922, 30, -1, 127},
      {{tune}, 923, 32, 0, 23},
      {{ctrl, i(8)}, 924, 34, -1, 127},
      {{seq}, 928, 42, -1, 639},
      {{tempo, offset}, 930, 46, -1, 1},
      {{mtrx, i(0), src}, 931, 48, 0, 160},
      {{mtrx, i(11), amt}, 966, 118, -100, 255},
      {{arp, pattern}, 1027, 124, 0, 299},
      {{arp, gate}, 1030, 130, 1, 100},
      {{fx, i(0), mix, i(3)}, 1167, 186, 0, 100},
      {{fx, i(1), type}, 1160, 172, 0, 32},
      {{fx, i(1), delay}, 1163, 178, -12, 127},
      {{sp::link, i(0), delay}, 1285, 198, -19, 127},
      {{sp::link, i(1), preset}, 1290, 208, -1, 1023},
      {{sp::link, i(1), pan}, 1292, 212, -64, 64},
      {{sp::link, i(1), bank}, 1300, 228, 0, 67},
      {{layer, i(0), instr}, 1409, 230, 0, 1210},
      {{layer, i(0), pan}, 1411, 234, -64, 63},
      {{layer, i(1), bend}, 1431, 546 + 44, -1, 12},
      {{layer, i(2), filter, freq}, 1538, 926, 0, 255},
      {{layer, i(3), instr, bank}, 1439, 1238, 0, 67},
      {{layer, i(1), lfo, i(1), sp::sync}, 1674, 546 + 86, 0, 1},
      {{layer, i(0), lfo, i(0), freq}, 1665, 298, -25, 127},
      {{layer, i(2), mtrx, i(5), amt}, 1938, 1068, -100, 100},
      {{layer, i(3), mtrx, i(23), amt}, 1992, 1492, -100, 100},
      {{layer, i(0), env, i(0), decay, i(1), level}, 1803, 338, 0, 100},
      {{layer, i(0), env, i(1), decay, i(1), level}, 1816, 364, -100, 100},
      {{layer, i(3), env, i(2), release, i(1), rate}, 1830, 1178 + 162, 0, 127},
      {{layer, i(1), env, i(2), rrepeat}, 1833, 546 + 168, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    // Ends the test on a missing path before at() is asked for it.
    ASSERT_TRUE(voiceParms().contains(c.path));
    const auto& parm = voiceParms().at(c.path);
    EXPECT_EQ(parm.p, c.p);
    EXPECT_EQ(parm.b, c.b);
    EXPECT_EQ(parm.span.range().lo, c.lo);
    EXPECT_EQ(parm.span.range().hi, c.hi);
  }
}

TEST(P2KVoiceParms, Layers) {
  EXPECT_EQ(Voice::layerGeneralParms().size(), 31u);
  EXPECT_EQ(Voice::layerFilterParms().size(), 3u);
  EXPECT_EQ(Voice::layerLfoParms().size(), 10u);
  EXPECT_EQ(Voice::cordParms().size(), 72u);
  // 107 preset parameters and 157 for each of four layers: 107 + 628 = 735. A layer has 158
  // numbers, but 1834 is in no list.
  EXPECT_EQ(voiceParms().size(), 735u);
  // The general block runs 1409... at 0, 2, ...
  for (std::size_t k = 0; k < Voice::layerGeneralParms().size(); ++k) {
    // These bytes are relative to the start of a layer; the full map holds them shifted by 230 for
    // layer 0 and by 316 more for each layer after it.
    EXPECT_EQ(Voice::layerGeneralParms()[k].p, 1409 + static_cast<int>(k));
    EXPECT_EQ(Voice::layerGeneralParms()[k].b, 2 * static_cast<int>(k));
  }

  EXPECT_EQ(voiceParms().at({layer, i(0), env, i(0), mode}).span.options().size(), 3u);
  EXPECT_EQ(voiceParms().at({layer, i(2), env, i(1), mode}).span.options(), (OptionMap{{1, "Time"}, {2, "Tempo"}}));
  EXPECT_EQ(voiceParms().at({layer, i(3), env, i(2), mode}).span.options().size(), 2u);
  EXPECT_FALSE(voiceParms().contains({layer, i(0), env, i(0), rrepeat}));
  // 1834 keeps its two bytes but no control shows it.
  for (const auto& parm : Voice::parms()) EXPECT_NE(parm.p, 1834);
}

TEST(P2KVoiceParms, Texts) {
  struct Case {
    SynthPath path;
    int value;
    const char* text;
  };
  const Case cases[] = {
      {{tune}, 0, "Equal"},
      {{tune}, 11, "Repeating Octave"},
      {{tune}, 12, "User 1"},
      {{tune}, 23, "User 12"},
      {{tune}, 24, "<none>"},
      {{tempo, offset}, -1, "Current / 2"},
      {{seq, bank}, -1, "Off"},
      {{seq, bank}, 4, "Composer"},
      {{arp, pattern, bank}, -1, "<none>"},
      {{sp::link, i(0), bank}, -1, "<none>"},
      {{arp, note}, 0, "<none>"},
      {{arp, note}, 1, "2/1"},
      {{arp, pre, delay}, 0, "Off"},
      {{arp, pattern, speed}, -2, "4x"},
      {{arp, mode}, 5, "Forward/Backward Assign"},
      {{arp, key, lo}, 60, "C3"},
      {{arp, key, hi}, 127, "G8"},
      {{sp::link, i(1), key, lo}, 0, "C-2"},
      {{fx, i(0), type}, 0, "Master"},
      {{fx, i(1), delay}, -12, "1/4D"},
      {{mtrx, i(3), dest}, 131, "P Ramp Rt"},
      {{layer, i(0), glide, curve}, 0, "Linear"},
      {{layer, i(0), glide, curve}, 8, "Exp 8"},
      {{layer, i(0), glide, curve}, 9, "<none>"},
      {{layer, i(1), glide}, 127, "32.738 s"},
      {{layer, i(1), solo}, 1, "Multiple Trigger"},
      {{layer, i(2), group}, 15, "Mono A"},
      {{layer, i(2), group}, 23, "Mono I"},
      {{layer, i(3), lfo, i(0), shape}, -1, "Random"},
      {{layer, i(3), lfo, i(0), shape}, 15, "Hemiquaver"},
      {{layer, i(3), lfo, i(1), shape}, 16, "<none>"},
      {{layer, i(0), lfo, i(1), freq}, 0, "0.08 Hz"},
      {{layer, i(0), filter, type}, 17, "Band-pass2 4BPF"},
      {{layer, i(1), mtrx, i(23), dest}, 191, "C24Amt"},
      {{layer, i(1), mtrx, i(0), src}, 167, "Gain4X"},
  };
  for (const auto& c : cases) {
    // The value is part of the trace because several rows share a path.
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    EXPECT_EQ(spanText(c.path, c.value), c.text);
  }
  // The totals close the lists from both sides: 0 to 23 makes 24 tunings, and -1 to 15 makes 17
  // shapes.
  EXPECT_EQ(voiceParms().at({tune}).span.options().size(), 24u);
  EXPECT_EQ(voiceParms().at({layer, i(2), lfo, i(1), shape}).span.options().size(), 17u);
}

}  // namespace P2KVoiceParmsTests
