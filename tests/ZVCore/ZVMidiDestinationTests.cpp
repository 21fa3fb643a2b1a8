#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

// Names of this file stay its own where test files are compiled together.
namespace ZVMidiDestinationTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

constexpr Duration defaultPeriod = 10240us;

/// A sysex message of `size` bytes whose data bytes count up, so that pieces can be told apart.
MidiMessage sysexOf(std::size_t size) {
  Bytes bytes{0xF0};
  for (std::size_t k = 1; k + 1 < size; ++k) bytes.push_back(static_cast<std::uint8_t>(k & 0x7F));
  bytes.push_back(0xF7);
  return MidiMessage::sysex(bytes);
}

/// Sysex beyond three bytes, a note of three, a program change of two.
MidiMessage messageOf(std::size_t size) {
  if (size == 3) return MidiMessage::noteOn(0, 0x3C, 0x40);
  if (size == 2) return MidiMessage::pgmChange(0, 1);
  return sysexOf(size);
}

struct Chunk {
  Duration at;
  Bytes bytes;
};

struct SenderFixture : ::testing::Test {
  VirtualScheduler scheduler;
  std::unique_ptr<ZVMidiDestination> sender = std::make_unique<ZVMidiDestination>(scheduler.executor("timer"));
  std::vector<Chunk> chunks;
  std::vector<int> sent;
  DisposeBag bag;

  void SetUp() override {
    sender->output().subscribe([this](const Bytes& b) { chunks.push_back({scheduler.elapsed(), b}); }).disposed(bag);
    sender->sent().subscribe([this](int n) { sent.push_back(n); }).disposed(bag);
  }

  std::vector<std::size_t> chunkSizes() const {
    std::vector<std::size_t> sizes;
    for (const auto& c : chunks) sizes.push_back(c.bytes.size());
    return sizes;
  }
  std::vector<Duration> chunkTimes() const {
    std::vector<Duration> times;
    for (const auto& c : chunks) times.push_back(c.at);
    return times;
  }
  Bytes wire() const {
    Bytes all;
    for (const auto& c : chunks) all.insert(all.end(), c.bytes.begin(), c.bytes.end());
    return all;
  }
};

}  // namespace

TEST_F(SenderFixture, LongMessageFillsChunksAndTheNextSharesItsLastOne) {
  const MidiMessage longOne = sysexOf(100);
  const MidiMessage note = MidiMessage::noteOn(1, 0x40, 0x7F);
  sender->send(longOne);
  sender->send(note);
  scheduler.advanceBy(1s);

  EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{32, 32, 32, 7}));
  EXPECT_EQ(chunkTimes(), (std::vector<Duration>{defaultPeriod, 2 * defaultPeriod, 3 * defaultPeriod, 4 * defaultPeriod}));
  Bytes expected = longOne.bytes();
  const Bytes noteBytes = note.bytes();
  expected.insert(expected.end(), noteBytes.begin(), noteBytes.end());
  EXPECT_EQ(wire(), expected);
  // One count per chunk, none for the idle ticks after.
  EXPECT_EQ(sent, (std::vector<int>{32, 32, 32, 7}));
}

TEST_F(SenderFixture, MessagesThatFitAChunkAreNeverSplit) {
  struct Case {
    std::vector<std::size_t> messages;
    std::vector<std::size_t> chunks;
  };
  const std::vector<Case> cases = {
      {{3}, {3}},
      {{32}, {32}},
      {{20, 20}, {20, 20}},
      {{31, 3}, {31, 3}},
      {{10, 40}, {32, 18}},
      {{10, 40, 3, 3, 2}, {32, 26}},
      {{30, 3, 64}, {30, 32, 32, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.messages));
    chunks.clear();
    sent.clear();
    Bytes expected;
    for (std::size_t size : c.messages) {
      const MidiMessage message = messageOf(size);
      ASSERT_EQ(message.count(), size);
      sender->send(message);
      const Bytes bytes = message.bytes();
      expected.insert(expected.end(), bytes.begin(), bytes.end());
    }
    scheduler.advanceBy(1s);
    EXPECT_EQ(chunkSizes(), c.chunks);
    EXPECT_EQ(wire(), expected);
    EXPECT_EQ(std::accumulate(sent.begin(), sent.end(), std::size_t{0}), expected.size());
  }
}

