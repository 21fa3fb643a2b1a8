// The ESQ-1 voice: its parameter table and packing, voices and banks read from and written to
// nibble-coded dumps, the SQ-80's extra bits, and random voices.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Fixtures/SeededRandom.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"
#include "Zephrin/ESQ1/ESQ1.h"

// Names of this file stay its own where test files are compiled together.
namespace ESQ1VoiceTests {

using namespace zv;
using namespace zv::sp;
using namespace Zephrin;

namespace {

const SinglePatchTruss& voice() { return *ESQ1::voiceTruss(); }
const SinglePatchTruss& sq80() { return *SQ80::voiceTruss(); }

/// 102 bytes, each 0-127: every bit the instrument sends, whatever it means.
Bytes seededBody(std::uint32_t seed) {
  // The standard fixes the sequence of mt19937, so a seed gives the same body on every platform
  // and a failing seed can be run again.
  std::mt19937 gen(seed);
  Bytes body(ESQ1::bodyCount);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0x7F);
  return body;
}

Bytes zeroBody() { return Bytes(ESQ1::bodyCount, 0); }

// Works on a copy of the body and returns it, so the caller's bytes stay as they were unless the
// result is assigned back.
Bytes set(const SinglePatchTruss& truss, Bytes body, const SynthPath& path, int value) {
  truss.setValue(body, path, value);
  return body;
}

}  // namespace

TEST(ESQ1Voice, OneHundredThirtyTwoParametersNumberedByPosition) {
  const auto& parms = ESQ1::parms();
  ASSERT_EQ(parms.size(), 132u);
  for (std::size_t k = 0; k < parms.size(); ++k) {
    // The number is the position in the table, and it is also the number sent to the instrument.
    // Inserting or moving an entry would renumber those after it.
    EXPECT_EQ(parms[k].p, static_cast<int>(k)) << parms[k].path.stringPath();
    EXPECT_FALSE(parms[k].label) << parms[k].path.stringPath();
  }
  EXPECT_EQ(voice().parms.size(), 132u);

  // p is the parameter number and b the byte in the body. Without bits, the parameter either takes
  // the whole byte or, like the LFO source, is spread over several.
  struct Row {
    SynthPath path;
    int p, b;
    std::optional<IntRange> bits;
  };
  // Numbers and bytes follow different orders, so both are checked. Envelope 3 starts at number 3
  // * 10 = 30, but at byte 6 + 3 * 10 = 36, behind the six characters of the name.
  const std::vector<Row> rows{
      {{env, i(3), level, i(0)}, 30, 36, IntRange{1, 7}},
      {{env, i(3), sp::time, key}, 39, 45, std::nullopt},
      {{lfo, i(2), mod, src}, 63, 55, std::nullopt},
      {{osc, i(2), wave}, 83, 83, std::nullopt},
      {{amp, i(2), level}, 100, 84, IntRange{1, 6}},
      {{amp, i(3), mod, amt}, 106, 88, IntRange{1, 6}},
      {{split, pt}, 131, 96, IntRange{0, 6}},
  };
  for (const auto& r : rows) {
    const Parm* parm = voice().parm(r.path);
    // Stops the test here on an unknown path, since the pointer is dereferenced next.
    ASSERT_NE(parm, nullptr) << r.path.stringPath();
    EXPECT_EQ(parm->p, r.p) << r.path.stringPath();
    EXPECT_EQ(parm->b, r.b) << r.path.stringPath();
    EXPECT_EQ(parm->bits, r.bits) << r.path.stringPath();
  }
  // The value 2 is left out of the menu, though the two stored bits can hold it.
  EXPECT_EQ(voice().parm({split, direction})->span.options(), (OptionMap{{0, "Off"}, {1, "Lower"}, {3, "Upper"}}));
  EXPECT_EQ(voice().parm({osc, i(0), mod, i(0), src})->span.options().at(15), "Off");
  // Programs are stored from 0 and shown from 1, so the last of the forty reads "40".
  EXPECT_EQ(voice().parm({split, pgm})->span.options().at(39), "40");
  EXPECT_EQ(voice().parm({osc, i(0), wave})->span.options().size(), 32u);
}

