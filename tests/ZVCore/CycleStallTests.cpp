// What a stall of a JACK server costs a send, on virtual time: command runners and the paced
// sender of their destination in front of an output kept as the JACK port keeps it (its books and
// its hold, fed with the server's cycles and its words that a cycle went wrong, as the port's
// threads feed them, and asked by the sender whether it holds), and an instrument behind it that
// loses what the cycles of a stall carried.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ZVCore/ArrivalHarness.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/MissedCycles.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

// Names of this file stay its own where test files are compiled together.
namespace CycleStallTests {

using namespace zv;
using namespace std::chrono_literals;
using RxMidi::Command;

namespace {

using Module = zv::testing::ArrivalModule;

/// A JACK server's cycles at 48 kHz, microseconds each.
std::uint64_t periodOf(int frames) { return static_cast<std::uint64_t>(frames) * 1'000'000 / 48'000; }

/// The server, the output of ours on it and the instrument behind it. Times are microseconds of
/// the server's clock, which stands at `origin` when the test begins.
struct CycleServer {
  static constexpr std::uint64_t origin = 10'000'000;

  CycleServer(VirtualScheduler& scheduler, std::uint64_t period) : scheduler(scheduler), period(period) {}

  VirtualScheduler& scheduler;
  std::uint64_t period;
  CycleBooks books;
  CycleHold hold;
  /// Sent and not yet taken by a cycle.
  Bytes queue;
  /// What reached the instrument's cable, and which of its bytes were lost on the way.
  Bytes wire;
  std::vector<bool> lost;
  /// What the process and notification threads booked and the books have not read yet.
  std::vector<std::uint64_t> words;
  std::vector<CycleBooks::Taken> took;
  std::uint64_t lastCycleStart = 0, lastRanAt = 0, taken = 0;
  /// The cycles whose start falls here carry nothing to the instrument.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> lossy;
  int wordsTold = 0;

  std::uint64_t now() const {
    return origin + static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(scheduler.elapsed()).count());
  }
  void settle() {
    for (const std::uint64_t at : words) books.word(at);
    for (const auto& t : took) books.took(t);
    words.clear();
    took.clear();
    books.settle(now(), lastCycleStart, lastRanAt);
  }
  void send(const Bytes& chunk) {
    settle();
    queue.insert(queue.end(), chunk.begin(), chunk.end());
    books.wrote(chunk.size());
  }
  MidiService::Backlog backlog() {
    settle();
    const CycleBooks::Told told = books.tell();
    if (told.doubted > 0) return {0, static_cast<std::size_t>(told.doubted)};
    return {static_cast<std::size_t>(told.waiting), 0};
  }
  /// One cycle of ours, which runs a little after the cycle began.
  void cycle(std::uint64_t start) {
    lastRanAt = start + 150;
    lastCycleStart = start;
    if (queue.empty() || hold.holds(start)) return;
    const bool lose = std::any_of(lossy.begin(), lossy.end(),
                                  [start](const auto& range) { return start >= range.first && start <= range.second; });
    wire.insert(wire.end(), queue.begin(), queue.end());
    lost.resize(wire.size(), lose);
    taken += queue.size();
    took.push_back(CycleBooks::Taken{true, taken, start, period});
    queue.clear();
  }
  void word(std::uint64_t at) {
    ++wordsTold;
    hold.word(at, period);
    words.push_back(at);
  }
  /// The messages the instrument took whole, in order.
  std::vector<Bytes> received() const { return zv::testing::wholeMessagesOf(wire, lost); }
};

/// A stall of the server: another client keeps it waiting `length` from `at` (at least a cycle
/// after the send begins). The cycles that
/// begin from one before it to its end reach nobody, and the server tells `words` words, one a
/// cycle from the first cycle it misses, each 2 ms on its way.
struct Stall {
  std::uint64_t at = 0;
  std::uint64_t length = 30'000;
  int words = 3;
};

struct CycleStallFixture : ::testing::Test {
  VirtualScheduler scheduler;
  ZVMidiDestination destination{scheduler.executor("timer")};
  std::unique_ptr<CycleServer> server;
  DisposeBag bag;

  void SetUp() override {
    destination.output().subscribe([this](const Bytes& chunk) { server->send(chunk); }).disposed(bag);
    destination.setQueuedCheck([this] { return server->backlog(); });
    destination.setHoldCheck([this] { return server->hold.holdsSender(server->now()); });
    destination.setHoldCheck([this] { return server->hold.holdsSender(server->now()); });
  }
  void start(int frames) { server = std::make_unique<CycleServer>(scheduler, periodOf(frames)); }

