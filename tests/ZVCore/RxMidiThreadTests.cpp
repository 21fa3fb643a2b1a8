// The command runner on real threads: its own executor, a paced destination on another, and
// the test's thread giving commands. Asserts what arrives, never how long it took; also runs in
// the separate build under ThreadSanitizer.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ZVCore/Kernel/ThreadExecutor.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

// Names of this file stay its own where test files are compiled together.
namespace RxMidiThreadTests {

using namespace zv;
using namespace std::chrono_literals;

TEST(RxMidiThreads, LongSysexThroughAPacedDestinationFinishesWithAllBytesBooked) {
  ThreadExecutor timer("timer");
  ZVMidiDestination destination(timer);
  destination.update(32000, 32);  // a chunk every millisecond

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<RxMidi::Status> statuses;
  std::size_t wireBytes = 0;
  bool wasBusy = false;
  bool idleAgain = false;
  Bytes wire;

  auto runner = RxMidiCommunicator::create();
  DisposeBag bag;
  destination.output()
      .subscribe([&](const Bytes& chunk) {
        std::lock_guard lock(mutex);
        wire.insert(wire.end(), chunk.begin(), chunk.end());
      })
      .disposed(bag);
  destination.sent()
      .subscribe([&](int n) {
        std::lock_guard lock(mutex);
        wireBytes += static_cast<std::size_t>(n);
      })
      .disposed(bag);
  runner->midiOut().subscribe([&](const MidiMessage& m) { destination.send(m); }).disposed(bag);
  runner->status()
      .subscribe([&](const RxMidi::Status& s) {
        std::lock_guard lock(mutex);
        statuses.push_back(s);
        changed.notify_all();
      })
      .disposed(bag);
  runner->busy()
      .subscribe([&](bool busy) {
        // Notified under the lock: the test may end as soon as it sees the change.
        std::lock_guard lock(mutex);
        if (busy) wasBusy = true;
        if (!busy && wasBusy) idleAgain = true;
        changed.notify_all();
      })
      .disposed(bag);
  runner->setSendChannel(destination.sendChannel());

  Bytes sysex{0xF0, 0x43, 0x00, 0x09, 0x20, 0x00};
  while (sysex.size() < 4103) sysex.push_back(static_cast<std::uint8_t>(sysex.size() & 0x7F));
  sysex.push_back(0xF7);
  ASSERT_EQ(sysex.size(), 4104u);
  runner->observeCommands(Observable<RxMidi::Command>::just(RxMidi::Command::sendMsg(MidiMessage::sysex(sysex))));

  std::unique_lock lock(mutex);
  ASSERT_TRUE(changed.wait_for(lock, 30s, [&] { return idleAgain; }));
  ASSERT_GE(statuses.size(), 2u);
  const auto* finished = std::get_if<RxMidi::Status::Nufinished>(&statuses.back().kind);
  ASSERT_NE(finished, nullptr);
  EXPECT_EQ(finished->remaining, 0);
  const auto* progress = std::get_if<RxMidi::Status::Progressed>(&statuses[statuses.size() - 2].kind);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->progress.completed, 4104);
  EXPECT_EQ(progress->progress.total, 4104);
  // The runner finished only once the destination had sent every byte.
  EXPECT_EQ(wireBytes, 4104u);
  EXPECT_EQ(wire, sysex);
}

