/*
 * Checks the JD-990 tone record: which bytes its parameters own, how stored values are shown, what
 * randomizing may produce, and how a body travels as one sysex message. Most checks find a
 * parameter by its path text and then use its span, its byte offset or its packing. The record has
 * 91 parameters in 92 bytes, since the wave number is the one value spread over two.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorSysexTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990ToneTests {

using namespace zv;
using namespace Velkor::JD990;

using zv::testing::pathText;
using zv::testing::shown;

namespace {

const Parm& parmAt(const std::string& path) {
  for (const auto& p : jd990VoiceToneParms()) {
    if (pathText(p) == path) return p;
  }
  throw std::runtime_error("no parameter " + path);
}

/// What a control shows for the stored value `v`.
const ParmSpan::Options& optionsOf(const std::string& path) {
  // Only spans that hold an option map pass; a parameter with another kind of span throws, with
  // the path in the message.
  const auto* o = std::get_if<ParmSpan::Options>(&parmAt(path).span.kind);
  if (!o) throw std::runtime_error("no option span at " + path);
  return *o;
}

using zv::testing::seeded;

}  // namespace

TEST(JD990Tone, EveryByteOnce) {
  const auto& parms = jd990VoiceToneParms();
  ASSERT_EQ(parms.size(), 91u);
  std::map<int, std::string> owner;
  for (const auto& p : parms) {
    ASSERT_TRUE(p.b) << pathText(p);
    // A parameter without its own packing takes one byte. With 90 of them and one of two bytes the
    // sum is 92, or 0x5C, the owner count checked below.
    const int width = p.packIso ? p.packIso->byteCount : 1;
    if (width != 1) {
      EXPECT_EQ(pathText(p), "wave/number");
    }
    for (int k = 0; k < width; ++k) {
      // emplace refuses a byte that already has an owner, so overlaps show up even where only the
      // second half of the wave number collides.
      EXPECT_TRUE(owner.emplace(*p.b + k, pathText(p)).second) << pathText(p) << " shares byte " << *p.b + k;
    }
  }
  EXPECT_EQ(owner.begin()->first, 0x00);
  EXPECT_EQ(owner.rbegin()->first, 0x5B);
  EXPECT_EQ(owner.size(), 0x5Cu);

  const std::pair<const char*, int> bytes[] = {
      {"wave/group", 0x00},          {"wave/number", 0x01},    {"pitch/env/level/-1", 0x11}, {"filter/env/level/3", 0x27},
      {"amp/env/time/3", 0x37},      {"lfo/0/wave", 0x3A},     {"lfo/1/wave", 0x43},         {"lfo/1/amp", 0x4B},
      {"ctrl/0/dest/0", 0x4C},       {"ctrl/0/depth/0", 0x4D}, {"ctrl/1/dest/3", 0x5A},      {"ctrl/1/depth/3", 0x5B},
  };
  for (const auto& [path, b] : bytes) EXPECT_EQ(parmAt(path).b, b) << path;
  // List order: the pitch envelope starts at its level -1; LFOs before the control matrix.
  EXPECT_EQ(pathText(parms[16]), "pitch/env/level/-1");
  EXPECT_EQ(pathText(parms[57]), "lfo/0/wave");
  // List order and byte order differ here: the list gives four destinations before the first
  // depth, while in the record they alternate, with destination 0 at 0x4C and depth 0 at 0x4D.
  EXPECT_EQ(pathText(parms[75]), "ctrl/0/dest/0");
  EXPECT_EQ(pathText(parms[79]), "ctrl/0/depth/0");
}

TEST(JD990Tone, WaveNumberOverTwoBytes) {
  const Parm& p = parmAt("wave/number");
  ASSERT_TRUE(p.packIso);
  // Each sysex data byte carries seven bits, high part first: 194 = 1 * 128 + 66 gives 0x01 and
  // 0x42, and 128 is the first value to need the high byte.
  for (const auto& [value, hi, lo] : {std::tuple{194, 0x01, 0x42}, {100, 0x00, 0x64}, {128, 0x01, 0x00}}) {
    Bytes body(92, 0x00);
    // Marks the bytes on both sides of the pair, so a packing that writes outside its two bytes is
    // noticed.
    body[0x00] = 0x02;
    body[0x03] = 0x05;
    p.packIso->pack.call(body, value, &p);
    EXPECT_EQ(body[0x01], hi) << value;
    EXPECT_EQ(body[0x02], lo) << value;
    EXPECT_EQ(body[0x00], 0x02);
    EXPECT_EQ(body[0x03], 0x05);
    EXPECT_EQ(p.packIso->unpack.call(body, &p), value);
  }
  EXPECT_EQ(p.span.range(), (IntRange{0, 194}));
  // The space at the end belongs to the wave's name and must survive.
  EXPECT_EQ(shown(p.span, 32), "Nasty ");
  EXPECT_EQ(shown(p.span, 194), "Loop 4");
}

TEST(JD990Tone, ShownValues) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"pan", 0, "-50"},          {"pan", 100, "50"},         {"pan", 101, "Rnd"},         {"pan", 102, "Alt-L"},
      {"pan", 103, "Alt-R"},      {"fxm/color", 0, "1"},      {"fxm/color", 7, "8"},       {"pitch/coarse", 48, "0"},
      {"pitch/coarse", 0, "-48"}, {"pitch/keyTrk", 12, "100"}, {"pitch/keyTrk", 16, "200"}, {"bias/level", 10, "0"},
      {"lfo/0/delay", 101, "Rel"}, {"lfo/1/offset", 2, "-"},  {"ctrl/1/dest/3", 11, "LFO2-R"}, {"tone/delay/mode", 4, "Playmate"},
      {"pitch/env/time/keyTrk", 0, "-10"}, {"pan/keyTrk", 14, "100"},
  };
  for (const auto& [path, v, text] : cases) EXPECT_EQ(shown(parmAt(path).span, v), text) << path << " " << v;
  EXPECT_EQ(optionsOf("pitch/keyTrk").map->size(), 17u);
  EXPECT_EQ(parmAt("pan").span.range(), (IntRange{0, 103}));
  EXPECT_EQ(parmAt("lfo/1/delay").span.range(), (IntRange{0, 101}));
  EXPECT_EQ(parmAt("cutoff/keyTrk").span.range(), (IntRange{0, 127}));

  const auto& curves = optionsOf("velo/curve");
  EXPECT_EQ(curves.map->size(), 6u);
  // Curves are stored from 0, but their file names count from 1.
  EXPECT_EQ(curves.map->at(5), "jd990-velo-6.pdf");
  EXPECT_EQ(curves.url, Velkor::rsrcFolder());
}

TEST(JD990Tone, Randomize) {
  ScopedRandomSource source(seeded(11));
  const auto& werk = *jd990VoiceToneWerk();
  EXPECT_EQ(werk.size().intValue(), 92);
  EXPECT_EQ(werk.start(), VelkorAddress(0x2000));
  const auto& truss = *werk.truss();
  // Parameters that a random tone must leave at a set value. Several are neutral settings in
  // stored form: coarse pitch 48 and bias level 10 are both shown as 0.
  const std::map<std::string, int> fixed = {{"wave/group", 0},      {"bias/level", 10}, {"tone/delay/mode", 0},
                                            {"tone/delay/time", 0}, {"pitch/coarse", 48}, {"pitch/fine", 50},
                                            {"pitch/random", 0}};
  std::set<int> levels, times, keyfollows;
  for (int draw = 0; draw < 200; ++draw) {
    const auto values = truss.randomize();
    for (const auto& p : jd990VoiceToneParms()) {
      const auto v = values[p.path];
      ASSERT_TRUE(v) << pathText(p);
      const auto r = p.span.range();
      ASSERT_TRUE(*v >= r.lo && *v <= r.hi) << pathText(p) << " " << *v;
      if (const auto it = fixed.find(pathText(p)); it != fixed.end()) {
        ASSERT_EQ(*v, it->second) << it->first;
      }
    }
    levels.insert(*values[SynthPath::parsePath("level")]);
    times.insert(*values[SynthPath::parsePath("amp/env/time/0")]);
    keyfollows.insert(*values[SynthPath::parsePath("pitch/keyTrk")]);
  }
  // These checks want the ends of the range to be reached, not just respected. They depend on the
  // seed and on the 200 draws, so changing either, or the order in which values are drawn, may
  // miss an end.
  EXPECT_EQ(*levels.begin(), 80);
  EXPECT_EQ(*levels.rbegin(), 100);
  EXPECT_LE(*times.begin(), 2);
  EXPECT_EQ(*times.rbegin(), 50);
  EXPECT_EQ(keyfollows, (std::set<int>{10, 11, 12, 13, 14}));
}

TEST(JD990Tone, WerkSendsAndReadsOneMessage) {
  const auto& werk = *jd990VoiceToneWerk();
  Bytes body(92);
  // The factor 37 is odd, so the 92 bytes all differ and a swapped or shifted byte is caught. The
  // mask keeps them below 0x80, as sysex data must be: k = 4 gives 153, stored as 25.
  for (std::size_t k = 0; k < body.size(); ++k) body[k] = static_cast<std::uint8_t>((k * 37 + 5) & 0x7F);
  const auto messages = werk.sysexDataFn()(body, 16, VelkorAddress(0x03000152));
  ASSERT_EQ(messages.size(), 1u);
  const Bytes sent = messages[0].bytes();
  ASSERT_EQ(sent.size(), 103u);
  // The address passed in, not the werk's own start, appears in bytes 5 to 8. With 9 bytes ahead
  // of the data and 2 after it, 92 becomes 103.
  EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 9), (Bytes{0xF0, 0x41, 0x10, 0x57, 0x12, 0x03, 0x00, 0x01, 0x52}));
  EXPECT_EQ(werk.truss()->bodyData(sent), body);
  EXPECT_TRUE(werk.truss()->isValidSize(103));
  EXPECT_FALSE(werk.truss()->isValidSize(102));
}

}  // namespace JD990ToneTests