  /// Runs the server's cycles and the stalls' words (their times counted from now) until
  /// `module` ends `job`, or `limit` has gone.
  std::optional<std::string> runUntilEnd(Module& module, std::uint64_t job, const std::vector<Stall>& stalls, Duration limit) {
    const std::uint64_t base = server->now();
    std::vector<std::uint64_t> words;
    for (const Stall& s : stalls) {
      server->lossy.emplace_back(base + s.at - server->period, base + s.at + s.length);
      for (int k = 0; k < s.words; ++k) words.push_back(base + s.at + static_cast<std::uint64_t>(k + 1) * server->period + 2'000);
    }
    std::sort(words.begin(), words.end());
    const std::uint64_t end = server->now() +
                              static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(limit).count());
    std::uint64_t nextCycle = (server->now() / server->period + 1) * server->period;
    auto word = words.begin();
    while (!module.end(job) && server->now() < end) {
      const bool isWord = word != words.end() && *word < nextCycle;
      const std::uint64_t at = isWord ? *word : nextCycle;
      scheduler.advanceTo(TimePoint{} + std::chrono::microseconds(at - CycleServer::origin));
      if (isWord) {
        server->word(*word++);
      } else {
        server->cycle(at);
        nextCycle += server->period;
      }
    }
    return module.end(job);
  }
};

/// A sysex message `size` bytes long, the `k`-th of its object.
MidiMessage message(int k, std::size_t size) {
  Bytes bytes{0xF0, 0x7D, static_cast<std::uint8_t>(k >> 7), static_cast<std::uint8_t>(k & 0x7F)};
  while (bytes.size() + 1 < size) bytes.push_back(static_cast<std::uint8_t>(bytes.size() & 0x7F));
  bytes.push_back(0xF7);
  return MidiMessage::sysex(bytes);
}

/// One object of `count` messages that goes again whole where one of them is in doubt: a single
/// of 267 bytes, or a key overlay (its select, a parameters and a name message for each of 25
/// keys, and its end).
Command object(int count) {
  std::vector<std::pair<MidiMessage, double>> messages;
  if (count == 1) {
    messages.emplace_back(message(0, 267), 0.01);
  } else {
    messages.emplace_back(message(0, 10), 0.0);
    for (int k = 1; k + 1 < count; ++k) messages.emplace_back(message(k, k % 2 == 1 ? 106 : 26), 0.0);
    messages.emplace_back(message(count - 1, 9), 0.01);
  }
  Command command = Command::sendMulti(std::move(messages));
  command.job = RxMidi::newSendJob();
  command.units = std::make_shared<const std::vector<int>>(std::vector<int>{count});
  return command;
}

/// A bank of `objects` key overlays of `keys` keys each: every overlay its select, a parameters
/// and a name message for each key, and its end, going again whole where one is in doubt.
Command overlays(int objects, int keys) {
  std::vector<std::pair<MidiMessage, double>> messages;
  std::vector<int> units;
  for (int o = 0; o < objects; ++o) {
    const int first = static_cast<int>(messages.size());
    messages.emplace_back(message(first, 10), 0.0);
    for (int k = 0; k < 2 * keys; ++k) messages.emplace_back(message(first + 1 + k, k % 2 == 0 ? 106 : 26), 0.0);
    messages.emplace_back(message(first + 1 + 2 * keys, 9), 0.01);
    units.push_back(static_cast<int>(messages.size()));
  }
  Command command = Command::sendMulti(std::move(messages));
  command.job = RxMidi::newSendJob();
  command.units = std::make_shared<const std::vector<int>>(std::move(units));
  return command;
}

/// Every message of the command reached the instrument whole, in its order.
::testing::AssertionResult arrivedInOrder(const Command& command, const std::vector<Bytes>& received) {
  const auto* multi = std::get_if<Command::SendMulti>(&command.kind);
  if (!multi) return ::testing::AssertionFailure() << "not a send of several messages";
  auto at = received.begin();
  for (const auto& [m, pause] : multi->messages) {
    at = std::find(at, received.end(), m.bytes());
    if (at == received.end())
      return ::testing::AssertionFailure() << "a message of " << m.count() << " bytes never arrived whole after the one before";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

// One stall told as the JACK port is told of it (several words a cycle apart, the cycles after
// them in doubt) goes back once: what goes again waits until the stall can no longer take it
// down, and the object then arrives whole, at 256 and at 2048 frames, whether it is one message
// or 52 that go again together.
TEST_F(CycleStallFixture, OneStallGoesBackOnce) {
  struct Case {
    int frames;
    int messages;
    Stall stall;
  };
  for (const Case& c : {Case{256, 1, {75'000, 30'000, 3}}, Case{256, 52, {400'000, 30'000, 3}}, Case{2048, 1, {60'000, 60'000, 2}},
                        Case{2048, 52, {400'000, 60'000, 2}}}) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames, " + std::to_string(c.messages) + " messages");
    start(c.frames);
    Module module(scheduler, "rx " + std::to_string(c.frames) + " " + std::to_string(c.messages), destination, 7);
    const Command send = object(c.messages);
    module.commands.onNext(send);
    EXPECT_EQ(runUntilEnd(module, send.job, {c.stall}, 20s), "complete");
    EXPECT_EQ(server->wordsTold, c.stall.words);
    EXPECT_EQ(module.runner->goBacks(), 1u);
    EXPECT_TRUE(arrivedInOrder(send, server->received()));
  }
}

// Beside a stall about once a second, a bank of objects longer than the gap between the words of
// a stall but shorter than the gap between stalls gets through: each stall costs one go-back, and
// what goes again for it is out of its reach, so each object finishes before the next stall. The
// sender hands nothing on while the port waits out a stall, so an object has the gap less the
// wait (some 30 ms at 256 frames, 130 ms at 2048): overlays of 19 keys take 0.81 s at MIDI speed,
// of 15 keys 0.64 s; the stalls come every 190 cycles at 256 frames, every 23 at 2048, about once
// a second.
TEST_F(CycleStallFixture, ObjectsShorterThanTheGapBetweenStallsGetThrough) {
  struct Case {
    int frames;
    int keys;
    std::uint64_t every;
    Stall stall;
  };
  for (const Case& c :
       {Case{256, 19, 190 * periodOf(256), {300'000, 30'000, 3}}, Case{2048, 15, 23 * periodOf(2048), {300'000, 60'000, 2}}}) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames");
    start(c.frames);
    Module module(scheduler, "rx bank " + std::to_string(c.frames), destination, 7);
    const Command send = overlays(4, c.keys);
    std::vector<Stall> stalls;
    for (std::uint64_t at = c.stall.at; at < 60'000'000; at += c.every) stalls.push_back(Stall{at, c.stall.length, c.stall.words});
    module.commands.onNext(send);
    const auto began = scheduler.elapsed();
    EXPECT_EQ(runUntilEnd(module, send.job, stalls, 60s), "complete");
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(scheduler.elapsed() - began).count();
    const auto during = static_cast<std::uint64_t>(
        std::count_if(stalls.begin(), stalls.end(), [&](const Stall& s) { return s.at < static_cast<std::uint64_t>(took); }));
    EXPECT_LE(module.runner->goBacks(), during);
    EXPECT_TRUE(arrivedInOrder(send, server->received()));
  }
}

// A server that misses cycle after cycle still takes what is sent: each wait for a stall is cut at
// its longest, and a send whose object never arrives gives up after its first try and 32 go-backs,
// one for each such wait, saying why.
TEST_F(CycleStallFixture, AServerThatMissesEveryCycleEndsTheSendAfterItsGoBacks) {
  start(256);
  Module module(scheduler, "rx every cycle", destination, 7);
  const Command send = object(1);
  module.commands.onNext(send);
  const auto began = scheduler.elapsed();
  const auto end = runUntilEnd(module, send.job, {Stall{10'000, 60'000'000, 60'000'000 / 5'333}}, 60s);
  ASSERT_TRUE(end);
  EXPECT_NE(end->find(RxMidiCommunicator::unsureDestination), std::string::npos) << *end;
  EXPECT_EQ(module.runner->goBacks(), static_cast<std::uint64_t>(RxMidiCommunicator::maxGoBacks));
  const auto seconds = std::chrono::duration<double>(scheduler.elapsed() - began).count();
  EXPECT_GT(seconds, 32 * MissedCycles::longestHold / 1e6) << "a go-back for each wait of its longest";
  EXPECT_LT(seconds, 36 * MissedCycles::longestHold / 1e6);
}

// What one stall is, whoever counts (the bank benchmark, the real-server tests): the server's
// words less than two cycles (and 20 ms) apart are one, and a server that misses cycle after cycle
// makes one every half second, as the port's hold tells them apart.
TEST(CycleHoldStalls, WordsMakeStallsAsTheHoldTellsThemApart) {
  struct Case {
    const char* what;
    int frames;
    std::vector<std::uint64_t> words;
    int stalls;
  };
  const auto every = [](std::uint64_t gap, std::uint64_t until) {
    std::vector<std::uint64_t> words;
    for (std::uint64_t at = 1'000'000; at < 1'000'000 + until; at += gap) words.push_back(at);
    return words;
  };
  for (const Case& c :
       {Case{"three words a cycle apart", 256, every(periodOf(256), 3 * periodOf(256)), 1},
        Case{"two words 15 ms apart", 256, {1'000'000, 1'015'000}, 1}, Case{"two words 30 ms apart", 256, {1'000'000, 1'030'000}, 2},
        Case{"two words 80 ms apart at 2048 frames", 2048, {1'000'000, 1'080'000}, 1},
        Case{"two words 90 ms apart at 2048 frames", 2048, {1'000'000, 1'090'000}, 2},
        Case{"a word every cycle for two seconds", 256, every(periodOf(256), 2'000'000), 4}}) {
    EXPECT_EQ(CycleHold::stallsOf(c.words, periodOf(c.frames)), c.stalls) << c.what;
  }
}

}  // namespace CycleStallTests
