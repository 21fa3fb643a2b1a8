/*
 * Checks one 49-byte voice body in three forms: sent alone, sent as single parameter changes, and
 * packed to 35 bytes in a bank of 32. Values are set by path, and sentFor() and packed() then pick
 * out the bytes to compare with literal ones. The second model, reached through dx7iiAced(), has
 * as many parameters but more mono modes, so a few tests cover both.
 */
#include <gtest/gtest.h>

#include <random>

#include "Fixtures/FakeEditor.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/DX7/TX802Midi.h"
#include "Omberly/OmberlySysex.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace TX802ACEDTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TX802;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& aced() { return *ACED::patchTruss(); }
const SinglePatchTruss& dx7iiAced() { return *Omberly::DX7ii::acedTruss(); }
const SingleBankTruss& bank() { return *ACED::bankTruss(); }

/// The message a parameter change sends, the body already holding the value.
Bytes sentFor(const SinglePatchTruss& truss, const SynthPath& path, int value, int channel = 0) {
  FakeEditor editor;
  editor.channel = channel;
  Bytes body(49, 0);
  truss.setValue(body, path, value);
  const auto messages = ACED::paramTransform().fn(editor, body, path, truss.parm(path), value);
  // An empty result stands for no message or more than one. The expected messages are not empty,
  // so the calling test then fails.
  if (!messages || messages->size() != 1) return {};
  EXPECT_EQ((*messages)[0].second, 10);
  return (*messages)[0].first.bytes();
}

/// The 35 packed bytes of one ACED in the bank's message.
Bytes packed(const Bytes& body) {
  // The voice goes into slot 0, whose 35 bytes follow the six bytes in front and so are bytes 6 to
  // 40.
  BankBody b = bank().core.initBodyData;
  b[0] = body;
  const Bytes file = bank().fileData(b);
  return Bytes(file.begin() + 6, file.begin() + 41);
}

}  // namespace

TEST(TX802ACED, DumpOfAZeroBody) {
  // 0x00, 0x31 is the length 49 in two groups of seven bits. Six bytes in front, the data, a
  // checksum and the end byte make 57. Zeros sum to 0, so the checksum is 0 too.
  Bytes expected{0xF0, 0x43, 0x00, 0x05, 0x00, 0x31};
  expected.insert(expected.end(), 49, 0x00);
  expected.insert(expected.end(), {0x00, 0xF7});
  EXPECT_EQ(aced().fileData(Bytes(49, 0)), expected);
  EXPECT_EQ(aced().displayId(), "Voice.aced");
  EXPECT_EQ(aced().fileDataCount(), 57);
}

TEST(TX802ACED, ParsesBytesSixToFiftyFourWhateverTheChecksum) {
  Bytes body(49);
  for (std::size_t k = 0; k < 49; ++k) body[k] = static_cast<std::uint8_t>(k + 1);
  Bytes message = Omberly::sysexData(0, {0x05, 0x00, 0x31}, body);
  // The checksum sits at 6 + 49 = 55, and exclusive-or with a nonzero number changes it whatever
  // it was.
  message[55] ^= 0x11;
  ConsoleCapture capture;
  EXPECT_EQ(aced().bodyData(message), body);
  EXPECT_EQ(capture.lines().size(), 1u);  // the wrong checksum is told, the data kept
}

