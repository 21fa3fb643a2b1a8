// A send through the engine's paced sender while the MIDI system holds the output for a while, as
// a JACK port waits out a stall of its server, on virtual time: the instrument behind it must get
// the bytes at the sender's pace and every pause the runner keeps between messages, as it would
// without the hold.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVCore/ArrivalHarness.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

// Names of this file stay its own where test files are compiled together.
namespace HeldOutputTests {

using namespace zv;
using namespace std::chrono_literals;
using RxMidi::Command;

namespace {

constexpr std::int32_t synthID = 22;

/// A sysex message of `size` bytes, told apart from the others by `tag`.
MidiMessage sysex(std::uint8_t tag, std::size_t size) {
  Bytes bytes{0xF0, 0x7D, tag};
  while (bytes.size() + 1 < size) bytes.push_back(static_cast<std::uint8_t>(bytes.size() & 0x7F));
  bytes.push_back(0xF7);
  return MidiMessage::sysex(bytes);
}

/// A program's dump of 57 bytes and its store 100 ms after it, then two singles of 267 bytes,
/// each with 10 ms after it, as one object.
Command dumpStoreAndSingles() {
  std::vector<std::pair<MidiMessage, double>> messages{
      {sysex(1, 57), 0.1}, {sysex(2, 7), 0.0}, {sysex(3, 267), 0.01}, {sysex(4, 267), 0.01}};
  const int count = static_cast<int>(messages.size());
  Command command = Command::sendMulti(std::move(messages));
  command.job = RxMidi::newSendJob();
  command.units = std::make_shared<const std::vector<int>>(std::vector<int>{count});
  return command;
}

struct HeldOutputFixture : ::testing::Test {
  VirtualScheduler scheduler;
  FakeMidiService fake;
  BehaviorSubject<std::vector<ZVMidiDestPref>> prefs{{}};
  std::unique_ptr<ZVMidiEngine> engine;
  std::shared_ptr<ZVMidiDestination> sender;
  /// What reached the instrument, and when.
  std::vector<std::pair<Duration, Bytes>> wire;
  /// When the runner handed each message to the sender.
  std::vector<std::pair<Duration, MidiMessage>> handed;
  DisposeBag bag;

  void SetUp() override {
    fake.addDestination("Synth", synthID);
    fake.onDelivered([this](const FakeMidiService::SentPacket& p) { wire.emplace_back(scheduler.elapsed(), p.bytes); });
    engine = std::make_unique<ZVMidiEngine>(fake, scheduler.executor("ZVMidiEngine.actions"), scheduler.executor("timer"),
                                            prefs.asObservable());
    engine->latest()
        .subscribe([this](const ZVMidiEngine::Output& o) {
          if (const auto it = o.state.midiOuts.find(synthID); it != o.state.midiOuts.end()) sender = it->second;
        })
        .disposed(bag);
    scheduler.advanceBy(0s);
    ASSERT_TRUE(sender);
  }

  /// The time of the packet that carried the `index`-th byte sent.
  Duration timeOfByte(std::size_t index) const {
    for (const auto& [at, bytes] : wire) {
      if (index < bytes.size()) return at;
      index -= bytes.size();
    }
    ADD_FAILURE() << "byte " << index << " never reached the instrument";
    return Duration::zero();
  }
};

}  // namespace

// The output is held for a while in the middle of a send: while it is, nothing leaves the sender,
// and what then reaches the instrument comes at the sender's pace, never faster than a chunk a
// period beyond one chunk (what the port may already hold when the hold begins). Every pause is
// kept as a send without a hold keeps it: it runs while its message leaves, in time the output
// was not held, so that a hold never brings the next message sooner after the one before.
TEST_F(HeldOutputFixture, AHoldKeepsThePaceAndThePausesOfASend) {
  struct Case {
    const char* name;
    Duration from;
    Duration length;
  };
  for (const Case& c : {Case{"over the dump and its pause", 15ms, 300ms}, Case{"over a single", 150ms, 200ms},
                        Case{"over the pause after the dump", 50ms, 200ms}}) {
    SCOPED_TRACE(c.name);
    wire.clear();
    handed.clear();
    zv::testing::ArrivalModule module(scheduler, std::string("rx ") + c.name, *sender, 7);
    module.runner->midiOut().subscribe([this](const MidiMessage& m) { handed.emplace_back(scheduler.elapsed(), m); }).disposed(module.bag);
    const Command send = dumpStoreAndSingles();
    const Duration began = scheduler.elapsed();
    module.commands.onNext(send);
    scheduler.advanceBy(c.from);
    fake.stallOutput(true);
    EXPECT_TRUE(fake.holding(0, 0));
    scheduler.advanceBy(c.length);
    fake.stallOutput(false);
    const Duration holdFrom = began + c.from, holdTo = holdFrom + c.length;
    for (int k = 0; k < 1000 && !module.end(send.job); ++k) scheduler.advanceBy(10ms);
    ASSERT_EQ(module.end(send.job), "complete");

    const auto& messages = std::get<Command::SendMulti>(send.kind).messages;
    Bytes expected, got;
    for (const auto& [m, pause] : messages) {
      const Bytes b = m.bytes();
      expected.insert(expected.end(), b.begin(), b.end());
    }
    for (const auto& [at, bytes] : wire) got.insert(got.end(), bytes.begin(), bytes.end());
    ASSERT_EQ(got, expected) << "every message once, whole and in order";

    // Pace: over any run of packets, no more than a chunk a period, and one chunk more.
    const Duration period = sender->period();
    const std::size_t chunk = sender->chunkSize();
    std::optional<std::string> tooFast;
    for (std::size_t i = 0; i < wire.size() && !tooFast; ++i) {
      std::size_t bytes = 0;
      for (std::size_t j = i; j < wire.size() && !tooFast; ++j) {
        bytes += wire[j].second.size();
        const auto periods = static_cast<std::size_t>((wire[j].first - wire[i].first) / period);
        if (bytes > chunk * (periods + 2))
          tooFast = std::to_string(bytes) + " bytes from " + std::to_string((wire[i].first - began) / 1ms) + " to " +
                    std::to_string((wire[j].first - began) / 1ms) + " ms";
      }
    }
    EXPECT_FALSE(tooFast) << *tooFast;

    // Pauses: from a message's last byte on the wire to the next message's first.
    ASSERT_EQ(handed.size(), messages.size());
    std::size_t end = 0;
    for (std::size_t k = 0; k + 1 < messages.size(); ++k) {
      const std::size_t size = messages[k].first.count();
      end += size;
      const double pause = messages[k].second;
      if (pause <= 0) continue;
      const Duration last = timeOfByte(end - 1), next = timeOfByte(end);
      const bool held = handed[k].first < holdTo && last >= holdFrom;
      const Duration wanted = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(pause));
      // The pause runs from when the sender took the message, while it leaves.
      const auto ticks = static_cast<std::int64_t>((size + chunk - 1) / chunk + 1);
      EXPECT_GE(next - last, wanted - ticks * period)
          << "after message " << k << (held ? ", held" : "") << ": " << (next - last) / 1us << " us";
    }
  }
}

}  // namespace HeldOutputTests
