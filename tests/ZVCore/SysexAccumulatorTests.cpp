#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZVCore/Midi/SysexAccumulator.h"

using namespace zv;
using M = MidiMessage;

namespace {

struct Case {
  std::string name;
  /// Fed to one accumulator in order.
  std::vector<Bytes> packets;
  /// What each packet gives.
  std::vector<std::vector<MidiMessage>> expected;
};

}  // namespace

TEST(SysexAccumulator, ParsesPacketsIntoMessages) {
  const std::vector<Case> cases = {
      {"clock inside a sysex comes first and stays out of it",
       {{0xF0, 0x43, 0x10, 0xF8, 0x01, 0xF7}},
       {{M::timingClock(), M::sysex({0xF0, 0x43, 0x10, 0x01, 0xF7})}}},
      {"sysex across packets",
       {{0xF0, 0x43, 0x10}, {0x01, 0xF7}},
       {{}, {M::sysex({0xF0, 0x43, 0x10, 0x01, 0xF7})}}},
      {"status byte inside a sysex is dropped",
       {{0xF0, 0x43, 0x90, 0x01, 0xF7}},
       {{M::sysex({0xF0, 0x43, 0x01, 0xF7})}}},
      {"F0 inside a sysex is kept", {{0xF0, 0x01, 0xF0, 0x02, 0xF7}}, {{M::sysex({0xF0, 0x01, 0xF0, 0x02, 0xF7})}}},
      {"a note while a sysex is open joins it",
       {{0xF0, 0x43}, {0x90, 0x3C, 0x40}, {0xF7}},
       {{}, {}, {M::sysex({0xF0, 0x43, 0x3C, 0x40, 0xF7})}}},
      {"no running status", {{0x90, 0x3C, 0x40, 0x3E, 0x40}}, {{M::noteOn(0, 0x3C, 0x40)}}},
      {"pitch bend", {{0xE1, 0x00, 0x40}}, {{M::pitchBend(1, 8192)}}},
      {"bytes that form nothing", {{0xF7}, {0xF4}, {0xF5}, {0xF9}, {0xFD}, {0x05, 0x7F}}, {{}, {}, {}, {}, {}, {}}},
      {"every channel message",
       {{0x80, 0x3C, 0x00, 0x92, 0x3C, 0x00, 0xA3, 0x3C, 0x21, 0xB4, 0x07, 0x64, 0xC5, 0x05, 0xD6, 0x40, 0xEF, 0x7F,
         0x7F}},
       {{M::noteOff(0, 0x3C, 0), M::noteOn(2, 0x3C, 0), M::polyAftertouch(3, 0x3C, 0x21), M::cc(4, 7, 100),
         M::pgmChange(5, 5), M::channelPressure(6, 0x40), M::pitchBend(15, 16383)}}},
      {"system common and real-time",
       {{0xF1, 0x23, 0xF2, 0x01, 0x02, 0xF3, 0x04, 0xF6, 0xFA, 0xFB, 0xFC, 0xFE, 0xFF}},
       {{M::timeCode(0x23), M::songPosition(257), M::songSelect(4), M::tuneRequest(), M::start(), M::continue_(),
         M::stop(), M::activeSensing(), M::systemReset()}}},
      {"a message cut off by the packet's end is not completed by the next",
       {{0xB0, 0x07}, {0x64}, {0xC0}},
       {{}, {}, {}}},
      // A real-time byte may sit between a status byte and its data.
      {"clock between a status byte and its data",
       {{0x90, 0xF8, 0x3C, 0x40}},
       {{M::timingClock(), M::noteOn(0, 0x3C, 0x40)}}},
      // A status byte where data should be ends the message unfinished; it is read again.
      {"status byte where data should be",
       {{0x90, 0x3C, 0xB0, 0x07, 0x64}, {0xE0, 0x90, 0x01}},
       {{M::cc(0, 7, 100)}, {}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SysexAccumulator accumulator;
    ASSERT_EQ(c.packets.size(), c.expected.size());
    for (std::size_t k = 0; k < c.packets.size(); ++k) {
      EXPECT_EQ(accumulator.parse(c.packets[k]), c.expected[k]) << "packet " << k;
    }
  }
}

TEST(SysexAccumulator, KeepsAnOpenSysexBetweenPacketsAndNothingElse) {
  SysexAccumulator accumulator;
  EXPECT_TRUE(accumulator.parse(Bytes{0xF0, 0x43}).empty());
  EXPECT_TRUE(accumulator.gettingSysex());
  EXPECT_EQ(accumulator.sysexChunk(), (Bytes{0xF0, 0x43}));
  EXPECT_TRUE(accumulator.parse(Bytes{}).empty());
  EXPECT_EQ(accumulator.sysexChunk(), (Bytes{0xF0, 0x43}));
  EXPECT_EQ(accumulator.parse(Bytes{0x01, 0xF7, 0xF0, 0x02, 0xF7}),
            (std::vector<MidiMessage>{M::sysex({0xF0, 0x43, 0x01, 0xF7}), M::sysex({0xF0, 0x02, 0xF7})}));
  EXPECT_FALSE(accumulator.gettingSysex());
  EXPECT_TRUE(accumulator.sysexChunk().empty());
}

TEST(SysexAccumulator, DropsASysexThatOutgrowsTheLimit) {
  SysexAccumulator accumulator;
  const Bytes body(64 * 1024, 0x11);
  const std::size_t bodies = maxIncomingSysexBytes / body.size();

  // Exactly at the limit: delivered.
  EXPECT_TRUE(accumulator.parse(Bytes{0xF0}).empty());
  for (std::size_t k = 0; k < bodies - 1; ++k) ASSERT_TRUE(accumulator.parse(body).empty());
  Bytes last(body.size() - 2, 0x22);
  last.push_back(0xF7);
  auto messages = accumulator.parse(last);
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_TRUE(messages[0].isSysex());
  EXPECT_EQ(messages[0].sysexBytes()->size(), maxIncomingSysexBytes);

  // One byte more: dropped up to its F7, without holding on to its bytes.
  EXPECT_TRUE(accumulator.parse(Bytes{0xF0}).empty());
  for (std::size_t k = 0; k < bodies; ++k) ASSERT_TRUE(accumulator.parse(body).empty());
  EXPECT_TRUE(accumulator.gettingSysex());
  EXPECT_TRUE(accumulator.sysexChunk().empty());
  EXPECT_EQ(accumulator.sysexChunk().capacity(), 0u);
  EXPECT_TRUE(accumulator.parse(body).empty());
  EXPECT_EQ(accumulator.parse(Bytes{0x01, 0xF7, 0x90, 0x3C, 0x40}), (std::vector<MidiMessage>{M::noteOn(0, 0x3C, 0x40)}));
  EXPECT_FALSE(accumulator.gettingSysex());

  // The next message is whole again.
  EXPECT_EQ(accumulator.parse(Bytes{0xF0, 0x05, 0xF7}), (std::vector<MidiMessage>{M::sysex({0xF0, 0x05, 0xF7})}));
}
