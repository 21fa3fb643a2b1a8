// The paced sender and the MIDI engine on real threads, with work arriving from several
// threads at once. These tests assert what arrives and in which order, never how long
// anything took; they also run in the separate build under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/ThreadExecutor.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Midi/ZVMidiDestination.h"
#include "ZVCore/Midi/ZVMidiEngine.h"

// Names of this file stay its own where test files are compiled together.
namespace MidiThreadTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

/// Waits, with a generous limit, until `done` holds; checks it under the lock `mutex`.
template <class F>
bool waitUntil(std::mutex& mutex, std::condition_variable& changed, F done, std::chrono::seconds limit = 20s) {
  std::unique_lock lock(mutex);
  return changed.wait_for(lock, limit, done);
}

}  // namespace

TEST(MidiThreads, SenderTakesMessagesAndPaceChangesFromManyThreads) {
  ThreadExecutor timer("timer");
  auto sender = std::make_unique<ZVMidiDestination>(timer);
  sender->update(30000, 32);  // about a millisecond per chunk

  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Bytes> chunks;
  std::size_t counted = 0;
  DisposeBag bag;
  sender->output().subscribe([&](const Bytes& b) {
    std::lock_guard lock(mutex);
    chunks.push_back(b);
  }).disposed(bag);
  sender->sent().subscribe([&](int n) {
    // Notified under the lock: once the test has seen the last count it may end and destroy
    // the condition variable, which must by then be out of this thread's hands.
    std::lock_guard lock(mutex);
    counted += static_cast<std::size_t>(n);
    changed.notify_all();
  }).disposed(bag);

  constexpr int threads = 4, perThread = 300;
  std::vector<std::thread> senders;
  for (int t = 0; t < threads; ++t) {
    senders.emplace_back([&, t] {
      for (int k = 0; k < perThread; ++k) sender->send(MidiMessage::cc(static_cast<std::uint8_t>(t), 1, static_cast<std::uint8_t>(k % 128)));
    });
  }
  std::thread changer([&] {
    for (int k = 0; k < 50; ++k) sender->update(k % 2 ? 30000 : 20000, k % 2 ? 32 : 16);
  });
  for (auto& s : senders) s.join();
  changer.join();

  const std::size_t expected = threads * perThread * 3;
  ASSERT_TRUE(waitUntil(mutex, changed, [&] { return counted >= expected; })) << counted << " of " << expected;
  std::lock_guard lock(mutex);
  EXPECT_EQ(counted, expected);
  Bytes wire;
  for (const auto& chunk : chunks) {
    EXPECT_LE(chunk.size(), 32u);
    EXPECT_EQ(chunk.size() % 3, 0u) << "a message was split";
    wire.insert(wire.end(), chunk.begin(), chunk.end());
  }
  // Each thread's messages in the order it sent them.
  SysexAccumulator parser;
  std::vector<int> next(threads, 0);
  for (const auto& message : parser.parse(wire)) {
    const auto* cc = std::get_if<MidiMessage::CC>(&message.value);
    ASSERT_NE(cc, nullptr);
    ASSERT_LT(cc->channel, threads);
    EXPECT_EQ(cc->value, next[cc->channel] % 128);
    ++next[cc->channel];
  }
  EXPECT_EQ(next, std::vector<int>(threads, perThread));
}

TEST(MidiThreads, FlushWhileSendingNeverTearsAMessage) {
  ThreadExecutor timer("timer");
  ZVMidiDestination sender(timer);
  sender.update(60000, 30);
  std::mutex mutex;
  std::vector<Bytes> chunks;
  auto subscription = sender.output().subscribe([&](const Bytes& b) {
    std::lock_guard lock(mutex);
    chunks.push_back(b);
  });
  ZVMidiSendChannel channel = sender.sendChannel();
  std::atomic<bool> running{true};
  std::thread flusher([&] {
    while (running) {
      channel.flush();
      std::this_thread::sleep_for(200us);
    }
  });
  for (int k = 0; k < 3000; ++k) sender.send(MidiMessage::noteOn(0, static_cast<std::uint8_t>(k % 128), 1));
  std::this_thread::sleep_for(50ms);
  running = false;
  flusher.join();
  subscription.dispose();
  std::lock_guard lock(mutex);
  for (const auto& chunk : chunks) EXPECT_EQ(chunk.size() % 3, 0u);
}