// A send that gives up with its port healthy (the destination drops one of its messages) while
// the message before it is on its way, and the module's end asked from another thread 0 to 200 µs
// after the runner decided to give up: most often within a few µs, where the runner is between
// its decision and the step it queued, and around the tick in which the rest of that message
// leaves. Every end is done, once, soon, and the instrument gets whole messages only: that one
// of every send.
TEST(RxMidiThreads, AnEndAskedJustAsASendGivesUpIsAlwaysDone) {
  ThreadExecutor timer("timer");
  ZVMidiDestination destination(timer);
  std::mutex mutex;
  std::condition_variable changed;
  Bytes wire;
  DisposeBag bag;
  destination.output()
      .subscribe([&](const Bytes& chunk) {
        std::lock_guard lock(mutex);
        wire.insert(wire.end(), chunk.begin(), chunk.end());
      })
      .disposed(bag);
  const MidiMessage onItsWay = MidiMessage::sysex({0xF0, 0x7D, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0xF7});
  const MidiMessage after = MidiMessage::sysex({0xF0, 0x7D, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0xF7});
  using Clock = std::chrono::steady_clock;
  constexpr int tries = 400;
  int gaveUpOnItsWay = 0;
  int tried = 0;
  std::vector<std::string> failures;
  // Where each try's bytes begin on the wire, and whether a message of it was on its way as it
  // gave up.
  std::vector<std::pair<std::size_t, bool>> starts;
  for (int k = 0; k < tries && failures.size() < 3; ++k) {
    ++tried;
    {
      std::lock_guard lock(mutex);
      starts.emplace_back(wire.size(), false);
    }
    // Denser near the decision, where the runner's own steps follow one another within µs.
    const double share = static_cast<double>(k % 50) / 49.0;
    const auto delay = std::chrono::nanoseconds(static_cast<std::int64_t>(200'000.0 * share * share));
    const std::uint64_t owner = static_cast<std::uint64_t>(k) + 1;
    auto runner = RxMidiCommunicator::create();
    std::atomic<std::int64_t> gaveUpAt{0};
    std::atomic<bool> ended{false};
    std::optional<std::string> reason;
    int done = 0;
    DisposeBag tryBag;
    // The destination's clock starts once the runner has handed it the whole send, at a chunk of
    // 6 bytes every 100 µs: its first tick begins the first message and tells of the one dropped,
    // and the rest of the first leaves one tick later.
    destination.update(1, 6);
    runner->midiOut()
        .subscribe([&destination, owner, handed = 0](const MidiMessage& m) mutable {
          destination.send(m, owner);
          if (++handed == 3) destination.update(60000, 6);
        })
        .disposed(tryBag);
    runner->status()
        .subscribe([&](const RxMidi::Status& s) {
          const auto* failed = std::get_if<RxMidi::Status::Failed>(&s.kind);
          if (!s.isTerminal()) return;
          std::lock_guard lock(mutex);
          if (!reason) reason = failed ? failed->reason : std::string("ended otherwise");
          ended = true;
        })
        .disposed(tryBag);
    ZVMidiSendChannel channel = destination.sendChannel(owner);
    channel.finish = [&gaveUpAt, finish = channel.finish] {
      const ZVMidiFinishing left = finish();
      if (left.rest > 0 && gaveUpAt.load() == 0) gaveUpAt = Clock::now().time_since_epoch().count();
      return left;
    };
    runner->setSendChannel(channel);
    RxMidi::Command send = RxMidi::Command::sendMulti({{onItsWay, 0.0}, {MidiMessage::sysex({0xF0, 0x7D, 0x81, 0xF7}), 0.0}, {after, 0.0}});
    send.job = RxMidi::newSendJob();
    runner->observeCommands(Observable<RxMidi::Command>::just(send));
    // The give-up comes with the destination's first tick.
    const auto waitFrom = Clock::now();
    while (gaveUpAt.load() == 0 && !ended.load() && Clock::now() - waitFrom < 10s) std::this_thread::yield();
    if (const std::int64_t at = gaveUpAt.load(); at != 0) {
      ++gaveUpOnItsWay;
      starts.back().second = true;
      const Clock::time_point due = Clock::time_point(Clock::duration(at)) + delay;
      while (Clock::now() < due) {
      }
    }
    const auto askedAt = Clock::now();
    runner->endAll([&] {
      std::lock_guard lock(mutex);
      ++done;
      changed.notify_all();
    });
    std::unique_lock lock(mutex);
    const bool inTime = changed.wait_for(lock, 10s, [&] { return done > 0; });
    const auto took = Clock::now() - askedAt;
    std::string problems;
    // The rest of the message takes a tick; a machine kept busy may hold the threads a while.
    if (!inTime) {
      problems += " never done;";
    } else if (took > 2s) {
      problems += " done late;";
    }
    if (done > 1) problems += " done " + std::to_string(done) + " times;";
    if (!reason || reason->find(RxMidiCommunicator::droppedBytes) == std::string::npos)
      problems += " the send ended \"" + reason.value_or("never") + "\";";
    if (!problems.empty()) {
      failures.push_back("try " + std::to_string(k) + ", asked " + std::to_string(delay.count() / 1000) + " µs after the give-up" +
                         (gaveUpAt.load() == 0 ? " (none with a message on its way)" : "") + ", done after " +
                         std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()) + " ms:" + problems);
    }
    lock.unlock();
    runner->close();
  }
  std::string joined;
  for (const auto& failure : failures) joined += "\n  " + failure;
  EXPECT_TRUE(failures.empty()) << failures.size() << " ends went wrong" << (failures.size() >= 3 ? ", the tries stopped there" : "") << ":"
                                << joined;
  // Most gave up with the first message on its way; a runner kept from the word on the one dropped
  // for a tick gives up with it gone whole, or with the next one on its way.
  EXPECT_GT(gaveUpOnItsWay, tried / 2);
  // Only whole messages left: of each send its first message, and the one after it only where that
  // had begun to leave before the runner heard of the message dropped between them. A send that
  // heard of the drop before its first message began (the runner, kept busy, heard before it had
  // handed the destination the whole send) gave up with nothing on its way and sent nothing.
  std::this_thread::sleep_for(5ms);
  std::lock_guard lock(mutex);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::size_t from = starts[k].first, to = k + 1 < starts.size() ? starts[k + 1].first : wire.size();
    std::vector<Bytes> messages;
    std::size_t at = from;
    for (; at + 12 <= to; at += 12)
      messages.emplace_back(wire.begin() + static_cast<std::ptrdiff_t>(at), wire.begin() + static_cast<std::ptrdiff_t>(at + 12));
    const bool whole = at == to && messages.size() <= 2 && (messages.empty() || messages[0] == onItsWay.bytes()) &&
                       (messages.size() < 2 || messages[1] == after.bytes());
    EXPECT_TRUE(whole) << "try " << k << " left " << to - from << " bytes on the wire, not its first message whole and at most the next";
    if (starts[k].second) {
      EXPECT_FALSE(messages.empty()) << "try " << k << " gave up with its first message on its way, which never left";
    }
    if (!whole) break;
  }
}

}  // namespace RxMidiThreadTests
