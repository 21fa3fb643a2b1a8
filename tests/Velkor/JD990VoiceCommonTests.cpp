/*
 * Checks the common block of a voice: where its parameters sit in the 118-byte body, how values
 * are packed and shown, and what a random draw may contain. Two lookups turn a slash-joined path
 * such as "reverb/time" into a parameter or its option span and throw when nothing fits, so a
 * misspelt path ends the test. The byte tests read and write a body through the truss, while the
 * random test swaps in a seeded source for its own scope.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Velkor/JD800/JD800.h"
#include "Velkor/JD990/JD990.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/AddressMap/VelkorSinglePatchTrussWerk.h"
#include "ZVAPI/AddressMap/VelkorWerkFactories.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Iso.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "ZVAPI/Vocabulary/SynthPathTree.h"

// Names of this file stay its own where test files are compiled together.
namespace JD990VoiceCommonTests {

using namespace zv;
using namespace Velkor::JD990;

using zv::testing::pathText;
using zv::testing::shown;

namespace {

const Parm& parmAt(const std::string& path) {
  // The scan returns the first match as a reference into the list, so the list has to outlive the
  // call.
  for (const auto& p : jd990VoiceCommonParms()) {
    if (pathText(p) == path) return p;
  }
  throw std::runtime_error("no parameter " + path);
}

const ParmSpan::Options& optionsOf(const std::string& path) {
  // get_if gives a pointer into the parameter's own variant, or null when the span is of another
  // kind.
  const auto* o = std::get_if<ParmSpan::Options>(&parmAt(path).span.kind);
  if (!o) throw std::runtime_error("no option span at " + path);
  return *o;
}

using zv::testing::seeded;

}  // namespace

TEST(JD990VoiceCommon, EveryByteFromTheNameOn) {
  const auto& parms = jd990VoiceCommonParms();
  ASSERT_EQ(parms.size(), 105u);
  EXPECT_EQ(pathText(parms.front()), "level");
  EXPECT_EQ(pathText(parms.back()), "octave");
  const char* keyBlock[] = {"tone/0/key/lo", "tone/0/key/hi", "tone/1/key/lo", "tone/1/key/hi"};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(pathText(parms[32 + k]), keyBlock[k]);
  EXPECT_EQ(pathText(parms[52]), "fx/1/balance");
  EXPECT_EQ(pathText(parms[72]), "spectral/0");
  EXPECT_EQ(jd990VoiceFxParmsA().size(), 20u);
  EXPECT_EQ(jd990VoiceFxParmsB().size(), 33u);

  // Maps a body byte to the parameters that claim it, with a two-byte parameter entered under both
  // its bytes. The sums agree: 100 bytes with one owner and two with four make 108 claims, which
  // is 105 parameters plus one extra byte for each of the three delay times.
  std::map<int, std::vector<std::string>> owners;
  for (const auto& p : parms) {
    // The offset is optional and is dereferenced below, so an absent one must stop the test here.
    ASSERT_TRUE(p.b) << pathText(p);
    const int width = p.packIso ? p.packIso->byteCount : 1;
    for (int k = 0; k < width; ++k) owners[*p.b + k].push_back(pathText(p));
  }
  // This is 102 distinct bytes; with 0x10 as the lowest and 0x75 as the highest, no gap can
  // remain.
  ASSERT_EQ(owners.size(), 0x76u - 0x10u);
  EXPECT_EQ(owners.begin()->first, 0x10);
  EXPECT_EQ(owners.rbegin()->first, 0x75);
  for (const auto& [b, paths] : owners) EXPECT_EQ(paths.size(), b == 0x18 || b == 0x19 ? 4u : 1u) << b;
  const std::pair<const char*, int> bytes[] = {{"tone/3/key/hi", 0x31}, {"velo/fade/3", 0x3D}, {"fx/0/part/3/on", 0x49},
                                               {"spectral/5", 0x57},    {"delay/right/time", 0x6B}, {"reverb/time", 0x73}};
  for (const auto& [path, b] : bytes) EXPECT_EQ(parmAt(path).b, b) << path;
}

TEST(JD990VoiceCommon, ToneSwitchBitsAndTwoByteDelayTimes) {
  const auto& truss = *jd990VoiceCommonWerk()->truss();
  Bytes body = truss.blankBody();
  ASSERT_EQ(body.size(), 118u);
  // 0x0B is binary 1011 and bit n belongs to tone n, so tones 0, 1 and 3 read as on and tone 2 as
  // off.
  body[0x18] = 0x0B;
  for (const auto& [n, on] : {std::pair{0, 1}, {1, 1}, {2, 0}, {3, 1}}) EXPECT_EQ(truss.getValue(body, {sp::tone, sp::i(n), sp::on}), on) << n;
  // 0x09 is binary 1001; setting bit 2 gives 1101, or 0x0D, which shows that the other tones'
  // switches survive the write.
  body[0x18] = 0x09;
  truss.setValue(body, {sp::tone, sp::i(2), sp::on}, 1);
  EXPECT_EQ(body[0x18], 0x0D);

  const SynthPath leftTime{sp::delay, sp::left, sp::time};
  // Bit 0x40 lies outside the value: the write must keep it and the read must ignore it. 200 is 1
  // * 128 + 72, so 0x40 becomes 0x41 and the second byte becomes 0x48.
  body[0x68] = 0x40;
  truss.setValue(body, leftTime, 200);
  EXPECT_EQ(body[0x68], 0x41);
  EXPECT_EQ(body[0x69], 0x48);
  EXPECT_EQ(truss.getValue(body, leftTime), 200);
  body[0x68] = 0x00;
  body[0x69] = 0x7F;
  EXPECT_EQ(truss.getValue(body, leftTime), 127);
}

TEST(JD990VoiceCommon, ShownValuesAndSharedLists) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"spectral/skirt", 0, "1"}, {"pan", 0, "-50"},          {"pan", 100, "50"},          {"fx/0/seq", 12, "SP-PH-DS-EN"},
      {"fx/1/seq", 5, "REV-DLY-CHO"}, {"reverb/hi/cutoff", 16, "Bypass"}, {"octave", 2, "+1"}, {"tone/0/key/lo", 0, "C-1"},
      {"velo/range/2", 2, "High"}, {"solo/sync", 4, "D"},     {"lo/gain", 30, "15"},       {"porta/mode", 1, "Legato"},
      {"mid/q", 4, "9.0"},        {"ctrl/src/1", 5, "Foot"},  {"fx/ctrl/depth/1", 0, "-50"}, {"dist/type", 0, "MELLOW DRIVE"},
  };
  for (const auto& [path, v, text] : cases) EXPECT_EQ(shown(parmAt(path).span, v), text) << path << " " << v;

  EXPECT_EQ(parmAt("velo/pt/0").span.range(), (IntRange{1, 127}));
  EXPECT_EQ(parmAt("velo/fade/2").span.range(), (IntRange{0, 127}));
  EXPECT_EQ(parmAt("reverb/time").span.range(), (IntRange{0, 100}));
  EXPECT_EQ(parmAt("reverb/pre").span.range(), (IntRange{0, 120}));
  EXPECT_EQ(parmAt("delay/mid/time").span.range(), (IntRange{0, 255}));
  EXPECT_EQ(optionsOf("fx/0/seq").map->size(), 24u);
  // The maps are dereferenced so that their contents are compared, not their pointers.
  EXPECT_EQ(*optionsOf("fx/0/seq").map, Velkor::JD800::fxAOrderOptions());
  EXPECT_EQ(*optionsOf("mid/freq").map, Velkor::JD800::eqMidFreqOptions());
  EXPECT_EQ(*optionsOf("reverb/type").map, Velkor::JD800::reverbTypeOptions());
  EXPECT_EQ(*optionsOf("fx/ctrl/dest/0").map, jd990FxCtrlDestOptions());
  for (const char* path : {"structure/0", "structure/1"}) {
    const auto& o = optionsOf(path);
    EXPECT_EQ(*o.map, jd990StructImageOptions()) << path;
    // Values count from 0 but the image names from 1, so value 4 shows number 5.
    EXPECT_EQ(o.map->at(4), "jd990-struct-5.pdf") << path;
    EXPECT_EQ(o.url, Velkor::rsrcFolder()) << path;
  }
}

TEST(JD990VoiceCommon, RandomVoicesPlayEveryToneWithoutVelocitySplits) {
  ScopedRandomSource source(seeded(17));
  const auto& truss = *jd990VoiceCommonWerk()->truss();
  std::set<int> analogFeels;
  for (int draw = 0; draw < 200; ++draw) {
    const auto values = truss.randomize();
    ASSERT_EQ(values[{sp::level}], 100);
    ASSERT_EQ(values[{sp::pan}], 50);
    for (int n = 0; n < 4; ++n) {
      // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
      // commas inside the braces.
      ASSERT_EQ((values[{sp::tone, sp::i(n), sp::on}]), 1);
      ASSERT_EQ((values[{sp::tone, sp::i(n), sp::key, sp::lo}]), 0);
      ASSERT_EQ((values[{sp::tone, sp::i(n), sp::key, sp::hi}]), 127);
      ASSERT_EQ((values[{sp::velo, sp::range, sp::i(n)}]), 0);
      ASSERT_EQ((values[{sp::velo, sp::pt, sp::i(n)}]), 64);
      ASSERT_EQ((values[{sp::velo, sp::fade, sp::i(n)}]), 0);
    }
    for (const auto& p : jd990VoiceCommonParms()) {
      const auto v = values[p.path];
      ASSERT_TRUE(v) << pathText(p);
      ASSERT_TRUE(*v >= p.span.range().lo && *v <= p.span.range().hi) << pathText(p) << " " << *v;
    }
    analogFeels.insert(*values[{sp::analogFeel}]);
  }
  // Many fields above are pinned to one value, so a free one is collected to prove that the draws
  // vary: 200 draws must yield at least 51 different values.
  EXPECT_GT(analogFeels.size(), 50u);
}

}  // namespace JD990VoiceCommonTests