TEST(ESQ1Voice, SharedBytesKeepTheirOtherBits) {
  // The LFO source's two pieces sit above the two levels of its LFO.
  Bytes body = zeroBody();
  // 0x2A and 0x15 are alternating bits within the low six, so a write that spills into either
  // level changes it visibly.
  body[55] = 0x2A;
  body[56] = 0x15;
  // 9 is binary 1001. Its upper half 10 goes to the top two bits of byte 55 (0x80), its lower half
  // 01 to those of byte 56 (0x40).
  body = set(voice(), body, {lfo, i(2), mod, src}, 9);
  EXPECT_EQ(body[55], 0x80 | 0x2A);
  EXPECT_EQ(body[56], 0x40 | 0x15);
  EXPECT_EQ(voice().getValue(body, {lfo, i(2), mod, src}), 9);
  EXPECT_EQ(voice().getValue(body, {lfo, i(2), level, i(0)}), 0x2A);
  EXPECT_EQ(voice().getValue(body, {lfo, i(2), level, i(1)}), 0x15);

  // The split direction sits above the split key and the split program.
  body = zeroBody();
  body[96] = 60;
  body[98] = 7;
  // 3 sets both direction bits: the high one is bit 7 of byte 96, the low one bit 7 of byte 98.
  body = set(voice(), body, {split, direction}, 3);
  EXPECT_EQ(body[96], 0x80 | 60);
  EXPECT_EQ(body[98], 0x80 | 7);
  body = set(voice(), body, {split, direction}, 1);
  // Going from 3 to 1 must clear the high bit as well as keep the low one, so byte 96 falls back
  // to the bare key, 60.
  EXPECT_EQ(body[96], 60);
  EXPECT_EQ(body[98], 0x80 | 7);
  Bytes upperAlone = zeroBody();
  upperAlone[96] = 0x80;
  // The high bit alone reads as 2. Unpacking returns what the bits say, even where the menu has no
  // such choice.
  EXPECT_EQ(voice().getValue(upperAlone, {split, direction}), 2);
  // The two bits live in bytes 96 and 98, and byte 97 between them must not be touched.
  EXPECT_EQ(set(voice(), zeroBody(), {split, direction}, 3)[97], 0);

  // Octave and semitone share the oscillator's byte.
  body = zeroBody();
  // The byte is (octave + 3) * 12 + semitone, so 43 is octave 0, semitone 7. Octave 2 makes it 5 *
  // 12 + 7 = 67, and semitone 0 then leaves 60.
  body[58] = 43;
  body = set(voice(), body, {osc, i(0), octave}, 2);
  EXPECT_EQ(body[58], 67);
  body = set(voice(), body, {osc, i(0), semitone}, 0);
  EXPECT_EQ(body[58], 60);
  EXPECT_EQ(voice().getValue(body, {osc, i(0), octave}), 2);
  // The lowest octave is stored as 0, so an all-zero byte reads as octave -3 and not as octave 0.
  EXPECT_EQ(voice().getValue(set(voice(), zeroBody(), {osc, i(1), octave}, -3), {osc, i(1), octave}), -3);
}

TEST(ESQ1Voice, NegativeValuesAreSevenBitTwosComplement) {
  struct Case {
    SynthPath path;
    int value;
    int stored;  // the byte, the field at its bits
  };
  // A negative value is stored as 128 + value, then shifted to its bits: -63 becomes 65, or 0x41,
  // and sits one bit up in an oscillator slot but unshifted in the pan slot.
  const std::vector<Case> cases{
      {{osc, i(0), mod, i(0), amt}, -1, 0x7F << 1},     {{osc, i(0), mod, i(0), amt}, -63, 0x41 << 1},
      {{osc, i(0), mod, i(0), amt}, 63, 63 << 1},       {{pan, mod, amt}, -63, 0x41},
      {{env, i(0), level, i(2)}, -20, (128 - 20) << 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.stringPath() + " " + std::to_string(c.value));
    const Bytes body = set(voice(), zeroBody(), c.path, c.value);
    // Compares the whole byte and not just the field, so a stray bit beside the field fails too.
    EXPECT_EQ(body[static_cast<std::size_t>(*voice().parm(c.path)->b)], c.stored);
    EXPECT_EQ(voice().getValue(body, c.path), c.value);
  }
  // A signed whole byte stores -1 as 7F and reads it back.
  Parm whole = *voice().parm({osc, i(0), mod, i(0), amt});
  // Without a bit range the parameter takes the whole byte, yet a negative value must still be cut
  // to seven bits: -1 is 7F, not FF.
  whole.bits.reset();
  Bytes body = zeroBody();
  ESQ1::pack(body, whole, -1);
  EXPECT_EQ(body[61], 0x7F);
  EXPECT_EQ(ESQ1::unpack(body, whole), -1);
}

