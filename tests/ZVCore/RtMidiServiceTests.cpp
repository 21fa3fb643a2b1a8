#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/MissedCycles.h"
#include "ZVCore/Midi/RtMidiService.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

// Names of this file stay its own where test files are compiled together.
namespace RtMidiServiceTests {

using namespace zv;
using namespace std::chrono_literals;

TEST(RtMidiService, DisplayNamesLeaveOutTheSequencerAddress) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Midi Through:Midi Through Port-0 14:0", "Midi Through:Midi Through Port-0"},
      {"USB MIDI:USB MIDI MIDI 1 20:0", "USB MIDI:USB MIDI MIDI 1"},
      {"system:midi_capture_1", "system:midi_capture_1"},
      {"Synth:Port 1", "Synth:Port 1"},
      {"Synth:Port 12:", "Synth:Port 12:"},
      {"Synth:Port :3", "Synth:Port :3"},
      {"20:0", "20:0"},
  };
  for (const auto& [system, display] : cases) EXPECT_EQ(RtMidiService::portDisplayName(system), display) << system;
}

TEST(RtMidiService, EndpointIdentifiersAreStable31BitValues) {
  // Modules and settings store these: a change of the formula would lose every instrument's
  // ports, so the value itself is pinned.
  EXPECT_EQ(stableEndpointID("alsa", "Midi Through:Midi Through Port-0", 0), 258275556);  // FNV-1a of the fields, NUL after each
  std::set<std::int32_t> ids;
  for (const char* backend : {"alsa", "jack"}) {
    for (const char* name : {"A:B", "A:Bc", "A:B 1", ""}) {
      for (std::size_t ordinal : {0u, 1u, 2u}) {
        const std::int32_t id = stableEndpointID(backend, name, ordinal);
        EXPECT_GT(id, 0);
        ids.insert(id);
      }
    }
  }
  EXPECT_EQ(ids.size(), 24u) << "backend, name and ordinal all count";
}

TEST(RtMidiService, ChunksAreCutIntoOneEventPerMessage) {
  struct Case {
    const char* what;
    std::vector<Bytes> chunks;  // of one destination, in order
    std::vector<Bytes> events;
  };
  const std::vector<Case> cases{
      {"a key click", {{0x90, 0x3C, 0x40, 0x80, 0x3C, 0x00}}, {{0x90, 0x3C, 0x40}, {0x80, 0x3C, 0x00}}},
      {"two-byte messages and a bend", {{0xC1, 0x05, 0xD2, 0x40, 0xE0, 0x00, 0x40}}, {{0xC1, 0x05}, {0xD2, 0x40}, {0xE0, 0x00, 0x40}}},
      {"system common and real-time",
       {{0xF2, 0x10, 0x20, 0xF3, 0x01, 0xF1, 0x22, 0xF6, 0xF8, 0xFE}},
       {{0xF2, 0x10, 0x20}, {0xF3, 0x01}, {0xF1, 0x22}, {0xF6}, {0xF8}, {0xFE}}},
      {"two sysex back to back", {{0xF0, 0x43, 0x01, 0xF7, 0xF0, 0x43, 0x02, 0xF7}}, {{0xF0, 0x43, 0x01, 0xF7}, {0xF0, 0x43, 0x02, 0xF7}}},
      {"a long sysex over three chunks, its end shared with the next messages",
       {{0xF0, 0x01, 0x02}, {0x03, 0x04}, {0x05, 0xF7, 0xF0, 0x09, 0xF7, 0xB0, 0x07, 0x64}},
       {{0xF0, 0x01, 0x02}, {0x03, 0x04}, {0x05, 0xF7}, {0xF0, 0x09, 0xF7}, {0xB0, 0x07, 0x64}}},
      {"only its F7 left for the next chunk", {{0xF0, 0x01}, {0xF7, 0x90, 0x3C, 0x40}}, {{0xF0, 0x01}, {0xF7}, {0x90, 0x3C, 0x40}}},
      {"real-time between two pieces", {{0xF0, 0x01}, {0x02, 0xF8, 0x03, 0xF7}}, {{0xF0, 0x01}, {0x02}, {0xF8}, {0x03, 0xF7}}},
      // A flush drops the rest of a message that has begun to leave.
      {"a sysex whose rest never came", {{0xF0, 0x01, 0x02}, {0x90, 0x3C, 0x40}}, {{0xF0, 0x01, 0x02}, {0x90, 0x3C, 0x40}}},
      {"a sysex cut by a status byte", {{0xF0, 0x01, 0x90, 0x3C, 0x40}}, {{0xF0, 0x01}, {0x90, 0x3C, 0x40}}},
      {"a note cut off at the end", {{0x90, 0x3C}, {0x80, 0x3C, 0x00}}, {{0x90, 0x3C}, {0x80, 0x3C, 0x00}}},
      {"data without a status", {{0x01, 0x02, 0x90, 0x3C, 0x40}}, {{0x01, 0x02}, {0x90, 0x3C, 0x40}}},
  };
  for (const auto& c : cases) {
    bool open = false;
    std::vector<Bytes> events;
    for (const auto& chunk : c.chunks) {
      auto more = RtMidiService::events(chunk, open);
      events.insert(events.end(), more.begin(), more.end());
    }
    EXPECT_EQ(events, c.events) << c.what;
    EXPECT_FALSE(open) << c.what;
  }
  bool open = false;
  EXPECT_EQ(RtMidiService::events({0xF0, 0x01}, open), (std::vector<Bytes>{{0xF0, 0x01}}));
  EXPECT_TRUE(open) << "the sysex goes on in the next chunk";
}

