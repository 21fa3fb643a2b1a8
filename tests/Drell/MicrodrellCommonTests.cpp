// The microDrell program's common block: where each parameter lives, the word, pair and quad
// packings, the signed swing, the displays, and the bytes no parameter owns.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellCommonTests {

using namespace zv;
using namespace zv::sp;
namespace Voice = Drell::Microdrell::Voice;

namespace {

// Searches the common list in order and returns a reference into it, so no copy is made. An
// unknown path throws, which gtest reports as a failure of the running test.
const Parm& common(const SynthPath& path) {
  for (const auto& p : Voice::commonParms()) {
    if (p.path == path) return p;
  }
  throw std::logic_error("no parameter " + path.stringPath());
}

/// Writes as the program truss does: through the parameter's packing, else by byte and bits.
void put(Bytes& body, const Parm& p, int value) {
  // A packing on the parameter takes precedence over its byte and bits. It is handed the parameter
  // as well, because that is where it finds the byte to work on: the same pair packing can serve
  // at byte 90 or elsewhere.
  if (p.packIso) {
    p.packIso->pack.call(body, value, &p);
  } else {
    defaultPack(body, p, value);
  }
}

// A failed default unpack becomes -999, a number none of the checks expects, so it shows up as a
// mismatch.
int got(const Bytes& body, const Parm& p) { return p.packIso ? p.packIso->unpack.call(body, &p) : defaultUnpack(body, p).value_or(-999); }

// Gives the text a value is displayed with, trying the span's conversion function first, then its
// option texts, and last the number plus its display offset. A value missing from the options
// gives "<no text>" and no exception.
std::string shown(const Parm& p, int value) {
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&p.span.kind)) return formatNumber("%g", f->iso.forward(static_cast<float>(value)));
  if (p.span.isOptions()) {
    const auto options = p.span.options();
    const auto found = options.find(value);
    return found == options.end() ? "<no text>" : found->second;
  }
  return std::to_string(value + p.span.dispOff());
}

}  // namespace