TEST(MidiThreads, EngineStaysConsistentWhileEndpointsAndPacketsArriveFromOtherThreads) {
  FakeMidiService fake;
  ThreadExecutor actions("ZVMidiEngine.actions");
  ThreadExecutor timer("timer");
  const auto keys = fake.addSource("Keys", 1);
  const auto synth = fake.addDestination("Synth", 2);

  std::mutex mutex;
  std::condition_variable changed;
  ZVMidiEngine::State latest;
  std::vector<MidiMessage> received;
  std::size_t sentBytes = 0;
  auto engine = std::make_unique<ZVMidiEngine>(fake, actions, timer, Observable<std::vector<ZVMidiDestPref>>(), 2ms);
  DisposeBag bag;
  engine->latest().subscribe([&](const ZVMidiEngine::Output& o) {
    std::lock_guard lock(mutex);
    latest = o.state;
    changed.notify_all();
  }).disposed(bag);
  ASSERT_TRUE(waitUntil(mutex, changed, [&] { return latest.midiIns.contains(1) && latest.midiOuts.contains(2); }));
  {
    std::lock_guard lock(mutex);
    latest.midiIns.at(1)->subscribe([&](const MidiMessage& m) {
      std::lock_guard lock(mutex);
      received.push_back(m);
      changed.notify_all();
    }).disposed(bag);
    latest.sendChannel(2)->sent.subscribe([&](int n) {
      std::lock_guard lock(mutex);
      sentBytes += static_cast<std::size_t>(n);
      changed.notify_all();
    }).disposed(bag);
  }

  // Endpoints come and go, by rescans and by notifications, while packets arrive and messages
  // are sent from yet other threads.
  std::atomic<bool> churning{true};
  std::thread churn([&] {
    using N = MidiService::Notification;
    while (churning) {
      const auto src = fake.addSource("Passing", 100);
      const auto dst = fake.addDestination("Passing", 200);
      fake.notify({N::Message::added, MidiService::EndpointKind::source, src});
      fake.notify({N::Message::added, MidiService::EndpointKind::destination, dst});
      std::this_thread::sleep_for(1ms);
      fake.remove(src);
      fake.remove(dst);
      fake.notify({N::Message::removed, MidiService::EndpointKind::destination, dst});
    }
  });
  std::thread player([&] {
    for (int k = 0; k < 200; ++k) {
      fake.receive(keys, {0xF0, 0x10, static_cast<std::uint8_t>(k % 128)});
      fake.receive(keys, {0x20, 0xF7, 0x90, static_cast<std::uint8_t>(k % 128), 0x40});
    }
  });
  for (int k = 0; k < 100; ++k) engine->handle(ZVMidiEngine::Action::sendToDest(2, MidiMessage::cc(0, 1, static_cast<std::uint8_t>(k))));
  player.join();
  churning = false;
  churn.join();

  ASSERT_TRUE(waitUntil(mutex, changed, [&] { return received.size() >= 400 && sentBytes >= 300; }));
  std::vector<MidiMessage> expected;
  for (int k = 0; k < 200; ++k) {
    const auto v = static_cast<std::uint8_t>(k % 128);
    expected.push_back(MidiMessage::sysex({0xF0, 0x10, v, 0x20, 0xF7}));
    expected.push_back(MidiMessage::noteOn(0, v, 0x40));
  }
  {
    std::lock_guard lock(mutex);
    EXPECT_EQ(received, expected);
    EXPECT_EQ(sentBytes, 300u);
  }
  // Notifications of endpoints that are gone again may still be queued on a busy machine, and
  // each of them passes through the executor twice (handled, then reduced): let two rounds
  // through before the state can be expected to settle on what the service offers.
  bool drained = false;
  actions.post([&] {
    actions.post([&] {
      std::lock_guard lock(mutex);
      drained = true;
      changed.notify_all();
    });
  });
  ASSERT_TRUE(waitUntil(mutex, changed, [&] { return drained; }));
  ASSERT_TRUE(waitUntil(mutex, changed, [&] { return latest.sources.size() == 1 && latest.destinations.size() == 1; }));
  std::lock_guard lock(mutex);
  EXPECT_EQ(latest.sources, (std::vector<ZVMidiEngine::Endpoint>{{1, "Keys", keys}}));
  EXPECT_EQ(latest.destinations, (std::vector<ZVMidiEngine::Endpoint>{{2, "Synth", synth}}));
  EXPECT_EQ(latest.midiOuts.size(), 1u);
  EXPECT_EQ(latest.midiIns.size(), 1u);
}

}  // namespace MidiThreadTests
