/*
 * Pins down how raw bytes are cut into sysex messages and how MIDI messages turn into bytes.
 * SysexParser, SysexData and parseAllFrom get the same inputs and must agree on the messages,
 * whereas sysexFileMessages returns one run of bytes and keeps unfinished messages. The message
 * tests compare encoded bytes with the reported count, then check that oversized fields are cut
 * down to fit and that changing the channel affects just the messages that have one.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ZVAPI/Midi/MidiMessage.h"
#include "ZVAPI/Midi/SysexParser.h"

// Names of this file stay its own where test files are compiled together.
namespace SysexAndMidiTests {

using namespace zv;

TEST(SysexParser, SplitsByTheRule) {
  struct Case {
    Bytes input;
    std::vector<Bytes> messages;
  };
  // F0 opens a message and F7 closes it; bytes outside are dropped. A second F0 before the F7
  // discards what was begun, so F0 01 F0 02 F7 yields F0 02 F7, and a message without its F7
  // yields nothing. Other bytes inside, even F8, stay in the message.
  const Case cases[] = {
      {{}, {}},
      {{0xF0, 0x01, 0x02, 0xF7}, {{0xF0, 0x01, 0x02, 0xF7}}},
      {{0xF0, 0x01, 0xF0, 0x02, 0xF7}, {{0xF0, 0x02, 0xF7}}},
      {{0xF7, 0xF0, 0x01, 0xF7}, {{0xF0, 0x01, 0xF7}}},
      {{0x00, 0xF0, 0x7E, 0xF7, 0x99}, {{0xF0, 0x7E, 0xF7}}},
      {{0xF0, 0x01, 0x02}, {}},
      {{0xF0, 0x01, 0xF7, 0xF0, 0x02}, {{0xF0, 0x01, 0xF7}}},
      {{0xF0, 0xF7}, {{0xF0, 0xF7}}},
      {{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}, {{0xF0, 0x01, 0xF7}, {0xF0, 0x02, 0xF7}}},
      {{0xF0, 0x01, 0xF8, 0x02, 0xF7}, {{0xF0, 0x01, 0xF8, 0x02, 0xF7}}},
      {{0x01, 0xF0}, {}},
  };
  for (const auto& c : cases) {
    SysexParser parser(c.input);
    SysexData data(c.input);
    // The sizes must match before the loop, which uses k to index both the expected list and data.
    ASSERT_EQ(parser.size(), c.messages.size());
    ASSERT_EQ(data.size(), c.messages.size());
    std::size_t k = 0;
    for (const auto& m : parser) {
      EXPECT_EQ(m, MidiMessage::sysex(c.messages[k]));
      EXPECT_EQ(data[k], c.messages[k]);
      ++k;
    }
    EXPECT_EQ(MidiMessage::parseAllFrom(c.input), parser.messages());
  }
}

// A file is judged by its messages: what lies between them goes, what lies inside a message
// (even one never ended) stays for the reader to judge.
TEST(SysexParser, AFilesMessagesWithoutTheBytesBetweenThem) {
  // Differs from the parser in what it keeps: for F0 01 F0 02 F7 00 the abandoned F0 01 stays, and
  // just the 00 after the closing F7 goes.
  const std::pair<Bytes, Bytes> cases[] = {
      {{}, {}},
      {{0xB0, 0x01, 0x7F, 0xF0, 0x01, 0xF7, 0xB0, 0x01, 0x00, 0xF0, 0x02, 0xF7, 0x00}, {0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7}},
      {{0x00, 0xF0, 0x7E, 0xF7, 0x99}, {0xF0, 0x7E, 0xF7}},
      {{0xF7, 0xF0, 0x01, 0xF7, 0xF8}, {0xF0, 0x01, 0xF7}},
      {{0xF0, 0x01, 0xF8, 0x02, 0xF7}, {0xF0, 0x01, 0xF8, 0x02, 0xF7}},
      // A message cut short, at the end or by the next F0, keeps its bytes.
      {{0x90, 0x40, 0x7F, 0xF0, 0x01, 0x02}, {0xF0, 0x01, 0x02}},
      {{0xF0, 0x01, 0xF0, 0x02, 0xF7, 0x00}, {0xF0, 0x01, 0xF0, 0x02, 0xF7}},
      // No message at all: nothing to keep, so the bytes stay as they are.
      {{0x7B, 0x22, 0x61, 0x22, 0x7D}, {0x7B, 0x22, 0x61, 0x22, 0x7D}},
  };
  for (const auto& [input, kept] : cases) EXPECT_EQ(sysexFileMessages(input), kept);
}

TEST(SysexParser, RangesAreHalfOpenAndDataIsShared) {
  SysexData data({0x00, 0xF0, 0x01, 0xF7, 0xF0, 0xF7});
  // Range {1, 4} covers bytes 1 to 3, F0 01 F7, and {4, 6} covers F0 F7. The leading 00 belongs to
  // no range, and end minus start is the message length.
  EXPECT_EQ(data.messageRanges(), (std::vector<IndexRange>{{1, 4}, {4, 6}}));
  EXPECT_EQ(data.index(0), 1u);
  // Counts messages, not bytes: two, although the input has six bytes.
  EXPECT_EQ(data.endIndex(), 2u);
  std::vector<Bytes> all(data.begin(), data.end());
  EXPECT_EQ(all.size(), 2u);
}

TEST(MidiMessage, BytesAndCountOfEveryCase) {
  struct Case {
    MidiMessage message;
    Bytes bytes;
  };
  // For channel messages the low half of the status byte is the zero-based channel, so noteOff on
  // 2 starts with 82. Fourteen-bit values go out low seven bits first: 8192 is 64 * 128 + 0,
  // giving 00 40, and song position 300 is 2 * 128 + 44, giving 2C 02. Pitch bend 16384 needs a
  // fifteenth bit, which is dropped, leaving 00 00.
  const Case cases[] = {
      {MidiMessage::noteOff(2, 60, 0), {0x82, 0x3C, 0x00}},
      {MidiMessage::noteOn(0, 60, 100), {0x90, 0x3C, 0x64}},
      {MidiMessage::noteOn(15, 60, 100), {0x9F, 0x3C, 0x64}},
      {MidiMessage::polyAftertouch(1, 64, 10), {0xA1, 0x40, 0x0A}},
      {MidiMessage::cc(0, 7, 100), {0xB0, 0x07, 0x64}},
      {MidiMessage::pgmChange(3, 5), {0xC3, 0x05}},
      {MidiMessage::channelPressure(4, 90), {0xD4, 0x5A}},
      {MidiMessage::pitchBend(0, 8192), {0xE0, 0x00, 0x40}},
      {MidiMessage::pitchBend(0, 16383), {0xE0, 0x7F, 0x7F}},
      {MidiMessage::pitchBend(0, 16384), {0xE0, 0x00, 0x00}},
      {MidiMessage::sysex({0xF0, 0x43, 0xF7}), {0xF0, 0x43, 0xF7}},
      {MidiMessage::sysex({}), {}},
      {MidiMessage::timeCode(0x21), {0xF1, 0x21}},
      {MidiMessage::songPosition(300), {0xF2, 0x2C, 0x02}},
      {MidiMessage::songSelect(4), {0xF3, 0x04}},
      {MidiMessage::tuneRequest(), {0xF6}},
      {MidiMessage::timingClock(), {0xF8}},
      {MidiMessage::start(), {0xFA}},
      {MidiMessage::continue_(), {0xFB}},
      {MidiMessage::stop(), {0xFC}},
      {MidiMessage::activeSensing(), {0xFE}},
      {MidiMessage::systemReset(), {0xFF}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.message.bytes(), c.bytes);
    // The count has to match the encoded length, including one data byte for program change and
    // zero bytes for an empty sysex.
    EXPECT_EQ(c.message.count(), c.bytes.size());
  }
}

TEST(MidiMessage, OutOfRangeFieldsNeverProduceStrayStatusBytes) {
  // A stored channel of 16 must not turn a control change into a program change.
  EXPECT_EQ(MidiMessage::cc(16, 7, 100).bytes(), (Bytes{0xB0, 0x07, 0x64}));
  // Data bytes keep their low seven bits, since a set top bit marks a status byte in MIDI: 200 -
  // 128 is 72, or 48 hex, and 128 becomes 0. Values wrap; they aren't limited to 127.
  EXPECT_EQ(MidiMessage::noteOn(0, 200, 128).bytes(), (Bytes{0x90, 0x48, 0x00}));
  EXPECT_EQ(MidiMessage::pgmChange(0, 0x90).bytes(), (Bytes{0xC0, 0x10}));
  EXPECT_EQ(MidiMessage::songSelect(0xFF).bytes(), (Bytes{0xF3, 0x7F}));
  // Sysex bytes are carried exactly.
  EXPECT_EQ(MidiMessage::sysex({0x7B, 0x22, 0xFF}).bytes(), (Bytes{0x7B, 0x22, 0xFF}));
}

TEST(MidiMessage, Rechannel) {
  // With an argument, channel gives the message on the new channel; without one it reads the
  // current channel.
  EXPECT_EQ(MidiMessage::cc(0, 7, 100).channel(3), MidiMessage::cc(3, 7, 100));
  EXPECT_EQ(MidiMessage::pitchBend(1, 99).channel(9), MidiMessage::pitchBend(9, 99));
  // Sysex and system messages have no channel, so setting one changes nothing and reading one
  // gives an empty result.
  EXPECT_EQ(MidiMessage::sysex({0xF0, 0xF7}).channel(3), MidiMessage::sysex({0xF0, 0xF7}));
  EXPECT_EQ(MidiMessage::timingClock().channel(3), MidiMessage::timingClock());
  EXPECT_EQ(MidiMessage::noteOn(5, 1, 1).channel(), 5);
  EXPECT_EQ(MidiMessage::stop().channel(), std::nullopt);
}

TEST(MidiMessage, ParseAllFrom) {
  // Just sysex is extracted: the note-on 90 3C 64 between the two messages is dropped, and input
  // holding nothing but channel messages gives an empty list.
  EXPECT_EQ(MidiMessage::parseAllFrom({0xF0, 0x01, 0xF7, 0x90, 0x3C, 0x64, 0xF0, 0x02, 0x03, 0xF7}),
            (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x01, 0xF7}), MidiMessage::sysex({0xF0, 0x02, 0x03, 0xF7})}));
  EXPECT_EQ(MidiMessage::parseAllFrom({0xF0, 0x01, 0xF0, 0x02, 0xF7}),
            (std::vector<MidiMessage>{MidiMessage::sysex({0xF0, 0x02, 0xF7})}));
  EXPECT_TRUE(MidiMessage::parseAllFrom({0x90, 0x3C, 0x64}).empty());
  EXPECT_TRUE(MidiMessage::parseAllFrom({0xF0, 0x01, 0x02}).empty());
}

}  // namespace SysexAndMidiTests
