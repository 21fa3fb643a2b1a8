// The Matrix voice: its parameter table, its messages to a memory and to the edit buffer, the
// name coding, the bank of 100 and the random voice.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "Talmund/Matrix/Matrix.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MatrixVoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Talmund;

namespace {

const SinglePatchTruss& voice6() { return *Matrix6::voiceTruss(); }
const SinglePatchTruss& voice1000() { return *Matrix1000::voiceTruss(); }

/// A body whose every parameter holds a value within its span, and a name.
Bytes seededBody(std::uint32_t seed) {
  // The same seed gives the same voice again, so a failing case can be repeated. The distribution
  // includes both ends, so lo and hi can be drawn too.
  std::mt19937 gen(seed);
  Bytes body(Matrix6::bodyCount, 0);
  for (const auto& parm : Matrix6::voiceParms()) {
    const IntRange range = parm.span.range();
    std::uniform_int_distribution<int> pick(range.lo, range.hi);
    voice6().setValue(body, parm.path, pick(gen));
  }
  // A name holds eight characters. The largest seed used in these tests, 199, gives "SEED 199",
  // which just fits.
  voice6().setName(body, "SEED " + std::to_string(seed));
  return body;
}

// Gives nullopt for a value that has no text, so that a gap in the options can be tested for. The
// path must be one of the voice's parameters, as the result of parm() is dereferenced unchecked.
std::optional<std::string> optionText(const SynthPath& path, int value) {
  // The options are held in a local so that the iterator found and the end() it is compared with
  // belong to the same map.
  const auto options = voice6().parm(path)->span.options();
  const auto found = options.find(value);
  if (found == options.end()) return std::nullopt;
  return found->second;
}

}  // namespace

TEST(MatrixVoice, OneHundredTwentySixParametersOneToEachByte) {
  const auto& parms = Matrix6::voiceParms();
  ASSERT_EQ(parms.size(), 126u);
  std::set<int> bytes;
  std::set<std::string> paths;
  for (const auto& parm : parms) {
    SCOPED_TRACE(parm.path.stringPath());
    // An assertion and not an expectation, because the byte is dereferenced further down.
    ASSERT_TRUE(parm.b);
    ASSERT_TRUE(parm.p);
    EXPECT_FALSE(parm.bits);
    EXPECT_FALSE(parm.label);
    bytes.insert(*parm.b);
    paths.insert(parm.path.stringPath());
  }
  // 126 different bytes with 8 as the lowest and 133 as the highest leave no gap, since 133 - 8 +
  // 1 = 126. Two parameters sharing a byte would make the set smaller. Bytes 0 to 7 are left for
  // the name.
  EXPECT_EQ(bytes.size(), 126u);
  EXPECT_EQ(*bytes.begin(), 8);
  EXPECT_EQ(*bytes.rbegin(), 133);
  EXPECT_EQ(paths.size(), 126u);

  struct Case {
    SynthPath path;
    int b, p;
    IntRange range;
  };
  // The modulation slots take three bytes apiece from 104 on, in the order source, amount,
  // destination: the amount of slot 3 is at 104 + 3 × 3 + 1 = 114. Their p is negative, the slot
  // number plus one with a minus sign, so slot 0 has -1 and slot 9 has -10.
  for (const auto& c : std::vector<Case>{
           {{key, mode}, 8, 48, {0, 3}},
           {{osc, i(1), detune}, 19, 12, {-31, 31}},
           {{cutoff}, 26, 21, {0, 127}},
           {{lfo, i(1), speed}, 42, 90, {0, 63}},
           {{lfo, i(1), sample, src}, 47, 98, {1, 20}},
           {{lfo, i(1), amp}, 48, 94, {0, 63}},
           {{env, i(1), lfo, trigger, mode}, 65, 69, {0, 3}},
           {{env, i(2), trigger, mode}, 67, 77, {0, 7}},
           {{env, i(2), mode}, 75, 78, {0, 3}},
           {{trk, src}, 76, 33, {1, 20}},
           {{trk, pt, i(0)}, 77, 34, {0, 63}},
           {{trk, pt, i(4)}, 81, 38, {0, 63}},
           {{amp, i(0), velo, amt}, 92, 28, {-63, 63}},
           {{lfo, i(1), speed, key, amt}, 103, 91, {-63, 63}},
           {{mod, i(0), src}, 104, -1, {0, 20}},
           {{mod, i(3), amt}, 114, -4, {-63, 63}},
           {{mod, i(9), dest}, 133, -10, {0, 32}},
       }) {
    SCOPED_TRACE(c.path.stringPath());
    const Parm* parm = voice6().parm(c.path);
    ASSERT_NE(parm, nullptr);
    EXPECT_EQ(parm->b, c.b);
    EXPECT_EQ(parm->p, c.p);
    EXPECT_EQ(parm->span.range(), c.range);
  }
}