// A flush at any tick: the message on its way leaves to its F7, and nothing queued behind it.
TEST_F(SenderFixture, FlushLetsTheMessageOnItsWayEndAndDropsWhatWaitsBehindIt) {
  const MidiMessage longOne = sysexOf(100);
  for (int ticks = 1; ticks <= 4; ++ticks) {
    SCOPED_TRACE(ticks);
    chunks.clear();
    sent.clear();
    sender->send(longOne);
    sender->send(MidiMessage::cc(0, 7, 1));
    scheduler.advanceBy(ticks * defaultPeriod);
    sender->flush();
    const Duration rest = sender->timeToFinish();
    scheduler.advanceBy(rest);
    EXPECT_EQ(sender->timeToFinish(), Duration::zero()) << "what was left of the message needs no more than that";
    scheduler.advanceBy(10 * defaultPeriod);
    Bytes expected = longOne.bytes();
    // Only after the fourth tick had the note left, in the long message's last chunk.
    if (ticks == 4) {
      const Bytes cc = MidiMessage::cc(0, 7, 1).bytes();
      expected.insert(expected.end(), cc.begin(), cc.end());
    }
    EXPECT_EQ(wire(), expected);
    EXPECT_EQ(std::accumulate(sent.begin(), sent.end(), std::size_t{0}), expected.size());
  }

  // What is sent after the flush goes out as ever.
  chunks.clear();
  sender->send(MidiMessage::cc(0, 7, 2));
  scheduler.advanceBy(defaultPeriod);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].bytes, MidiMessage::cc(0, 7, 2).bytes());
}

// One buffer may carry several sysex messages: a flush ends it at the message on its way, and a
// flush right after a message's F7 sends no more of the buffer.
TEST_F(SenderFixture, FlushEndsABufferOfSeveralMessagesAtTheOneOnItsWay) {
  struct Case {
    std::size_t first, second;
    std::size_t expectedBytes;
  };
  for (const Case& c : {Case{40, 40, 40}, Case{32, 48, 32}, Case{20, 60, 80}}) {
    SCOPED_TRACE(c.first);
    chunks.clear();
    Bytes both = sysexOf(c.first).bytes();
    const Bytes second = sysexOf(c.second).bytes();
    both.insert(both.end(), second.begin(), second.end());
    sender->send(MidiMessage::sysex(both));
    scheduler.advanceBy(defaultPeriod);
    sender->flush();
    scheduler.advanceBy(10 * defaultPeriod);
    const Bytes out = wire();
    ASSERT_EQ(out.size(), c.expectedBytes);
    EXPECT_EQ(out, Bytes(both.begin(), both.begin() + static_cast<std::ptrdiff_t>(c.expectedBytes)));
    EXPECT_EQ(out.back(), 0xF7);
  }
}

// Modules that share a port each drop only what they queued, and each counts only its own bytes:
// one's flush never cuts short the buffer another has on its way.
TEST_F(SenderFixture, AFlushOfOneOwnerKeepsWhatOthersQueued) {
  const MidiMessage longOne = sysexOf(100);
  const MidiMessage theirs = MidiMessage::cc(1, 7, 9);
  std::map<std::uint64_t, int> counted;
  for (const std::uint64_t owner : {1, 2}) {
    sender->sendChannel(owner).sent.subscribe([&, owner](int n) { counted[owner] += n; }).disposed(bag);
  }
  sender->send(longOne, 1);
  sender->send(theirs, 2);
  sender->send(sysexOf(10), 1);
  scheduler.advanceBy(defaultPeriod);
  sender->sendChannel(1).flush();
  scheduler.advanceBy(10 * defaultPeriod);
  Bytes expected = longOne.bytes();
  const Bytes cc = theirs.bytes();
  expected.insert(expected.end(), cc.begin(), cc.end());
  EXPECT_EQ(wire(), expected);
  EXPECT_EQ(counted[1], 100);
  EXPECT_EQ(counted[2], 3);

  // Owner 2's buffer of two messages is on its way when owner 1 flushes: it goes whole.
  chunks.clear();
  Bytes two = sysexOf(40).bytes();
  const Bytes second = sysexOf(40).bytes();
  two.insert(two.end(), second.begin(), second.end());
  sender->send(MidiMessage::sysex(two), 2);
  sender->send(sysexOf(10), 1);
  scheduler.advanceBy(defaultPeriod);
  sender->sendChannel(1).flush();
  scheduler.advanceBy(10 * defaultPeriod);
  EXPECT_EQ(wire(), two);
  EXPECT_EQ(counted[2], 83);
  EXPECT_EQ(counted[1], 100);

  // Owner 0 stands for all of them.
  chunks.clear();
  sender->send(sysexOf(10), 1);
  sender->send(theirs, 2);
  sender->sendChannel().flush();
  scheduler.advanceBy(10 * defaultPeriod);
  EXPECT_TRUE(chunks.empty());
}