// A JACK server's word of a missed cycle puts in doubt what left in the cycles up to 20 ms after
// it (a server without realtime scheduling tells once, and the peer kept waiting loses the next
// few cycles too), and in the cycles before it whose word could still come, up to 50 ms after
// the port ran in a later cycle (the word comes through a socket to a thread without priority).
TEST(RtMidiService, AWordOfAMissedCyclePutsInDoubtTheCyclesItMayHaveTakenDown) {
  struct Case {
    const char* what;
    std::int64_t wordFromCycle;  // microseconds, from the cycle's start
    std::uint64_t countsAt;      // 0: its later cycle has not run yet
    bool doubted;
  };
  constexpr std::uint64_t cycle = 10'000'000;
  constexpr std::uint64_t period = 5'333;  // 256 frames at 48 kHz
  constexpr std::uint64_t ranLater = cycle + period + 200;
  // clang-format off
  for (const Case& c : {Case{"a word three cycles before", -15'000, 0, true},
                        Case{"a word 19 ms before", -19'000, 0, true},
                        Case{"a word 25 ms before", -25'000, 0, false},
                        Case{"a word in the cycle itself", 1'000, 0, true},
                        Case{"a word 40 ms after the later cycle ran", static_cast<std::int64_t>(ranLater - cycle) + 40'000, MissedCycles::countsAt(ranLater), true},
                        Case{"a word once the cycle counts", static_cast<std::int64_t>(ranLater - cycle) + 50'000, MissedCycles::countsAt(ranLater), false}}) {
    // clang-format on
    SCOPED_TRACE(c.what);
    const auto wordAt = static_cast<std::uint64_t>(static_cast<std::int64_t>(cycle) + c.wordFromCycle);
    EXPECT_EQ(MissedCycles::putsInDoubt(cycle, period, c.countsAt, wordAt), c.doubted);
  }
  // At a long period the margin is two cycles.
  EXPECT_TRUE(MissedCycles::putsInDoubt(cycle, 42'667, 0, cycle - 80'000));
  EXPECT_FALSE(MissedCycles::putsInDoubt(cycle, 42'667, 0, cycle - 90'000));
}

TEST(RtMidiService, WithoutASequencerTheEngineRunsWithNoEndpoints) {
  if (std::filesystem::exists("/dev/snd/seq")) GTEST_SKIP() << "this machine has an ALSA sequencer";
  ConsoleCapture console;
  VirtualScheduler scheduler;
  RtMidiService service(RtMidiService::Backend::alsa);
  std::vector<ZVMidiEngine::Event> events;
  {
    ZVMidiEngine engine(service, scheduler.executor("ZVMidiEngine.actions"), scheduler.executor("timer"));
    auto subscription = engine.latest().subscribe([&](const ZVMidiEngine::Output& o) { events.push_back(o.event); });
    scheduler.advanceBy(3s);
    engine.handle(ZVMidiEngine::Action::sendToDest(1, MidiMessage::cc(0, 1, 2)));
    scheduler.advanceBy(1s);
  }
  ASSERT_FALSE(console.lines().empty());
  EXPECT_EQ(console.lines()[0],
            "Error creating MIDI client: MidiInAlsa::initialize: error creating ALSA sequencer client object.");
  // No system, told once: the windows say so.
  EXPECT_EQ(events, (std::vector<ZVMidiEngine::Event>{ZVMidiEngine::Event::initialized(), ZVMidiEngine::Event::midiSystemLost()}));
  EXPECT_TRUE(service.sources().empty());
  EXPECT_TRUE(service.destinations().empty());
}

}  // namespace RtMidiServiceTests
