// The MS2000 program: its parameter list over the microDrell's body, the spans it shares, the
// program and bank in the microDrell's messages, the randomizer and our initial program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Drell/MS2K/MS2K.h"
#include "Drell/Microdrell/Microdrell.h"
#include "Drell/Rsrc.h"
#include "Fixtures/SeededRandom.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MS2KVoiceTests {

using namespace zv;
using namespace zv::sp;
namespace MS2K = Drell::MS2K;
namespace Voice = Drell::MS2K::Voice;

namespace {

const SinglePatchTruss& program() { return *Voice::patchTruss(); }

// Takes raw generator output, whose sequence the C++ standard fixes for a given seed, so a seed
// names the same body on each platform. Bytes of 0x80 and above occur too, which plain seven-bit
// data could not carry.
Bytes seededBody(std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes body(Drell::Microdrell::Voice::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

// Options are tried first because their keys may have gaps that a range would hide: with the keys
// 0, 2 and 3, the value 1 lies within the range but is no option.
bool inSpan(const Parm& p, int value) {
  if (!p.span.options().empty()) return p.span.options().count(value) > 0;
  const IntRange r = p.span.range();
  return value >= r.lo && value <= r.hi;
}

// The options are held in a local so that the iterator stays valid until the text is copied out. A
// value without a text gives "?".
std::string textOf(const ParmSpan& span, int value) {
  const auto options = span.options();
  const auto it = options.find(value);
  return it == options.end() ? "?" : it->second;
}

}  // namespace

TEST(MS2KVoice, TheListHasEveryParameterOnceWithItsNumber) {
  const auto& all = Voice::parms();
  // The three lists add up to the whole, 27 + 250 + 84 = 361, and the first and last paths checked
  // below fix their order: common block first, vocoder last.
  ASSERT_EQ(Voice::commonParms().size(), 27u);
  ASSERT_EQ(Voice::timbreParms().size(), 250u);
  ASSERT_EQ(Voice::vocoderParms().size(), 84u);
  ASSERT_EQ(all.size(), 361u);
  EXPECT_EQ(all.front().path, (SynthPath{voice, mode}));
  EXPECT_EQ(all.back().path, (SynthPath{vocoder, i(15), pan}));
  const auto& timbres = Voice::timbreParms();
  EXPECT_EQ(timbres.front().path, (SynthPath{tone, i(0), channel}));
  EXPECT_EQ(timbres.front().b, 38);
  EXPECT_EQ(timbres.front().p, 67);
  EXPECT_EQ(timbres.back().path, (SynthPath{tone, i(1), seq, i(2), step, i(15)}));
  EXPECT_EQ(timbres.back().b, 253);
  EXPECT_EQ(timbres.back().p, 331);
  // insert().second is false for an element already present, so these two sets catch a path or a
  // number used twice.
  std::set<SynthPath> paths;
  std::set<int> numbers;
  for (const auto& p : all) {
    EXPECT_TRUE(paths.insert(p.path).second) << p.path.stringPath();
    // This has to be an ASSERT, because the next lines dereference the optional number.
    ASSERT_TRUE(p.p) << p.path.stringPath();
    EXPECT_TRUE(numbers.insert(*p.p).second) << p.path.stringPath() << " " << *p.p;
    EXPECT_GE(*p.p, 16) << p.path.stringPath();  // 0-11 are the name's characters
    EXPECT_TRUE(p.extra.empty()) << p.path.stringPath();
  }

  struct Place {
    SynthPath path;
    int b;
    // Without bits the parameter takes whole bytes at b; with them it takes that inclusive bit
    // range of the byte.
    std::optional<IntRange> bits;
    int p;
  };
  // Numbers cannot be worked out from byte positions. The vocoder's envelope 0 attack is at byte
  // 70 with number 404, while envelope 1's comes later, at byte 74, with the lower number 400.
  // Byte 39 is shared by five of the parameters listed here, so a wrong bit range would change a
  // neighbour.
  const std::vector<Place> places{
      {{tone, i(0), patch, i(3), src}, 88, IntRange{0, 3}, 123},
      {{tone, i(0), patch, i(3), dest}, 88, IntRange{4, 7}, 124},
      {{tone, i(0), patch, i(3), amt}, 89, std::nullopt, 125},
      {{tone, i(0), env, i(0), reset}, 39, IntRange{4, 4}, 188},
      {{tone, i(0), env, i(1), reset}, 39, IntRange{5, 5}, 189},
      {{tone, i(0), voice, assign}, 39, IntRange{6, 7}, 64},
      {{tone, i(0), trigger, mode}, 39, IntRange{3, 3}, 65},
      {{tone, i(0), voice, priority}, 39, IntRange{0, 1}, 126},
      {{vocoder, i(0), level}, 84, std::nullopt, 432},
      {{vocoder, i(15), pan}, 115, std::nullopt, 463},
      {{vocoder, channel}, 38, std::nullopt, 355},
      {{vocoder, env, i(0), attack}, 70, std::nullopt, 404},
      {{vocoder, env, i(1), attack}, 74, std::nullopt, 400},
      {{tone, i(1), cutoff}, 166, std::nullopt, 229},
      {{tone, i(0), pan}, 64, std::nullopt, 90},
      {{arp, tempo}, 30, std::nullopt, 31},
      {{tone, i(1), seq, i(0), knob}, 200, std::nullopt, 278},
  };
  for (const auto& c : places) {
    const Parm* p = program().parm(c.path);
    // parm returns a pointer that is null for an unknown path, so the test stops here before it is
    // dereferenced.
    ASSERT_TRUE(p) << c.path.stringPath();
    EXPECT_EQ(p->b, c.b) << c.path.stringPath();
    EXPECT_EQ(p->bits, c.bits) << c.path.stringPath();
    EXPECT_EQ(p->p, c.p) << c.path.stringPath();
  }

  // The vocoder and timbre 1 are two views of one set of bytes.
  Bytes body(254, 0);
  program().setValue(body, {vocoder, i(0), level}, 0x53);
  // Band 0's level takes all of byte 84, the byte in which patch 1 keeps its source in the low
  // four bits and its destination in the high four. Writing 0x53 through the vocoder therefore
  // reads back as source 3 and destination 5.
  EXPECT_EQ(program().getValue(body, {tone, i(0), patch, i(1), src}), 3);
  EXPECT_EQ(program().getValue(body, {tone, i(0), patch, i(1), dest}), 5);
}

TEST(MS2KVoice, SpansAndPackings) {
  Bytes body(254, 0);
  struct ChannelCase {
    std::uint8_t stored;
    int value;
    std::string text;
  };
  // The channel is a signed byte, so 0xFF reads as -1, and the texts count from 1 while the values
  // count from 0. The value is read through timbre 0 and written through the vocoder, since both
  // paths lead to byte 38.
  for (const auto& c : std::vector<ChannelCase>{{0xFF, -1, "Global"}, {0x00, 0, "1"}, {0x0F, 15, "16"}}) {
    body[38] = c.stored;
    EXPECT_EQ(program().getValue(body, {tone, i(0), channel}), c.value);
    EXPECT_EQ(textOf(MS2K::channelSpan(), c.value), c.text);
    // Clearing the byte first makes the check below depend on setValue and not on the value stored
    // for the read.
    body[38] = 0;
    program().setValue(body, {vocoder, channel}, c.value);
    EXPECT_EQ(body[38], c.stored);
  }
  EXPECT_EQ(MS2K::channelSpan().range(), (IntRange{-1, 15}));

  // In the body the tempo is a 16-bit word with the high byte first: 300 = 1 * 256 + 44, stored as
  // 0x01 0x2C.
  for (const auto& [bpm, hiByte, loByte] : std::vector<std::tuple<int, int, int>>{{300, 0x01, 0x2C}, {20, 0x00, 0x14}}) {
    program().setValue(body, {arp, tempo}, bpm);
    EXPECT_EQ(body[30], hiByte);
    EXPECT_EQ(body[31], loByte);
    EXPECT_EQ(program().getValue(body, {arp, tempo}), bpm);
  }
  program().setValue(body, {arp, swing}, -100);
  // Swing is a signed byte: 256 - 100 = 156, which is 0x9C.
  EXPECT_EQ(body[36], 0x9C);
  EXPECT_EQ(program().getValue(body, {arp, swing}), -100);

  // Shown = stored + display offset.
  struct Shown {
    SynthPath path;
    int stored;
    int shown;
  };
  for (const auto& c : std::vector<Shown>{{{arp, range}, 0, 1},
                                          {{hi, gain}, 52, -12},
                                          {{tone, i(1), seq, last, step}, 15, 16},
                                          {{tone, i(0), seq, i(1), step, i(4)}, 64, 0},
                                          {{vocoder, cutoff}, 1, -63}}) {
    const Parm* p = program().parm(c.path);
    ASSERT_TRUE(p) << c.path.stringPath();
    // The span bounds the stored number, not the shown one: for the high gain, 52 is tested and
    // the -12 on display is only 52 plus the offset of -64.
    EXPECT_TRUE(inSpan(*p, c.stored)) << c.path.stringPath();
    EXPECT_EQ(c.stored + p->span.dispOff(), c.shown) << c.path.stringPath();
  }

  const auto motions = program().parm({tone, i(1), seq, i(2), knob})->span.options();
  ASSERT_EQ(motions.size(), 31u);
  EXPECT_EQ(motions.at(2), "Step Length");
  // The motion list is compared between different timbres and tracks, so a copy that drifted apart
  // in one of them would show.
  EXPECT_EQ(program().parm({tone, i(0), seq, i(0), knob})->span.options(), motions);
  EXPECT_EQ(textOf(program().parm({tone, i(1), seq, i(2), knob})->span, 30), "Patch4 Int");
  EXPECT_EQ(textOf(program().parm({tone, i(0), voice, priority})->span, 2), "High");
  EXPECT_EQ(textOf(program().parm({vocoder, voice, priority})->span, 0), "Last");
  for (const SynthPath& path : {SynthPath{tone, i(1), patch, i(2), src}, SynthPath{vocoder, filter, mod, src}}) {
    const auto& span = program().parm(path)->span;
    EXPECT_EQ(span.options().size(), 8u) << path.stringPath();
    EXPECT_EQ(textOf(span, 0), "EG1") << path.stringPath();
    EXPECT_EQ(textOf(span, 7), "MIDI 2") << path.stringPath();
  }
  EXPECT_EQ(textOf(program().parm({voice, mode})->span, 1), "Split");
  // The trailing space belongs to the option's text, and the comparison is exact.
  EXPECT_EQ(textOf(program().parm({delay, type})->span, 1), "Cross ");
  EXPECT_EQ(textOf(program().parm({tone, i(0), patch, i(0), dest})->span, 7), "LFO2 Freq");
}

TEST(MS2KVoice, ProgramsAndBanksTravelAsTheMicrodrellsDo) {
  const auto& microdrell = *Drell::Microdrell::Voice::patchTruss();
  for (std::uint32_t seed : {3u, 77u, 1999u}) {
    SCOPED_TRACE(seed);
    const Bytes body = seededBody(seed);
    const Bytes file = program().fileData(body);
    // Seven body bytes travel as eight: 254 bytes need 37 extra ones for their top bits, giving
    // 291, and the five header bytes and the closing 0xF7 make 297.
    ASSERT_EQ(file.size(), 297u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0xF0, 0x42, 0x30, 0x58, 0x40}));
    EXPECT_EQ(file.back(), 0xF7);
    EXPECT_EQ(program().bodyData(file), body);
    // Comparing with the microDrell's own output checks the packing against a second truss, which
    // a round trip through one truss alone would not do.
    EXPECT_EQ(file, microdrell.fileData(body));
    EXPECT_TRUE(program().isValidFileData(file));
  }