TEST(ESQ1Voice, DumpsAreFramedNibbles) {
  // Byte 3 is the channel and byte 4 the command, 01 for a single voice. With 102 * 2 = 204
  // nibbles and the closing F7 the dump is 210 bytes long.
  Bytes expected{0xF0, 0x0F, 0x02, 0x00, 0x01};
  expected.insert(expected.end(), 204, 0x00);
  expected.push_back(0xF7);
  EXPECT_EQ(voice().fileData(zeroBody()), expected);

  Bytes body = zeroBody();
  body[0] = 0x5A;
  const Bytes file = voice().fileData(body);
  // The low nibble goes first: 0x5A is sent as 0A, 05. Swapping them would still give a dump of
  // valid length and form.
  EXPECT_EQ(file[5], 0x0A);
  EXPECT_EQ(file[6], 0x05);

  // A dump behind another message still reads: the voice is taken from the end.
  const Bytes seeded = seededBody(7);
  const Bytes dump = voice().fileData(seeded);
  // Ten bytes of another message stand before the dump, so a reader counting from the front would
  // take its nibbles from the wrong place.
  const Bytes begin{0xF0, 0x0F, 0x02, 0x00, 0x0E, 0x26, 0x59, 0x22, 0x55, 0xF7};
  Bytes both = begin;
  both.insert(both.end(), dump.begin(), dump.end());
  EXPECT_EQ(voice().bodyData(both), seeded);
  // The 204 nibbles alone read as the same voice.
  const Bytes nibbles(dump.begin() + 5, dump.end() - 1);
  EXPECT_EQ(ESQ1::voiceFromMidi().call({MidiMessage::sysex(nibbles)}), seeded);

  // 204 is the bare nibbles and 210 the framed dump. The near misses and the length of a bank,
  // 8166, are refused.
  for (int size : {204, 210}) EXPECT_TRUE(voice().isValidSize(size)) << size;
  for (int size : {209, 211, 8166}) EXPECT_FALSE(voice().isValidSize(size)) << size;
}

TEST(ESQ1Voice, VoicesRoundTripAndTheInitialVoiceIsNamed) {
  const Bytes& init = voice().core.initBodyData;
  ASSERT_EQ(init.size(), 102u);
  EXPECT_EQ(voice().getName(init), "INIT");
  const Bytes initFile = voice().fileData(init);
  ASSERT_EQ(initFile.size(), 210u);
  // Goes from file to body to file, while the seeded voices below go from body to file to body.
  // Together they show that neither direction loses anything.
  EXPECT_EQ(voice().fileData(voice().bodyData(initFile)), initFile);
  for (std::uint32_t seed = 1; seed <= 5; ++seed) {
    const Bytes body = seededBody(seed);
    EXPECT_EQ(voice().bodyData(voice().fileData(body)), body) << seed;
  }
  // Names are upper-cased and cut to six characters; read back as they stand.
  Bytes named = zeroBody();
  // The name takes the first six bytes of the body, so a longer one must be cut or it would run
  // into the first envelope's bytes.
  voice().setName(named, "bright pad");
  EXPECT_EQ(std::string(named.begin(), named.begin() + 6), "BRIGHT");
  EXPECT_EQ(voice().getName(named), "BRIGHT");
}