TEST_F(SenderFixture, ChangedPaceRunsFromTheChange) {
  scheduler.advanceBy(5ms);
  sender->update(1000, 10);
  EXPECT_EQ(sender->chunkSize(), 10);
  EXPECT_EQ(sender->bytesPerSecond(), 1000);
  EXPECT_EQ(sender->period(), 10ms);
  sender->send(sysexOf(25));
  scheduler.advanceBy(1s);
  EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{10, 10, 5}));
  // Not at the old pace's 10.24 ms: the first comes one new period after the change.
  EXPECT_EQ(chunkTimes(), (std::vector<Duration>{15ms, 25ms, 35ms}));
}

TEST_F(SenderFixture, ZeroOrTinyPaceIsCorrected) {
  struct Case {
    std::uint16_t bytesPerSecond, chunkSize;
    std::uint16_t expectedBytesPerSecond, expectedChunkSize;
  };
  for (const auto& c : std::vector<Case>{{0, 0, 3125, 32}, {0, 64, 3125, 64}, {1000, 0, 1000, 32}, {1000, 1, 1000, 3}}) {
    sender->update(c.bytesPerSecond, c.chunkSize);
    EXPECT_EQ(sender->bytesPerSecond(), c.expectedBytesPerSecond);
    EXPECT_EQ(sender->chunkSize(), c.expectedChunkSize);
  }
  // Still ticking at the corrected pace: a note leaves whole, 3 ms after the change.
  const Duration changedAt = scheduler.elapsed();
  sender->send(MidiMessage::noteOn(0, 1, 2));
  scheduler.advanceBy(10ms);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].bytes.size(), 3u);
  EXPECT_EQ(chunks[0].at - changedAt, 3ms);
}

TEST_F(SenderFixture, MalformedSysexNeverLeaves) {
  ConsoleCapture console;
  for (const Bytes& bad : std::vector<Bytes>{{}, {0xF0, 0x43, 0x80, 0xF7}, {0x43, 0x10, 0xF7}, {0xF0, 0x43}, {0xF0, 0xF0, 0xF7}}) {
    sender->send(MidiMessage::sysex(bad));
  }
  // Two whole messages in one buffer are fine.
  const Bytes two{0xF0, 0x01, 0xF7, 0xF0, 0x02, 0xF7};
  sender->send(MidiMessage::sysex(two));
  scheduler.advanceBy(1s);
  EXPECT_EQ(wire(), two);
  ASSERT_EQ(console.lines().size(), 5u);
  EXPECT_EQ(console.lines()[1], "Error sending MIDI: malformed system exclusive message of 4 bytes not sent");
}