  const auto& bank = *Voice::bankTruss();
  BankBody programs;
  // Each slot gets its own seed, 900 to 1027, so programs that came back in the wrong order would
  // not compare equal.
  for (std::uint32_t k = 0; k < 128; ++k) programs.push_back(seededBody(900 + k));
  const Bytes file = bank.fileData(programs);
  // The bank is packed as one run, not program by program: 128 * 254 = 32512 bytes need 4645 more
  // for the top bits, and the six framing bytes bring the total to 37163.
  ASSERT_EQ(file.size(), 37163u);
  EXPECT_EQ(file[4], 0x4C);
  EXPECT_EQ(bank.bodyData(file), programs);
  // Builds a longer file by taking off the closing 0xF7, filling up to 37391 bytes and closing it
  // again, 37392 in all. The bank must accept that size and ignore what follows the last program.
  Bytes longer(file.begin(), file.end() - 1);
  longer.resize(37391, 0x22);
  longer.push_back(0xF7);
  EXPECT_TRUE(bank.isValidFileData(longer));
  EXPECT_EQ(bank.bodyData(longer), programs);

  // The shared initial bank holds programs the MS2000 can play as they are.
  const BankBody init = bank.core.initBodyData;
  ASSERT_EQ(init.size(), 128u);
  for (const auto& p : Voice::timbreParms()) {
    // Slot 0 stands for the bank here. Each of its timbre values must be one that the MS2000's own
    // spans allow.
    const auto v = program().getValue(init[0], p.path);
    ASSERT_TRUE(v) << p.path.stringPath();
    EXPECT_TRUE(inSpan(p, *v)) << p.path.stringPath() << " " << *v;
  }
}