TEST(MatrixVoice, OptionTextsAndTheBalance) {
  // The balance is counted from 31, where both oscillators are equal: 30 reads "O2 +1" and 32
  // reads "O1 +1". The upper side is one step longer, so 63 is "O1 +32" while 0 is "O2 +31".
  const std::map<int, std::string> mixTexts{{31, "Equal"}, {0, "O2 +31"}, {30, "O2 +1"}, {32, "O1 +1"}, {63, "O1 +32"}};
  for (const auto& [value, text] : mixTexts) EXPECT_EQ(optionText({mix}, value), text) << value;

  struct Case {
    SynthPath path;
    int value;
    std::optional<std::string> text;
  };
  // A value may lie within a parameter's range and still have no text, as 1 does for the
  // envelope's LFO trigger mode, whose range is 0 to 3. For the sampled source and the tracking
  // source 0 lies outside the range, whereas for a modulation slot it is a real choice, "Unused".
  for (const auto& c : std::vector<Case>{
           {{env, i(1), lfo, trigger, mode}, 1, std::nullopt},
           {{env, i(1), lfo, trigger, mode}, 2, "LFO 1"},
           {{lfo, i(0), sample, src}, 0, std::nullopt},
           {{lfo, i(0), sample, src}, 1, "Env 1"},
           {{trk, src}, 0, std::nullopt},
           {{trk, src}, 20, "Lever 3 (Breath)"},
           {{mod, i(2), src}, 0, "Unused"},
           {{mod, i(2), dest}, 32, "Porta Time"},
           {{osc, i(1), wave}, 4, "Noise"},
           {{osc, i(1), porta}, 2, "Key Track"},
           {{lfo, i(1), wave}, 6, "Sampled Modulation"},
           {{env, i(0), trigger, mode}, 7, "Ext Multi Reset"},
       }) {
    EXPECT_EQ(optionText(c.path, c.value), c.text) << c.path.stringPath() << " " << c.value;
  }
  const IntRange cutoffRange = voice6().parm({cutoff})->span.range();
  EXPECT_TRUE(cutoffRange.contains(127));
  EXPECT_FALSE(cutoffRange.contains(128));
}

