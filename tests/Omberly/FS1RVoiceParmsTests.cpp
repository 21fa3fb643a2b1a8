/*
 * Checks the voice parameter list against the 608-byte voice body it describes: how many
 * parameters there are, which byte and bits they hold, and how their values read as numbers or
 * text. Layout tests go through the list or look an entry up by path, while value tests write and
 * read a plain byte buffer through the truss. A test that needs a body builds its own, so the
 * tests can run in any order. Moving one parameter can touch several expectations at once: its
 * place, the free bytes and the bit check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "Omberly/FS1R/FS1R.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

// Names of this file stay its own where test files are compiled together.
namespace FS1RVoiceParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::FS1R;

namespace {

const SinglePatchTruss& fs1rVoice() { return *voiceTruss(); }

// Operators count from 0 and follow a common block of 112 bytes, 62 bytes apiece. opStart(2) is
// 236 and opStart(7) is 546, so the last operator ends at 546 + 62 = 608, the body's size.
constexpr int opStart(int n) { return 112 + 62 * n; }

// Gives back a marker instead of failing, so that a wrong path or a value without a text shows up
// in the message of the comparison that called it.
std::string optionText(const SynthPath& path, int value) {
  const Parm* parm = fs1rVoice().parm(path);
  if (!parm) return "<no parameter>";
  // Held in a local so that find and end work on one map; iterators of two different maps may not
  // be compared.
  const auto options = parm->span.options();
  auto it = options.find(value);
  return it == options.end() ? "<none>" : it->second;
}

}  // namespace

TEST(FS1RVoiceParms, Counts) {
  // 672 is 91 common parameters + 312 voiced + 248 unvoiced + 21 of the filter.
  EXPECT_EQ(voiceParms().size(), 672u);
  EXPECT_EQ(voicedOpParms().size(), 312u);
  EXPECT_EQ(unvoicedOpParms().size(), 248u);
  EXPECT_EQ(filterParms().size(), 21u);
  // Eight operators of 39 voiced and 31 unvoiced parameters each.
  const auto ofOperator = [](const Parms& parms, int n) {
    // Counts by path prefix. The totals alone would not notice one operator with 40 entries and
    // another with 38.
    return std::count_if(parms.begin(), parms.end(), [n](const Parm& p) { return p.path.starts({op, i(n)}); });
  };
  for (int n = 0; n < 8; ++n) {
    EXPECT_EQ(ofOperator(voicedOpParms(), n), 39) << n;
    EXPECT_EQ(ofOperator(unvoicedOpParms(), n), 31) << n;
  }
  // The list runs common, voiced, unvoiced, filter; every path once.
  EXPECT_EQ(voiceParms()[91].path, (SynthPath{op, i(0), voiced, key, sp::sync}));
  // 91 + 312 = 403 is where the unvoiced block begins, and 403 + 248 = 651 is where the filter's
  // does, so index 671 is the last entry.
  EXPECT_EQ(voiceParms()[91 + 312].path, (SynthPath{op, i(0), unvoiced, transpose}));
  EXPECT_EQ(voiceParms()[671].path, (SynthPath{sp::filter, env, sp::time, scale}));
  std::set<SynthPath> paths;
  for (const auto& p : voiceParms()) EXPECT_TRUE(paths.insert(p.path).second) << p.path.stringPath();
  for (const auto& p : voiceParms()) EXPECT_FALSE(p.label) << p.path.stringPath();
}

TEST(FS1RVoiceParms, Places) {
  // One row of expected placement. Empty bits mean the parameter names no bit range; an empty
  // number is expected for those outside the operator blocks. Inside a block the number equals the
  // byte's offset from the block's start: 607 - 546 = 61.
  struct Case {
    SynthPath path;
    int byte;
    std::optional<IntRange> bits;
    std::optional<int> number;
  };
  // The fseq rows name an operator but sit in the common block: i(2) is bit 2 of its byte, while
  // i(7) is bit 0 of the byte before. Pitch envelope levels start at index -1 and are not
  // contiguous, with -1 at byte 31 and 2 at byte 62.
  const Case cases[] = {
      {{op, i(0), voiced, key, sp::sync}, 112, IntRange{6, 6}, 0},
      {{op, i(0), voiced, transpose}, 112, IntRange{0, 5}, 0},
      {{op, i(2), voiced, coarse}, opStart(2) + 1, std::nullopt, 1},
      {{op, i(7), voiced, key, sp::sync}, 546, IntRange{6, 6}, 0},
      {{op, i(7), unvoiced, amp, env, bias, sens}, 607, std::nullopt, 61},
      {{op, i(5), voiced, amp, env, level, i(1)}, opStart(5) + 13, std::nullopt, 13},
      {{op, i(5), voiced, amp, env, sp::time, i(1)}, opStart(5) + 17, std::nullopt, 17},
      {{op, i(4), unvoiced, amp, env, sp::time, i(3)}, opStart(4) + 55, std::nullopt, 55},
      {{op, i(1), unvoiced, mode}, opStart(1) + 36, IntRange{5, 6}, 36},
      {{op, i(1), unvoiced, coarse}, opStart(1) + 36, IntRange{0, 4}, 36},
      {{op, i(6), voiced, freq, velo}, opStart(6) + 32, IntRange{0, 3}, 32},
      {{op, i(2), voiced, fseq}, 41, IntRange{2, 2}, std::nullopt},
      {{op, i(2), unvoiced, fseq}, 43, IntRange{2, 2}, std::nullopt},
      {{op, i(7), voiced, fseq}, 40, IntRange{0, 0}, std::nullopt},
      {{op, i(7), unvoiced, fseq}, 42, IntRange{0, 0}, std::nullopt},
      {{category}, 14, std::nullopt, std::nullopt},
      {{pitch, env, level, i(-1)}, 31, std::nullopt, std::nullopt},
      {{pitch, env, level, i(2)}, 62, std::nullopt, std::nullopt},
      {{adjust, op, i(7), level}, 52, std::nullopt, std::nullopt},
      {{formant, ctrl, i(2), dest}, 66, IntRange{4, 5}, std::nullopt},
      {{formant, ctrl, i(2), unvoiced}, 66, IntRange{3, 3}, std::nullopt},
      {{formant, ctrl, i(2), op}, 66, IntRange{0, 2}, std::nullopt},
      {{formant, ctrl, i(2), depth}, 71, std::nullopt, std::nullopt},
      {{fm, ctrl, i(4), op}, 78, IntRange{0, 2}, std::nullopt},
      {{fm, ctrl, i(4), depth}, 83, std::nullopt, std::nullopt},
      {{cutoff}, 87, std::nullopt, std::nullopt},
      {{sp::filter, env, depth}, 100, std::nullopt, std::nullopt},
      {{sp::filter, env, level, i(0)}, 101, std::nullopt, std::nullopt},
      {{sp::filter, env, level, i(3)}, 104, std::nullopt, std::nullopt},
      {{sp::filter, env, sp::time, i(0)}, 105, std::nullopt, std::nullopt},
      {{sp::filter, env, sp::time, i(3)}, 108, std::nullopt, std::nullopt},
      {{sp::filter, env, attack, velo}, 110, IntRange{0, 2}, std::nullopt},
      {{sp::filter, env, sp::time, scale}, 110, IntRange{3, 5}, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* parm = fs1rVoice().parm(c.path);
    // Has to be an ASSERT, because the lines after it read through the pointer.
    ASSERT_TRUE(parm);
    EXPECT_EQ(parm->b, c.byte);
    // An empty optional equals only another empty one, so a row without bits fails for a parameter
    // that spells out the range 0 to 7.
    EXPECT_EQ(parm->bits, c.bits);
    EXPECT_EQ(parm->p, c.number);
  }
  // The voiced output level has one number in every operator, its byte 62 apart.
  for (int n = 0; n < 8; ++n) {
    // For n = 3 the block starts at 298, which puts the voiced level at byte 320 and the unvoiced
    // one at 344.
    const Parm* parm = fs1rVoice().parm({op, i(n), voiced, amp, env, level});
    ASSERT_TRUE(parm);
    EXPECT_EQ(parm->p, 22);
    EXPECT_EQ(parm->b, opStart(n) + 22);
    EXPECT_EQ(fs1rVoice().parm({op, i(n), unvoiced, amp, env, level})->b, opStart(n) + 46);
  }
}

// One check over all 672: no two parameters claim a bit of the same byte, and the bytes the
// voice leaves free stay free.
TEST(FS1RVoiceParms, NoTwoShareABit) {
  // Keyed by byte and bit, with the path that claimed the bit first as the value.
  std::map<std::pair<int, int>, SynthPath> owner;
  for (const auto& p : voiceParms()) {
    ASSERT_TRUE(p.b) << p.path.stringPath();
    // Bytes 0 to 9 hold the voice's name, which is text and not a parameter.
    ASSERT_GE(*p.b, 10);
    ASSERT_LT(*p.b, 608);
    // A parameter without a bit range claims its whole byte, so anything else placed there
    // collides with it.
    const IntRange bits = p.bits.value_or(IntRange{0, 7});
    for (int bit = bits.lo; bit <= bits.hi; ++bit) {
      // emplace leaves an existing entry alone and returns it, so on a collision the message can
      // name both the new path and the earlier owner.
      const auto [it, fresh] = owner.emplace(std::pair{*p.b, bit}, p.path);
      EXPECT_TRUE(fresh) << p.path.stringPath() << " and " << it->second.stringPath() << " share byte " << *p.b << " bit " << bit;
    }
  }
  std::set<int> free;
  for (int b : {10, 11, 12, 13, 15, 20, 26, 27, 53, 54, 55, 56, 57, 58, 63, 94, 95, 96, 97, 98, 99, 109, 111}) free.insert(b);
  // Three bytes inside each operator's block are free as well: for operator 0 they are 140, 141
  // and 142.
  for (int n = 0; n < 8; ++n) {
    for (int k = 28; k <= 30; ++k) free.insert(opStart(n) + k);
  }
  // Bit 0 stands for the byte here and in the loop below. That works for shared bytes because
  // their lowest field starts at bit 0, as in byte 66 with bits 0-2, 3 and 4-5.
  for (int b : free) EXPECT_FALSE(owner.contains({b, 0})) << b;
  // Every other byte from 10 up is someone's.
  for (int b = 10; b < 608; ++b) {
    if (!free.contains(b)) {
      EXPECT_TRUE(owner.contains({b, 0})) << b;
    }
  }
}

TEST(FS1RVoiceParms, ValuesInTheirBits) {
  Bytes body(608, 0);
  // Free bytes hold whatever came in, through every edit.
  for (int n = 0; n < 8; ++n) {
    for (int k = 28; k <= 30; ++k) body[static_cast<std::size_t>(opStart(n) + k)] = 0x55;
  }
  body[109] = 0x2A;
  // The largest value each parameter's span and bits allow.
  const auto largest = [](const Parm& p) {
    // A parameter with a byte to itself counts as 7 bits wide, which is what a MIDI data byte can
    // carry.
    const int width = p.bits ? p.bits->hi - p.bits->lo + 1 : 7;
    // Both limits are needed. Key sync spans 0 to 127 but has one bit, so its largest value is 1;
    // transpose has six bits, enough for 63, but its span stops at 48.
    return std::min(p.span.range().hi, (1 << width) - 1);
  };
  for (const auto& p : voiceParms()) fs1rVoice().setValue(body, p.path, largest(p));
  for (int n = 0; n < 8; ++n) {
    for (int k = 28; k <= 30; ++k) EXPECT_EQ(body[static_cast<std::size_t>(opStart(n) + k)], 0x55) << n << " " << k;
  }
  EXPECT_EQ(body[109], 0x2A);
  // Reading starts after the last write, so a write that spilled into a neighbour's bits would
  // show here.
  for (const auto& p : voiceParms()) EXPECT_EQ(fs1rVoice().getValue(body, p.path), largest(p)) << p.path.stringPath();

  // Unvoiced mode and coarse share a byte.
  Bytes b(608, 0);
  const SynthPath u{op, i(3), unvoiced};
  fs1rVoice().setValue(b, u + SynthPath{coarse}, 21);
  fs1rVoice().setValue(b, u + SynthPath{mode}, 1);
  // Mode 1 in bits 5-6 is 0x20 and coarse 21 fills bits 0-4, together 0x35.
  EXPECT_EQ(b[static_cast<std::size_t>(opStart(3) + 36)], 0x20 | 21);
  // Going from 1 to 2 shows that the old field is cleared first; merely adding bits would leave
  // mode at 3.
  fs1rVoice().setValue(b, u + SynthPath{mode}, 2);
  EXPECT_EQ(b[static_cast<std::size_t>(opStart(3) + 36)], 0x40 | 21);

  // Operator 3's voiced switch changes bit 2 of byte 41 alone.
  b[41] = 0x41;
  fs1rVoice().setValue(b, {op, i(2), voiced, fseq}, 1);
  EXPECT_EQ(b[41], 0x45);
  // Operator 7 has its switch in byte 40, so byte 41 must come through unchanged.
  fs1rVoice().setValue(b, {op, i(7), voiced, fseq}, 1);
  EXPECT_EQ(b[40], 0x01);
  EXPECT_EQ(b[41], 0x45);

  // A controller byte keeps its other two fields.
  fs1rVoice().setValue(b, {formant, ctrl, i(1), dest}, 3);
  fs1rVoice().setValue(b, {formant, ctrl, i(1), unvoiced}, 1);
  fs1rVoice().setValue(b, {formant, ctrl, i(1), op}, 5);
  // dest 3 in bits 4-5 gives 0x30, the unvoiced flag in bit 3 gives 0x08 and op 5 takes bits 0-2:
  // 0x3D in all.
  EXPECT_EQ(b[65], 0x30 | 0x08 | 5);
  fs1rVoice().setValue(b, {formant, ctrl, i(1), unvoiced}, 0);
  EXPECT_EQ(b[65], 0x30 | 5);
}

TEST(FS1RVoiceParms, Spans) {
  struct Case {
    SynthPath path;
    IntRange range;
    int dispOff;
  };
  // The range limits the stored number, and the offset is added for display alone: detune stored
  // as 0 to 30 reads -15 to 15.
  const Case cases[] = {
      {{op, i(0), voiced, transpose}, {0, 48}, -24},  // 24 shows 0
      {{op, i(0), voiced, fseq, trk}, {0, 7}, 1},     // 0...7 shows 1...8
      {{op, i(0), voiced, detune}, {0, 30}, -15},
      {{op, i(0), voiced, freq, env, innit}, {0, 100}, -50},
      {{op, i(0), voiced, key, sp::sync}, {0, 127}, 0},
      {{op, i(4), unvoiced, level, key, scale}, {0, 14}, -7},
      {{algo}, {0, 87}, 1},
      {{lfo, i(0), rate}, {0, 99}, 0},
      {{lfo, i(1), rate}, {0, 127}, 0},
      {{note, shift}, {0, 48}, -24},
      {{formant, ctrl, i(0), op}, {0, 7}, 1},
      {{fm, ctrl, i(0), depth}, {0, 127}, -64},
      {{sp::filter, gain}, {0, 24}, -12},
      {{cutoff, key, scale, depth}, {0, 127}, -64},
      {{sp::filter, env, level, i(2)}, {0, 100}, -50},
      {{sp::filter, env, sp::time, i(2)}, {0, 99}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* parm = fs1rVoice().parm(c.path);
    ASSERT_TRUE(parm);
    EXPECT_EQ(parm->span.range(), c.range);
    EXPECT_EQ(parm->span.dispOff(), c.dispOff);
  }

  EXPECT_EQ(categoryOptions().size(), 23u);
  EXPECT_EQ(optionText({category}, 2), "Cp - Chromatic Percussion");
  EXPECT_EQ(optionText({category}, 22), "Sq - Sequence");
  EXPECT_EQ(optionText({lfo, i(1), wave}, 5), "S&H");
  EXPECT_EQ(optionText({lfo, i(1), phase}, 3), "270");
  // Controllers of both kinds must offer the same four destinations, so whole maps are compared,
  // which also catches an extra entry.
  for (const SynthPath& path : {SynthPath{fm, ctrl, i(0), dest}, SynthPath{fm, ctrl, i(3), dest}, SynthPath{formant, ctrl, i(4), dest}}) {
    EXPECT_EQ(fs1rVoice().parm(path)->span.options(), (OptionMap{{0, "Off"}, {1, "Out"}, {2, "Freq"}, {3, "Width"}})) << path.stringPath();
  }
  EXPECT_EQ(optionText({fm, ctrl, i(3), dest}, 2), "Freq");
  // Each step takes off 1.5 dB, so 15 reads -22.5 dB. Step 0 keeps its minus sign in the text.
  EXPECT_EQ(optionText({adjust, op, i(0), level}, 0), "-0.0 dB");
  EXPECT_EQ(optionText({adjust, op, i(4), level}, 1), "-1.5 dB");
  EXPECT_EQ(optionText({adjust, op, i(7), level}, 15), "-22.5 dB");
  EXPECT_EQ(fs1rVoice().parm({adjust, op, i(7), level})->span.range(), (IntRange{0, 15}));
  EXPECT_EQ(optionText({pitch, env, range}, 3), "1/2oct");
  EXPECT_EQ(optionText({sp::filter, type}, 0), "LFP24");
  EXPECT_EQ(optionText({op, i(0), voiced, spectral, form}, 7), "Formant");
  EXPECT_EQ(optionText({op, i(0), voiced, osc, mode}, 1), "Fixed");
  EXPECT_EQ(optionText({op, i(0), voiced, level, scale, right, curve}, 3), "+lin");
  EXPECT_EQ(optionText({op, i(0), unvoiced, mode}, 2), "Link FF");
  EXPECT_EQ(optionText({formant, ctrl, i(0), unvoiced}, 1), "Unvoiced");
}

TEST(FS1RVoiceParms, ABodyReadsAsItsValues) {
  Bytes body(608, 0);
  body[14] = 2;
  body[44] = 87;
  body[112] = 0x40 | 24;  // key sync on, transpose centred
  EXPECT_EQ(optionText({category}, *fs1rVoice().getValue(body, {category})), "Cp - Chromatic Percussion");
  // Stored values count from 0 and the display from 1, so byte 87 is algorithm 88.
  EXPECT_EQ(*fs1rVoice().getValue(body, {algo}) + 1, 88);
  EXPECT_EQ(fs1rVoice().getValue(body, {op, i(0), voiced, key, sp::sync}), 1);
  // The byte is 0x58, or 88 as a whole; without key sync's bit 6 it is 24, and 24 - 24 shows 0.
  EXPECT_EQ(*fs1rVoice().getValue(body, {op, i(0), voiced, transpose}) + fs1rVoice().parm({op, i(0), voiced, transpose})->span.dispOff(), 0);
}

}  // namespace FS1RVoiceParmsTests