TEST(MS2KVoice, TheRandomizerPlaysSingleOrDualOnTheGlobalChannel) {
  const Bytes init = program().core.initBodyData;
  // The fixed seed makes the hundred rounds repeatable, which the comparison of the drawn modes at
  // the end relies on.
  ScopedRandomSource source(zv::testing::seeded(166));
  std::set<int> modes;
  for (int round = 0; round < 100; ++round) {
    const SynthPathInts values = program().randomize();
    const auto drawn = values[SynthPath{voice, mode}];
    ASSERT_TRUE(drawn);
    modes.insert(*drawn);
    for (int t = 0; t < 2; ++t) {
      // These values are fixed and not drawn: channel -1 is "Global", level 127 is full, and pan
      // 64 is shown as 0, the centre.
      EXPECT_EQ(values[(SynthPath{tone, i(t), channel})], -1);
      EXPECT_EQ(values[(SynthPath{tone, i(t), amp, level})], 127);
      EXPECT_EQ(values[(SynthPath{tone, i(t), pan})], 64);
    }
    for (const auto& p : Voice::timbreParms()) {
      const auto v = values[p.path];
      // The randomizer must give a value for each timbre parameter; one left out would keep
      // whatever the edited program held.
      ASSERT_TRUE(v) << p.path.stringPath();
      EXPECT_TRUE(inSpan(p, *v)) << p.path.stringPath() << " " << *v;
    }
    // Each round starts again from the initial body, so a difference found below comes from this
    // round's values.
    Bytes body = init;
    for (const auto& [path, v] : values) program().setValue(body, path, v);
    EXPECT_EQ(program().getValue(body, {tone, i(0), channel}), -1);
    EXPECT_EQ(Bytes(body.begin(), body.begin() + 16), Bytes(init.begin(), init.begin() + 16));
    EXPECT_EQ(Bytes(body.begin() + 17, body.begin() + 38), Bytes(init.begin() + 17, init.begin() + 38));
    // The mask 0xCF clears bits 4 and 5, where the voice mode lives. Together with the two
    // comparisons above, it shows that in bytes 0 to 37 the voice mode is all that the randomizer
    // changes.
    EXPECT_EQ(body[16] & 0xCF, init[16] & 0xCF);
  }
  // Equality with the set demands that both modes turn up during the rounds and that no other one
  // does.
  EXPECT_EQ(modes, (std::set<int>{0, 2}));
}

