/*
 * Checks the TG33 voice truss from the bits of single fields up to the finished initial voice.
 * Values are written by path with setValue, then compared both with literal bytes and with what
 * getValue returns, so an error made alike in packing and unpacking still shows. parmAt finds a
 * parameter's description, from which shown and optionText derive the text or number a user reads.
 * Each test fills its own body or reads the shared voice through a const reference, so the tests
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Omberly/Rsrc.h"
#include "Omberly/TG33/TG33.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Vocabulary/Bytes.h"

// Names of this file stay its own where test files are compiled together.
namespace TG33VoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG33;

namespace {

// Dereferenced unchecked: the tests count on patchTruss() giving a pointer that is not null and
// stays valid while the reference is in use.
const SinglePatchTruss& voice() { return *Voice::patchTruss(); }

// A path the voice lacks is recorded as a failure that names it, and an empty Parm comes back so
// the test can go on. That Parm is static because the caller receives a reference, which must
// outlive the call.
const Parm& parmAt(const SynthPath& path) {
  const Parm* p = voice().parm(path);
  EXPECT_NE(p, nullptr) << path.stringPath();
  static const Parm none;
  return p ? *p : none;
}

/// What a knob shows for a stored value of a mapped parameter.
float shown(const SynthPath& path, int stored) { return std::get<ParmSpan::IsoF>(parmAt(path).span.kind).iso.forward(static_cast<float>(stored)); }

// The lookup is by stored value, not by position, and at() throws when that value has no entry.
// The text is returned by value, so it does not depend on how long the option list lives.
std::string optionText(const SynthPath& path, int stored) { return parmAt(path).span.options().at(stored); }

// Leaving out the bits makes the parameter take its whole byte, here byte 0. The range with its
// negative end is set through the span after make().
Parm signedParm(std::optional<IntRange> bits, int lo, int hi) {
  Parm p = Parm::make(std::nullopt, {level}, 0, std::nullopt, bits);
  p.span = ParmSpan::rng(IntRange{lo, hi});
  return p;
}

}  // namespace

TEST(TG33Pack, SignedFields) {
  const Parm whole = signedParm(std::nullopt, -63, 63);
  const Parm field = signedParm(IntRange{4, 6}, -3, 3);
  struct Case {
    const Parm* parm;
    int value;
    std::uint8_t before, after;
  };
  // Negative values are stored as two's complement in the field's width. In seven bits -63 is 128
  // - 63 = 65, or 0x41. In bits 4-6, -3 is 8 - 3 = 5, or 0x50, and 0x8F becomes 0xDF because bit 7
  // and the low four bits must survive. A whole-byte write keeps nothing: 0x80 becomes 0x7F.
  const Case cases[] = {
      {&whole, -1, 0x00, 0x7F}, {&whole, -63, 0x00, 0x41}, {&whole, 63, 0x00, 0x3F}, {&whole, -1, 0x80, 0x7F},
      {&field, -1, 0x0A, 0x7A}, {&field, -3, 0x8F, 0xDF}, {&field, 3, 0x7A, 0x3A},   {&field, 0, 0x7A, 0x0A},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " into " + std::to_string(c.before));
    Bytes body{c.before};
    voicePack().call(body, *c.parm, c.value);
    EXPECT_EQ(body[0], c.after);
    EXPECT_EQ(voiceUnpack().call(body, *c.parm), c.value);
  }
  // Literal bytes are read here, so a fault in the packer cannot hide one in the unpacker.
  EXPECT_EQ(voiceUnpack().call({0x7F}, whole), -1);
  EXPECT_EQ(voiceUnpack().call({0x41}, whole), -63);
  EXPECT_EQ(voiceUnpack().call({0x3A}, field), 3);
  // A byte past the body reads as nothing.
  EXPECT_EQ(voiceUnpack().call({}, whole), std::nullopt);
  // Same field, but byte 3 of a body that has only two.
  Parm past = field;
  past.b = 3;
  EXPECT_EQ(voiceUnpack().call({0x70, 0x70}, past), std::nullopt);

  // Values of 0 or more, and unsigned parameters, are the default's.
  Parm plain = Parm::make(std::nullopt, {level}, 0, std::nullopt, IntRange{1, 3});
  plain.span = ParmSpan::max(7);
  // 12 does not fit in three bits, so both packers must treat the excess alike. For the signed
  // field, v % 4 gives 0, 1, 3 and 0, which stays within its upper limit of 3.
  for (int v : {0, 5, 7, 12}) {
    // The start bytes have the surrounding bits clear, set and mixed, to show that both packers
    // leave the same neighbours.
    for (std::uint8_t b : {0x00, 0xFF, 0x55}) {
      Bytes ours{b}, theirs{b};
      voicePack().call(ours, field, v % 4);
      SinglePatchTruss::defaultPack(theirs, field, v % 4);
      EXPECT_EQ(ours, theirs);
      voicePack().call(ours, plain, v);
      SinglePatchTruss::defaultPack(theirs, plain, v);
      EXPECT_EQ(ours, theirs);
      EXPECT_EQ(voiceUnpack().call(ours, plain), SinglePatchTruss::defaultUnpack(ours, plain));
    }
  }
}

TEST(TG33Voice, ParameterList) {
  const auto& list = Voice::parms();
  // Ends the test on a wrong size, since the indexing below would otherwise run past the list.
  ASSERT_EQ(list.size(), 480u);
  // 14 common, 2 speeds, 300 steps, 28 + 54 + 28 + 54 element parameters, in this order.
  const std::vector<std::pair<std::size_t, SynthPath>> blocks = {
      {0, {common}},    {14, {vector, level, speed}}, {16, {vector, i(0)}}, {315, {vector, i(49)}},
      {316, {element, i(0)}}, {344, {element, i(1)}}, {398, {element, i(2)}}, {426, {element, i(3)}}, {479, {element, i(3)}},
  };
  // Each block is checked at its first entry, and the steps and the last element at their final
  // entry too. The steps fill 16 to 315: 50 steps of six parameters.
  for (const auto& [at, prefix] : blocks) EXPECT_TRUE(list[at].path.starts(prefix)) << at << " " << list[at].path.stringPath();
  EXPECT_TRUE(list[13].path.starts({common}));
  EXPECT_TRUE(list[343].path.starts({element, i(0)}));
  EXPECT_TRUE(list[397].path.starts({element, i(1)}));

  // Step 0 has two runs of three numbers. Each later step adds 3 to both, and the low bytes carry
  // at 128, not 256: for step 49 the time is 2 + 49 * 3 = 149 = 128 + 21, hence 0x020115.
  const int numbers[] = {0x020002, 0x020003, 0x020004, 0x050118, 0x050119, 0x05011A};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(list[16 + static_cast<std::size_t>(k)].p, numbers[k]) << k;
  EXPECT_EQ(parmAt({vector, i(1), level, sp::time}).p, 0x020005);
  EXPECT_EQ(parmAt({vector, i(49), level, sp::time}).p, 0x020115);
  // 586 is the last byte of the 587-byte body used in the next test.
  EXPECT_EQ(parmAt({vector, i(49), detune, y}).b, 586);
  EXPECT_EQ(parmAt({vector, i(49), detune, y}).p, 0x05022D);
  EXPECT_EQ(parmAt({element, i(2), wave}).b, 107);
  EXPECT_EQ(parmAt({element, i(3), wave}).b, 136);
  EXPECT_EQ(parmAt({element, i(3), env, decay, i(1), level}).b, 182);
  EXPECT_EQ(parmAt({element, i(2), scale}).b, 121);
  // Elements 0 and 2 share a parameter number, so the number alone does not tell which element is
  // meant.
  EXPECT_EQ(parmAt({element, i(2), wave}).p, parmAt({element, i(0), wave}).p);
  EXPECT_EQ(parmAt({common, aftertouch, level, mod}).extra.at(0), 0x13F);
}

TEST(TG33Voice, ValuesInTheBody) {
  Bytes body(587, 0);
  // The bias is eight bits over two bytes: -1 is 0xFF, whose top bit goes to byte 22 and whose low
  // seven go to byte 23. Writing 1 afterwards must clear byte 22 again.
  voice().setValue(body, {common, pitch, bias}, -1);
  EXPECT_EQ(body[22], 0x01);
  EXPECT_EQ(body[23], 0x7F);
  EXPECT_EQ(voice().getValue(body, {common, pitch, bias}), -1);
  voice().setValue(body, {common, pitch, bias}, 1);
  EXPECT_EQ(body[22], 0x00);
  EXPECT_EQ(body[23], 0x01);
  voice().setValue(body, {common, env, attack}, -40);
  EXPECT_EQ(voice().getValue(body, {common, env, attack}), -40);

  // The FM wave spans two bytes.
  voice().setValue(body, {element, i(1), wave}, 200);
  // 200 = 128 + 72, so the first byte holds 1 and the second 0x48.
  EXPECT_EQ(body[58], 0x01);
  EXPECT_EQ(body[59], 0x48);
  EXPECT_EQ(voice().getValue(body, {element, i(1), wave}), 200);
  EXPECT_EQ(optionText({element, i(1), wave}, 200), "wave10-2");
  voice().setValue(body, {element, i(3), wave}, 129);
  EXPECT_EQ(body[136], 0x01);
  EXPECT_EQ(body[137], 0x01);

  // The LFO wave: bit 0 of one byte and bits 5-6 of the next, beside the LFO speed.
  voice().setValue(body, {element, i(0), lfo, speed}, 21);
  // The speed is written first, so this shows that the wave leaves the low five bits alone. 96 is
  // 0x60 and lands in bits 5-6; 128 moves to the other byte and must clear those two bits.
  voice().setValue(body, {element, i(0), lfo}, 96);
  EXPECT_EQ(body[33], 0x00);
  EXPECT_EQ(body[34], 0x60 | 21);
  voice().setValue(body, {element, i(0), lfo}, 128);
  EXPECT_EQ(body[33], 0x01);
  EXPECT_EQ(body[34], 21);
  EXPECT_EQ(voice().getValue(body, {element, i(0), lfo}), 128);
  EXPECT_EQ(voice().getValue(body, {element, i(0), lfo, speed}), 21);

  // The level scaling beside the rate scaling.
  voice().setValue(body, {element, i(0), env, rate, scale}, 5);
  // 240 is 0xF0: its top bit goes to byte 44 and the other three to bits 4-6 of byte 45, above the
  // rate scaling of 5, which gives 0x75.
  voice().setValue(body, {element, i(0), env, level, scale}, 240);
  EXPECT_EQ(body[44], 0x01);
  EXPECT_EQ(body[45], 0x75);
  EXPECT_EQ(voice().getValue(body, {element, i(0), env, level, scale}), 240);
  EXPECT_EQ(voice().getValue(body, {element, i(0), env, rate, scale}), 5);

  // Two paths, one bit.
  voice().setValue(body, {element, i(1), mod, amp, mod}, 1);
  EXPECT_EQ(voice().getValue(body, {element, i(1), lfo, amp, mod, on}), 1);
  EXPECT_EQ(body[69], 0x10);

  voice().setValue(body, {element, i(0), velo}, 3);
  voice().setValue(body, {element, i(0), aftertouch}, -1);
  // The velocity 3 is the low nibble, and the aftertouch -1 is 7 in bits 4-6.
  EXPECT_EQ(body[32], 0x73);
  EXPECT_EQ(voice().getValue(body, {element, i(0), aftertouch}), -1);
  voice().setValue(body, {element, i(2), velo}, -5);
  // In four bits -5 is 16 - 5 = 11.
  EXPECT_EQ(body[110] & 0x0F, 11);
  EXPECT_EQ(voice().getValue(body, {element, i(2), velo}), -5);
}

TEST(TG33Voice, ShownValuesAndOptions) {
  // The envelope mapping is not a straight line: 36, 40 and 63 show as 72, 76 and 99, where a line
  // from 0 to 99 would give about 57 at 36. Negative values mirror the positive ones. The delay
  // does fit a line: 64 * 99 / 127 is 49.9, shown as 50.
  EXPECT_FLOAT_EQ(shown({common, env, attack}, 40), 76);
  EXPECT_FLOAT_EQ(shown({common, env, attack}, -40), -76);
  EXPECT_FLOAT_EQ(shown({common, env, attack}, 36), 72);
  EXPECT_FLOAT_EQ(shown({common, env, release}, -63), -99);
  EXPECT_FLOAT_EQ(shown({common, env, delay}, 127), 99);
  EXPECT_FLOAT_EQ(shown({common, env, delay}, 64), 50);
  EXPECT_FLOAT_EQ(shown({element, i(0), env, attack, rate}, 63), 99);
  EXPECT_FLOAT_EQ(shown({element, i(0), env, attack, rate}, 36), 72);

  // 254 means "Repeat" from step 1 on, but is invalid at step 0. Ordinary times read one higher
  // than stored: 0 is "1" and 253 is "254".
  EXPECT_EQ(optionText({vector, i(0), level, sp::time}, 254), "(invalid)");
  EXPECT_EQ(optionText({vector, i(0), level, sp::time}, 255), "End");
  EXPECT_EQ(optionText({vector, i(1), level, sp::time}, 254), "Repeat");
  EXPECT_EQ(optionText({vector, i(1), level, sp::time}, 0), "1");
  EXPECT_EQ(optionText({vector, i(30), detune, sp::time}, 253), "254");
  EXPECT_EQ(parmAt({vector, i(7), level, x}).span.dispOff(), -31);
  EXPECT_EQ(parmAt({vector, i(7), level, x}).span.range(), (IntRange{0, 62}));

  const auto speeds = parmAt({vector, level, speed}).span.options();
  ASSERT_EQ(speeds.size(), 16u);
  // Stored 1 to 15 count in tens of milliseconds, while 0 is the longest time, not the shortest.
  EXPECT_EQ(speeds.at(0), "160 ms");
  EXPECT_EQ(speeds.at(1), "10 ms");
  EXPECT_EQ(speeds.at(15), "150 ms");
  const auto samples = parmAt({element, i(2), wave}).span.options();
  ASSERT_EQ(samples.size(), 128u);
  EXPECT_EQ(samples.at(0), "Piano");
  EXPECT_EQ(samples.at(127), "Drum set");
  const auto fm = parmAt({element, i(3), wave}).span.options();
  ASSERT_EQ(fm.size(), 256u);
  EXPECT_EQ(fm.at(0), "E.Piano1");
  EXPECT_EQ(fm.at(255), "wave30");
  EXPECT_EQ(optionText({common, fx, type}, 15), "Dist&Rev");
  EXPECT_EQ(optionText({element, i(1), pan}, 3), "Right Center");
  EXPECT_EQ(optionText({element, i(0), lfo}, 96), "Samp&Hold");

  const auto& names = presetVoiceNames();
  ASSERT_EQ(names.size(), 2u);
  ASSERT_EQ(names[0].size(), 64u);
  ASSERT_EQ(names[1].size(), 64u);
  EXPECT_EQ(names[0].front(), "SP*Pro33");
  EXPECT_EQ(names[1].back(), "PC*Clang");
}

// The scaling options name pictures; each one is among the library's files.
TEST(TG33Voice, ScalingPictures) {
  // The keys are the stored values, which go up in sixteens: 240 / 16 + 1 = 16 gives the last
  // picture. The rate scaling counts in ones, so 7 gives picture 8.
  const auto levels = parmAt({element, i(1), mod, env, level, scale}).span.options();
  ASSERT_EQ(levels.size(), 16u);
  EXPECT_EQ(levels.at(0), "tg33-ls-1.pdf");
  EXPECT_EQ(levels.at(240), "tg33-ls-16.pdf");
  const auto rates = parmAt({element, i(2), env, rate, scale}).span.options();
  ASSERT_EQ(rates.size(), 8u);
  EXPECT_EQ(rates.at(7), "tg33-rs-8.pdf");
  for (const auto& list : {levels, rates}) {
    for (const auto& [value, file] : list) {
      // Cuts the four characters of ".pdf"; the picture itself is looked up as a png with the same
      // stem.
      const std::string stem = file.substr(0, file.size() - 4);
      const auto picture = Omberly::Rsrc::find(stem, "png");
      ASSERT_TRUE(picture) << stem;
      // A PNG opens with an eight-byte signature starting 0x89 'P'. The size is asserted first
      // because the bytes are then indexed.
      ASSERT_GE(picture->size(), 8u);
      EXPECT_EQ(picture->front(), 0x89);
      EXPECT_EQ((*picture)[1], 'P');
    }
  }
  EXPECT_EQ(std::get<ParmSpan::Options>(parmAt({element, i(0), env, level, scale}).span.kind).url, "Omberly");
}

// Levels are stored as attenuation: the initial voice must sound, its envelopes opening from
// silence to full level.
TEST(TG33Voice, TheInitialVoiceSoundsAtFullLevel) {
  const Bytes& init = voice().core.initBodyData;
  for (int n = 0; n < 4; ++n) {
    const SynthPath e{element, i(n)};
    EXPECT_EQ(voice().getValue(init, e + SynthPath{volume}), 0) << n;
    // As attenuation, 127 is the quiet end, so the envelope starts silent while the attack and
    // decay levels below are 0, the loud end.
    EXPECT_EQ(voice().getValue(init, e + SynthPath{env, innit, level}), 127) << n;
    for (const SynthPath& l : {SynthPath{env, attack, level}, SynthPath{env, decay, i(0), level}, SynthPath{env, decay, i(1), level}}) {
      EXPECT_EQ(voice().getValue(init, e + l), 0) << n << " " << l.stringPath();
    }
  }
}

}  // namespace TG33VoiceTests
