// The microDrell's two synth timbres: their places in the body, control slots and numbers,
// the shared lists, and the bytes several parameters share.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellTimbreTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Drell::Microdrell::Voice;

namespace {

// Throws with the path in its text when nothing matches, so a mistyped path fails by name and
// callers can use the reference without a null check.
const Parm& timbre(const SynthPath& path) {
  for (const auto& p : Voice::timbreParms()) {
    if (p.path == path) return p;
  }
  throw std::logic_error("no parameter " + path.stringPath());
}

// Key 0 of a parameter's extra values holds its control slot. A missing key gives nullopt rather
// than 0, because 0 is a real slot: timbre 1's porta uses it.
std::optional<int> slotOf(const Parm& p) {
  const auto found = p.extra.find(0);
  return found == p.extra.end() ? std::nullopt : std::optional<int>(found->second);
}

}  // namespace

TEST(MicrodrellTimbre, TwoTimbresOf63InTheirOwnBytes) {
  const auto& parms = Voice::timbreParms();
  // The count has to hold before the rest runs: the split at 63 below and the call to back() both
  // depend on it.
  ASSERT_EQ(parms.size(), 126u);
  std::set<SynthPath> paths;
  int highest = 0;
  for (std::size_t k = 0; k < parms.size(); ++k) {
    const Parm& p = parms[k];
    EXPECT_TRUE(paths.insert(p.path).second) << p.path.stringPath();
    ASSERT_TRUE(p.b) << p.path.stringPath();
    // The list holds timbre 1's 63 parameters first and then timbre 2's, so the index alone tells
    // which block of bytes a parameter must lie in.
    const int t = k < 63 ? 0 : 1;
    EXPECT_EQ(p.path.front(), tone) << p.path.stringPath();
    // The timbre blocks are 52 bytes long and start 108 bytes apart: 38 to 89 for timbre 1 and 146
    // to 197 for timbre 2.
    EXPECT_GE(*p.b, 38 + 108 * t) << p.path.stringPath();
    EXPECT_LE(*p.b, 38 + 108 * t + 51) << p.path.stringPath();
    highest = std::max(highest, *p.b);
  }
  // This is the last byte of timbre 2's block, 38 + 108 + 51, so the upper bound is reached and
  // not merely respected.
  EXPECT_EQ(highest, 197);
  EXPECT_EQ(parms.back().path, (SynthPath{tone, i(1), patch, i(3), dest}));

  // An empty bits field means that the parameter has its byte to itself. An empty number or slot
  // is checked as well: the parameter must have none.
  struct Case {
    SynthPath path;
    int b;
    std::optional<IntRange> bits;
    std::optional<int> number;
    std::optional<int> slot;
  };
  // Both timbres use the same slots and numbers and differ only in the byte: cutoff is at 58 and
  // at 58 + 108 = 166, with slot 12 in both. A patch's source and destination share one byte, with
  // the source in bits 0 to 3 and the destination in bits 4 to 7.
  const std::vector<Case> cases{
      {{tone, i(0), cutoff}, 58, std::nullopt, std::nullopt, 12},
      {{tone, i(1), cutoff}, 166, std::nullopt, std::nullopt, 12},
      {{tone, i(1), patch, i(3), amt}, 197, std::nullopt, std::nullopt, 35},
      {{tone, i(0), patch, i(2), dest}, 86, IntRange{4, 7}, 1034, std::nullopt},
      {{tone, i(0), patch, i(2), src}, 86, IntRange{0, 3}, 1026, std::nullopt},
      {{tone, i(0), patch, i(1), src}, 84, IntRange{0, 3}, 1025, std::nullopt},
      {{tone, i(1), patch, i(1), src}, 192, IntRange{0, 3}, 1025, std::nullopt},
      {{tone, i(0), env, i(1), reset}, 39, IntRange{5, 5}, std::nullopt, std::nullopt},
      {{tone, i(0), osc, i(0), wave, mode}, 45, std::nullopt, std::nullopt, 1},
      {{tone, i(0), osc, i(0), wave}, 48, std::nullopt, std::nullopt, 3},
      {{tone, i(0), osc, i(0), ctrl, i(1)}, 47, std::nullopt, std::nullopt, 3},
      {{tone, i(1), lfo, i(0), sp::sync, note}, 186, IntRange{0, 4}, std::nullopt, 29},
      {{tone, i(0), porta}, 53, std::nullopt, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm& p = timbre(c.path);
    EXPECT_EQ(p.b, c.b);
    EXPECT_EQ(p.bits, c.bits);
    EXPECT_EQ(p.p, c.number);
    EXPECT_EQ(slotOf(p), c.slot);
  }
}

TEST(MicrodrellTimbre, SharedBytesAndLists) {
  // Byte 39 holds five parameters of timbre 1; writing one reset keeps the other four.
  Bytes body(Voice::bodyCount, 0);
  defaultPack(body, timbre({tone, i(0), voice, assign}), 2);
  defaultPack(body, timbre({tone, i(0), trigger, mode}), 1);
  defaultPack(body, timbre({tone, i(0), env, i(0), reset}), 1);
  defaultPack(body, timbre({tone, i(0), env, i(1), reset}), 1);
  // The second envelope's reset is bit 5, worth 0x20, and the three writes before it leave 0x98,
  // which together make 0xB8. Clearing that reset must therefore give 0x98 again.
  EXPECT_EQ(body[39], 0xB8);
  defaultPack(body, timbre({tone, i(0), env, i(1), reset}), 0);
  EXPECT_EQ(body[39], 0x98);
  // A patch's destination keeps its source.
  defaultPack(body, timbre({tone, i(0), patch, i(2), src}), 5);
  defaultPack(body, timbre({tone, i(0), patch, i(2), dest}), 7);
  // Destination 7 goes into the high four bits as 0x70 and source 5 stays in the low four, giving
  // 0x75.
  EXPECT_EQ(body[86], 0x75);
  EXPECT_EQ(defaultUnpack(body, timbre({tone, i(0), patch, i(2), src})), 5);

  EXPECT_EQ(timbre({tone, i(0), osc, i(0), wave}).span.options().at(34), "Endless");
  EXPECT_EQ(timbre({tone, i(1), lfo, i(1), wave}).span.options().at(1), "Square (+)");
  EXPECT_EQ(timbre({tone, i(0), voice, assign}).span.options().at(2), "Unison");
  EXPECT_EQ(timbre({tone, i(0), patch, i(0), dest}).span.options().at(7), "LFO2 Freq");
  // With the display offset of -64, the stored 14 to 114 reads as -50 to +50. The unison tune
  // below is a plain 0 to 99.
  EXPECT_EQ(timbre({tone, i(0), tune}).span.range(), (IntRange{14, 114}));
  EXPECT_EQ(timbre({tone, i(0), tune}).span.dispOff(), -64);
  EXPECT_EQ(timbre({tone, i(0), unison, tune}).span.range(), (IntRange{0, 99}));
  // The second oscillator has a list of its own with three waves, while the first one's list
  // reaches at least key 34.
  EXPECT_EQ(timbre({tone, i(1), osc, i(1), wave}).span.options().size(), 3u);
  EXPECT_EQ(timbre({tone, i(1), mod, sp::select}).span.options().size(), 4u);
}

}  // namespace MicrodrellTimbreTests