TEST(TX802ACED, ParameterChanges) {
  struct Case {
    SynthPath path;
    int value, channel;
    Bytes message;
  };
  // The third byte is 0x10 plus the channel, so channel 3 gives 0x13. The fifth is the parameter
  // number and the sixth the value. Operators count backwards: scale mode of operator 0 is number
  // 5, and amp mod of operator 5 follows as 6.
  const Case cases[] = {
      {{foot, i(1), pitch}, 50, 0, {0xF0, 0x43, 0x10, 0x18, 0x40, 0x32, 0xF7}},
      {{op, i(0), scale, mode}, 1, 0, {0xF0, 0x43, 0x10, 0x18, 0x05, 0x01, 0xF7}},
      {{op, i(5), amp, mod}, 7, 0, {0xF0, 0x43, 0x10, 0x18, 0x06, 0x07, 0xF7}},
      {{pitch, env, rate, scale}, 7, 3, {0xF0, 0x43, 0x13, 0x18, 0x26, 0x07, 0xF7}},
      {{foot, slider}, 1, 15, {0xF0, 0x43, 0x1F, 0x18, 0x49, 0x01, 0xF7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath());
    EXPECT_EQ(sentFor(aced(), c.path, c.value, c.channel), c.message);
  }
}

TEST(TX802ACED, MonoModesOfTheTwoModels) {
  const auto* tx = aced().parm({mono});
  const auto* ii = dx7iiAced().parm({mono});
  ASSERT_TRUE(tx && ii);
  EXPECT_EQ(tx->span.options(), (OptionMap{{0, "Poly"}, {1, "Mono"}}));
  EXPECT_EQ(ii->span.options(), (OptionMap{{0, "Poly"}, {1, "Mono"}, {2, "Uni Poly"}, {3, "Uni Mono"}}));
  EXPECT_EQ(ii->b, 15);
  EXPECT_EQ(sentFor(dx7iiAced(), {mono}, 3, 2), (Bytes{0xF0, 0x43, 0x12, 0x18, 0x0F, 0x03, 0xF7}));
  // Everything else is shared.
  EXPECT_EQ(ACED::parms().size(), 49u);
  EXPECT_EQ(dx7iiAced().parms.size(), aced().parms.size());
}

TEST(TX802ACED, RandomVoicesBringNoControllerModulation) {
  // The fixed seed repeats the same draws on each run. The source holds gen by reference, so gen
  // is declared first and outlives it.
  std::mt19937 gen(27);
  ScopedRandomSource source([&gen](std::uint32_t n) { return static_cast<std::uint32_t>(gen() % n); });
  const SynthPath zeros[] = {{modWheel, pitch}, {modWheel, amp},    {modWheel, env, bias},   {foot, pitch},       {foot, amp},
                             {foot, env, bias}, {foot, volume},     {breath, pitch},         {breath, amp},       {breath, env, bias},
                             {aftertouch, pitch}, {aftertouch, amp}, {aftertouch, env, bias}, {porta, step},     {porta, sp::time}};
  int unisonSeen = 0;
  for (int round = 0; round < 20; ++round) {
    const SynthPathInts v = aced().randomize();
    // A path missing from the result does not equal 0, so the zeros must be set and not just left
    // out.
    for (const auto& path : zeros) EXPECT_EQ(v[path], 0) << path.stringPath();
    EXPECT_EQ((v[SynthPath{breath, pitch, bias}]), 50);
    EXPECT_EQ((v[SynthPath{aftertouch, pitch, bias}]), 50);
    if (v[SynthPath{unison, detune}].value_or(0) != 0) ++unisonSeen;
  }
  EXPECT_GT(unisonSeen, 0);  // the rest stays random
}

TEST(TX802ACED, InitialData) {
  const Bytes& init = aced().core.initBodyData;
  ASSERT_EQ(init.size(), 49u);
  EXPECT_EQ(aced().getValue(init, {bend, range}), 2);
  EXPECT_EQ(aced().getValue(init, {modWheel, pitch}), 50);
  EXPECT_EQ(aced().getValue(init, {breath, pitch, bias}), 50);
  EXPECT_EQ(aced().getValue(init, {aftertouch, pitch, bias}), 50);
  // The four values above are the four nonzero bytes, so this count shows that the other 45 are
  // zero.
  int nonZero = 0;
  for (auto b : init) nonZero += b != 0;
  EXPECT_EQ(nonZero, 4);
  const Bytes file = aced().fileData(init);
  EXPECT_EQ(file.size(), 57u);
  EXPECT_EQ(aced().fileData(aced().bodyData(file)), file);
}

TEST(TX802ACEDBank, PackedFields) {
  struct Case {
    std::vector<std::pair<SynthPath, int>> values;
    int byte;
    std::uint8_t expected;
  };
  // Fields share bytes, and the expected byte shows their places. In byte 5 the bend range sits
  // above the two bits of mono: 12 * 4 + 3 = 0x33. Byte 6 is 2 * 16 + 12 = 0x2C and byte 7 is 12 *
  // 2 + 1 = 0x19. Mono 3 is stored here although this model's options are 0 and 1.
  const Case cases[] = {
      {{{{op, i(0), scale, mode}, 1}}, 0, 0x20},
      {{{{op, i(5), scale, mode}, 1}}, 0, 0x01},
      {{{{op, i(0), amp, mod}, 7}}, 3, 0x38},
      {{{{op, i(5), amp, mod}, 7}}, 1, 0x07},
      {{{{pitch, env, range}, 3}, {{lfo, trigger, mode}, 1}, {{velo, pitch, sens}, 1}, {{sp::random, pitch}, 7}}, 4, 0x7F},
      {{{{mono}, 3}, {{bend, range}, 12}}, 5, 0x33},
      {{{{unison, detune}, 7}, {{foot, slider}, 1}}, 34, 0x0F},
      {{{{bend, step}, 12}, {{bend, mode}, 2}}, 6, 0x2C},
      {{{{porta, mode}, 1}, {{porta, step}, 12}}, 7, 0x19},
      {{{{foot, i(1), pitch}, 99}}, 26, 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.byte);
    Bytes body(49, 0);
    for (const auto& [path, value] : c.values) aced().setValue(body, path, value);
    const Bytes p = packed(body);
    for (int k = 0; k < 35; ++k) EXPECT_EQ(p[static_cast<std::size_t>(k)], k == c.byte ? c.expected : 0) << "byte " << k;
  }
}

TEST(TX802ACEDBank, ZeroBankMessage) {
  // The length 0x08, 0x60 is 8 * 128 + 96 = 1120, or 32 voices of 35 bytes.
  Bytes expected{0xF0, 0x43, 0x00, 0x06, 0x08, 0x60};
  expected.insert(expected.end(), 1120, 0x00);
  expected.insert(expected.end(), {0x00, 0xF7});
  EXPECT_EQ(bank().fileData(BankBody(32, Bytes(49, 0))), expected);
  EXPECT_EQ(bank().displayId(), "Voice.aced.bank");
  EXPECT_EQ(bank().fileDataCount(), 1128);
}

// Byte 25 and the bits no field owns are read past and written as 0; every field comes back.
TEST(TX802ACEDBank, UnpackAndPackAgain) {
  std::mt19937 gen(8);
  Bytes packedIn(35 * 32);
  for (auto& b : packedIn) b = static_cast<std::uint8_t>(gen() & 0x7F);
  ConsoleCapture capture;
  const BankBody body = bank().bodyData(Omberly::sysexData(0, {0x06, 0x08, 0x60}, packedIn));
  ASSERT_EQ(body.size(), 32u);
  const Bytes file = bank().fileData(body);
  ASSERT_EQ(file.size(), 1128u);
  // A mask marks the bits that fields own: 0x3F in byte 0 for the one-bit scale modes, 0x0F in
  // byte 34 for three bits and one, and 0x00 in byte 25. A field that moves in the packing needs
  // its mask changed here.
  const std::uint8_t used[35] = {0x3F, 0x3F, 0x3F, 0x3F, 0x7F, 0x3F, 0x3F, 0x1F, 0x7F, 0x7F, 0x7F, 0x7F,
                                 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F,
                                 0x7F, 0x00, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x7F, 0x0F};
  for (std::size_t s = 0; s < 32; ++s) {
    for (std::size_t k = 0; k < 35; ++k) {
      ASSERT_EQ(file[6 + s * 35 + k], packedIn[s * 35 + k] & used[k]) << "slot " << s << " byte " << k;
    }
  }
  // Byte 25 alone makes no difference.
  Bytes other = packedIn;
  other[25] = 0x7F;
  packedIn[25] = 0;
  EXPECT_EQ(bank().bodyData(Omberly::sysexData(0, {0x06, 0x08, 0x60}, other))[0],
            bank().bodyData(Omberly::sysexData(0, {0x06, 0x08, 0x60}, packedIn))[0]);
}

TEST(TX802ACEDBank, InitialDataAndTheDX7IIBank) {
  const BankBody& init = bank().core.initBodyData;
  ASSERT_EQ(init.size(), 32u);
  for (const auto& v : init) EXPECT_EQ(v, aced().core.initBodyData);
  const Bytes file = bank().fileData(init);
  EXPECT_EQ(file.size(), 1128u);
  EXPECT_EQ(bank().fileData(bank().bodyData(file)), file);

  const auto& ii = *Omberly::DX7ii::acedBankTruss();
  BankBody body = ii.core.initBodyData;
  // Mono 3 needs both bits of its packed field, and slot 9 shows that a voice comes back in its
  // own place.
  dx7iiAced().setValue(body[9], {mono}, 3);
  const BankBody back = ii.bodyData(ii.fileData(body));
  EXPECT_EQ(dx7iiAced().getValue(back[9], {mono}), 3);
}

}  // namespace TX802ACEDTests