TEST(ESQ1Voice, BankOfFortyInOneDump) {
  BankBody voices;
  // Every voice gets a seed of its own, 100 to 139, so voices stored in the wrong order or twice
  // would show in the comparison.
  for (std::uint32_t seed = 0; seed < 40; ++seed) voices.push_back(seededBody(100 + seed));
  const auto& bank = *ESQ1::bankTruss();
  const Bytes file = bank.fileData(voices);
  // 5 bytes of header + 40 * 204 nibbles + 1 closing byte = 8166. Voices carry no frames of their
  // own inside the bank.
  ASSERT_EQ(file.size(), 8166u);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 5), (Bytes{0xF0, 0x0F, 0x02, 0x00, 0x02}));
  EXPECT_EQ(file.back(), 0xF7);
  // Voice 39 is at offsets 7961-8164.
  const Bytes last = voice().fileData(voices[39]);
  // Voice 39 begins at 5 + 39 * 204 = 7961. Its nibbles must equal those of a single dump of the
  // same voice, once that dump's frame is removed.
  EXPECT_EQ(Bytes(file.begin() + 7961, file.begin() + 8165), Bytes(last.begin() + 5, last.end() - 1));
  EXPECT_EQ(bank.bodyData(file), voices);
  EXPECT_TRUE(bank.isValidFileData(file));
  EXPECT_FALSE(bank.isValidSize(8165));

  const Bytes initBank = bank.fileData(bank.core.initBodyData);
  ASSERT_EQ(initBank.size(), 8166u);
  EXPECT_EQ(bank.fileData(bank.bodyData(initBank)), initBank);
  EXPECT_EQ(bank.core.initBodyData.size(), 40u);
}

