// The whole Prophecy voice list: its pieces, where each piece's parameters live, the bytes the
// oscillator models and switches share, the value displays, and the bytes no parameter holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Drell/Prophecy/Prophecy.h"
#include "ZVAPI/Parameters/PackIso.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace ProphecyVoiceParmsTests {

using namespace zv;
using namespace zv::sp;
using namespace Drell::Prophecy;

namespace {

// Looks a parameter up by its full path. The map is static, so it is built on the first call and
// the returned reference stays valid for the rest of the run. A path that is not in the voice list
// fails in `at` instead of yielding a default.
const Parm& voiceParm(const SynthPath& path) {
  static const auto byPath = Voice::parms().parms();
  return byPath.at(path);
}

/// The text a value shows, if any.
std::optional<std::string> shown(const SynthPath& path, int value) {
  // The kind of span decides the text: a float conversion is formatted as a number, a plain range
  // adds its display offset, and the rest goes through the options table. The first two give text
  // for whatever value they are handed; only the table lookup can return nothing.
  const ParmSpan& span = voiceParm(path).span;
  if (const auto* f = std::get_if<ParmSpan::IsoF>(&span.kind)) {
    char text[16];
    // `%g` drops trailing zeros, so an oscillator offset of -100 shows as "-10" and 37 as "3.7".
    // Its longest output for a float fits the 16 bytes with room to spare.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(f->iso.forward(static_cast<float>(value))));
    return text;
  }
  if (const auto* r = std::get_if<ParmSpan::Rng>(&span.kind)) return std::to_string(value + r->dispOff);
  const auto options = span.options();
  const auto found = options.find(value);
  return found == options.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace

TEST(ProphecyVoiceParms, PiecesJoinedWithoutARepeatedPath) {
  // The piece sizes add up to the whole list, with the oscillator piece counted once for each of
  // the two oscillators: 154 + 2 * 129 + 93 + 91 + 90 = 686. A parameter added to one piece
  // changes its own count, the total and the set size below.
  EXPECT_EQ(Voice::commonParms().size(), 154u);
  EXPECT_EQ(Voice::oscParms(0).size(), 129u);
  EXPECT_EQ(Voice::mixParms().size() + Voice::filterParms().size(), 93u);
  EXPECT_EQ(Voice::ampFxParms().size(), 91u);
  EXPECT_EQ(Voice::perfParms().size(), 90u);
  ASSERT_EQ(Voice::parms().size(), 686u);
  // A set drops duplicates, so its size equals the list's only when no path occurs twice. A
  // repeated path would leave one of the two parameters unreachable by path lookup.
  std::set<SynthPath> paths;
  for (const auto& parm : Voice::parms()) paths.insert(parm.path);
  EXPECT_EQ(paths.size(), 686u);
  EXPECT_FALSE(paths.contains(SynthPath{pitch, env, sustain, level}));
  // In join order: the oscillators follow the common piece, the performance piece ends the list.
  EXPECT_EQ(Voice::parms()[154].path, (SynthPath{osc, i(0), octave}));
  EXPECT_EQ(Voice::parms().back().path, (SynthPath{porta, on}));

  // `b` is the byte offset in the voice body, `bits` the inclusive bit range inside that byte
  // (absent when the value has the byte to itself), and `p` the number sent in a parameter change.
  struct Case {
    SynthPath path;
    int b;
    std::optional<IntRange> bits;
    int p;
  };
  for (const auto& c : std::vector<Case>{
           {{pgm, category}, 16, IntRange{0, 3}, 17},
           {{env, i(3), release, sp::time}, 83, std::nullopt, 91},
           {{lfo, i(3), wave}, 127, IntRange{0, 4}, 141},
           {{osc, sp::select}, 138, std::nullopt, 154},
           {{osc, i(0), pitch, mod, amt}, 171, std::nullopt, 189},
           {{osc, i(1), octave}, 206, std::nullopt, 190},
           {{osc, i(1), normal, wave}, 220, std::nullopt, 0x2184},
           {{osc, i(0), fm, mod, mod, amt}, 195, std::nullopt, 0x11AE},
           {{osc, i(0), reed, bend, direction}, 174, IntRange{6, 7}, 0x11E0},
           {{osc, i(1), pluck, release, key}, 246, std::nullopt, 0x221A},
           {{osc, i(1), input, gain}, 272, std::nullopt, 224},
           {{mix, i(1), feedback, mod, amt}, 314, std::nullopt, 267},
           {{filter, i(1), reson, mod, amt}, 347, std::nullopt, 300},
           {{amp, i(1), level}, 357, std::nullopt, 310},
           {{amp, env, velo, release}, 383, std::nullopt, 336},
           {{out, level}, 432, std::nullopt, 385},
           {{modWheel, i(0)}, 435, std::nullopt, 542},
           {{ctrl, x, sp::brk}, 443, std::nullopt, 550},
           {{perf, i(3), knob, i(4), curve}, 523, std::nullopt, 630},
           {{perf, i(3), on}, 524, IntRange{3, 3}, 634},
           {{knob, i(4), amt}, 529, std::nullopt, 639},
           {{porta, on}, 530, std::nullopt, 640},
       }) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm& parm = voiceParm(c.path);
    EXPECT_EQ(parm.b, c.b);
    EXPECT_EQ(parm.bits, c.bits);
    EXPECT_EQ(parm.p, c.p);
  }
}

TEST(ProphecyVoiceParms, SharedBytesKeepEachOthersBits) {
  // One body is carried through the whole test, so each step starts from the bytes the earlier
  // steps left.
  Bytes body(Voice::bodyCount, 0);
  const auto put = [&body](const SynthPath& path, int value) { defaultPack(body, voiceParm(path), value); };
  const auto get = [&body](const SynthPath& path) { return defaultUnpack(body, voiceParm(path)); };

  // The amount goes in the low bits and the direction in bits 6 to 7: 12 is 0x0C, 2 << 6 is 0x80,
  // together 0x8C. Brass and reed use the same byte, so what was written through one model is read
  // back through the other.
  put({osc, i(0), brass, bend, amt}, 12);
  put({osc, i(0), brass, bend, direction}, 2);
  EXPECT_EQ(body[174], 0x8C);
  EXPECT_EQ(get({osc, i(0), reed, bend, amt}), 12);
  EXPECT_EQ(get({osc, i(0), reed, bend, direction}), 2);
  EXPECT_EQ(shown({osc, i(0), reed, bend, direction}, 2), "Both");

  // Negative values are stored as two's complement in one byte: 256 - 12 = 0xF4, and below 256 -
  // 18 = 0xEE. Reading has to restore the sign, or -12 would come back as 244.
  put({osc, i(1), coarse}, -12);
  EXPECT_EQ(body[207], 0xF4);
  EXPECT_EQ(get({osc, i(1), coarse}), -12);
  put({eq, lo, gain}, -18);
  EXPECT_EQ(body[428], 0xEE);

  // The standard oscillator's wave is the comb filter's noise level: one byte, two numbers.
  put({osc, i(0), normal, wave}, 1);
  EXPECT_EQ(get({osc, i(0), filter, noise}), 1);
  put({osc, i(0), filter, noise}, 0);
  EXPECT_EQ(get({osc, i(0), normal, wave}), 0);
  // Sharing a byte does not mean sharing a number, so the message must follow the path that was
  // edited. Bytes 6 and 7 of the message carry the number, low seven bits first: 0x1184 is sent as
  // 0x04 0x23 and 0x118D as 0x0D 0x23.
  for (const auto& [path, number] :
       std::vector<std::pair<SynthPath, int>>{{{osc, i(0), normal, wave}, 0x1184}, {{osc, i(0), filter, noise}, 0x118D}}) {
    const auto message = Voice::paramMessage(path, &voiceParm(path), 1);
    ASSERT_TRUE(message);
    const Bytes sent = joinedBytes(message->first.call({}, nullptr));
    EXPECT_EQ(Bytes(sent.begin() + 6, sent.begin() + 8),
              (Bytes{static_cast<std::uint8_t>(number & 0x7F), static_cast<std::uint8_t>(number >> 7)}));
  }

  // The four performance switches are bits of one byte.
  body[524] = 0xF0;
  // Set 3 is bit 2, so 0xF0 becomes 0xF4 and returns to 0xF0 when switched off. The upper four
  // bits start out set to show that packing a switch leaves its neighbours as they were.
  put({perf, i(2), on}, 1);
  EXPECT_EQ(body[524], 0xF4);
  EXPECT_EQ(get({perf, i(2), on}), 1);
  EXPECT_EQ(get({perf, i(1), on}), 0);
  put({perf, i(2), on}, 0);
  EXPECT_EQ(body[524], 0xF0);
}

TEST(ProphecyVoiceParms, ValueDisplays) {
  // An absent `text` means the value must have no display at all, as for a chorus LFO of 6, just
  // below the first choice at 7.
  struct Case {
    SynthPath path;
    int value;
    std::optional<std::string> text;
  };
  for (const auto& c : std::vector<Case>{
           {{scale, key}, 11, "B"},
           {{scale, type}, 9, "User Scale 1"},
           {{osc, i(0), offset}, 37, "3.7"},
           {{osc, i(0), offset}, -100, "-10"},
           {{osc, i(1), slop, lo}, -50, "-1"},
           {{osc, i(1), slop, hi}, 100, "2"},
           {{osc, i(1), slop, hi}, 51, "1.02"},
           {{osc, i(0), key, lo}, 0, "C-1"},
           {{osc, i(0), octave}, 0, "32\""},
           {{osc, i(0), fm, carrier, wave}, 4, std::nullopt},
           {{osc, i(0), fm, mod, wave}, 4, "Osc"},
           {{osc, i(0), reed, type}, 12, "Monster"},
           {{delay, sp::time}, 0, "12ms"},
           {{delay, sp::time}, 99, "1200ms"},
           {{chorus, delay}, 0, "1ms"},
           {{chorus, delay}, 99, "100ms"},
           {{eq, hi, freq}, 0, "1kHz"},
           {{eq, hi, freq}, 1, "1.06kHz"},
           {{eq, hi, freq}, 24, "4kHz"},
           {{eq, hi, freq}, 48, "16kHz"},
           {{eq, hi, freq}, 49, "16.95kHz"},
           {{eq, lo, freq}, 0, "49Hz"},
           {{eq, lo, freq}, 10, "134Hz"},
           {{eq, lo, freq}, 49, "6401Hz"},
           {{pan}, 0, "-64"},
           {{pan}, 64, "0"},
           {{pan}, 127, "63"},
           {{chorus, lfo}, 7, "LFO1"},
           {{chorus, lfo}, 10, "LFO4"},
           {{chorus, lfo}, 6, std::nullopt},
           {{chorus, lfo}, 0, std::nullopt},
           {{amp, i(0), env}, 1, "EG1"},
           {{amp, i(0), env}, 6, "Amp"},
           {{amp, i(0), env}, 0, std::nullopt},
           {{osc, i(0), brass, bend, ctrl}, 16, "CC0"},
           {{wah, swing, src}, 111, "CC95"},
           {{osc, i(1), pluck, string, damp, mod, src}, 5, "Pitch EG"},
           {{modWheel, i(0)}, 5, "CC0"},
           {{foot, pedal}, 100, "CC95"},
           {{foot, mode}, 11, "Wh3 Hold"},
           {{perf, i(0), knob, i(0), param}, 255, "PluckInharmo"},
           {{perf, i(0), knob, i(0), curve}, 2, "Log"},
       }) {
    EXPECT_EQ(shown(c.path, c.value), c.text) << c.path.stringPath() << " " << c.value;
  }
  // The sizes agree with the displays above when values count from 0: modulation sources reach
  // CC95 at 111, hence 112 entries, and controller assignments reach it at 100, hence 101.
  EXPECT_EQ(Voice::modSourceOptions().size(), 112u);
  EXPECT_EQ(Voice::ctrlAssignOptions().size(), 101u);
  EXPECT_EQ(voiceParm({perf, i(0), knob, i(0), param}).span.options().size(), 256u);
  EXPECT_EQ(voiceParm({osc, i(0), fm, mod, coarse}).span.range(), (IntRange{-12, 96}));
  // The same trailing path has a different range in each oscillator model, so a range belongs to
  // the full path and not to the parameter's last names.
  EXPECT_EQ(voiceParm({osc, i(0), reed, pressure, env, amt}).span.range(), (IntRange{0, 99}));
  EXPECT_EQ(voiceParm({osc, i(0), brass, pressure, env, amt}).span.range(), (IntRange{-99, 99}));
}

// Bytes that hold no parameter keep whatever the instrument sent, whatever is edited.
TEST(ProphecyVoiceParms, EditsNeverTouchTheFreeBytes) {
  // Offsets of the unassigned bytes. The first check below proves that no parameter starts at one;
  // the second proves that packing does not spill into one.
  const std::vector<int> free{21, 145, 374, 385, 386, 433, 434, 531, 532, 533, 534};
  std::vector<int> covered;
  for (const auto& parm : Voice::parms()) covered.push_back(*parm.b);
  for (int b : free) EXPECT_EQ(std::count(covered.begin(), covered.end(), b), 0) << b;

  // The fixed seed repeats the same bytes and edits on every run. Random filling matters because a
  // stray zero written over a zeroed byte would go unnoticed.
  std::mt19937 gen(535);
  Bytes body(Voice::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen());
  // The copy has to be taken after the fill and before the first edit, since both final
  // comparisons are made against it.
  const Bytes before = body;
  for (const auto& parm : Voice::parms()) {
    const auto range = parm.span.range();
    // Picks a value within the inclusive range, hence the + 1: for -99 to 99 the remainder runs
    // from 0 to 198, giving -99 to 99. A range of a single value divides by 1 and yields that
    // value.
    defaultPack(body, parm, range.lo + static_cast<int>(gen() % static_cast<unsigned>(range.hi - range.lo + 1)));
  }
  for (int b : free) EXPECT_EQ(body[static_cast<std::size_t>(b)], before[static_cast<std::size_t>(b)]) << b;
  // The name is no parameter's either.
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 16), Bytes(before.begin(), before.begin() + 16));
}

}  // namespace ProphecyVoiceParmsTests
