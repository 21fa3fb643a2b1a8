// The microQ sound as data and as edits: its frame, the 392-byte dump, the bank of 100, the
// category kept as four characters, the randomizer, and the messages an edit of the sound
// being played, of a multi part's or of a drum instrument's sound sends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Fennix/MicroQ/MicroQ.h"
#include "Fennix/MicroQFixture.h"
#include "Fennix/Rsrc.h"
#include "Fixtures/FakeEditor.h"
#include "Fixtures/ParmText.h"
#include "Fixtures/SeededRandom.h"
#include "Fixtures/SentMessages.h"
#include "ZVAPI/Editors/MidiTransform.h"
#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace MicroQSoundTests {

using namespace zv;
using namespace zv::sp;
using namespace Fennix;
using MicroQFixture::inSpan;
using zv::testing::FakeEditor;
using zv::testing::SentMessages;

namespace {

const SinglePatchTruss& sound() { return *MicroQ::soundTruss(); }

Bytes seededBody(unsigned seed) { return MicroQFixture::seededBody(MicroQ::soundBodyCount, seed); }

// The frame is seven bytes before the body: F0 3E 10, the device, then 10, the bank and the slot.
// With the 383 body bytes, one byte after them and F7, that makes 392.
Bytes dump(const Bytes& body, std::uint8_t bank, std::uint8_t slot, std::uint8_t device = 0x00) {
  return MicroQFixture::dump({0x10, bank, slot}, body, device);
}

// Runs the transform on a finished body. The change says which bytes are concerned, while the
// values sent are read from the body, so a test has to write the edit into the body first. The
// editor is a plain one, so the device byte stays 0.
SentMessages sent(const PatchChange& change, const Bytes& body, int location) {
  const FakeEditor editor;
  return zv::testing::sentMessages(MicroQ::soundTransform(location), change, body, sound(), editor);
}

// A parameter message names the body byte in two seven-bit halves, high half first. Byte 200 is 1
// * 128 + 72, which gives 01 48.
Bytes paramBytes(std::uint8_t location, int byte, std::uint8_t value) {
  return {0xF0,  0x3E, 0x10, 0x00, 0x20, location, static_cast<std::uint8_t>(byte >> 7), static_cast<std::uint8_t>(byte & 0x7F),
          value, 0xF7};
}

}  // namespace

TEST(MicroQSound, FrameAndParameterMessage) {
  Bytes body(383, 0);
  body[200] = 0x40;
  // The second argument is the index into the body, and the value sent is the body's byte there,
  // here 0x40. Without an editor the device byte is 0.
  const auto msg = MicroQ::paramMsg({0x20, 0x00}, 200);
  EXPECT_EQ(zv::testing::concat(msg.call(body, nullptr)), (Bytes{0xF0, 0x3E, 0x10, 0x00, 0x20, 0x00, 0x01, 0x48, 0x40, 0xF7}));
  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  EXPECT_EQ(zv::testing::concat(msg.call(body, &editor)), (Bytes{0xF0, 0x3E, 0x10, 0x05, 0x20, 0x00, 0x01, 0x48, 0x40, 0xF7}));
  // The byte before F7 is a fixed 7F here, not the sum of the payload 1 and 2.
  EXPECT_EQ(zv::testing::concat(MicroQ::dumpMsg(0x14).call({1, 2}, &editor)), (Bytes{0xF0, 0x3E, 0x10, 0x05, 0x14, 1, 2, 0x7F, 0xF7}));
}

TEST(MicroQSound, DumpSizesAndRoundTrip) {
  EXPECT_EQ(sound().displayId(), "Voice");
  const Bytes body = seededBody(7);
  // File data carries device 0, while the same body sent through an editor carries that editor's
  // device, 5 below.
  EXPECT_EQ(sound().fileData(body), dump(body, 0x20, 0x00));
  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  EXPECT_EQ(zv::testing::concat(sound().toMidiFn.call(body, &editor)), dump(body, 0x20, 0x00, 0x05));

  // Only the body is read: any bank, location or byte before F7.
  Bytes other = dump(body, 0x02, 0x31);
  // Index 390 is the last byte before F7 at 391, so changing it leaves the body, 7 to 389, as it
  // was.
  other[390] = 0x33;
  EXPECT_TRUE(sound().isValidSize(static_cast<int>(other.size())));
  EXPECT_EQ(sound().bodyData(other), body);
  EXPECT_FALSE(sound().isValidSize(391));
  EXPECT_FALSE(sound().isValidSize(393));

  // Short input is padded with zeros to a whole body.
  const Bytes cut(other.begin(), other.begin() + 200);
  // 200 bytes less the 7 of the frame leave 193 body bytes. The remaining 190 of the 383 have to
  // come out as zeros.
  const Bytes padded = sound().fromMidiFn.call({MidiMessage::sysex(cut)});
  ASSERT_EQ(padded.size(), 383u);
  EXPECT_EQ(Bytes(padded.begin(), padded.begin() + 193), Bytes(body.begin(), body.begin() + 193));
  EXPECT_EQ(Bytes(padded.begin() + 193, padded.end()), Bytes(190, 0));

  for (unsigned seed = 20; seed < 30; ++seed) {
    const Bytes b = seededBody(seed);
    EXPECT_EQ(sound().bodyData(sound().fileData(b)), b) << seed;
  }
}