TEST(MS2KVoice, OurInitialProgramParses) {
  const auto data = Drell::Rsrc::find("ms2k-voice", "syx");
  ASSERT_TRUE(data);
  ASSERT_EQ(data->size(), 297u);
  const Bytes body = program().core.initBodyData;
  // Packing the unpacked program again must give the resource byte for byte, so nothing in the
  // file is lost or altered on the way through the body.
  EXPECT_EQ(program().fileData(body), Bytes(data->begin(), data->end()));
  EXPECT_EQ(program().getName(body), "Init Program");
  EXPECT_EQ(program().getValue(body, {voice, mode}), 0);
  // The vocoder list is left out on purpose: the program is in mode 0, and the bytes the vocoder
  // shares hold timbre values that its spans need not allow.
  for (const auto* list : {&Voice::commonParms(), &Voice::timbreParms()}) {
    for (const auto& p : *list) {
      const auto v = program().getValue(body, p.path);
      ASSERT_TRUE(v) << p.path.stringPath();
      EXPECT_TRUE(inSpan(p, *v)) << p.path.stringPath() << " " << *v;
    }
  }
  EXPECT_EQ(program().getValue(body, {tone, i(1), channel}), -1);
  EXPECT_EQ(program().getValue(body, {arp, swing}), 0);
}

