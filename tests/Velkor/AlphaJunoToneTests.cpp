/*
 * Pins the byte formats of a tone and of a bank of 64. A tone is kept as a 32-byte body in which
 * several values are split over the top bits of bytes that also hold something else, while its
 * 54-byte message gives each parameter a byte of its own. The tests therefore write in one form,
 * read in the other and compare, and bodies of seeded random bytes fill bits that a plain tone
 * would leave at zero. Changes go through the transforms with a fake editor that supplies the
 * channel; file data has channel 0.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/SevenBit.h"
#include "Velkor/AlphaJuno/AlphaJunoTone.h"
#include "Velkor/Rsrc.h"
#include "Velkor/VelkorRsrcFolder.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Console.h"

// Names of this file stay its own where test files are compiled together.
namespace AlphaJunoToneTests {

using namespace zv;
using namespace zv::sp;
using namespace Velkor;
using zv::testing::FakeEditor;

namespace {

const SinglePatchTruss& tone() { return *AlphaJunoTone::patchTruss(); }
const SingleBankTruss& bank() { return *AlphaJunoTone::bankTruss(); }

// The range must lie inside the bytes, since nothing is checked here.
Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
  return Bytes(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
}

Bytes seededBody(std::uint32_t seed) {
  // The standard fixes the sequence of mt19937, and its raw output is used without a distribution,
  // so a seed gives the same body on every platform.
  std::mt19937 gen(seed);
  Bytes body(32);
  for (auto& b : body) b = static_cast<std::uint8_t>(gen() & 0xFF);
  return body;
}

/// The bytes of the messages a change sends, with an editor on `channel`.
std::vector<Bytes> sent(const PatchChange& change, const Bytes& body, int channel = 0) {
  FakeEditor editor;
  editor.channel = channel;
  const auto command = midiCommand(AlphaJunoTone::patchTransform(), change, SysexBodyData::single(body), tone(), editor);
  std::vector<Bytes> out;
  // No command and a command without messages both come back as an empty list.
  if (!command) return out;
  // A command of another kind throws from std::get. Every message in the list is also expected to
  // go out without a pause.
  for (const auto& [m, pause] : std::get<RxMidi::Command::SendMulti>(command->kind).messages) {
    out.push_back(m.bytes());
    EXPECT_DOUBLE_EQ(pause, 0);
  }
  return out;
}

/// One changed value, written into the body first as the editor does.
std::vector<Bytes> sentValue(const SynthPath& path, int value, int channel) {
  Bytes body(32, 0);
  tone().setValue(body, path, value);
  return sent(PatchChange::paramsChange(SynthPathInts{{path, value}}), body, channel);
}

// A parameter whose value is spread over the top bits of several body bytes.
struct SplitCase {
  SynthPath path;
  // The highest value tried. Two bits hold 3, three hold 5, and the 127 of the chorus rate fills
  // seven of its eight bits.
  int max;
  /// The body bits the value owns: (byte, mask).
  std::vector<std::pair<int, std::uint8_t>> bits;
};

// Built on the first call and kept until the program ends, so the reference stays good. No two
// entries share a bit: bytes 5 to 26 give bit 7, bytes 27 to 30 give bits 7 and 6.
const std::vector<SplitCase>& splitCases() {
  static const std::vector<SplitCase> cases{
      {{pitch, env, mode}, 3, {{5, 0x80}, {6, 0x80}}},
      {{filter, env, mode}, 3, {{7, 0x80}, {8, 0x80}}},
      {{amp, env, mode}, 3, {{9, 0x80}, {10, 0x80}}},
      {{osc, wave, pulse}, 3, {{17, 0x80}, {18, 0x80}}},
      {{osc, wave, saw}, 5, {{14, 0x80}, {15, 0x80}, {16, 0x80}}},
      {{osc, wave, sub}, 5, {{11, 0x80}, {12, 0x80}, {13, 0x80}}},
      {{osc, range}, 3, {{21, 0x80}, {22, 0x80}}},
      {{osc, sub, level}, 3, {{23, 0x80}, {24, 0x80}}},
      {{osc, noise, level}, 3, {{25, 0x80}, {26, 0x80}}},
      {{hi, cutoff}, 3, {{19, 0x80}, {20, 0x80}}},
      {{chorus, rate}, 127, {{27, 0xC0}, {28, 0xC0}, {29, 0xC0}, {30, 0xC0}}},
  };
  return cases;
}

}  // namespace

TEST(AlphaJunoTone, ChorusRateLivesInTheTopBitsOfTheLastFourNameBytes) {
  Bytes body(32, 0);
  tone().setName(body, "ABCDEFGHIJ");
  // Written after the name, so the name bits in the same bytes have to survive it.
  tone().setValue(body, SynthPath{chorus, rate}, 127);
  EXPECT_EQ(tone().getName(body), "ABCDEFGHIJ");
  // In pairs of bits 127 is 01 11 11 11. The lowest pair goes to byte 27 and the highest to byte
  // 30, which is why the last one is 1.
  EXPECT_EQ(body[27] >> 6, 3);
  EXPECT_EQ(body[28] >> 6, 3);
  EXPECT_EQ(body[29] >> 6, 3);
  EXPECT_EQ(body[30] >> 6, 1);
  EXPECT_EQ(tone().getValue(body, SynthPath{chorus, rate}), 127);

  Bytes sawBody(32, 0x55);
  tone().setValue(sawBody, SynthPath{osc, wave, saw}, 5);
  // 5 is binary 101: the outer two bytes get bit 7, which turns 0x55 into 0xD5, and the middle one
  // stays as it was.
  EXPECT_EQ(sawBody[14], 0xD5);
  EXPECT_EQ(sawBody[15], 0x55);
  EXPECT_EQ(sawBody[16], 0xD5);
  EXPECT_EQ(tone().getValue(sawBody, SynthPath{osc, wave, saw}), 5);
}

TEST(AlphaJunoTone, EverySplitValuePacksIntoItsOwnBitsAlone) {
  // A random base has owned bits both set and clear, so a write that sets bits but forgets to
  // clear them fails.
  const Bytes base = seededBody(32);
  for (const auto& c : splitCases()) {
    for (int v = 0; v <= c.max; ++v) {
      SCOPED_TRACE(c.path.stringPath() + " = " + std::to_string(v));
      Bytes body = base;
      tone().setValue(body, c.path, v);
      ASSERT_EQ(tone().getValue(body, c.path), v);
      for (int b = 0; b < 32; ++b) {
        // Stays 0 for a byte that the value does not own, which is then compared whole. An owned
        // byte is compared outside its mask: for the range in byte 21 that is the lower seven
        // bits, name code included.
        std::uint8_t owned = 0;
        for (const auto& [at, mask] : c.bits) {
          if (at == b) owned = mask;
        }
        EXPECT_EQ(body[b] & ~owned & 0xFF, base[b] & ~owned & 0xFF) << "byte " << b;
      }
    }
  }
}

TEST(AlphaJunoTone, NamesUseTheInstrumentsSixtyFourCharacters) {
  Bytes body(32, 0xC0);
  tone().setName(body, "A-1");
  // The name uses the lower six bits; the top two were set before and must stay. So A (0x00) reads
  // 0xC0, the hyphen (0x3F) 0xFF, 1 (0x35) 0xF5, and the padding spaces (0x3E) 0xFE.
  EXPECT_EQ(slice(body, 21, 10), (Bytes{0xC0, 0xFF, 0xF5, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE, 0xFE}));
  EXPECT_EQ(tone().getName(body), "A-1");

  struct Case {
    // The name as given, and what getName returns after the write: padding spaces are gone, and so
    // is whatever did not fit.
    std::string name, read;
    Bytes codes;
  };
  // Codes run A-Z from 0x00, a-z from 0x1A, 0-9 from 0x34, then space 0x3E and hyphen 0x3F. For
  // example s is 0x1A + 18 = 0x2C. Ten codes are written whatever the length, so the eleventh
  // letter of the last case is cut.
  const Case cases[] = {
      // Not among the characters: a space in its place.
      {"A*B", "A B", {0x00, 0x3E, 0x01, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E}},
      // Not 7-bit: dropped, the rest moves up.
      {"A\xC3\xA9" "1Z", "A1Z", {0x00, 0x35, 0x19, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E}},
      {"bass 9", "bass 9", {0x1B, 0x1A, 0x2C, 0x2C, 0x3E, 0x3D, 0x3E, 0x3E, 0x3E, 0x3E}},
      {"Eleven Char", "Eleven Cha", {0x04, 0x25, 0x1E, 0x2F, 0x1E, 0x27, 0x3E, 0x02, 0x21, 0x1A}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b(32, 0);
    tone().setName(b, c.name);
    EXPECT_EQ(slice(b, 21, 10), c.codes);
    EXPECT_EQ(tone().getName(b), c.read);
  }

  // A range past the body writes and reads nothing.
  Bytes shortBody(25, 0);
  // Bytes 21 to 24 do exist in this body, yet they stay untouched too: a name is packed whole or
  // not at all. B and C have codes other than 0, so a partial write would show.
  AlphaJunoTone::packName(shortBody, "ABC", AlphaJunoTone::nameRange);
  EXPECT_EQ(shortBody, Bytes(25, 0));
  EXPECT_EQ(AlphaJunoTone::unpackName(shortBody, AlphaJunoTone::nameRange), "");
}

TEST(AlphaJunoTone, ToneMessage) {
  Bytes body(32, 0);
  tone().setName(body, "A-1");
  tone().setValue(body, SynthPath{pitch, aftertouch}, 15);
  tone().setValue(body, SynthPath{cutoff}, 100);
  tone().setValue(body, SynthPath{chorus, rate}, 127);
  const Bytes file = tone().fileData(body);
  // 7 header bytes, 36 parameters, 10 name codes and the end byte.
  ASSERT_EQ(file.size(), 54u);
  EXPECT_EQ(slice(file, 0, 7), (Bytes{0xF0, 0x41, 0x35, 0x00, 0x23, 0x20, 0x01}));
  // Parameter n sits at offset 7 + n: aftertouch is 13, cutoff 16, chorus rate 34. The aftertouch
  // has four bits and is sent times 8, so 15 becomes 0x78.
  EXPECT_EQ(file[20], 0x78);
  EXPECT_EQ(file[23], 0x64);
  EXPECT_EQ(file[41], 0x7F);
  EXPECT_EQ(slice(file, 43, 10), (Bytes{0x00, 0x3F, 0x35, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E, 0x3E}));
  EXPECT_EQ(file[53], 0xF7);
  // The remaining parameters must be zero. The chorus rate and the name share body bytes with the
  // range, sub level and noise level, and none of their bits may turn up there.
  for (int k = 7; k < 43; ++k) {
    if (k != 20 && k != 23 && k != 41) {
      EXPECT_EQ(file[k], 0) << "offset " << k;
    }
  }
  EXPECT_EQ(tone().bodyData(file), body);
  EXPECT_TRUE(tone().isValidFileData(file));

  // The message carries neither byte 31 nor bit 6 of the first six name bytes.
  Bytes extra = body;
  extra[31] = 0x5A;
  for (int k = 21; k < 27; ++k) extra[k] |= 0x40;
  EXPECT_EQ(tone().fileData(extra), file);

  // A live message names the editor's channel.
  FakeEditor editor;
  editor.channel = 9;
  // The channel goes into byte 3 as it is, with no 1 added.
  EXPECT_EQ(tone().toMidiFn.call(body, &editor).at(0).bytes()[3], 0x09);

  // A seeded tone comes back as far as the message carries it.
  const Bytes seeded = seededBody(54);
  // The seeded body minus the bits for which the message has no place. A bit lost beyond those
  // makes the last comparison fail.
  Bytes carried = seeded;
  carried[31] = 0;
  for (int k = 21; k < 27; ++k) carried[k] &= 0xBF;
  // Bit 7 of byte 3 holds nothing; a message byte has no room for bit 7 of the chorus rate.
  carried[3] &= 0x7F;
  carried[30] &= 0x7F;
  const Bytes seededFile = tone().fileData(seeded);
  EXPECT_TRUE(zv::testing::sevenBitInside(seededFile));
  EXPECT_EQ(tone().bodyData(seededFile), carried);
}

TEST(AlphaJunoTone, OtherToneForms) {
  // Put together by hand and not with fileData, so that a mistake shared by writing and reading
  // cannot cancel itself out.
  Bytes full(54, 0);
  full[0] = 0xF0;
  full[1] = 0x41;
  full[2] = 0x35;
  full[4] = 0x23;
  full[5] = 0x20;
  full[6] = 0x01;
  full[7 + 16] = 100;  // cutoff
  full[7 + 6] = 2;     // range 16'
  full[7 + 34] = 42;   // chorus rate: bit 7, not bit 6, of bytes 27-29
  full[53] = 0xF7;
  // Name codes with their top bits set must not reach the values beside them.
  for (int k = 0; k < 10; ++k) full[43 + k] = static_cast<std::uint8_t>(0x40 | k);
  // Bit 6 of body bytes 27 to 30 belongs to the chorus rate. If the 0x40 of the name codes were
  // let through, the 42 would read as 127.
  const Bytes read = tone().bodyData(full);
  EXPECT_EQ(tone().getValue(read, SynthPath{cutoff}), 100);
  EXPECT_EQ(tone().getValue(read, SynthPath{osc, range}), 2);
  EXPECT_EQ(tone().getValue(read, SynthPath{chorus, rate}), 42);
  EXPECT_EQ(tone().getName(read), "ABCDEFGHIJ");
  for (int k = 21; k < 27; ++k) EXPECT_EQ(read[k] & 0x40, 0) << k;

  // 44 bytes: the values alone, the name all code 0.
  Bytes shortMessage(full.begin(), full.begin() + 43);
  shortMessage.push_back(0xF7);
  const Bytes fromShort = tone().bodyData(shortMessage);
  // Code 0 is A and not a space, so a tone read from the short form is not nameless.
  EXPECT_EQ(tone().getName(fromShort), "AAAAAAAAAA");
  EXPECT_EQ(tone().getValue(fromShort, SynthPath{cutoff}), 100);
  EXPECT_TRUE(tone().isValidFileData(shortMessage));

  // 64 bytes: the tone as nibbles, low first.
  Bytes nibbles(64);
  // The upper half of each byte holds stray bits that reading must ignore. For k = 9 the pair is
  // 0x79 and 0x1B, which gives 0xB9.
  for (int k = 0; k < 32; ++k) {
    nibbles[2 * k] = static_cast<std::uint8_t>(0x70 | (k & 0x0F));
    nibbles[2 * k + 1] = static_cast<std::uint8_t>((3 * k) & 0x7F);
  }
  const Bytes fromNibbles = tone().fromMidiFn.call({MidiMessage::sysex(nibbles)});
  ASSERT_EQ(fromNibbles.size(), 32u);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(fromNibbles[k], (((3 * k) << 4) & 0xF0) | (k & 0x0F)) << k;

  // Anything else: 32 zeros and a line.
  ConsoleCapture console;
  // One byte short of a full message, and not one of the other accepted sizes either.
  const Bytes odd = tone().fromMidiFn.call({MidiMessage::sysex(Bytes(53, 0x11))});
  EXPECT_EQ(odd, Bytes(32, 0));
  EXPECT_EQ(console.lines(), (std::vector<std::string>{"Alpha Juno: Unknown data count for init"}));
  // No data at all is a blank tone, without a word.
  EXPECT_EQ(tone().fromMidiFn.call({}), Bytes(32, 0));
  // Still the one line from the odd size above.
  EXPECT_EQ(console.lines().size(), 1u);
  EXPECT_FALSE(tone().isValidFileData(Bytes(53, 0)));
}

TEST(AlphaJunoTone, ParameterMessages) {
  // Byte 2 is 0x36 here, against 0x35 for a whole tone. After the header come the parameter number
  // and its value: cutoff is 16 (0x10), and 100 is 0x64.
  EXPECT_EQ(sentValue({cutoff}, 100, 2), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x20, 0x01, 0x10, 0x64, 0xF7}}));
  EXPECT_EQ(sentValue({pitch, aftertouch}, 15, 2), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x20, 0x01, 0x0D, 0x78, 0xF7}}));
  EXPECT_EQ(sentValue({bend}, 12, 2), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x02, 0x23, 0x20, 0x01, 0x23, 0x0C, 0xF7}}));
  EXPECT_EQ(sentValue({osc, wave, sub}, 4, 0), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x00, 0x23, 0x20, 0x01, 0x05, 0x04, 0xF7}}));
  EXPECT_EQ(sentValue({env, sp::time, i(3)}, 1, 15), (std::vector<Bytes>{{0xF0, 0x41, 0x36, 0x0F, 0x23, 0x20, 0x01, 0x20, 0x01, 0xF7}}));

  // A value past its span goes out at the span's end, never as a status byte.
  struct Held {
    SynthPath path;
    int value;
    std::uint8_t sent;
  };
  // An aftertouch of 16 is held at 15 and sent as 15 x 8 = 0x78; 16 x 8 would be 0x80, which MIDI
  // reads as a status byte. Bend ends at 12, so 15 goes out as 0x0C.
  const Held held[] = {{{pitch, aftertouch}, 16, 0x78}, {{env, keyTrk}, 40, 0x78}, {{cutoff}, 200, 0x7F}, {{reson}, -3, 0x00}, {{bend}, 15, 0x0C}};
  const Bytes body(32, 0);
  for (const auto& h : held) {
    SCOPED_TRACE(h.path.stringPath());
    // The body stays all zero, so the value sent must come from the change.
    const auto s = sent(PatchChange::paramsChange(SynthPathInts{{h.path, h.value}}), body, 0);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0][8], h.sent);
  }

  // Nothing for a path outside the tone, or for a parameter without a number.
  EXPECT_TRUE(sent(PatchChange::paramsChange(SynthPathInts{{{patch, level}, 3}}), body).empty());
  // Every parameter of the table has a number, so this case cannot be reached through a normal
  // change. The parameter function is taken out of the transform and called with a hand-made Parm.
  const auto& fn = std::get<MidiTransformFn<SinglePatchTruss>::PatchCase>(
      std::get<MidiTransform::Single>(AlphaJunoTone::patchTransform().kind).fn.kind);
  const Parm unnumbered = Parm::make(std::nullopt, {cutoff}, 7);
  FakeEditor editor;
  const auto none = fn.param->fn(editor, body, {cutoff}, &unnumbered, 5);
  EXPECT_TRUE(!none || none->empty());
}

TEST(AlphaJunoTone, ManyChangesAndRenamesSendTheWholeTone) {
  EXPECT_EQ(AlphaJunoTone::patchTransform().throttle(), 20);
  Bytes body(32, 0);
  tone().setName(body, "Strings");
  const Bytes whole = tone().fileData(body);
  const SynthPath paths[] = {{cutoff}, {reson}, {amp, level}, {lfo, rate}, {lfo, delay}, {pitch, lfo}, {filter, lfo}, {osc, pw, rate}};
  SynthPathInts values;
  for (int k = 0; k < 7; ++k) values.set(paths[k], 1);
  // Up to seven values go out one message each; the eighth, added next, makes it a single whole
  // tone.
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body).size(), 7u);
  values.set(paths[7], 1);
  // The whole tone is built from the body, where these values were never written, and not from the
  // change. That is why a change has to be in the body before it is sent.
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body), (std::vector<Bytes>{whole}));
  EXPECT_EQ(sent(PatchChange::nameChange({}, "Strings"), body), (std::vector<Bytes>{whole}));
  EXPECT_EQ(sent(PatchChange::paramsChange(values), body, 4).at(0)[3], 0x04);
}

TEST(AlphaJunoTone, BankMessages) {
  BankBody tones;
  // A seed for each tone, so one that lands in the wrong slot is noticed.
  for (int n = 0; n < 64; ++n) tones.push_back(seededBody(static_cast<std::uint32_t>(100 + n)));
  const Bytes file = bank().fileData(tones);
  ASSERT_EQ(file.size(), 4256u);
  EXPECT_EQ(bank().fileDataCount(), 4256);
  const auto messages = SysexParser::midiMessages(file);
  ASSERT_EQ(messages.size(), 16u);
  for (int m = 0; m < 16; ++m) {
    const Bytes bytes = messages[static_cast<std::size_t>(m)].bytes();
    // 9 header bytes, four tones of 64 nibble bytes each, and the end byte.
    ASSERT_EQ(bytes.size(), 266u);
    // The last header byte is the number of the first tone in the message: 0, 4, 8 and so on up to
    // 60.
    EXPECT_EQ(slice(bytes, 0, 9), (Bytes{0xF0, 0x41, 0x37, 0x00, 0x23, 0x20, 0x01, 0x00, static_cast<std::uint8_t>(4 * m)}));
    EXPECT_EQ(bytes[265], 0xF7);
    // Tone 4m + 1, low nibble first.
    const Bytes& second = tones[static_cast<std::size_t>(4 * m + 1)];
    // Looking at the second tone also checks the step of 64 bytes from one tone to the next. A
    // body byte of 0xB9 would go out as 0x09, 0x0B.
    EXPECT_EQ(bytes[9 + 64], second[0] & 0x0F);
    EXPECT_EQ(bytes[9 + 65], second[0] >> 4);
  }
  EXPECT_TRUE(zv::testing::sevenBitInside(file));
  // Every byte comes back, the unused byte 31 too.
  EXPECT_EQ(bank().bodyData(file), tones);
  EXPECT_TRUE(bank().isValidFileData(file));

  // A bank of 10 sends 64, the rest as the initial tone.
  const BankBody ten(tones.begin(), tones.begin() + 10);
  const BankBody sentTen = bank().bodyData(bank().fileData(ten));
  ASSERT_EQ(sentTen.size(), 64u);
  // Index 9 is the last tone given; padding starts at 10 and runs through 63.
  EXPECT_EQ(sentTen[9], tones[9]);
  EXPECT_EQ(sentTen[10], tone().core.initBodyData);
  EXPECT_EQ(sentTen[63], tone().core.initBodyData);

  // Live messages carry the editor's channel; any change sends all 16.
  EXPECT_EQ(AlphaJunoTone::bankTransform().throttle(), 30);
  FakeEditor editor;
  editor.channel = 6;
  std::vector<SysexBodyData> entries;
  for (const auto& t : tones) entries.push_back(SysexBodyData::single(t));
  const auto command = midiCommand(AlphaJunoTone::bankTransform(), BankChange::patchSwap(0, 1), SysexBodyData::bank(entries), editor);
  ASSERT_TRUE(command);
  const auto& live = std::get<RxMidi::Command::SendMulti>(command->kind).messages;
  ASSERT_EQ(live.size(), 16u);
  for (const auto& [m, pause] : live) EXPECT_EQ(m.bytes()[3], 0x06);
}

TEST(AlphaJunoTone, BankReading) {
  BankBody tones;
  for (int n = 0; n < 64; ++n) tones.push_back(seededBody(static_cast<std::uint32_t>(300 + n)));
  const auto messages = SysexParser::midiMessages(bank().fileData(tones));
  const Bytes& init = tone().core.initBodyData;

  // Three whole tones in a message cut short.
  const Bytes first = messages[0].bytes();
  // The fourth tone ends at byte 9 + 4 x 64 = 265, so 264 bytes leave it one nibble short. It is
  // dropped whole and not half read.
  const BankBody cut = bank().fromMidiFn.call({MidiMessage::sysex(slice(first, 0, 264))});
  ASSERT_EQ(cut.size(), 64u);
  EXPECT_EQ(BankBody(cut.begin(), cut.begin() + 3), BankBody(tones.begin(), tones.begin() + 3));
  EXPECT_EQ(cut[3], init);

  // One message: its four tones, then 60 initial ones.
  const BankBody one = bank().fromMidiFn.call({messages[5]});
  // Message 5 carries tones 20 to 23, yet they land in slots 0 to 3: tones are placed in the order
  // they arrive, not by the number in the header.
  EXPECT_EQ(BankBody(one.begin(), one.begin() + 4), BankBody(tones.begin() + 20, tones.begin() + 24));
  EXPECT_EQ(one[4], init);
  EXPECT_EQ(one[63], init);

  // 17 messages: the first 64 tones.
  MidiMessages seventeen = messages;
  seventeen.push_back(messages[0]);
  // The extra message repeats the first four tones, which must neither be appended nor overwrite
  // anything.
  EXPECT_EQ(bank().fromMidiFn.call(seventeen), tones);

  // A bank of another format of the same size is not taken for tones.
  Bytes other = bank().fileData(tones);
  EXPECT_TRUE(bank().isValidSize(4256));
  // Byte 5 in the header of the eighth message, normally 0x20. The size still fits, so the header
  // of a message in the middle has to be looked at, not just the first.
  other[266 * 7 + 5] = 0x30;
  EXPECT_FALSE(bank().isValidFileData(other));
  EXPECT_FALSE(bank().isValidFileData(Bytes(other.begin(), other.end() - 1)));
}

TEST(AlphaJunoTone, SlotNames) {
  // Both digits run from 1 to 8: slot n is n / 8 + 1 followed by n % 8 + 1, so 63 gives 7 + 1 and
  // 7 + 1.
  EXPECT_EQ(alphaJunoSlotName(0), "11");
  EXPECT_EQ(alphaJunoSlotName(7), "18");
  EXPECT_EQ(alphaJunoSlotName(8), "21");
  EXPECT_EQ(alphaJunoSlotName(63), "88");
}

TEST(AlphaJunoTone, InitialFilesAndPictures) {
  const auto toneFile = Velkor::Rsrc::find("alphajuno-voice", "syx");
  const auto bankFile = Velkor::Rsrc::find("alphajuno-voice-bank", "syx");
  // Both must be found before they are dereferenced below.
  ASSERT_TRUE(toneFile);
  ASSERT_TRUE(bankFile);
  const Bytes toneBytes(toneFile->begin(), toneFile->end());
  const Bytes bankBytes(bankFile->begin(), bankFile->end());
  ASSERT_EQ(toneBytes.size(), 54u);
  ASSERT_EQ(bankBytes.size(), 4256u);
  EXPECT_TRUE(tone().isValidFileData(toneBytes));
  EXPECT_TRUE(bank().isValidFileData(bankBytes));

  const Bytes& init = tone().core.initBodyData;
  EXPECT_EQ(tone().getName(init), "Init Tone");
  // Reads every parameter of the initial tone, so a value in the resource outside its span is
  // reported with its path.
  for (const auto& p : AlphaJunoTone::parms()) {
    const auto v = tone().getValue(init, p.path);
    ASSERT_TRUE(v) << p.path.stringPath();
    EXPECT_GE(*v, p.span.range().lo) << p.path.stringPath();
    EXPECT_LE(*v, p.span.range().hi) << p.path.stringPath();
  }
  // Packing the body again must give the stored bytes exactly, so the file can hold no bits that a
  // body does not keep.
  EXPECT_EQ(tone().fileData(init), toneBytes);
  // The stored bank has to be 64 copies of the stored tone. Whoever replaces one of the two files
  // must replace the other.
  EXPECT_EQ(bank().core.initBodyData, BankBody(64, init));
  EXPECT_EQ(bank().fileData(bank().core.initBodyData), bankBytes);
}

TEST(AlphaJunoTone, ParametersByNumber) {
  const auto& parms = AlphaJunoTone::parms();
  ASSERT_EQ(parms.size(), 36u);
  const auto& byNumber = AlphaJunoTone::parmsByNumber();
  ASSERT_EQ(byNumber.size(), 36u);
  for (int n = 0; n < 36; ++n) {
    EXPECT_EQ(parms[static_cast<std::size_t>(n)].p, n);
    // The place in the table and the key in the map must lead to the same path. The order
    // therefore matters: moving an entry changes the number under which it is found.
    EXPECT_EQ(byNumber.at(n).path, parms[static_cast<std::size_t>(n)].path);
    EXPECT_FALSE(parms[static_cast<std::size_t>(n)].label);
  }
  EXPECT_EQ(byNumber.at(18).path, (SynthPath{filter, lfo}));
  // Entries 18 and 19 hold 10 and 9, against the rising numbers, so neither can be worked out from
  // the other with a fixed offset.
  EXPECT_EQ(byNumber.at(18).b, 10);
  EXPECT_EQ(byNumber.at(19).b, 9);
  const auto subWaves = byNumber.at(5).span.options();
  // Six options, 0 to 5, match the highest sub wave value in splitCases.
  ASSERT_EQ(subWaves.size(), 6u);
  EXPECT_EQ(subWaves.at(5), "alpha-juno-sub-5.pdf");
  EXPECT_EQ(std::get<ParmSpan::Options>(byNumber.at(3).span.kind).url, Velkor::rsrcFolder());
  EXPECT_EQ(byNumber.at(6).span.options().at(3), "32'");
  EXPECT_EQ(byNumber.at(9).span.options().at(0), "Low Boost");
}

}  // namespace AlphaJunoToneTests