TEST(MicroQSound, EditsSendBytesNamesOrTheWholeSound) {
  // The location has to show up in both forms of output: as the sixth byte of a parameter message
  // and as the slot of a whole dump.
  for (const std::uint8_t at : {0x00, 0x02}) {
    Bytes body = seededBody(11 + at);
    sound().setValue(body, {filter, i(0), cutoff}, 64);
    const auto cutoffSent = sent(PatchChange::paramsChange(SynthPathInts{{{filter, i(0), cutoff}, 64}}), body, at);
    ASSERT_EQ(cutoffSent.size(), 1u);
    EXPECT_EQ(cutoffSent[0], std::make_pair(paramBytes(at, 78, 0x40), 10));

    // Bytes shared by several values go out whole.
    body[208] = 0x23;
    struct Case {
      SynthPath path;
      int byte;
    };
    // Each change carries the value 1, but the expected byte is the one in the body. For byte 208
    // that is 0x23, which shows that neighbouring values in the same byte are sent along and not
    // cleared.
    for (const auto& c : std::vector<Case>{{{arp, tempo}, 326}, {{env, i(1), mode}, 208}, {{unison}, 58}, {{fx, i(1), type}, 144}}) {
      const auto out = sent(PatchChange::paramsChange(SynthPathInts{{c.path, 1}}), body, at);
      ASSERT_EQ(out.size(), 1u) << c.path.stringPath();
      EXPECT_EQ(out[0], std::make_pair(paramBytes(at, c.byte, body[static_cast<std::size_t>(c.byte)]), 10)) << c.path.stringPath();
    }

    // A whole sound sent for an edit goes out under bank byte 0x30, unlike the 0x20 of file data,
    // with the location as its slot.
    const SentMessages wholeSound{{dump(body, 0x30, at), 10}};
    EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{env, i(1), sp::trigger}, 1}}), body, at), wholeSound);
    // A path the sound holds no byte for goes out with the whole sound.
    EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{osc, i(1), sp::sync}, 1}}), body, at), wholeSound);
    SynthPathInts seven;
    // Seven changed values still go out as seven single messages. The eighth added below tips the
    // edit over to one dump, so the limit lies between 7 and 8.
    for (int k = 0; k < 7; ++k) seven.set({lo, mod, i(k), amt}, 64);
    EXPECT_EQ(sent(PatchChange::paramsChange(seven), body, at).size(), 7u);
    seven.set({lo, mod, i(7), amt}, 64);
    EXPECT_EQ(sent(PatchChange::paramsChange(seven), body, at), wholeSound);

    sound().setName(body, "Pad Sweep");
    // The name has 9 characters, yet all 16 bytes of its field, 363 to 378, are sent, so that
    // nothing of a longer old name remains.
    const auto rename = sent(PatchChange::nameChange({}, "Pad Sweep"), body, at);
    ASSERT_EQ(rename.size(), 16u);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(rename[k], std::make_pair(paramBytes(at, 363 + k, body[363 + k]), 10)) << k;
    // Index 7 of the message is the low half of the byte number: 363 - 256 = 107 = 0x6B, and 378 -
    // 256 = 122 = 0x7A for the last one.
    EXPECT_EQ(rename[0].first[7], 0x6B);
    EXPECT_EQ(rename[15].first[7], 0x7A);
  }
  // A drum instrument's sound: location 16 + i.
  const Bytes body = seededBody(3);
  // 47 is 16 + 31. The volume is body byte 121, below 128, so its high half is 0.
  EXPECT_EQ(sent(PatchChange::paramsChange(SynthPathInts{{{volume}, 1}}), body, 47)[0].first, paramBytes(47, 121, body[121]));
}

