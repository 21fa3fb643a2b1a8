#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "ZVAPI/Midi/SysexParser.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Midi/SysexAccumulator.h"

// Names of this file stay its own where test files are compiled together.
namespace SysexAccumulatorTests {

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

namespace {

/// Everything the accumulator delivers for `buffer` fed in packets of `packetSize` bytes (0: one
/// packet).
std::vector<MidiMessage> fedInPackets(const Bytes& buffer, std::size_t packetSize) {
  SysexAccumulator accumulator;
  std::vector<MidiMessage> out;
  const std::size_t step = packetSize == 0 ? std::max<std::size_t>(buffer.size(), 1) : packetSize;
  for (std::size_t k = 0; k < buffer.size(); k += step) {
    const auto n = std::min(step, buffer.size() - k);
    for (auto& m : accumulator.parse(std::span<const std::uint8_t>(buffer).subspan(k, n))) out.push_back(std::move(m));
  }
  return out;
}

}  // namespace

TEST(SysexAccumulator, AnF0InsideAnOpenMessageStartsANewOne) {
  {
    ConsoleCapture console;
    EXPECT_EQ(fedInPackets({0xF0, 0x01, 0xF0, 0x02, 0xF7}, 0), (std::vector<MidiMessage>{M::sysex({0xF0, 0x02, 0xF7})}));
    EXPECT_EQ(console.lines(),
              (std::vector<std::string>{"Incoming sysex cut off by a new F0 after 2 bytes; those bytes are dropped"}));
  }
  // A dump cut off and sent again, split across packets at every position.
  const Bytes resent{0xF0, 0x43, 0x00, 0xF0, 0x43, 0x10, 0x01, 0xF7};
  for (std::size_t cut = 0; cut <= resent.size(); ++cut) {
    SCOPED_TRACE(cut);
    ConsoleCapture console;
    SysexAccumulator accumulator;
    auto messages = accumulator.parse(std::span<const std::uint8_t>(resent).first(cut));
    for (auto& m : accumulator.parse(std::span<const std::uint8_t>(resent).subspan(cut))) messages.push_back(m);
    EXPECT_EQ(messages, (std::vector<MidiMessage>{M::sysex({0xF0, 0x43, 0x10, 0x01, 0xF7})}));
    EXPECT_EQ(console.lines().size(), 1u);
  }
  // Past the limit the message is already being skipped; a new F0 still starts afresh.
  ConsoleCapture console;
  SysexAccumulator small(4);
  EXPECT_TRUE(small.parse(Bytes{0xF0, 1, 2, 3, 4, 5, 6}).empty());
  EXPECT_EQ(small.parse(Bytes{0xF0, 0x09, 0xF7}), (std::vector<MidiMessage>{M::sysex({0xF0, 0x09, 0xF7})}));
  EXPECT_EQ(console.lines(),
            (std::vector<std::string>{"Incoming sysex cut off by a new F0 after 7 bytes; those bytes are dropped"}));
}

// Bytes that arrive over MIDI and the same bytes read from a file split into the same sysex
// messages, however the packets fall.
TEST(SysexAccumulator, SplitsSysexLikeTheFileSplitter) {
  std::vector<Bytes> buffers = {
      {},
      {0xF0, 0xF7},
      {0xF7, 0xF0, 0xF0, 0xF7, 0xF7},
      {0x01, 0xF0, 0x43, 0x00, 0xF0, 0x43, 0x10, 0x01, 0xF7, 0x05, 0xF0, 0x7F},
      {0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF0, 0xF0, 0x03, 0xF7, 0xF7, 0xF0},
  };
  // And a few hundred more, drawn from data bytes, F0 and F7 with a fixed seed.
  std::mt19937 draw(115);
  std::uniform_int_distribution<int> length(0, 300);
  std::uniform_int_distribution<int> kind(0, 9);
  std::uniform_int_distribution<int> data(0, 0x7F);
  for (int n = 0; n < 300; ++n) {
    Bytes buffer(static_cast<std::size_t>(length(draw)));
    for (auto& b : buffer) {
      const int k = kind(draw);
      b = static_cast<std::uint8_t>(k == 0 ? 0xF0 : k == 1 ? 0xF7 : data(draw));
    }
    buffers.push_back(std::move(buffer));
  }
  // And the kept inputs of the fuzzers of both parsers, with the status bytes other than F0 and
  // F7 taken out: those follow rules of their own in MIDI.
  for (const char* target : {"syx_splitter", "midi_byte_parser"}) {
    const auto folder = std::filesystem::path(ZV_FUZZ_CORPUS_DIR) / target;
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      Bytes buffer;
      for (char c; in.get(c);) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b < 0x80 || b == 0xF0 || b == 0xF7) buffer.push_back(b);
      }
      buffers.push_back(std::move(buffer));
    }
  }
  ConsoleCapture console;  // the cut-off lines are not what this is about
  for (std::size_t n = 0; n < buffers.size(); ++n) {
    SCOPED_TRACE(n);
    const auto fromFile = SysexParser::midiMessages(buffers[n]);
    for (std::size_t packetSize : {0, 1, 3, 64}) {
      EXPECT_EQ(fedInPackets(buffers[n], packetSize), fromFile) << "packets of " << packetSize;
    }
  }
}

}  // namespace SysexAccumulatorTests