TEST(MicrodrellCommon, ThirtyThreeParametersInBytes14To37) {
  const auto& parms = Voice::commonParms();
  ASSERT_EQ(parms.size(), 33u);
  std::set<SynthPath> paths;
  for (const auto& p : parms) {
    EXPECT_TRUE(paths.insert(p.path).second) << p.path.stringPath();
    // The byte is optional, so it is asserted before the two range checks dereference it.
    ASSERT_TRUE(p.b) << p.path.stringPath();
    EXPECT_GE(*p.b, 14) << p.path.stringPath();
    EXPECT_LE(*p.b, 37) << p.path.stringPath();
    EXPECT_TRUE(p.extra.empty()) << p.path.stringPath();
    EXPECT_FALSE(p.label) << p.path.stringPath();
  }
  struct Case {
    SynthPath path;
    int b;
    std::optional<IntRange> bits;
    // The number may be absent, as for trigger/length, or negative, as for delay/time with -40, so
    // code that reads it cannot assume a plain positive number.
    std::optional<int> number;
  };
  const std::vector<Case> cases{
      {{trigger, length}, 14, IntRange{0, 2}, std::nullopt},
      {{trigger, i(3)}, 15, IntRange{3, 3}, std::nullopt},
      {{voice, mode}, 16, IntRange{4, 5}, std::nullopt},
      {{delay, sp::time}, 20, std::nullopt, -40},
      {{mod, depth}, 24, std::nullopt, -39},
      {{arp, on}, 32, IntRange{7, 7}, 2},
      {{arp, latch}, 32, IntRange{6, 6}, 4},
      {{arp, gate, sp::time}, 34, std::nullopt, 10},
      {{key, octave}, 37, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm& p = common(c.path);
    EXPECT_EQ(p.b, c.b);
    EXPECT_EQ(p.bits, c.bits);
    EXPECT_EQ(p.p, c.number);
  }
}

TEST(MicrodrellCommon, PackingsOverSeveralBytes) {
  Bytes body(Voice::bodyCount, 0);
  const Parm& tempo = common({arp, sp::tempo});
  put(body, tempo, 20);
  // The small tempo shows that the high byte is written as 0 and comes first; 300 then gives 1 *
  // 256 + 44.
  EXPECT_EQ(Bytes(body.begin() + 30, body.begin() + 32), (Bytes{0x00, 0x14}));
  put(body, tempo, 300);
  EXPECT_EQ(Bytes(body.begin() + 30, body.begin() + 32), (Bytes{0x01, 0x2C}));
  EXPECT_EQ(got(body, tempo), 300);

  const Parm& swing = common({arp, sp::swing});
  put(body, swing, -100);
  EXPECT_EQ(body[36], 0x9C);
  EXPECT_EQ(got(body, swing), -100);
  // The same byte read as a positive number: 0x64 is 100, while 0x9C above is -100.
  body[36] = 0x64;
  EXPECT_EQ(got(body, swing), 100);

  // The pair and quad packings, on a parameter at byte 90.
  Parm at90 = Parm::make(std::nullopt, {level}, 90);
  at90.packIso = Voice::pairPackIso();
  put(body, at90, 100);
  EXPECT_EQ(Bytes(body.begin() + 90, body.begin() + 92), (Bytes{100, 100}));
  // Only the first of the two copies is changed. Reading still gives 100, so the pair is read from
  // its second byte.
  body[90] = 90;
  EXPECT_EQ(got(body, at90), 100);
  at90.packIso = Voice::quadPackIso();
  put(body, at90, 200);
  // The window runs from byte 89 to byte 94, one beyond the four copies on each side, to show that
  // the neighbours stay 0.
  EXPECT_EQ(Bytes(body.begin() + 89, body.begin() + 95), (Bytes{0, 200, 200, 200, 200, 0}));
  // Here the second copy is changed and the value read is still 200, so the quad packing does not
  // read from that byte.
  body[91] = 7;
  EXPECT_EQ(got(body, at90), 200);
  EXPECT_EQ(Voice::quadPackIso().byteCount, 4);

  // A bit of a shared byte leaves its neighbours alone.
  Bytes shared(Voice::bodyCount, 0);
  put(shared, common({arp, key, sp::sync}), 1);
  put(shared, common({arp, dest}), 2);
  put(shared, common({arp, latch}), 1);
  put(shared, common({arp, on}), 1);
  // The four writes add up without disturbing each other: 0x80 for on, 0x40 for latch, 2 shifted
  // up by four bits = 0x20 for dest, and 0x01 for key sync make 0xE1. Clearing on then takes away
  // just 0x80.
  EXPECT_EQ(shared[32], 0xE1);
  put(shared, common({arp, on}), 0);
  EXPECT_EQ(shared[32], 0x61);
  put(shared, common({trigger, i(3)}), 1);
  put(shared, common({trigger, i(0)}), 1);
  // Triggers 3 and 0 are bits 3 and 0 of byte 15: 0x08 + 0x01 = 0x09.
  EXPECT_EQ(shared[15], 0x09);
}

TEST(MicrodrellCommon, Displays) {
  struct Case {
    SynthPath path;
    int value;
    std::string text;
  };
  // The low frequency does not rise in even steps over its whole scale: 24 shows 500 and 25 shows
  // 600, yet 0 shows 40. The octave is centred on 64, so 61 reads "-3".
  const std::vector<Case> cases{
      {{key, octave}, 64, "0"},        {{key, octave}, 61, "-3"},
      {{hi, gain}, 52, "-12"},         {{lo, freq}, 24, "500"},
      {{lo, freq}, 25, "600"},         {{lo, freq}, 29, "1000"},
      {{lo, freq}, 0, "40"},           {{delay, type}, 1, "Cross "},
      {{voice, mode}, 1, "<no text>"}, {{voice, mode}, 3, "Vocoder"},
      {{trigger, length}, 7, "8"},     {{arp, range}, 0, "1"},
      {{hi, freq}, 29, "18k"},         {{delay, sp::sync, note}, 0, "1/32"},
      {{arp, resolution}, 5, "1/4"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(common(c.path), c.value), c.text) << c.path.stringPath() << " " << c.value;
  // The range spans the lowest to the highest option and so includes 1, which has no text of its
  // own. Being within the range does not make a value an option.
  EXPECT_EQ(common({voice, mode}).span.range(), (IntRange{0, 3}));
  EXPECT_EQ(Voice::dwgsWaveSpan().options().size(), 64u);
  EXPECT_EQ(Voice::dwgsWaveSpan().options().at(63), "Voice4");
  // The two note lists begin at opposite ends, index 0 being "1/1" for the LFO and "1/32" for the
  // delay, so an index from one means something else in the other.
  EXPECT_EQ(Voice::lfoSyncNoteSpan().options().at(0), "1/1");
  EXPECT_EQ(Voice::delaySyncNoteSpan().options().at(0), "1/32");
  EXPECT_EQ(Voice::eqHiFreqSpan().options().size(), 30u);
}

TEST(MicrodrellCommon, BytesWithoutAParameterKeepTheirValues) {
  // The body is filled with 0xA5 and not with zeros, because a stray write of 0 would leave no
  // trace in a zeroed body.
  Bytes body(Voice::bodyCount, 0xA5);
  // Writes the lowest value of each common parameter, so that any byte one of them reaches beyond
  // its own place would show in the checks below.
  for (const auto& p : Voice::commonParms()) put(body, p, p.span.range().lo);
  for (int k : {12, 13, 17, 18}) EXPECT_EQ(body[static_cast<std::size_t>(k)], 0xA5) << k;
  // Nothing outside the common block is written.
  for (int k = 0; k < 14; ++k) EXPECT_EQ(body[static_cast<std::size_t>(k)], 0xA5) << k;
  // The common block ends at byte 37, so from 38 to the end of the body the filling must be
  // untouched.
  for (int k = 38; k < Voice::bodyCount; ++k) EXPECT_EQ(body[static_cast<std::size_t>(k)], 0xA5) << k;
}

}  // namespace MicrodrellCommonTests