// A chunk counts as sent as it leaves, so that what follows it keeps the pace; where the system
// keeps a queue of its own, each owner's channel is told later, message by message in the order
// it queued them, which arrived, which the system left in doubt (any byte of it), and which never
// left whole: those the system lost when it failed, those a flush or an abort dropped (an abort
// drops the rest of the message on its way too), and those refused. Every message is told once,
// only once all of it that leaves has left.
TEST_F(SenderFixture, EachOwnerLearnsOnceWhatBecameOfEveryMessage) {
  // The system: what it got, up to where it knows the bytes to have arrived, and how many after
  // those it is to tell as in doubt at its next answer.
  std::size_t inSystem = 0, arrivedTo = 0, toDoubt = 0, toldTo = 0;
  std::optional<std::string> breaks;
  sender->output().subscribe([&](const Bytes& b) { inSystem += b.size(); }).disposed(bag);
  sender->setQueuedCheck([&]() -> MidiService::Backlog {
    if (breaks) throw std::runtime_error(*breaks);
    const std::size_t doubted = std::exchange(toDoubt, 0);
    toldTo = std::max(toldTo + doubted, std::min(arrivedTo, inSystem));
    return {inSystem - toldTo, doubted};
  });
  std::map<std::uint64_t, std::vector<std::string>> told;
  const auto follow = [&](std::uint64_t owner) {
    sender->sendChannel(owner)
        .arrivals
        ->subscribe([&, owner](const ZVMidiArrival& a) {
          EXPECT_EQ(a.owner, owner);
          const char* fate = a.fate == ZVMidiArrival::Fate::confirmed ? "confirmed"
                             : a.fate == ZVMidiArrival::Fate::doubted ? "doubted"
                                                                      : "dropped";
          told[owner].push_back(std::string(fate) + " " + std::to_string(a.bytes) +
                                (a.unsent ? " unsent " + std::to_string(a.unsent) : ""));
        })
        .disposed(bag);
  };
  follow(1);
  follow(2);

  sender->send(sysexOf(20), 1);
  sender->send(sysexOf(200), 1);
  sender->send(sysexOf(20), 2);
  scheduler.advanceBy(3 * defaultPeriod);
  EXPECT_EQ(sent, (std::vector<int>{32, 32, 32})) << "what left is counted as it leaves";
  EXPECT_TRUE(told.empty()) << "told before the system knew";
  arrivedTo = 40;
  scheduler.advanceBy(defaultPeriod);
  EXPECT_EQ(told[1], (std::vector<std::string>{"confirmed 20"})) << "the long one is told once all of it has left";
  toDoubt = 60;  // the system lost track of the bytes up to the hundredth
  scheduler.advanceBy(defaultPeriod);
  EXPECT_EQ(told[1].size(), 1u);

  // Owner 2's message waits behind the long one: a flush of owner 1 lets its message end, an
  // abort of owner 2 drops owner 2's, told in its turn.
  sender->flush(1);
  sender->abort(2);
  arrivedTo = 100000;
  scheduler.advanceBy(1s);
  EXPECT_EQ(told[1], (std::vector<std::string>{"confirmed 20", "doubted 200"})) << "a byte in doubt leaves its message in doubt";
  EXPECT_EQ(told[2], (std::vector<std::string>{"dropped 20 unsent 20"}));
  EXPECT_EQ(wire().size(), 220u) << "the aborted message did not leave";

  // The next long message of owner 1, aborted on its way: its rest never leaves; the one behind
  // it is dropped and told after it. A malformed one is refused and told in its turn.
  told.clear();
  sender->send(sysexOf(100), 1);
  sender->send(sysexOf(10), 1);
  scheduler.advanceBy(defaultPeriod);
  sender->abort(1);
  sender->send(MidiMessage::sysex({0xF0, 0x43, 0x80, 0xF7}), 1);
  scheduler.advanceBy(1s);
  EXPECT_EQ(wire().size(), 252u);
  EXPECT_EQ(told[1], (std::vector<std::string>{"dropped 100 unsent 68", "dropped 10 unsent 10", "dropped 4 unsent 4"}));

  // The system fails: what it held is lost, and what waited here never leaves.
  told.clear();
  arrivedTo = inSystem;
  sender->send(sysexOf(100), 2);
  sender->send(sysexOf(20), 2);
  scheduler.advanceBy(2 * defaultPeriod);
  std::vector<std::string> failures;
  sender->failed().subscribe([&](const std::string& cause) { failures.push_back(cause); }).disposed(bag);
  breaks = "the port broke";
  scheduler.advanceBy(1s);
  EXPECT_EQ(failures, (std::vector<std::string>{"the port broke"}));
  EXPECT_EQ(told[2], (std::vector<std::string>{"dropped 100 unsent 4", "dropped 20 unsent 20"}))
      << "what the system held and lost is not told as arrived";
  EXPECT_EQ(wire().size(), 252u + 96u) << "nothing that waited leaves after the loss";
}

TEST_F(SenderFixture, ReleasedSenderStopsTickingAndItsChannelDoesNothing) {
  ZVMidiSendChannel channel = sender->sendChannel();
  std::vector<int> channelCounts;
  channel.sent.subscribe([&](int n) { channelCounts.push_back(n); }).disposed(bag);
  sender->send(sysexOf(40));
  scheduler.advanceBy(defaultPeriod);
  EXPECT_EQ(channelCounts, (std::vector<int>{32}));

  sender.reset();
  EXPECT_EQ(scheduler.pendingCount(), 0u);
  channel.flush();
  scheduler.advanceBy(1s);
  EXPECT_EQ(channelCounts, (std::vector<int>{32}));
}

}  // namespace ZVMidiDestinationTests
