/*
 * Checks the tone's parameter list from several sides: where each parameter lies in the 129-byte
 * body, how stored values are shown, how the body travels as a message, and what a randomized tone
 * may hold. toneParm finds a parameter by its path text and bodyIndex turns its address into a
 * place in the body; the tests on layout and shown values read the list through them, while the
 * others go through the truss of jv1080VoiceToneWerk or the wave lists. The randomizing test runs
 * on a seeded source, so its draws repeat.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "Fixtures/VelkorPrinters.h"
#include "Velkor/JV1080/JV1080.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JV1080ToneTests {

using namespace zv;
using namespace Velkor::JV1080;

namespace {

// Takes the first parameter with that path. An unknown path throws with its text, so a slip in one
// of the tables below names itself.
const Parm& toneParm(const std::string& text) {
  for (const auto& p : jv1080VoiceToneParms()) {
    if (p.path == SynthPath::parsePath(text)) return p;
  }
  throw std::runtime_error("no parameter " + text);
}

// Each address byte carries seven bits, so 0x7F is 127 and the next address, 0x100, is 128. The
// parameter must have an address.
int bodyIndex(const Parm& p) { return VelkorAddress(*p.b).intValue(); }

/// A fixed stream of draws, so that a run of randomized tones is the same every time.
using zv::testing::seeded;

}  // namespace

TEST(JV1080Tone, EveryBodyByteBelongsToOneParameter) {
  const auto& parms = jv1080VoiceToneParms();
  ASSERT_EQ(parms.size(), 128u);
  // A multiset keeps repeats, so overlapping parameters show up as well as gaps. 128 parameters
  // fill 129 bytes because one of them, wave/number, takes two.
  std::multiset<int> bytes;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << p.path.stringPath();
    const int width = p.packIso ? p.packIso->byteCount : 1;
    for (int k = 0; k < width; ++k) bytes.insert(bodyIndex(p) + k);
    EXPECT_FALSE(p.label);
  }
  std::multiset<int> all;
  for (int k = 0; k <= 128; ++k) all.insert(k);
  EXPECT_EQ(bytes, all);

  EXPECT_EQ(toneParm("reverb").b, 0x100);
  EXPECT_EQ(bodyIndex(toneParm("reverb")), 128);
  EXPECT_EQ(toneParm("chorus").b, 0x7F);
  const std::pair<const char*, int> at[] = {
      {"ctrl/0/dest/0", 0x15}, {"ctrl/0/depth/0", 0x16}, {"ctrl/0/dest/1", 0x17}, {"ctrl/2/dest/3", 0x2B},
      {"ctrl/2/depth/3", 0x2C}, {"lfo/1/wave", 0x35},    {"lfo/1/ext/sync", 0x3C}, {"pitch/env/depth", 0x41},
      {"pitch/env/level/3", 0x4D}, {"filter/env/depth", 0x55}, {"filter/env/level/3", 0x62}, {"amp/env/velo/curve", 0x69},
      {"amp/env/level/2", 0x74}, {"lfo/1/pan", 0x7C},    {"wave/number", 0x03},
  };
  for (const auto& [path, b] : at) EXPECT_EQ(toneParm(path).b, b) << path;
  // Within a controller the destinations come first.
  EXPECT_EQ(parms[20].path, SynthPath::parsePath("ctrl/0/dest/0"));
  EXPECT_EQ(parms[24].path, SynthPath::parsePath("ctrl/0/depth/0"));
}

TEST(JV1080Tone, WaveNumberTakesTwoNibbles) {
  const auto& truss = *jv1080VoiceToneWerk()->truss();
  Bytes body(129, 0);
  // 254 is 0xFE: the high nibble F goes to byte 3 and the low nibble E to byte 4, with bytes 2 and
  // 5 left alone.
  truss.setValue(body, SynthPath::parsePath("wave/number"), 254);
  EXPECT_EQ(body[3], 0x0F);
  EXPECT_EQ(body[4], 0x0E);
  EXPECT_EQ(body[2], 0);
  EXPECT_EQ(body[5], 0);
  // Sets bits above the nibbles, giving 0x7F and 0x3E; reading has to ignore them and still return
  // 254.
  body[3] |= 0x70;
  body[4] |= 0x30;
  EXPECT_EQ(truss.getValue(body, SynthPath::parsePath("wave/number")), 254);
  truss.setValue(body, SynthPath::parsePath("wave/number"), 0);
  EXPECT_EQ(truss.getValue(body, SynthPath::parsePath("wave/number")), 0);
}

TEST(JV1080Tone, ShownValuesAndOptionLists) {
  struct Case {
    const char* path;
    int stored, shown;
  };
  const Case cases[] = {
      {"ctrl/1/depth/2", 63, 0}, {"pan", 0, -64},          {"pan", 127, 63},   {"alt/pan", 1, -63}, {"alt/pan", 127, 63},
      {"coarse", 0, -48},        {"coarse", 96, 48},       {"fine", 0, -50},   {"fxm/color", 0, 1}, {"fxm/depth", 15, 16},
      {"pitch/env/level/0", 0, -63}, {"pitch/env/depth", 0, -12}, {"amp/env/velo/curve", 6, 7}, {"lfo/0/amp", 126, 63},
  };
  // The shown value is the stored one plus a fixed offset: pan has -64, so 0 shows as -64 and 127
  // as 63.
  for (const auto& c : cases) EXPECT_EQ(c.stored + toneParm(c.path).span.dispOff(), c.shown) << c.path;
  // Starts at 1, so the lowest shown value is -63 and not pan's -64.
  EXPECT_EQ(toneParm("alt/pan").span.range(), (IntRange{1, 127}));
  EXPECT_EQ(toneParm("velo/range/lo").span.range(), (IntRange{1, 127}));
  EXPECT_EQ(toneParm("wave/number").span.range(), (IntRange{0, 254}));
  EXPECT_EQ(toneParm("pitch/env/velo/sens").span.range(), (IntRange{0, 125}));

  // Each list as its parameters show it: its length, one text, and the parameters that share it.
  const auto optionsAt = [](const char* path) { return toneParm(path).span.options(); };
  struct List {
    const char* path;
    std::size_t count;
    int value;
    const char* text;
    std::vector<const char*> sharing;
  };
  const List lists[] = {
      {"ctrl/2/dest/3", 19, 18, "L2R", {"ctrl/0/dest/0"}},
      {"lfo/0/wave", 8, 7, "CHS", {"lfo/1/wave"}},
      {"lfo/0/level/offset", 5, 3, "+50", {"lfo/1/level/offset"}},
      {"lfo/1/fade/mode", 4, 3, "OFF-OUT", {"lfo/0/fade/mode"}},
      {"lfo/1/ext/sync", 3, 2, "Tap", {"lfo/0/ext/sync"}},
      {"random/pitch", 31, 30, "1200", {}},
      {"pitch/keyTrk", 16, 12, "100", {"cutoff/keyTrk"}},
      {"amp/env/time/keyTrk", 15, 7, "0", {"pitch/env/velo/time/0", "filter/env/velo/time/3", "bias/level", "pan/keyTrk"}},
  };
  for (const auto& l : lists) {
    const auto options = optionsAt(l.path);
    EXPECT_EQ(options.size(), l.count) << l.path;
    EXPECT_EQ(options.at(l.value), l.text) << l.path;
    for (const char* other : l.sharing) EXPECT_EQ(optionsAt(other), options) << other;
  }
  // The steps change with the index: 10 shows 10, but 11 already shows 20 and 30 shows 1200.
  EXPECT_EQ(optionsAt("random/pitch").at(10), "10");
  EXPECT_EQ(optionsAt("random/pitch").at(11), "20");
  EXPECT_EQ(optionsAt("wave/gain").at(3), "+12");
  EXPECT_EQ(optionsAt("out/assign").at(1), "FX");
  EXPECT_EQ(optionsAt("filter/type").at(4), "PKG");
}

TEST(JV1080Tone, ATravelsAsOneMessage) {
  const auto& werk = *jv1080VoiceToneWerk();
  EXPECT_EQ(werk.start(), VelkorAddress(0x1000));
  // The size is written as an address too: 0x101 means 128 + 1 = 129 bytes.
  EXPECT_EQ(werk.size(), VelkorAddress(0x101));
  Bytes body(129);
  // Keeps every byte within seven bits, as MIDI data requires; byte 128 therefore becomes 0 again.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>(k & 0x7F);
  const Bytes file = werk.truss()->fileData(body);
  // 9 bytes in front, 129 of body and 2 behind.
  ASSERT_EQ(file.size(), 140u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 9), (Bytes{0xF0, 0x41, 0x10, 0x6A, 0x12, 0x00, 0x00, 0x10, 0x00}));
  EXPECT_EQ(file[9 + 128], body[128]);
  EXPECT_EQ(werk.truss()->bodyData(file), body);
}

TEST(JV1080Tone, WaveLists) {
  const auto& numbers = jv1080WaveNumberOptions();
  ASSERT_EQ(numbers.size(), 255u);
  EXPECT_EQ(numbers.at(0), "1");
  EXPECT_EQ(numbers.at(254), "255");
  const auto& a = jv1080IntAWaveOptions();
  const auto& b = jv1080IntBWaveOptions();
  ASSERT_EQ(a.size(), 255u);
  ASSERT_EQ(b.size(), 193u);
  EXPECT_EQ(a.at(0), "1 Ac Piano1 A");
  EXPECT_EQ(a.at(1), "2 Ac Piano1 B");
  EXPECT_EQ(a.at(254), "255 Vox Noise");
  EXPECT_EQ(b.at(0), "1 Kalimba");
  EXPECT_EQ(b.at(1), "2 Marimba Wave");
  EXPECT_EQ(b.at(192), "193 DC L");
  EXPECT_EQ(b.count(193), 0u);
  for (const auto* list : {&a, &b}) {
    for (const auto& [key, text] : *list) {
      // Keys start at 0 and the printed numbers at 1: key 254 reads "255 Vox Noise".
      const std::string number = std::to_string(key + 1) + " ";
      ASSERT_EQ(text.substr(0, number.size()), number) << text;
      const std::string name = text.substr(number.size());
      EXPECT_TRUE(!name.empty() && name.size() <= 12) << text;
    }
  }
  // The tone editor's choice of list.
  EXPECT_EQ(&jv1080WaveOptions(0, 1), &a);
  EXPECT_EQ(&jv1080WaveOptions(0, 2), &b);
  EXPECT_EQ(&jv1080WaveOptions(2, 127), &numbers);
  EXPECT_EQ(jv1080WaveOptions(1, 1).at(0), "Grand sft 1A");
}

TEST(JV1080Tone, RandomizedTonesKeepTheirFixedValues) {
  ScopedRandomSource source(seeded(7));
  const auto& truss = *jv1080VoiceToneWerk()->truss();
  const std::pair<const char*, int> fixed[] = {
      {"wave/group", 0},   {"delay/mode", 0},    {"delay/time", 0},     {"tone/level", 127},    {"pan", 63},
      {"out/assign", 0},   {"out/level", 127},   {"random/pitch", 0},   {"pitch/keyTrk", 12},   {"velo/fade/depth", 0},
      {"velo/range/lo", 1}, {"velo/range/hi", 127}, {"key/range/lo", 0}, {"key/range/hi", 127},
  };
  std::set<int> ids, cutoffs;
  for (int draw = 0; draw < 200; ++draw) {
    const SynthPathInts values = truss.randomize();
    for (const auto& [path, value] : fixed) ASSERT_EQ(values[SynthPath::parsePath(path)], value) << path << " draw " << draw;
    const auto id = values[SynthPath::parsePath("wave/group/id")];
    // An absent id equals neither number, so this also protects the reads of *id below.
    ASSERT_TRUE(id == 1 || id == 2) << draw;
    ids.insert(*id);
    const int number = values[SynthPath::parsePath("wave/number")].value_or(-1);
    // The number has to fit the list of the drawn id: 200 would do for the first list but not for
    // the second, which ends at 192.
    ASSERT_TRUE(jv1080WaveOptions(0, *id).count(number)) << "group id " << *id << " wave " << number;
    cutoffs.insert(values[SynthPath::parsePath("cutoff")].value_or(-1));
  }
  EXPECT_EQ(ids, (std::set<int>{1, 2}));
  // Everything else is drawn.
  EXPECT_GT(cutoffs.size(), 20u);
}

}  // namespace JV1080ToneTests
