// The command runner on real threads: its own executor, a paced destination on another, and
// the test's thread giving commands. Asserts what arrives, never how long it took; also runs in
// the separate build under ThreadSanitizer.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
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
  destination.output().subscribe([&](const Bytes& chunk) {
    std::lock_guard lock(mutex);
    wire.insert(wire.end(), chunk.begin(), chunk.end());
  }).disposed(bag);
  destination.sent().subscribe([&](int n) {
    std::lock_guard lock(mutex);
    wireBytes += static_cast<std::size_t>(n);
  }).disposed(bag);
  runner->midiOut().subscribe([&](const MidiMessage& m) { destination.send(m); }).disposed(bag);
  runner->status().subscribe([&](const RxMidi::Status& s) {
    std::lock_guard lock(mutex);
    statuses.push_back(s);
    changed.notify_all();
  }).disposed(bag);
  runner->busy().subscribe([&](bool busy) {
    // Notified under the lock: the test may end as soon as it sees the change.
    std::lock_guard lock(mutex);
    if (busy) wasBusy = true;
    if (!busy && wasBusy) idleAgain = true;
    changed.notify_all();
  }).disposed(bag);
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

}  // namespace RxMidiThreadTests