TEST(MatrixVoice, TheVoiceMessageSplitsEachByteLowHalfFirst) {
  const Bytes zeros(Matrix6::bodyCount, 0);
  const Bytes atFive = joinedBytes(Matrix6::locationVoice(5).call(zeros, nullptr));
  Bytes expected{0xF0, 0x10, 0x06, 0x01, 0x05};
  // The 134 body bytes become 268 halves. The two bytes added after them are the checksum, 0 for
  // an empty body, and the closing F7.
  expected.insert(expected.end(), 268, 0x00);
  expected.insert(expected.end(), {0x00, 0xF7});
  EXPECT_EQ(atFive, expected);

  // The keyboard mode, body byte 8, as its two halves.
  Bytes body = zeros;
  voice6().setValue(body, {key, mode}, 3);
  const Bytes keyMode = voice6().fileData(body);
  // Body byte n has its low half at 5 + 2n and its high half right after it, so byte 8 is found at
  // 21 and 22.
  EXPECT_EQ(keyMode[21], 0x03);
  EXPECT_EQ(keyMode[22], 0x00);

  // A negative detune is one byte of two's complement, sent as two halves and read back.
  body = zeros;
  voice6().setValue(body, {osc, i(1), detune}, -1);
  EXPECT_EQ(body[19], 0xFF);
  const Bytes detuned = voice6().fileData(body);
  EXPECT_EQ(detuned[5 + 2 * 19], 0x0F);
  EXPECT_EQ(detuned[6 + 2 * 19], 0x0F);
  // Reading back has to restore the sign: the halves 0F 0F join to FF, which must come out as -1
  // and not as 255.
  EXPECT_EQ(voice6().getValue(voice6().bodyData(detuned), {osc, i(1), detune}), -1);

  // The checksum adds the whole bytes, before they are split.
  body = zeros;
  body[10] = 0xFF;
  body[11] = 0xFF;
  body[12] = 0xFF;
  body[13] = 0xA4;  // 3 × FF + A4 = 3A1
  ASSERT_EQ(std::accumulate(body.begin(), body.end(), 0), 0x3A1);
  // The sum 3A1 is cut to seven bits, which leaves 21 hex, at index 5 + 268 = 273. Adding the
  // halves instead would give 90 + 10 + 4 = 104, or 68 hex, so the two ways cannot be confused
  // here.
  EXPECT_EQ(voice6().fileData(body)[273], 0x21);
}

TEST(MatrixVoice, BothFormsReadTheSameBody) {
  const Bytes body = seededBody(7);
  const Bytes memory = voice6().fileData(body);
  const Bytes editBuffer = voice1000().fileData(body);
  ASSERT_EQ(memory.size(), 275u);
  ASSERT_EQ(editBuffer.size(), 275u);
  EXPECT_EQ(Bytes(memory.begin(), memory.begin() + 5), (Bytes{0xF0, 0x10, 0x06, 0x01, 0x00}));
  EXPECT_EQ(Bytes(editBuffer.begin(), editBuffer.begin() + 5), (Bytes{0xF0, 0x10, 0x06, 0x0D, 0x00}));
  // The forms differ in the command byte alone, 01 for a memory and 0D for the edit buffer. From
  // the sixth byte on they are equal, which is why either truss can read the other's file.
  EXPECT_EQ(Bytes(memory.begin() + 5, memory.end()), Bytes(editBuffer.begin() + 5, editBuffer.end()));
  EXPECT_EQ(voice6().bodyData(editBuffer), body);
  EXPECT_EQ(voice1000().bodyData(memory), body);

  // Our own files, and a seeded voice in each form, write and read back unchanged.
  const Bytes init = voice1000().core.initBodyData;
  EXPECT_EQ(voice1000().getName(init), "INIT");
  const Bytes initFile = voice1000().fileData(init);
  EXPECT_EQ(initFile[3], 0x0D);
  for (const auto& parm : Matrix6::voiceParms()) {
    EXPECT_TRUE(parm.span.range().contains(*voice1000().getValue(init, parm.path))) << parm.path.stringPath();
  }
  // Tries both trusses with both bodies, first from body to file and back, then from file to body
  // and back.
  for (const auto* truss : {&voice6(), &voice1000()}) {
    for (const Bytes& b : {init, body}) {
      const Bytes file = truss->fileData(b);
      EXPECT_TRUE(truss->isValidSize(static_cast<int>(file.size())));
      EXPECT_EQ(truss->bodyData(file), b);
      EXPECT_EQ(truss->fileData(truss->bodyData(file)), file);
    }
  }
}