TEST(MicroQSound, TheCategoryIsFourCharacters) {
  Bytes body = seededBody(5);
  // Value 3 is stored as the letters "Bass" in bytes 379 to 382, directly behind the name. One
  // value thus takes four parameter messages.
  sound().setValue(body, {category}, 3);
  EXPECT_EQ(Bytes(body.begin() + 379, body.end()), (Bytes{0x42, 0x61, 0x73, 0x73}));
  EXPECT_EQ(sound().getValue(body, {category}), 3);
  const auto out = sent(PatchChange::paramsChange(SynthPathInts{{{category}, 3}}), body, 2);
  ASSERT_EQ(out.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(out[k], std::make_pair(paramBytes(2, 379 + k, body[379 + k]), 10)) << k;
  EXPECT_EQ(out[0].first[7], 0x7B);
  EXPECT_EQ(out[3].first[7], 0x7E);

  // "Seq" is blank-filled; "-custom-" keeps the characters the sound has.
  sound().setValue(body, {category}, 17);
  EXPECT_EQ(Bytes(body.begin() + 379, body.end()), (Bytes{'S', 'e', 'q', ' '}));
  // Value 10 writes "Lead". Setting 0 afterwards changes no byte, so reading back gives 10 again
  // and not 0.
  sound().setValue(body, {category}, 10);
  sound().setValue(body, {category}, 0);
  EXPECT_EQ(Bytes(body.begin() + 379, body.end()), (Bytes{'L', 'e', 'a', 'd'}));
  EXPECT_EQ(sound().getValue(body, {category}), 10);

  struct Case {
    Bytes chars;
    int value;
  };
  // Reading compares all four characters exactly, blanks and case included: " FX " is found with
  // its leading blank, while "lead" is not "Lead". Whatever matches no category reads as 0.
  for (const auto& c : std::vector<Case>{{{'P', 'a', 'd', ' '}, 12},
                                         {{' ', 'F', 'X', ' '}, 7},
                                         {{'Z', 'o', 'r', 'k'}, 0},
                                         {{0, 0, 0, 0}, 0},
                                         {{'l', 'e', 'a', 'd'}, 0}}) {
    std::copy(c.chars.begin(), c.chars.end(), body.begin() + 379);
    EXPECT_EQ(sound().getValue(body, {category}), c.value) << std::string(c.chars.begin(), c.chars.end());
  }
  // The category is not the name, and the name not the category.
  sound().setName(body, "Seventeen chars!!");
  EXPECT_EQ(sound().getName(body), "Seventeen chars!");
  EXPECT_EQ(Bytes(body.begin() + 379, body.end()), (Bytes{'l', 'e', 'a', 'd'}));
}

TEST(MicroQSound, TheRandomizerKeepsWhatMakesTheSoundPlayable) {
  // These are prefixes, so {fx} stands for every path below it and {osc, i(0), keyTrk} for a
  // single value.
  const std::vector<SynthPath> kept{{osc, i(0), keyTrk}, {osc, i(1), keyTrk}, {osc, i(2), keyTrk}, {fx},  {modif},
                                    {hi, mod},           {lo, mod},           {arp, mode},         {mono}};
  const auto& parms = sound().parms;
  int categories = 0;
  for (std::uint32_t seed = 1; seed <= 100; ++seed) {
    // The seeded source holds for this pass of the loop only, so a failing seed named in the
    // output can be run again by itself.
    const ScopedRandomSource source(zv::testing::seeded(seed));
    const auto values = sound().randomize();
    // 342 parameters less 3 key tracks, 32 effect, 16 modifier and 48 slot values, the
    // arpeggiator's mode and mono.
    ASSERT_EQ(values.count(), 241u) << seed;
    Bytes body = seededBody(seed);
    const Bytes before = body;
    for (const auto& [path, value] : values) {
      for (const auto& prefix : kept) EXPECT_FALSE(path.starts(prefix)) << path.stringPath();
      ASSERT_TRUE(parms.contains(path)) << path.stringPath();
      EXPECT_TRUE(inSpan(parms.at(path), value)) << path.stringPath() << " " << value;
      sound().setValue(body, path, value);
    }
    // Checked only after all drawn values are written: values share bytes, so writing a drawn one
    // could disturb a kept one next to it.
    for (const auto& prefix : kept) {
      for (const auto& [path, parm] : parms) {
        if (path.starts(prefix)) {
          EXPECT_EQ(sound().getValue(body, path), sound().getValue(before, path)) << path.stringPath();
        }
      }
    }
    const int drawn = *values[{category}];
    // A drawn 0 leaves the seeded characters in place, so there is no category text to compare
    // with.
    if (drawn >= 1) {
      ++categories;
      EXPECT_EQ(Bytes(body.begin() + 379, body.end()), bytesForCount(MicroQ::categoryNames()[static_cast<std::size_t>(drawn)], 4));
      EXPECT_EQ(sound().getValue(body, {category}), drawn);
    }
  }
  // Makes sure the comparison above really ran: more than 80 of the 100 seeds must draw a category
  // other than 0.
  EXPECT_GT(categories, 80);
}

TEST(MicroQSound, BankOfOneHundred) {
  const auto& bank = *MicroQ::soundBankTruss();
  EXPECT_EQ(bank.displayId(), "Voice.bank");
  std::vector<Bytes> bodies;
  for (unsigned s = 0; s < 100; ++s) bodies.push_back(seededBody(100 + s));
  const Bytes file = bank.fileData(bodies);
  ASSERT_EQ(file.size(), 39200u);
  // Slot 5 occupies bytes 1960 to 2351. In a bank file the dumps carry bank byte 0x40 and their
  // own slot number.
  EXPECT_EQ(Bytes(file.begin() + 392 * 5, file.begin() + 392 * 6), dump(bodies[5], 0x40, 0x05));
  EXPECT_EQ(bank.bodyData(file), bodies);
  EXPECT_TRUE(bank.isValidSize(39200));
  EXPECT_FALSE(bank.isValidSize(39199));
  EXPECT_FALSE(sound().isValidSize(39200));

  // Slot by byte 6, whatever the order and bank byte; slots without a dump keep the initial sound.
  Bytes some;
  // Slots run from 9 down to 0 with bank bytes 0 to 2 and device 5, so reading by position or by
  // bank would put the bodies in the wrong places.
  for (int s = 9; s >= 0; --s) {
    const Bytes d = dump(bodies[static_cast<std::size_t>(s)], static_cast<std::uint8_t>(s % 3), static_cast<std::uint8_t>(s), 0x05);
    some.insert(some.end(), d.begin(), d.end());
  }
  const auto read = bank.bodyData(some);
  ASSERT_EQ(read.size(), 100u);
  for (std::size_t s = 0; s < 10; ++s) EXPECT_EQ(read[s], bodies[s]) << s;
  EXPECT_EQ(read[10], sound().core.initBodyData);
  EXPECT_EQ(read[99], sound().core.initBodyData);
  // A sound without a name keeps it so.
  EXPECT_EQ(bank.bodyData(dump(Bytes(383, 0), 0x40, 0x04))[4], Bytes(383, 0));

  const FakeEditor editor = MicroQFixture::deviceFiveEditor();
  // The arguments are the bank and the slot, sent as 02 07. The device comes from the editor.
  EXPECT_EQ(zv::testing::concat(MicroQ::soundBankSlotMsg(2, 7).call(bodies[7], &editor)), dump(bodies[7], 0x02, 0x07, 0x05));
}

TEST(MicroQSound, OurInitialDataParses) {
  for (const char* name : {"microq-voice", "microq-voice-bank"}) EXPECT_TRUE(Rsrc::syx(name)) << name;
  const Bytes init = sound().core.initBodyData;
  ASSERT_EQ(init.size(), 383u);
  EXPECT_EQ(sound().getName(init), "Init");
  EXPECT_EQ(sound().getValue(init, {category}), 8);
  // It plays: a saw through a low pass, tracking the keys, the arpeggiator's steps plain.
  EXPECT_EQ(sound().getValue(init, {osc, i(0), shape}), 2);
  EXPECT_EQ(sound().getValue(init, {filter, i(0), type}), 1);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(sound().getValue(init, {osc, i(n), keyTrk}), 96) << n;
  EXPECT_EQ(sound().getValue(init, {arp, i(15), accent}), 4);
  EXPECT_EQ(sound().getValue(init, {arp, i(0), timing}), 4);
  MicroQFixture::expectInitialValuesInSpan(sound(), MicroQ::soundParms());
  const auto bank = MicroQ::soundBankTruss()->core.initBodyData;
  ASSERT_EQ(bank.size(), 100u);
  // A new bank is the initial sound a hundred times, so slots that a partial file leaves out look
  // like a new sound.
  for (const auto& b : bank) EXPECT_EQ(b, init);
}

}  // namespace MicroQSoundTests
