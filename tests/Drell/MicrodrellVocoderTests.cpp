// The microDrell vocoder: its bytes over timbre 1's, the channel levels and pans written twice,
// the hold values written four times, its numbers, slots and displays.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellVocoderTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Drell::Microdrell::Voice;

namespace {

// Takes the list as an argument so that the vocoder's parameters can be compared with the
// timbres'. An unknown path throws with its name.
const Parm& find(const Parms& list, const SynthPath& path) {
  for (const auto& p : list) {
    if (p.path == path) return p;
  }
  throw std::logic_error("no parameter " + path.stringPath());
}

// Adds the leading vocoder element, so the tests below write paths relative to it.
const Parm& vocoderParm(const SynthPath& path) { return find(Voice::vocoderParms(), SynthPath{vocoder} + path); }

}  // namespace

TEST(MicrodrellVocoder, SeventySevenParametersOverBytes38To179) {
  const auto& parms = Voice::vocoderParms();
  ASSERT_EQ(parms.size(), 77u);
  std::set<SynthPath> paths;
  int lowest = 1000, highest = 0;
  for (const auto& p : parms) {
    EXPECT_TRUE(paths.insert(p.path).second) << p.path.stringPath();
    EXPECT_EQ(p.path.front(), vocoder) << p.path.stringPath();
    ASSERT_TRUE(p.b) << p.path.stringPath();
    lowest = std::min(lowest, *p.b);
    // A parameter written to several bytes ends at its first byte plus the count less one. The
    // last hold value starts at 176 and fills four bytes, so it ends at 179, the highest byte
    // expected below.
    highest = std::max(highest, *p.b + (p.packIso ? p.packIso->byteCount - 1 : 0));
  }
  // Byte 38 lies in the same area but belongs to no vocoder parameter; the first one used is 39.
  EXPECT_EQ(lowest, 39);
  EXPECT_EQ(highest, 179);

  struct Case {
    SynthPath path;
    int b;
    std::optional<int> number;
    std::optional<int> slot;
  };
  // Channel parameters take two bytes each, and their numbers also rise by two: pan of channel
  // index 5 is byte 110 and number 1066, index 7 is byte 114 and number 1070. The carrier wave at
  // byte 48 has no slot here, although timbre 1's wave at that byte has slot 3.
  const std::vector<Case> cases{
      {{i(3), level}, 90, 1046, std::nullopt},
      {{i(7), pan}, 114, 1070, std::nullopt},
      {{i(5), pan}, 110, 1066, std::nullopt},
      {{i(15), env, follow, sp::hold}, 176, std::nullopt, std::nullopt},
      {{osc, i(0), wave, mode}, 45, std::nullopt, 1},
      {{porta}, 52, std::nullopt, 0},
      {{filter, mod, src}, 62, 1024, std::nullopt},
      {{cutoff}, 60, std::nullopt, 12},
      {{osc, i(0), wave}, 48, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm& p = vocoderParm(c.path);
    EXPECT_EQ(p.b, c.b);
    EXPECT_EQ(p.p, c.number);
    const auto slot = p.extra.find(0);
    EXPECT_EQ(slot == p.extra.end() ? std::nullopt : std::optional<int>(slot->second), c.slot);
  }
  // The vocoder's carrier wave is the byte timbre 1's oscillator 1 wave lives in.
  EXPECT_EQ(vocoderParm({osc, i(0), wave, mode}).b, find(Voice::timbreParms(), {tone, i(0), osc, i(0), wave, mode}).b);
}

TEST(MicrodrellVocoder, ChannelsAndHoldValuesSpanSeveralBytes) {
  Bytes body(Voice::bodyCount, 0);
  const Parm& level3 = vocoderParm({i(3), level});
  level3.packIso->pack.call(body, 100, &level3);
  EXPECT_EQ(Bytes(body.begin() + 90, body.begin() + 92), (Bytes{100, 100}));
  // Only the first copy is changed, and the value read is still 100, so reading uses the second
  // copy at byte 91.
  body[90] = 90;
  EXPECT_EQ(level3.packIso->unpack.call(body, &level3), 100);

  const Parm& hold15 = vocoderParm({i(15), env, follow, sp::hold});
  hold15.packIso->pack.call(body, 5, &hold15);
  // The slice takes one byte more on each side, so a write that started early or ran past its four
  // copies would show at 175 or 180.
  EXPECT_EQ(Bytes(body.begin() + 175, body.begin() + 181), (Bytes{0, 5, 5, 5, 5, 0}));
  // Spoils the second of the four copies. Reading must still give 5, so it does not depend on this
  // byte.
  body[177] = 9;
  EXPECT_EQ(hold15.packIso->unpack.call(body, &hold15), 5);
}

TEST(MicrodrellVocoder, Displays) {
  const auto sensTexts = vocoderParm({env, follow, sp::sens}).span.options();
  // Each value has a text of its own: plain numbers up to 126, and a word only for the top value
  // 127.
  ASSERT_EQ(sensTexts.size(), 128u);
  EXPECT_EQ(sensTexts.at(127), "Hold");
  EXPECT_EQ(sensTexts.at(126), "126");
  const auto& modSrc = vocoderParm({filter, mod, src}).span;
  // This list starts at key 1, so 0 must be absent from the options and not merely lack a text.
  EXPECT_EQ(modSrc.range(), (IntRange{1, 7}));
  EXPECT_EQ(modSrc.options().count(0), 0u);
  EXPECT_EQ(modSrc.options().at(6), "Pitch Bend");
  // The offset is added to the stored value, so a pan of 64 is shown as 0, the centre.
  EXPECT_EQ(vocoderParm({i(0), pan}).span.dispOff(), -64);
  EXPECT_EQ(vocoderParm({cutoff}).span.range(), (IntRange{1, 127}));
  EXPECT_EQ(vocoderParm({formant, shift}).span.options().at(3), "-1");
  EXPECT_EQ(vocoderParm({osc, i(0), wave}).span.options().size(), 64u);
}

}  // namespace MicrodrellVocoderTests