TEST(ESQ1Voice, TakesItsOwnDumpsAndBareNibblesOnly) {
  const Bytes dump = voice().fileData(seededBody(11));
  const Bytes nibbles(dump.begin() + 5, dump.end() - 1);
  Bytes fromChannel5 = dump;
  // The channel byte counts from zero, so 5 is channel 6. A dump is accepted on another channel
  // than the 0 that fileData writes.
  fromChannel5[3] = 0x05;
  Bytes otherMaker = dump;
  otherMaker[1] = 0x43;
  Bytes bankCommand = dump;
  // 02 is the command of a bank. The length still fits a voice, so only the command tells this
  // message apart.
  bankCommand[4] = 0x02;
  // 204 bytes that are not all nibbles: a message of another instrument of that length.
  Bytes otherMessage(204, 0x00);
  // F0 and F7 are above 0x0F. That is how a framed message of exactly 204 bytes is told from bare
  // nibbles, which have no header to check.
  otherMessage.front() = 0xF0;
  otherMessage.back() = 0xF7;
  Bytes notNibbles = nibbles;
  // 0x10 is the smallest value that is no nibble, and one such byte anywhere is enough to refuse
  // the file.
  notNibbles[100] = 0x10;
  const auto& bank = *ESQ1::bankTruss();
  const Bytes bankFile = bank.fileData(bank.core.initBodyData);
  Bytes bankOfOtherMaker = bankFile;
  bankOfOtherMaker[2] = 0x03;

  // The truss is held by reference to the common base, so voices and banks go through the same
  // check in one table.
  const struct {
    const char* what;
    const SysexTruss& truss;
    Bytes file;
    bool taken;
  } cases[] = {
      {"its dump", voice(), dump, true},
      {"its dump on channel 6", voice(), fromChannel5, true},
      {"its nibbles without the frame", voice(), nibbles, true},
      {"the SQ-80's dump", sq80(), sq80().fileData(sq80().core.initBodyData), true},
      {"another maker's dump", voice(), otherMaker, false},
      {"a message of another command", voice(), bankCommand, false},
      {"another instrument's 204-byte message", voice(), otherMessage, false},
      {"204 bytes that are not all nibbles", voice(), notNibbles, false},
      {"its bank", bank, bankFile, true},
      {"a bank of another model", bank, bankOfOtherMaker, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.truss.isValidFileData(c.file), c.taken) << c.what;
  // A file of the nibbles alone opens as the voice they hold, not as stray bytes around no message.
  EXPECT_EQ(voice().bodyData(nibbles), seededBody(11));
  // Both forms must give the same result here too, whether or not the frame is present.
  EXPECT_EQ(voice().parseAnyBodyData(nibbles), voice().parseAnyBodyData(dump));
  // Only a dump comes from the instrument.
  EXPECT_TRUE(voice().isCompleteFetch(dump));
  // Stricter than the check for files: bare nibbles are accepted from a file but do not complete a
  // fetch.
  EXPECT_FALSE(voice().isCompleteFetch(nibbles));
}

TEST(ESQ1Voice, SQ80ReadsTheExtraBitsAndSeventyFiveWaves) {
  // The table has 143 entries, while the voice built from it holds 140 parameters.
  EXPECT_EQ(SQ80::parms().size(), 132u + 8u + 3u);
  EXPECT_EQ(sq80().parms.size(), 140u);
  // The ESQ-1's 32 waves, then 43 more.
  const auto sq80Waves = sq80().parm({osc, i(1), wave})->span.options();
  const auto esq1Waves = voice().parm({osc, i(1), wave})->span.options();
  EXPECT_EQ(sq80Waves.size(), 75u);
  EXPECT_EQ(sq80Waves.at(32), "Saw 2");
  ASSERT_EQ(esq1Waves.size(), 32u);
  // The first 32 waves keep their numbers, so a wave number stored by an ESQ-1 voice names the
  // same wave on the SQ-80.
  for (const auto& [value, text] : esq1Waves) EXPECT_EQ(sq80Waves.at(value), text) << value;

  Bytes body = set(sq80(), zeroBody(), {osc, i(1), wave}, 74);
  // 74 is 0x4A, beyond the 32 waves of the ESQ-1. It is stored in byte 73 although the parameter's
  // number is 75.
  EXPECT_EQ(body[73], 0x4A);
  EXPECT_EQ(sq80().parm({osc, i(1), wave})->span.options().at(74), "Drums 5");
  EXPECT_EQ(sq80().parm({osc, i(1), wave})->p, 75);

  body = zeroBody();
  body = set(sq80(), body, {env, i(2), level, velo}, 40);
  body = set(sq80(), body, {env, i(2), velo, extra}, 1);
  // The level takes the bits from 2 up and the extra bit is bit 0: 40 * 4 + 1 = 161. Writing the
  // second must leave the first in place.
  EXPECT_EQ(body[33], (40 << 2) | 1);
  body = set(sq80(), body, {env, i(0), sp::time, i(3)}, 20);
  body = set(sq80(), body, {env, i(0), release, extra}, 1);
  EXPECT_EQ(body[12], 0x80 | 20);
  // An extra bit has the number of the parameter it shares a byte with, because the two are sent
  // as one value.
  EXPECT_EQ(sq80().parm({env, i(2), velo, extra})->p, 23);
  EXPECT_EQ(sq80().parm({env, i(0), release, extra})->p, 8);

  // The same bytes read alike for every parameter both models know.
  for (std::uint32_t seed = 1; seed <= 3; ++seed) {
    const Bytes seeded = seededBody(seed);
    for (const auto& parm : ESQ1::parms()) {
      // The models list 32 and 75 waves, so the oscillator wave is the one parameter left out of
      // the comparison.
      if (parm.path.back() == wave && parm.path.front() == osc) continue;
      EXPECT_EQ(voice().getValue(seeded, parm.path), sq80().getValue(seeded, parm.path)) << parm.path.stringPath();
    }
  }
}

TEST(ESQ1Voice, RandomVoicesAreNeverSplitOrLayered) {
  ScopedRandomSource source(zv::testing::seeded(2026));
  for (const SinglePatchTruss* truss : {&voice(), &sq80()}) {
    for (int round = 0; round < 100; ++round) {
      const auto values = truss->randomize();
      // A path missing from the random values would not equal 0, so this also requires that the
      // zero is written out. Otherwise the old setting could survive in the voice.
      ASSERT_EQ(values[(SynthPath{split, layer})], 0) << round;
      ASSERT_EQ(values[SynthPath{layer}], 0) << round;
      ASSERT_EQ(values[(SynthPath{split, direction})], 0) << round;
      // The rest is random: an envelope level over a hundred rounds is not always the same.
      Bytes body = zeroBody();
      for (const auto& [path, value] : values) truss->setValue(body, path, value);
      // Checked once more on the packed bytes: the direction bits share bytes 96 and 98 with the
      // split key and split program, whose random values must not spill into them.
      EXPECT_EQ(truss->getValue(body, {split, direction}), 0);
    }
  }
  std::set<int> levels;
  // -100 lies below the lowest level, -63, so a missing value cannot pass for a real one.
  for (int round = 0; round < 20; ++round) levels.insert(voice().randomize()[SynthPath{env, i(0), level, i(0)}].value_or(-100));
  EXPECT_GT(levels.size(), 1u);
}

}  // namespace ESQ1VoiceTests