TEST(MatrixVoice, OnlyTheInstrumentsMessagesAreTaken) {
  // Either form of a voice, and banks of either size, on any command or location byte; of the
  // same lengths, no other maker's or model's bytes.
  const Bytes body = seededBody(3);
  const auto& bank = *Matrix6::bankTruss();
  const Bytes bankFile = bank.fileData(BankBody(Matrix6::voiceCount, body));
  ASSERT_EQ(bankFile.size(), 27500u);
  Bytes longBank = bankFile;
  longBank.resize(30404, 0x00);
  // The resize added 2904 bytes, room for ten voices of 275 and 154 bytes more. The loop stops at
  // 30250, because another voice from there would run past the end.
  for (std::size_t at = 27500; at + 275 <= longBank.size(); at += 275) {
    std::copy(bankFile.begin(), bankFile.begin() + 275, longBank.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // Ten more voices and a shorter message of the instrument's after them.
  longBank[30250] = 0xF0;
  longBank[30251] = 0x10;
  longBank[30252] = 0x06;
  // Closes the 154-byte message that begins at 30250. Its F7 is the last byte of the file, so no
  // loose bytes follow it.
  longBank[30403] = 0xF7;
  for (const auto* truss : {&voice6(), &voice1000()}) {
    const Bytes file = truss->fileData(body);
    EXPECT_TRUE(truss->isValidFileData(file));
    // One byte is changed in each copy, so a verdict can be put down to that byte and nothing
    // else.
    Bytes otherMaker = file;
    otherMaker[1] = 0x43;
    Bytes otherModel = file;
    otherModel[2] = 0x07;
    Bytes anyCommand = file;
    anyCommand[3] = 0x02;
    EXPECT_FALSE(truss->isValidFileData(otherMaker));
    EXPECT_FALSE(truss->isValidFileData(otherModel));
    // The right length is not enough: 275 zeros are refused.
    EXPECT_FALSE(truss->isValidFileData(Bytes(275, 0x00)));
    EXPECT_TRUE(truss->isValidFileData(anyCommand)) << "the command byte is not checked";
  }
  EXPECT_TRUE(bank.isValidFileData(bankFile));
  EXPECT_TRUE(bank.isValidFileData(longBank));
  EXPECT_FALSE(bank.isValidFileData(Bytes(27500, 0x00)));
  Bytes foreign = bankFile;
  // Byte 1 of the message at index 50, its maker byte. The other 99 messages are unchanged, so a
  // single foreign one is enough to refuse the whole bank.
  foreign[275 * 50 + 1] = 0x43;
  EXPECT_FALSE(bank.isValidFileData(foreign)) << "one message of another maker";
}

TEST(MatrixVoice, NamesAreSixBitCapitals) {
  Bytes body(Matrix6::bodyCount, 0);
  voice6().setName(body, "brass 1");
  // Letters are made capitals and keep their low six bits: B is 42 hex and becomes 02, while the
  // digit 1 is 31 hex and stays as it is. The name has seven characters, so a space, 20, fills the
  // eighth place.
  EXPECT_EQ(Bytes(body.begin(), body.begin() + 8), (Bytes{0x02, 0x12, 0x01, 0x13, 0x13, 0x20, 0x31, 0x20}));
  EXPECT_EQ(voice6().getName(body), "BRASS 1");

  const Bytes odd{0x1B, 0x3F, 0x00, 0x1A, 0x20, 0x20, 0x20, 0x20};
  std::copy(odd.begin(), odd.end(), body.begin());
  // Codes below 20 hex get 40 added, so 1B reads as "[" and 00 as "@". From 20 up they stand for
  // themselves, as 3F does for "?". The four spaces at the end are dropped.
  EXPECT_EQ(voice6().getName(body), "[?@Z");

  // Longer names are cut to eight.
  voice1000().setName(body, "strings and more");
  // The cut leaves "STRINGS" and the space after it, eight characters, and reading drops that
  // space.
  EXPECT_EQ(voice1000().getName(body), "STRINGS");
}

TEST(MatrixVoice, BanksWriteEveryVoiceToItsMemory) {
  BankBody bank;
  // A different seed for each slot, 100 to 199, so that a voice landing in the wrong slot shows up
  // in the comparison.
  for (int k = 0; k < Matrix6::voiceCount; ++k) bank.push_back(seededBody(static_cast<std::uint32_t>(100 + k)));
  for (const auto* truss : {Matrix6::bankTruss().get(), Matrix1000::bankTruss().get()}) {
    const Bytes file = truss->fileData(bank);
    ASSERT_EQ(file.size(), 27500u);
    const auto messages = SysexParser::midiMessages(file);
    ASSERT_EQ(messages.size(), 100u);
    for (int k = 0; k < 100; ++k) {
      const Bytes m = messages[static_cast<std::size_t>(k)].bytes();
      // Inside a bank both trusses write command 01 with the slot as location, even the
      // Matrix-1000's, whose single voice file uses 0D. A bank goes to memories, not to the edit
      // buffer.
      EXPECT_EQ(Bytes(m.begin(), m.begin() + 5), (Bytes{0xF0, 0x10, 0x06, 0x01, static_cast<std::uint8_t>(k)})) << k;
    }
    EXPECT_EQ(truss->bodyData(file), bank);
    EXPECT_EQ(truss->fileDataCount(), 27500);
    EXPECT_TRUE(truss->isValidSize(27500));
    EXPECT_TRUE(truss->isValidSize(30404));
    EXPECT_FALSE(truss->isValidSize(27499));
  }

  // Messages in reverse order still land at the slot their location names.
  Bytes reversed;
  // Here the voice for slot 99 comes first in the file. Reading by position would turn the bank
  // around, so the slot has to come from the location byte of the message.
  for (int k = 99; k >= 0; --k) {
    const Bytes m = joinedBytes(Matrix6::locationVoice(k).call(bank[static_cast<std::size_t>(k)], nullptr));
    reversed.insert(reversed.end(), m.begin(), m.end());
  }
  EXPECT_EQ(Matrix6::bankTruss()->bodyData(reversed), bank);

  // Our own bank opens.
  const BankBody initBank = Matrix6::bankTruss()->core.initBodyData;
  ASSERT_EQ(initBank.size(), 100u);
  EXPECT_EQ(voice6().getName(initBank[99]), "INIT");
}

TEST(MatrixVoice, RandomVoicesKeepEnvelopeTwoAndTheAmplifiersOpen) {
  // These settings come out the same in every random voice: both amplifier levels and the
  // amplitude of the second envelope at 63, its delay at 0 and its modes at 0.
  const std::map<SynthPath, int> fixed{{{amp, i(0), amt}, 63},  {{amp, i(1), env, i(1), amt}, 63}, {{env, i(1), amp}, 63},
                                       {{env, i(1), delay}, 0}, {{env, i(1), trigger, mode}, 0},   {{env, i(1), lfo, trigger, mode}, 0},
                                       {{env, i(1), mode}, 0}};
  // The velocity amount of the first amplifier may be anything from -63 to 63 in the parameter
  // table. A random voice draws it from the upper half, 0 to 63.
  const std::set<SynthPath> notNegative{{env, i(1), velo}, {amp, i(0), velo, amt}};
  std::set<int> velocities;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    // randomize() takes no generator, so a seeded source is put in place for this pass of the
    // loop. A failure names its seed and can be repeated.
    ScopedRandomSource source(zv::testing::seeded(seed));
    const SynthPathInts values = voice6().randomize();
    ASSERT_EQ(values.count(), 126u) << seed;
    for (const auto& [path, value] : values) {
      const std::string key = path.stringPath();
      // The order matters: a fixed or non-negative parameter would also pass the wider range check
      // in the last branch, so the narrower rules are tried first.
      if (const auto it = fixed.find(path); it != fixed.end()) {
        EXPECT_EQ(value, it->second) << key << " seed " << seed;
      } else if (notNegative.count(path)) {
        EXPECT_TRUE(value >= 0 && value <= 63) << key << " = " << value << " seed " << seed;
        velocities.insert(value);
      } else {
        EXPECT_TRUE(voice6().parm(path)->span.range().contains(value)) << key << " = " << value << " seed " << seed;
      }
    }
  }
  // The velocity amounts are drawn, not fixed.
  EXPECT_GT(velocities.size(), 20u);
}

}  // namespace MatrixVoiceTests