// The vocoder lies over timbre 1's bytes: a program is read through the vocoder's parameters in
// Vocoder mode and through timbre 1's otherwise, on the MS2000 as on the microDrell, while the
// common block and timbre 2 are read in every mode.
TEST(MS2KVoice, TheVocoderIsReadInVocoderModeAndTimbreOneInTheOthers) {
  const struct {
    const char* model;
    const SinglePatchTruss& truss;
  } programs[] = {{"MS2000", *Voice::patchTruss()}, {"microDrell", *Drell::Microdrell::Voice::patchTruss()}};
  // Returns the first parameter path that starts with the prefix and is longer than it, or an
  // empty path if there is none. The size test has to come first, since std::equal would otherwise
  // read past the end of a shorter path.
  const auto firstUnder = [](const SinglePatchTruss& truss, const SynthPath& prefix) {
    for (const auto& [path, p] : truss.parms) {
      if (path.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), path.begin())) return path;
    }
    return SynthPath{};
  };
  // Within this loop, program is an entry of the array and hides the function of that name.
  for (const auto& program : programs) {
    const SynthPath vocoderPath = firstUnder(program.truss, {vocoder});
    // The names count timbres from 1 and the paths from 0, so timbre1 is tone/0, the one whose
    // bytes the vocoder shares.
    const SynthPath timbre1 = firstUnder(program.truss, {tone, i(0)});
    const SynthPath timbre2 = firstUnder(program.truss, {tone, i(1)});
    ASSERT_FALSE(vocoderPath.empty() || timbre1.empty() || timbre2.empty()) << program.model;
    // Mode 1 is not among the modes tried: the microDrell's voice mode has no option for it.
    for (const int voiceMode : {0, 2, 3}) {
      Bytes body = program.truss.core.initBodyData;
      program.truss.setValue(body, {voice, mode}, voiceMode);
      const bool vocoding = voiceMode == 3;
      EXPECT_EQ(program.truss.parmInUse(body, vocoderPath), vocoding) << program.model << " mode " << voiceMode;
      EXPECT_EQ(program.truss.parmInUse(body, timbre1), !vocoding) << program.model << " mode " << voiceMode;
      EXPECT_TRUE(program.truss.parmInUse(body, timbre2)) << program.model << " mode " << voiceMode;
      EXPECT_TRUE(program.truss.parmInUse(body, {voice, mode})) << program.model << " mode " << voiceMode;
    }
  }
}

}  // namespace MS2KVoiceTests
