/*
 * Checks the XV-5080 voice parameters at three levels: the option lists, the bytes a value is
 * stored in, and the values a random patch may take. Byte tests set one value in a zeroed block
 * and look at a slice of it, while display tests turn a stored number into the text a control
 * would show. The random test draws many voices from a fixed seed and holds each against exact
 * values or ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "Velkor/XV/XV.h"
#include "ZVAPI/AddressMap/VelkorBoard.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/MultiPatchTruss.h"
#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace XVVoiceParmsTests {

using namespace zv;
using namespace Velkor::XV;

namespace {

SynthPath at(const char* text) { return SynthPath::parsePath(text); }

using zv::testing::seeded;

/// What a control shows for a stored value.
std::string shown(const Parm& p, int v) {
  if (const auto* s = std::get_if<ParmSpan::IsoS>(&p.span.kind)) return s->iso.forward(static_cast<float>(v));
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&p.span.kind)) return std::to_string(static_cast<int>(f->iso.forward(static_cast<float>(v))));
  if (std::holds_alternative<ParmSpan::Rng>(p.span.kind)) return std::to_string(v + p.span.dispOff());
  const auto options = p.span.options();
  const auto it = options.find(v);
  return it == options.end() ? "<none>" : it->second;
}

// Throws on an unknown path, so a misspelt test path is reported by name and no null pointer is
// followed. The reference points into the voice's truss.
const Parm& voiceParm(const char* path) {
  const Parm* p = xv5080VoiceWerk()->truss()->parm(at(path));
  if (!p) throw std::runtime_error(std::string("no parameter ") + path);
  return *p;
}

const SinglePatchTruss& block(const char* path) { return *xv5080VoiceWerk()->dict().at(at(path)).werk.truss(); }

/// The bytes of a zeroed block after setting one value.
Bytes withValue(const char* blockPath, const char* path, int value) {
  const auto& truss = block(blockPath);
  // The block's size is an address value, so it is converted to a plain byte count first.
  Bytes body(static_cast<std::size_t>(xv5080VoiceWerk()->dict().at(at(blockPath)).werk.size().intValue()), 0);
  truss.setValue(body, at(path), value);
  return body;
}

// The caller must keep first + count within the body; the iterators are not checked.
Bytes slice(const Bytes& body, std::size_t first, std::size_t count) {
  return Bytes(body.begin() + static_cast<std::ptrdiff_t>(first), body.begin() + static_cast<std::ptrdiff_t>(first + count));
}

}  // namespace

TEST(XVWaves, NamesAndOptions) {
  const auto& names = xvWaveNames();
  ASSERT_EQ(names.size(), 1084u);
  // The set drops duplicates, so an equal count proves that all names differ.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 1084u);
  for (const auto& name : names) EXPECT_LE(name.size(), 12u) << name;
  const auto& options = xvWaveOptions();
  ASSERT_EQ(options.size(), 1084u);
  struct Case {
    int number;
    const char* name;
  };
  // Option keys are wave numbers with 0 for "Off", so 1084 entries end at 1083.
  for (const auto& c : {Case{0, "Off"}, Case{1, "StGrand pA L"}, Case{632, "Creak"}, Case{651, "Thunder 2"}, Case{1083, "REV Metro"}}) {
    EXPECT_EQ(options.at(c.number), c.name);
  }
}

TEST(XVVoiceParms, ListsAndPlaces) {
  EXPECT_EQ(xvVoiceCommonParms().size(), 65u);
  EXPECT_EQ(xvVoiceToneParms().size(), 125u);
  EXPECT_EQ(xvVoiceToneMixParms().size(), 41u);

  // The tempo takes two bytes of four bits each, high part first: 250 = 15 * 16 + 10 gives 0F 0A,
  // and 20 = 1 * 16 + 4 gives 01 04.
  EXPECT_EQ(slice(withValue("common", "tempo", 250), 31, 2), (Bytes{0x0F, 0x0A}));
  EXPECT_EQ(slice(withValue("common", "tempo", 20), 31, 2), (Bytes{0x01, 0x04}));
  EXPECT_EQ(voiceParm("common/mtrx/ctrl/2/dest/1").b, 64);
  // Both offsets fit nine bytes per control, a source followed by four pairs of destination and
  // amount: 64 + 9 + 5 = 78, the last byte of the 79-byte common block.
  EXPECT_EQ(voiceParm("common/mtrx/ctrl/3/amt/3").b, 78);
  EXPECT_EQ(voiceParm("mix/tone/2/velo/lo").b, 28);
  // Picture numbers are one ahead of the stored value, so 9 shows number 10.
  EXPECT_EQ(voiceParm("mix/structure/0").span.options().at(9), "xv-struct-10.pdf");

  const Bytes wave = withValue("tone/0", "wave/number/0", 1083);
  // The wave number needs four bytes of four bits: 1083 is hexadecimal 43B, stored as 0, 4, 3, B.
  EXPECT_EQ(slice(wave, 44, 4), (Bytes{0x00, 0x04, 0x03, 0x0B}));
  EXPECT_EQ(block("tone/0").getValue(wave, at("wave/number/0")), 1083);
  EXPECT_EQ(shown(voiceParm("tone/0/wave/number/0"), 1083), "REV Metro");
  EXPECT_EQ(slice(withValue("tone/0", "delay/time", 149), 10, 2), (Bytes{0x09, 0x05}));

  // Offsets here are addresses with seven bits per byte, so 0x0108 means 1 * 128 + 8 = 136 and not
  // 264.
  EXPECT_EQ(voiceParm("tone/1/lfo/1/pan").b, 0x0108);
  EXPECT_EQ(voiceParm("tone/1/lfo/1/delay").b, 0x0100);
  const Parm& rate = voiceParm("tone/1/lfo/1/rate");
  const Bytes rateBody = withValue("tone/1", "lfo/1/rate", 149);
  EXPECT_EQ(slice(rateBody, 124, 2), (Bytes{0x09, 0x05}));
  // Two bytes of the 137 are set, 9 and 5, so 135 zeros show that nothing else was touched.
  EXPECT_EQ(std::count(rateBody.begin(), rateBody.end(), 0), 135);
  // The same field of the first LFO lies 14 bytes earlier, at 110 instead of 124.
  EXPECT_EQ(slice(withValue("tone/1", "lfo/0/rate", 128), 110, 2), (Bytes{0x08, 0x00}));
  EXPECT_EQ(shown(rate, 149), "2/1");
  EXPECT_EQ(shown(rate, 128), "1/64t");
  // Up to 127 the rate is shown as a number; from 128 on it is a note length.
  EXPECT_EQ(shown(rate, 127), "127");

  struct Case {
    const char* path;
    int stored;
    const char* shows;
  };
  const Case cases[] = {
      {"tone/0/pitch/keyTrk", 84, "200"}, {"tone/0/pitch/keyTrk", 44, "-200"}, {"tone/0/filter/type", 5, "LFP2"},
      {"common/coarse", 16, "-48"},       {"common/coarse", 64, "0"},          {"mix/tone/0/key/lo", 0, "C-1"},
      {"mix/tone/0/key/lo", 60, "C4"},    {"common/mtrx/ctrl/0/src", 109, "Amp Env"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(voiceParm(c.path), c.stored), c.shows) << c.path;
  // The source options have a gap at 32, so their keys cannot be taken as a running count.
  EXPECT_FALSE(voiceParm("common/mtrx/ctrl/0/src").span.options().contains(32));

  // The name is at most twelve characters.
  Bytes common(79, 0);
  block("common").setName(common, {}, "Piano Sounds Great");
  // The longer name is cut after twelve characters, in the middle of the text given.
  EXPECT_EQ(block("common").getName(common, {}), "Piano Sounds");
}

// The common list has one entry more than the tone list: 13, "Tone", which leaves the output to
// each tone and so makes no sense as a tone's own choice.
TEST(XVVoiceParms, XV5080Outputs) {
  const Parm& common = voiceParm("common/out/assign");
  const Parm& tone = voiceParm("tone/3/out/assign");
  EXPECT_EQ(common.span.options().size(), 14u);
  EXPECT_EQ(tone.span.options().size(), 13u);
  EXPECT_EQ(shown(common, 13), "Tone");
  EXPECT_EQ(shown(tone, 4), "D");
  EXPECT_EQ(shown(tone, 12), "8");
  // The XV-3080's lists, which the XV-5080 lists replace.
  EXPECT_EQ(Velkor::XV3080::commonOutAssignOptions().size(), 11u);
  EXPECT_EQ(Velkor::XV3080::toneOutAssignOptions().size(), 10u);
  EXPECT_FALSE(Velkor::XV3080::toneOutAssignOptions().contains(4));
  EXPECT_EQ(xvVoiceOutAssignOptions().at(13), "Tone");
  EXPECT_FALSE(xvToneOutAssignOptions().contains(13));
}

TEST(XVVoiceRandomize, FixedValuesOverRandomOnes) {
  // The fixed seed gives the same 500 voices on each run, so a failure can be repeated.
  ScopedRandomSource source(seeded(17));
  const auto& voice = *xv5080VoiceWerk();
  const auto& toneTruss = *xv5080VoiceToneWerk()->truss();
  std::set<int> leftWaves;
  for (int draw = 0; draw < 500; ++draw) {
    const auto values = voice.truss()->randomize();
    // A missing path reads as -1, which lies outside all the values and ranges below and so fails
    // the check.
    const auto v = [&](const SynthPath& path) { return values[path].value_or(-1); };
    const auto inside = [&](const SynthPath& path, int lo, int hi) {
      const int x = v(path);
      EXPECT_TRUE(x >= lo && x <= hi) << path.stringPath() << " = " << x;
    };

    ASSERT_EQ(v(at("common/level")), 127);
    ASSERT_EQ(v(at("common/pan")), 64);
    ASSERT_EQ(v(at("common/out/assign")), 13);
    for (const char* centred : {"coarse", "fine", "octave/shift", "cutoff", "reson", "attack", "release", "velo"}) {
      // 64 is the middle of these parameters; common coarse, for example, shows it as 0.
      ASSERT_EQ(v(at("common") + at(centred)), 64) << centred;
    }
    for (int n = 0; n < 4; ++n) {
      const SynthPath row{sp::common, sp::mtrx, sp::ctrl, sp::i(n)};
      // Source and destinations are 0 and amounts sit at the centre, 64, so no matrix control is
      // assigned in a random voice.
      ASSERT_EQ(v(row + SynthPath{sp::src}), 0);
      for (int m = 0; m < 4; ++m) {
        ASSERT_EQ(v(row + SynthPath{sp::dest, sp::i(m)}), 0);
        ASSERT_EQ(v(row + SynthPath{sp::amt, sp::i(m)}), 64);
      }
    }

    for (int n = 0; n < 4; ++n) {
      const SynthPath t{sp::tone, sp::i(n)};
      ASSERT_EQ(v(t + at("wave/group")), 0);
      ASSERT_EQ(v(t + at("wave/group/id")), 1);
      // The range starts at 1 to leave out "Off", so the left wave is set in each tone. The right
      // one stays at 0.
      inside(t + at("wave/number/0"), 1, 651);
      leftWaves.insert(v(t + at("wave/number/0")));
      ASSERT_EQ(v(t + at("wave/number/1")), 0);
      inside(t + at("pan"), 54, 74);
      inside(t + at("coarse"), 57, 71);
      inside(t + at("fine"), 57, 71);
      inside(t + at("out/assign"), 0, 1);
      inside(t + at("amp/env/time/0"), 0, 30);
      inside(t + at("amp/env/time/1"), 30, 40);
      inside(t + at("amp/env/time/2"), 20, 80);
      inside(t + at("amp/env/time/3"), 0, 80);
      ASSERT_EQ(v(t + at("amp/env/level/0")), 127);
      inside(t + at("amp/env/level/1"), 30, 127);
      inside(t + at("amp/env/level/2"), 30, 127);
      inside(t + at("lfo/0/pitch"), 54, 84);
      inside(t + at("lfo/1/pitch"), 54, 84);
      ASSERT_EQ(v(t + at("bias/level")), 64);

      const SynthPath mixTone{sp::mix, sp::tone, sp::i(n)};
      ASSERT_EQ(v(mixTone + at("on")), 1);
      ASSERT_EQ(v(mixTone + at("key/lo")), 0);
      ASSERT_EQ(v(mixTone + at("key/hi")), 127);
      // The velocity range starts at 1, unlike the key range, which starts at 0.
      ASSERT_EQ(v(mixTone + at("velo/lo")), 1);
      ASSERT_EQ(v(mixTone + at("velo/hi")), 127);
      for (const char* fade : {"key/fade/lo", "key/fade/hi", "velo/fade/lo", "velo/fade/hi"}) {
        ASSERT_EQ(v(mixTone + at(fade)), 0) << fade;
      }
    }
  }
  // 2000 draws over 651 possible numbers should reach far more than 500 of them; a narrower range
  // or a stuck source would not.
  EXPECT_GT(leftWaves.size(), 500u);

  // Fixed values for paths the tone list lacks stay out of the result.
  const auto tone = toneTruss.randomize();
  for (const auto& path : tone.keys()) EXPECT_NE(toneTruss.parm(path), nullptr) << path.stringPath();
  for (const char* absent : {"key/range/lo", "key/range/hi", "velo/range/lo", "velo/range/hi", "velo/fade/depth"}) {
    EXPECT_FALSE(tone[at(absent)].has_value()) << absent;
  }
  // The list of fixed values does hold this path, so it is the truss's randomize that leaves it
  // out.
  EXPECT_EQ(xvVoiceToneRandomize()[at("key/range/hi")], 127);
}

TEST(XVWaveGroups, BoardMenus) {
  const auto& groups = xv5080WaveGroupOptions();
  // Compares addresses: the XV-5080 uses the very same list object as the XV-3080, not an equal
  // copy.
  EXPECT_EQ(&groups, &Velkor::XV3080::waveGroupOptions());
  ASSERT_EQ(groups.size(), 36u);
  EXPECT_EQ(groups.at(0), "Off");
  EXPECT_EQ(groups.at(1), "Internal");
  std::set<int> keys;
  for (const auto& [key, name] : groups) keys.insert(key);
  // Board ids are moved into separate ranges, 101 to 119 and 201 to 212. With these five single
  // keys that makes 5 + 19 + 12 = 36.
  std::set<int> expected{0, 1, 198, 199, 298};
  for (int id = 1; id <= 19; ++id) expected.insert(100 + id);
  for (int id = 1; id <= 12; ++id) expected.insert(200 + id);
  EXPECT_EQ(keys, expected);
  for (const auto& [id, board] : SRJVBoard::boards()) EXPECT_EQ(groups.at(100 + id), "SRJV: " + board.name());
  for (const auto& [id, board] : SRXBoard::boards()) EXPECT_EQ(groups.at(200 + id), "SRX: " + board.name());

  // The XV-5050 list leaves the SR-JV80 boards out.
  EXPECT_EQ(xvSRXWaveGroupOptions().size(), 15u);
  EXPECT_EQ(xvSRXWaveGroupOptions().count(101), 0u);
}

}  // namespace XVVoiceParmsTests
