// The command runner on virtual time: its runner queue, the destination's timer and the
// instrument's replies are executors of one scheduler.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/FetchFixture.h"
#include "ZVCore/InstantDestination.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

// Names of this file stay its own where test files are compiled together.
namespace RxMidiCommunicatorTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
using RxMidi::Command;
using RxMidi::FetchCommand;
using RxMidi::FetchIntent;
using RxMidi::Status;

namespace {

constexpr Duration chunkPeriod = 10240us;

std::string describe(const Status& status) {
  return std::visit(Overloaded{
                        [](const Status::Started& s) { return "started " + std::to_string(s.remaining); },
                        [](const Status::Updated& s) { return "updated " + std::to_string(s.bytes) + " " + std::to_string(s.remaining); },
                        [](const Status::Progressed& s) {
                          return "progressed " + std::to_string(s.progress.completed) + "/" + std::to_string(s.progress.total);
                        },
                        [](const Status::Nufinished& s) {
                          return "nufinished " + (s.object ? s.object->name() : std::string("-")) + " " + std::to_string(s.remaining);
                        },
                        [](const Status::Error& e) { return "error " + describeError(e.error); },
                        [](const Status::Idle&) { return std::string("idle"); },
                        [](const Status::Failed&) { return std::string("failed"); },
                        [](const Status::Canceled&) { return std::string("canceled"); },
                    },
                    status.kind);
}

/// A destination whose sent counts the test gives.
struct ScriptedChannel {
  PublishSubject<int> sent;
  std::shared_ptr<int> flushes = std::make_shared<int>(0);
  ZVMidiSendChannel channel() const {
    return {sent.asObservable(), [flushes = flushes] { ++*flushes; }};
  }
};

struct Event {
  Duration at;
  std::string what;
};

struct RunnerFixture : ::testing::Test {
  VirtualScheduler scheduler;
  std::shared_ptr<RxMidiCommunicator> runner = RxMidiCommunicator::create(scheduler.executor(RxMidiCommunicator::queueName));
  PublishSubject<MidiMessage> midiIn;
  PublishSubject<Command> commands;
  std::vector<Event> events;
  std::vector<Status> statuses;
  /// The commands the runner let go unsent, told on their own.
  std::vector<Command> dropped;
  /// Where the runner sends unless a test gives it another destination.
  InstantDestination instant;
  DisposeBag bag;

  void SetUp() override {
    instant.attach(*runner);
    runner->setMidiIn(midiIn.asObservable());
    runner->observeCommands(commands.asObservable());
    runner->status().subscribe([this](const Status& s) {
      statuses.push_back(s);
      events.push_back({scheduler.elapsed(), describe(s)});
    }).disposed(bag);
    runner->commandsDropped().subscribe([this](const Command& c) { dropped.push_back(c); }).disposed(bag);
    runner->busy().subscribe([this](bool b) { events.push_back({scheduler.elapsed(), b ? "busy 1" : "busy 0"}); }).disposed(bag);
    runner->midiOut().subscribe([this](const MidiMessage& m) {
      events.push_back({scheduler.elapsed(), "out " + std::to_string(m.count())});
    }).disposed(bag);
    scheduler.advanceBy(0s);
    EXPECT_EQ(whats(), (std::vector<std::string>{"idle", "busy 0"}));
    events.clear();
  }

  void give(const Command& command) {
    commands.onNext(command);
    scheduler.advanceBy(0s);
  }
  void receive(const MidiMessage& message) {
    midiIn.onNext(message);
    scheduler.advanceBy(0s);
  }

  std::vector<std::string> whats() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.what);
    return out;
  }
  /// The time of the first event that starts with `prefix`, or -1 ns.
  Duration timeOf(const std::string& prefix) const {
    for (const auto& e : events) {
      if (e.what.rfind(prefix, 0) == 0) return e.at;
    }
    return Duration(-1);
  }
  std::shared_ptr<AnyZevudedov> lastObject() const {
    for (auto it = statuses.rbegin(); it != statuses.rend(); ++it) {
      if (const auto* n = std::get_if<Status::Nufinished>(&it->kind)) return n->object;
    }
    return nullptr;
  }
};

using Strings = std::vector<std::string>;

Command fetchOf(std::vector<FetchCommand> steps, std::shared_ptr<const SysexTruss> truss) {
  return Command::nufetch(std::move(steps), {sp::bank}, std::move(truss));
}

}  // namespace

// ---- Sends ----

TEST_F(RunnerFixture, SysexSendFinishesWhenTheSenderHasSentItsLastChunk) {
  ZVMidiDestination sender(scheduler.executor("timer"));
  std::vector<int> counts;
  runner->midiOut().subscribe([&](const MidiMessage& m) { sender.send(m); }).disposed(bag);
  sender.sent().subscribe([&](int n) { counts.push_back(n); }).disposed(bag);
  runner->setSendChannel(sender.sendChannel());

  give(Command::sendMsg(sysexOf(100)));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 100", "progressed 0/100", "out 100", "updated 100 0"}));
  scheduler.advanceBy(4 * chunkPeriod - 1ns);
  EXPECT_EQ(counts, (std::vector<int>{32, 32, 32}));
  EXPECT_EQ(timeOf("nufinished"), Duration(-1)) << "not before the last chunk";

  scheduler.advanceBy(1s);
  EXPECT_EQ(counts, (std::vector<int>{32, 32, 32, 4}));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 100", "progressed 0/100", "out 100", "updated 100 0", "progressed 100/100",
                              "nufinished - 0", "busy 0"}));
  EXPECT_EQ(timeOf("nufinished"), 4 * chunkPeriod);
}

TEST_F(RunnerFixture, ProgressOfSentCountsComesAtMostEvery100ms) {
  ZVMidiDestination sender(scheduler.executor("timer"));
  runner->midiOut().subscribe([&](const MidiMessage& m) { sender.send(m); }).disposed(bag);
  runner->setSendChannel(sender.sendChannel());

  give(Command::sendMsg(sysexOf(1000)));
  scheduler.advanceBy(1s);
  std::vector<std::pair<Duration, std::string>> progress;
  for (const auto& e : events) {
    if (e.what.rfind("progressed", 0) == 0) progress.emplace_back(e.at, e.what);
  }
  // 32 chunks, one every 10.24 ms; throttled progress at the first count 100 ms after the last.
  const std::vector<std::pair<Duration, std::string>> expected = {{0ns, "progressed 0/1000"},
                                                                  {10 * chunkPeriod, "progressed 320/1000"},
                                                                  {20 * chunkPeriod, "progressed 640/1000"},
                                                                  {30 * chunkPeriod, "progressed 960/1000"},
                                                                  {32 * chunkPeriod, "progressed 1000/1000"}};
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(timeOf("nufinished"), 32 * chunkPeriod);
}

TEST_F(RunnerFixture, CommandsRunOneAfterAnother) {
  ScriptedChannel destination;
  runner->setSendChannel(destination.channel());
  commands.onNext(Command::sendMsg(sysexOf(100)));
  commands.onNext(Command::sendMsg(sysexOf(50)));
  scheduler.advanceBy(0s);
  // The second command is queued behind the first, which waits for its bytes to leave. Each
  // counts its own bytes, and what remains of itself.
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 100", "progressed 0/100", "out 100", "updated 100 0"}));

  events.clear();
  destination.sent.onNext(100);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"progressed 100/100", "nufinished - 0", "started 50", "progressed 0/50", "out 50", "updated 50 0"}));

  events.clear();
  destination.sent.onNext(50);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"progressed 50/50", "nufinished - 0", "busy 0"}));

  // An idle runner starts counting afresh.
  events.clear();
  give(Command::sendMsg(sysexOf(10)));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 10", "progressed 0/10", "out 10", "updated 10 0"}));
  EXPECT_EQ(*destination.flushes, 0);
}

TEST_F(RunnerFixture, SendMultiPausesOnlyAfterPositiveDelays) {
  // The fixture's destination takes the bytes as they are emitted.
  give(Command::sendMulti({{sysexOf(10), 0.0}, {sysexOf(20), 0.0}}));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 30", "progressed 0/30", "out 10", "updated 10 20", "out 20", "updated 20 0",
                              "progressed 30/30", "nufinished - 0", "busy 0"}));
  EXPECT_EQ(scheduler.pendingCount(), 0u);

  events.clear();
  give(Command::sendMulti({{sysexOf(10), 0.15}, {sysexOf(20), 0.0}}));
  const Duration start = scheduler.elapsed();
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 30", "progressed 0/30", "out 10", "updated 10 20"}));
  scheduler.advanceBy(1s);
  EXPECT_EQ(timeOf("out 20") - start, 150ms);
  EXPECT_EQ(timeOf("nufinished") - start, 150ms);

  events.clear();
  give(Command::sendMulti({}));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 0", "progressed 0/0", "progressed 0/0", "nufinished - 0", "busy 0"}));
}

TEST_F(RunnerFixture, AMessageAfterAPauseLeavesOnlyOnceTheOneBeforeHasLeft) {
  ZVMidiDestination sender(scheduler.executor("timer"));
  std::vector<std::pair<Duration, Bytes>> chunks;
  runner->midiOut().subscribe([&](const MidiMessage& m) { sender.send(m); }).disposed(bag);
  sender.output().subscribe([&](const Bytes& b) { chunks.emplace_back(scheduler.elapsed(), b); }).disposed(bag);
  runner->setSendChannel(sender.sendChannel());

  // Three short messages 10 ms apart, as a rename of one letter per message sends them; then a
  // long one whose last piece would have room for the note after it.
  const MidiMessage note = MidiMessage::noteOn(0, 60, 100);
  give(Command::sendMulti({{sysexOf(10), 0.01}, {sysexOf(11), 0.01}, {sysexOf(12), 0.01}, {sysexOf(100), 0.01}, {note, 0.0}}));
  scheduler.advanceBy(2s);
  std::vector<std::size_t> sizes;
  for (const auto& [at, bytes] : chunks) sizes.push_back(bytes.size());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{10, 11, 12, 32, 32, 32, 4, 3})) << "each message after a pause in a chunk of its own";
  ASSERT_EQ(chunks.size(), 8u);
  for (std::size_t k : {1u, 2u, 3u, 7u}) {
    EXPECT_GE(chunks[k].first - chunks[k - 1].first, 10ms) << "chunk " << k;
    EXPECT_LT(chunks[k].first - chunks[k - 1].first, 10ms + chunkPeriod) << "chunk " << k;
  }
  EXPECT_EQ(chunks.back().second, note.bytes());
  EXPECT_EQ(timeOf("nufinished"), chunks.back().first);
}

Command withUnits(Command command, std::vector<int> units) {
  command.units = std::make_shared<const std::vector<int>>(std::move(units));
  return command;
}

// A cancel stops a send between two of its objects: the one on its way leaves whole, the next
// never begins, and the cancel is told once the object has left. The runner's queue sleeps
// through a pause, and the cancel waits behind it. A command that names no objects is one.
TEST_F(RunnerFixture, ACancelLetsTheObjectOnItsWayFinishAndStopsBeforeTheNext) {
  ZVMidiDestination sender(scheduler.executor("timer"));
  std::vector<std::pair<Duration, Bytes>> chunks;
  runner->midiOut().subscribe([&](const MidiMessage& m) { sender.send(m); }).disposed(bag);
  sender.output().subscribe([&](const Bytes& b) { chunks.emplace_back(scheduler.elapsed(), b); }).disposed(bag);
  runner->setSendChannel(sender.sendChannel());
  std::vector<std::uint64_t> units;
  runner->unitsSent().subscribe([&](const RxMidiCommunicator::SentUnit& u) { units.push_back(u.job); }).disposed(bag);
  const auto wire = [&chunks] {
    std::size_t bytes = 0;
    for (const auto& [at, chunk] : chunks) bytes += chunk.size();
    return bytes;
  };

  // Three objects of two messages each; the second object's first message is handed over at
  // 100 ms, and the cancel comes while it waits for the next tick.
  Command send = withUnits(
      Command::sendMulti(
          {{sysexOf(40), 0.0}, {sysexOf(40), 0.1}, {sysexOf(40), 0.1}, {sysexOf(40), 0.0}, {sysexOf(40), 0.0}, {sysexOf(40), 0.0}}),
      {2, 4, 6});
  send.job = 3;
  give(send);
  scheduler.advanceBy(101ms);
  ASSERT_EQ(wire(), 80u) << "the first object has left";
  EXPECT_EQ(units, (std::vector<std::uint64_t>{3}));
  events.clear();
  runner->cancel();
  scheduler.advanceBy(2s);
  EXPECT_EQ(wire(), 160u) << "the second object leaves whole, nothing of the third";
  EXPECT_EQ(units, (std::vector<std::uint64_t>{3, 3}));
  EXPECT_GE(timeOf("canceled"), chunks.back().first) << "the cancel is told once its object has left";
  const Strings told = whats();
  EXPECT_EQ(told.back(), "busy 0");
  EXPECT_EQ(std::count(told.begin(), told.end(), "canceled"), 1);

  // In the pause after an object, the next one never begins.
  chunks.clear();
  events.clear();
  const Duration began = scheduler.elapsed();
  give(withUnits(Command::sendMulti({{sysexOf(40), 0.1}, {sysexOf(40), 0.0}}), {1, 2}));
  scheduler.advanceBy(50ms);
  ASSERT_EQ(wire(), 40u);
  runner->cancel();
  scheduler.advanceBy(2s);
  EXPECT_EQ(wire(), 40u) << "nothing of the second object";
  EXPECT_EQ(timeOf("canceled") - began, 100ms) << "when the pause ends";

  // One object in all: a cancel during its pause lets the rest of it go.
  chunks.clear();
  events.clear();
  give(Command::sendMulti({{sysexOf(40), 0.1}, {sysexOf(40), 0.1}, {sysexOf(40), 0.0}}));
  scheduler.advanceBy(101ms);
  runner->cancel();
  scheduler.advanceBy(2s);
  EXPECT_EQ(wire(), 120u);
  EXPECT_EQ(whats().back(), "busy 0");
}

TEST_F(RunnerFixture, SentCountsBookOnlyOutstandingBytes) {
  ScriptedChannel destination;
  runner->setSendChannel(destination.channel());
  give(Command::sendMsg(sysexOf(10)));
  events.clear();
  destination.sent.onNext(50);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"progressed 10/10", "nufinished - 0", "busy 0"}));

  // Nothing outstanding: counts change nothing, and the next command counts from 0.
  events.clear();
  destination.sent.onNext(40);
  scheduler.advanceBy(10s);
  EXPECT_TRUE(events.empty());
  give(Command::sendMsg(sysexOf(10)));
  destination.sent.onNext(10);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 10", "progressed 0/10", "out 10", "updated 10 0", "progressed 10/10",
                              "nufinished - 0", "busy 0"}));
}

// Bytes that no count reports as gone did not arrive as far as anyone can tell: a destination
// that takes nothing for five seconds ends the send as failed, never as sent.
TEST_F(RunnerFixture, AStalledDestinationFailsTheSendFiveSecondsAfterItsLastCount) {
  ScriptedChannel destination;
  runner->setSendChannel(destination.channel());
  give(Command::sendMsg(sysexOf(1000)));
  scheduler.advanceBy(10ms);
  destination.sent.onNext(32);
  scheduler.advanceBy(10ms);
  destination.sent.onNext(32);
  scheduler.advanceBy(5s - 1ns);
  EXPECT_EQ(timeOf("failed"), Duration(-1));
  scheduler.advanceBy(1ns);
  EXPECT_EQ(timeOf("failed"), 20ms + 5s);
  EXPECT_EQ(timeOf("nufinished"), Duration(-1));
  EXPECT_EQ(timeOf("progressed 1000/1000"), Duration(-1));
  EXPECT_EQ(whats().back(), "failed");
  EXPECT_EQ(*destination.flushes, 1) << "what the module still has queued there never leaves";
}

// Without word of arrival an object has begun once the first of its messages has left whole: of
// one object of three messages whose destination stalls, it has after 150 of its 300 bytes, not
// after 60; neither counts as sent.
TEST_F(RunnerFixture, WithoutWordOfArrivalAnObjectHasBegunOnceItsFirstMessageHasLeftWhole) {
  for (const int left : {60, 150}) {
    SCOPED_TRACE(left);
    ScriptedChannel destination;
    runner->setSendChannel(destination.channel());
    std::vector<std::uint64_t> begun, sent;
    DisposeBag followed;
    runner->unitsBegun().subscribe([&](const RxMidiCommunicator::SentUnit& u) { begun.push_back(u.job); }).disposed(followed);
    runner->unitsSent().subscribe([&](const RxMidiCommunicator::SentUnit& u) { sent.push_back(u.job); }).disposed(followed);
    Command send = Command::sendMulti({{sysexOf(100), 0.0}, {sysexOf(100), 0.0}, {sysexOf(100), 0.0}});
    send.job = RxMidi::newSendJob();
    give(send);
    destination.sent.onNext(left - 10);
    scheduler.advanceBy(10ms);
    destination.sent.onNext(10);
    scheduler.advanceBy(6s);
    EXPECT_NE(std::find_if(statuses.begin(), statuses.end(),
                           [&](const Status& s) { return std::holds_alternative<Status::Failed>(s.kind) && s.job() == send.job; }),
              statuses.end());
    EXPECT_EQ(begun, left >= 100 ? std::vector<std::uint64_t>{send.job} : std::vector<std::uint64_t>{});
    EXPECT_TRUE(sent.empty());
  }
}

// The module's destination went and another came: what waited for the old one never arrives
// there, and the send it belongs to ends as failed rather than finishing on the new one.
TEST_F(RunnerFixture, ANewDestinationEndsTheSendThatWaitedForTheOldOne) {
  ScriptedChannel first, second;
  runner->setSendChannel(first.channel());
  give(Command::sendMsg(sysexOf(100)));
  first.sent.onNext(40);
  scheduler.advanceBy(0s);
  EXPECT_EQ(timeOf("nufinished"), Duration(-1));

  events.clear();
  runner->setSendChannel(second.channel());
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"busy 0", "failed"}));
  EXPECT_EQ(*first.flushes, 1) << "the old destination drops what it holds of the module";

  // The old destination is no longer heard.
  give(Command::sendMsg(sysexOf(10)));
  events.clear();
  first.sent.onNext(10);
  scheduler.advanceBy(0s);
  EXPECT_TRUE(events.empty());
  second.sent.onNext(10);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"progressed 10/10", "nufinished - 0", "busy 0"}));
  EXPECT_EQ(*second.flushes, 0);
}

// With no destination nothing can leave: a send fails at its first message, without a message
// going out or an object counted as sent, and a fetch says that its request could not be sent
// at once, not that the instrument kept silent. What was queued behind them still runs.
TEST_F(RunnerFixture, WithoutADestinationASendAndAFetchFailAtTheirFirstMessage) {
  runner->setSendChannel(std::nullopt);
  std::vector<std::uint64_t> units;
  runner->unitsSent().subscribe([&](const RxMidiCommunicator::SentUnit& u) { units.push_back(u.job); }).disposed(bag);
  Command bank = Command::sendMulti({{sysexOf(10), 0.0}, {sysexOf(10), 0.0}, {sysexOf(10), 0.0}});
  bank.units = std::make_shared<const std::vector<int>>(std::vector<int>{1, 2, 3});
  bank.job = RxMidi::newSendJob();
  commands.onNext(bank);
  commands.onNext(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2)));
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 30", "progressed 0/30", "failed", "started 20", "progressed 0/16", "failed", "busy 0"}));
  EXPECT_TRUE(units.empty()) << "no object counts as sent";
  std::vector<Status::Failed> failures;
  for (const auto& status : statuses) {
    if (const auto* failed = std::get_if<Status::Failed>(&status.kind)) failures.push_back(*failed);
  }
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].job, bank.job);
  EXPECT_EQ(failures[0].reason,
            "The MIDI output failed: no MIDI destination is connected.\n0 of the 3 patches were sent whole; the others were not sent.");
  EXPECT_EQ(failures[1].reason, "The request could not be sent to the instrument: no MIDI destination is connected.");
}

// A message still leaving when a send is cancelled is not dropped at the destination: it is
// the object on its way. A fetch's cancel drops what waits there at once.
TEST_F(RunnerFixture, CancelDuringADrainLetsTheMessageFinishAndAFetchsFlushes) {
  ScriptedChannel destination;
  runner->setSendChannel(destination.channel());
  give(Command::sendMsg(sysexOf(100)));
  events.clear();
  runner->cancel();
  scheduler.advanceBy(0s);
  EXPECT_EQ(*destination.flushes, 0);
  EXPECT_TRUE(events.empty()) << "nothing is told before the message has left";
  destination.sent.onNext(100);
  scheduler.advanceBy(10s);
  EXPECT_EQ(whats(), (Strings{"canceled", "busy 0"}));

  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2)));
  events.clear();
  runner->cancel();
  scheduler.advanceBy(0s);
  EXPECT_EQ(*destination.flushes, 1);
  EXPECT_EQ(whats(), (Strings{"busy 0", "canceled"}));
}

// ---- Fetches ----

TEST_F(RunnerFixture, FetchAnsweredInThreeMessages) {
  const auto bank = voiceBank(3);
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(24))}, bank));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 28", "progressed 0/24", "out 4"}));

  events.clear();
  receive(smallMessage("A", 1));
  receive(smallMessage("B", 2));
  EXPECT_EQ(whats(), (Strings{"progressed 8/24", "progressed 16/24"}));
  receive(smallMessage("C", 3));
  EXPECT_EQ(whats(), (Strings{"progressed 8/24", "progressed 16/24", "progressed 24/24", "nufinished Untitled 0", "busy 0"}));
  const auto fetched = std::dynamic_pointer_cast<AnySysexPatchBank>(lastObject());
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->patch(0)->name(), "A");
  EXPECT_EQ(fetched->patch(2)->name(), "C");
  EXPECT_EQ(fetched->patch(2)->value({sp::level}), 3);
}

TEST_F(RunnerFixture, BankFetchOfOneRequestPerSlot) {
  // The instrument answers each request a millisecond later with that slot's voice.
  std::vector<std::string> trace;
  Executor& instrument = scheduler.executor("instrument");
  runner->midiOut().subscribe([&](const MidiMessage& m) {
    const std::uint8_t k = m.sysexBytes()->at(2);
    trace.push_back("request " + std::to_string(k));
    instrument.postAfter(1ms, [&, k] {
      trace.push_back("reply " + std::to_string(k));
      midiIn.onNext(smallMessage("V" + std::to_string(k), k));
    });
  }).disposed(bag);

  std::vector<FetchCommand> steps;
  for (std::uint8_t k = 0; k < 32; ++k) steps.push_back(FetchCommand::requestMsg(requestOf(k), FetchIntent::eq(8)));
  give(fetchOf(steps, voiceBank(32)));
  scheduler.advanceBy(1s);

  Strings expectedTrace;
  for (int k = 0; k < 32; ++k) {
    expectedTrace.push_back("request " + std::to_string(k));
    expectedTrace.push_back("reply " + std::to_string(k));
  }
  EXPECT_EQ(trace, expectedTrace);
  int finishedCount = 0;
  for (const auto& e : events) finishedCount += e.what.rfind("nufinished", 0) == 0;
  EXPECT_EQ(finishedCount, 1);
  EXPECT_EQ(timeOf("nufinished"), 32ms);
  EXPECT_EQ(timeOf("started"), 0ms);
  EXPECT_EQ(events.front().what, "busy 1");
  EXPECT_EQ(events[1].what, "started " + std::to_string(32 * 4 + 32 * 8));
  EXPECT_EQ(whats().back(), "busy 0");
  const auto fetched = std::dynamic_pointer_cast<AnySysexPatchBank>(lastObject());
  ASSERT_NE(fetched, nullptr);
  for (int k : {0, 17, 31}) {
    EXPECT_EQ(fetched->patch(k)->name(), "V" + std::to_string(k));
    EXPECT_EQ(fetched->patch(k)->value({sp::level}), k);
  }
}

TEST_F(RunnerFixture, EveryAwaitedReplyCountsFromNothing) {
  // Each request is answered by two messages; the test of a reply sees that reply's bytes only.
  const auto intent = FetchIntent::dynamic(16, [](const Bytes& b) { return b.size() >= 16; });
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), intent), FetchCommand::requestMsg(requestOf(2), intent),
                FetchCommand::sendMsg(requestOf(3))},
               voiceBank(4)));
  receive(smallMessage("A", 1));
  receive(smallMessage("B", 2));
  events.clear();
  receive(smallMessage("C", 3));
  EXPECT_EQ(whats(), (Strings{"progressed 24/32"})) << "the second reply has only begun";
  receive(smallMessage("D", 4));
  EXPECT_EQ(whats(), (Strings{"progressed 24/32", "progressed 32/32", "nufinished Untitled 0", "out 4", "busy 0"}));
}

TEST_F(RunnerFixture, RepliesThatOvertakeTheirStepStillCountFromItsStart) {
  // An instrument that answers at once: its replies reach the queue before the step that
  // awaits them has begun.
  std::uint8_t next = 0;
  runner->midiOut().subscribe([&](const MidiMessage& m) {
    if (m.sysexBytes()->at(2) == 3) return;
    midiIn.onNext(smallMessage(std::string(1, static_cast<char>('A' + next++)), 1));
    midiIn.onNext(smallMessage(std::string(1, static_cast<char>('A' + next++)), 2));
  }).disposed(bag);
  const auto intent = FetchIntent::dynamic(16, [](const Bytes& b) { return b.size() == 16; });
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), intent), FetchCommand::requestMsg(requestOf(2), intent),
                FetchCommand::sendMsg(requestOf(3))},
               voiceBank(4)));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 44", "progressed 0/32", "out 4", "progressed 8/32", "progressed 16/32", "out 4",
                              "progressed 24/32", "progressed 32/32", "nufinished Untitled 0", "out 4", "busy 0"}));
}

TEST_F(RunnerFixture, RequestWithoutIntentEndsOnItsFirstMessage) {
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), std::nullopt), FetchCommand::requestMsg(requestOf(2), FetchIntent::eq(8))},
               voiceBank(2)));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 24", "progressed 0/8", "out 4"}));
  events.clear();
  // A reply that was awaited without a size is no part of the total, nor of the count.
  receive(smallMessage("A", 1));
  EXPECT_EQ(whats(), (Strings{"progressed 0/8", "out 4"}));
  receive(smallMessage("B", 2));
  EXPECT_EQ(whats(), (Strings{"progressed 0/8", "out 4", "progressed 8/8", "nufinished Untitled 0", "busy 0"}));
}

TEST_F(RunnerFixture, CompositeFetchMakesItsObjectAfterItsLastPart) {
  const SynthPath perf{sp::perf}, part0{sp::part, sp::i(0)}, part1{sp::part, sp::i(1)};
  const auto intent = FetchIntent::eq(16);
  give(Command::compositeFetch({{part0, {FetchCommand::requestMsg(requestOf(1), intent)}},
                                {perf, {FetchCommand::wait(0.01), FetchCommand::requestMsg(requestOf(2), intent)}},
                                {part1, {FetchCommand::requestMsg(requestOf(3), intent)}}},
                               perf, performanceTruss()));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 60", "progressed 0/48", "out 4"}));

  // The parts are not known yet: the first part ends by its count only.
  events.clear();
  receive(smallMessage("A1", 1));
  EXPECT_EQ(whats(), (Strings{"progressed 8/48"}));
  receive(smallMessage("A2", 2));
  scheduler.advanceBy(10ms);
  EXPECT_EQ(whats(), (Strings{"progressed 8/48", "progressed 16/48", "out 4"}));

  // Known from the performance message on: a part ends when its own truss has it all.
  events.clear();
  receive(smallMessage("PERF", 3));
  EXPECT_EQ(whats(), (Strings{"progressed 24/48", "out 4"}));
  receive(smallMessage("B", 4));
  EXPECT_EQ(whats(), (Strings{"progressed 24/48", "out 4", "progressed 32/48", "nufinished Full Ref 0", "busy 0"}));
  const auto fetched = std::dynamic_pointer_cast<AnyMultiZevudedov>(lastObject());
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->getZevudedov(part1)->name(), "B");
  EXPECT_EQ(fetched->getZevudedov(perf)->name(), "PERF");
}

TEST_F(RunnerFixture, FetchedDataThatMakesNoObjectFails) {
  ConsoleCapture console;
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(10))}, neverValidTruss()));
  events.clear();
  receive(sysexOf(10));
  EXPECT_EQ(whats(), (Strings{"progressed 10/10", "failed", "busy 0"}));
  EXPECT_EQ(console.lines(), (Strings{"Received sysex does not resemble patch (len: 10)"}));
}

TEST_F(RunnerFixture, FetchThatNamesNoSizeIsReportedAndNotRun) {
  ConsoleCapture console;
  give(Command::nufetch({}, {sp::voice}, voiceTruss()));
  give(Command::nufetch({FetchCommand::requestMsg(requestOf(1), std::nullopt)}, {sp::voice}, voiceTruss()));
  EXPECT_EQ(whats(), (Strings{"error Fetch names no expected size: /voice", "error Fetch names no expected size: /voice"}));
  EXPECT_EQ(console.lines(), (Strings{"Fetch names no expected size: /voice", "Fetch names no expected size: /voice"}));
  const auto* error = std::get_if<Status::Error>(&statuses.back().kind);
  ASSERT_NE(error, nullptr);
  EXPECT_THROW(std::rethrow_exception(error->error), ZVError);

  events.clear();
  give(Command::sendMsg(sysexOf(10)));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 10", "progressed 0/10", "out 10", "updated 10 0", "progressed 10/10",
                              "nufinished - 0", "busy 0"}));
}

TEST_F(RunnerFixture, ReplyDuringAWaitIsHandledAfterIt) {
  // Handled after the pause, the reply meets the request that follows and is dropped.
  give(fetchOf({FetchCommand::wait(0.1), FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8))}, voiceTruss()));
  events.clear();
  scheduler.advanceBy(50ms);
  midiIn.onNext(smallMessage("EARLY", 1));
  scheduler.advanceBy(50ms);
  EXPECT_EQ(whats(), (Strings{"out 4"}));
  EXPECT_EQ(timeOf("out 4"), 100ms);
  receive(smallMessage("SOLO", 2));
  EXPECT_EQ(whats(), (Strings{"out 4", "progressed 8/8", "nufinished SOLO 0", "busy 0"}));

  // After the last step, a reply that comes during the pause still completes the fetch, after it.
  events.clear();
  const Duration start = scheduler.elapsed();
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8)), FetchCommand::wait(0.1)}, voiceBank(2)));
  scheduler.advanceBy(1ms);
  receive(smallMessage("A", 1));
  scheduler.advanceBy(50ms);
  midiIn.onNext(smallMessage("B", 2));
  scheduler.advanceBy(1s);
  EXPECT_EQ(timeOf("nufinished") - start, 101ms);
  EXPECT_EQ(whats().back(), "busy 0");
}

// The module ends (removed, switched off, the program quits): the object a send has on its way
// leaves whole and is told, every send and fetch that never runs says it was canceled by its
// job, and what is asked for afterwards is refused the same way. A fetch ends at once.
TEST_F(RunnerFixture, EndingAllLetsTheObjectOnItsWayFinishAndRefusesWhatComesAfter) {
  ZVMidiDestination sender(scheduler.executor("timer"));
  std::size_t wire = 0;
  runner->midiOut().subscribe([&](const MidiMessage& m) { sender.send(m); }).disposed(bag);
  sender.output().subscribe([&](const Bytes& b) { wire += b.size(); }).disposed(bag);
  runner->setSendChannel(sender.sendChannel());
  std::vector<std::uint64_t> units;
  runner->unitsSent().subscribe([&](const RxMidiCommunicator::SentUnit& u) { units.push_back(u.job); }).disposed(bag);
  std::vector<std::uint64_t> canceled;
  runner->status()
      .subscribe([&](const Status& s) {
        if (std::holds_alternative<Status::Canceled>(s.kind)) canceled.push_back(s.job());
      })
      .disposed(bag);

  Command send = withUnits(Command::sendMulti({{sysexOf(300), 0.0}, {sysexOf(300), 0.0}, {sysexOf(300), 0.0}}), {1, 2, 3});
  send.job = 7;
  give(send);
  Command queued = Command::sendMsg(sysexOf(10));
  queued.job = 8;
  give(queued);
  Command fetch = fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2));
  fetch.job = 9;
  give(fetch);
  scheduler.advanceBy(150ms);
  ASSERT_GT(wire, 300u);
  ASSERT_LT(wire, 600u) << "the second object is on its way";
  int done = 0;
  runner->endAll([&done] { ++done; });
  scheduler.advanceBy(2s);
  EXPECT_EQ(wire, 600u) << "the object on its way leaves whole, nothing of the next";
  EXPECT_EQ(units, (std::vector<std::uint64_t>{7, 7}));
  EXPECT_EQ(canceled, (std::vector<std::uint64_t>{8, 9, 7})) << "each job that does not run on, the one finishing once it has";
  EXPECT_EQ(done, 1);

  Command later = Command::sendMsg(sysexOf(10));
  later.job = 10;
  give(later);
  scheduler.advanceBy(1s);
  EXPECT_EQ(wire, 600u) << "nothing goes afterwards";
  EXPECT_EQ(canceled.back(), 10u);

  // A fetch under way ends at once.
  auto other = RxMidiCommunicator::create(scheduler.executor("other"));
  InstantDestination otherDestination;
  otherDestination.attach(*other);
  PublishSubject<Command> more;
  other->observeCommands(more.asObservable());
  std::vector<std::string> seen;
  other->status().subscribe([&](const Status& s) { seen.push_back(describe(s) + " " + std::to_string(s.job())); }).disposed(bag);
  more.onNext(fetch);
  scheduler.advanceBy(100ms);
  bool ended = false;
  other->endAll([&ended] { ended = true; });
  scheduler.advanceBy(0s);
  EXPECT_TRUE(ended);
  EXPECT_EQ(seen.back(), "canceled 9");
}

// The parts of an object sent part by part keep their wait from one part's start to the
// next's, also when another command ran between them and they come back to back.
TEST_F(RunnerFixture, APartWaitsItsTimeAfterThePartBeforeWhateverCameBetween) {
  const auto part = [](std::uint64_t job) {
    Command c = Command::sendMsg(sysexOf(20));
    c.job = job;
    c.partWait = 0.3;
    return c;
  };
  give(part(5));
  scheduler.advanceBy(50ms);
  Command between = Command::sendMsg(sysexOf(400));
  between.job = 6;
  give(between);
  give(part(5));
  give(part(5));
  scheduler.advanceBy(3s);
  std::vector<Duration> partStarts;
  for (const auto& e : events) {
    if (e.what == "started 20") partStarts.push_back(e.at);
  }
  ASSERT_EQ(partStarts.size(), 3u);
  EXPECT_GE(partStarts[1] - partStarts[0], 300ms) << "the second part after the command between";
  EXPECT_EQ(partStarts[2] - partStarts[1], 300ms) << "the third after the second";
}

// Every status names its job: a fetch's failure and its cancel too, so that each window knows
// its own from another's.
TEST_F(RunnerFixture, EveryStatusNamesItsJob) {
  Command fetch = fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2));
  fetch.job = 21;
  give(fetch);
  scheduler.advanceBy(30s);
  Command again = fetch;
  again.job = 22;
  give(again);
  runner->cancelSend(22);
  scheduler.advanceBy(0s);
  // A command given without a job gets one of its own.
  give(Command::sendMsg(sysexOf(10)));
  scheduler.advanceBy(1s);
  std::vector<std::string> named;
  for (const auto& status : statuses) {
    if (std::holds_alternative<Status::Idle>(status.kind)) continue;
    EXPECT_NE(status.job(), 0u) << describe(status);
    if (status.isTerminal()) named.push_back(describe(status) + " " + std::to_string(status.job()));
  }
  ASSERT_EQ(named.size(), 3u);
  EXPECT_EQ(named[0], "failed 21");
  EXPECT_EQ(named[1], "canceled 22");
  // A second cancel of an ended job says nothing more.
  runner->cancelSend(22);
  scheduler.advanceBy(0s);
  EXPECT_EQ(
      std::count_if(statuses.begin(), statuses.end(), [](const Status& s) { return std::holds_alternative<Status::Canceled>(s.kind); }), 1);
}

TEST_F(RunnerFixture, CancelAbandonsAnAwaitedReply) {
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2)));
  receive(smallMessage("A", 1));
  events.clear();
  runner->cancel();
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"busy 0", "canceled"}));

  // The rest of the reply stores nothing, and the queue is empty: the next command starts.
  receive(smallMessage("B", 2));
  EXPECT_EQ(whats(), (Strings{"busy 0", "canceled"}));
  events.clear();
  give(Command::sendMsg(sysexOf(10)));
  EXPECT_EQ(events.at(1).what, "started 10");
}

TEST_F(RunnerFixture, CancelAbandonsTheCommandInProgressAndKeepsTheOnesQueuedBehindIt) {
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2)));
  // Queued behind the waiting fetch: an edit, another fetch, another edit.
  give(Command::sendMsg(sysexOf(10)));
  give(fetchOf({FetchCommand::requestMsg(requestOf(2), FetchIntent::eq(8))}, voiceTruss()));
  give(Command::sendMulti({{sysexOf(20), 0.0}, {sysexOf(30), 0.0}}));
  events.clear();
  runner->cancel();
  scheduler.advanceBy(1s);
  // The edit goes, then the other fetch asks and waits in its turn, the last edit behind it.
  // Each counts only its own bytes: the fetch none of the edit's.
  EXPECT_EQ(whats(), (Strings{"canceled", "started 10", "progressed 0/10", "out 10", "updated 10 0", "progressed 10/10", "nufinished - 0",
                              "started 12", "progressed 0/8", "out 4"}));

  // Its reply completes it, and the last edit follows.
  events.clear();
  receive(smallMessage("KEPT", 1));
  scheduler.advanceBy(1s);
  EXPECT_EQ(whats(), (Strings{"progressed 8/8", "nufinished KEPT 0", "started 50", "progressed 0/50", "out 20", "updated 20 30", "out 30",
                              "updated 30 0", "progressed 50/50", "nufinished - 0", "busy 0"}));

  // A cancel with nothing behind the fetch empties the queue.
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2)));
  events.clear();
  runner->cancel();
  scheduler.advanceBy(1s);
  EXPECT_EQ(whats(), (Strings{"busy 0", "canceled"}));
}

Command partOf(std::uint64_t job, Command command) {
  command.job = job;
  return command;
}

// A send that leaves as several commands (a backup's banks) ends whole with one cancel: its
// parts queued, and those still to come, never run; the other commands queued run on.
TEST_F(RunnerFixture, CancelEndsEveryPartOfTheSendInProgress) {
  ScriptedChannel destination;
  runner->setSendChannel(destination.channel());
  give(partOf(5, Command::sendMsg(sysexOf(100))));
  // Every command here names its job: one the runner gave it would count the jobs made before,
  // in this run of the tests, and may be one of these.
  give(partOf(10, Command::sendMsg(sysexOf(10))));
  give(partOf(5, Command::sendMsg(sysexOf(200))));
  give(partOf(6, Command::sendMsg(sysexOf(20))));
  events.clear();
  runner->cancel();
  scheduler.advanceBy(0s);
  // The part on its way leaves whole first.
  destination.sent.onNext(100);
  scheduler.advanceBy(0s);
  destination.sent.onNext(10);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"canceled", "started 10", "progressed 0/10", "out 10", "updated 10 0", "progressed 10/10", "nufinished - 0",
                              "started 20", "progressed 0/20", "out 20", "updated 20 0"}));
  destination.sent.onNext(20);
  scheduler.advanceBy(0s);

  // Those dropped with their send's cancel are told by its status alone.
  EXPECT_TRUE(dropped.empty());

  // A part of the cancelled send that comes afterwards is dropped without a status, even at an
  // idle runner, and told once as a command let go; another send's runs.
  events.clear();
  give(partOf(5, Command::sendMsg(sysexOf(30))));
  give(partOf(7, Command::sendMsg(sysexOf(40))));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 40", "progressed 0/40", "out 40", "updated 40 0"}));
  const auto droppedOnes = [this] {
    std::vector<std::string> out;
    for (const auto& c : dropped) out.push_back(std::to_string(c.job) + ": " + std::to_string(c.totalBytes()));
    return out;
  };
  EXPECT_EQ(droppedOnes(), (Strings{"5: 30"}));
  destination.sent.onNext(40);
  scheduler.advanceBy(0s);

  // Between two parts the runner may be idle: a cancel then is the last command's, and its
  // send's next part does not run.
  events.clear();
  runner->cancel();
  scheduler.advanceBy(0s);
  give(partOf(7, Command::sendMsg(sysexOf(50))));
  EXPECT_EQ(whats(), (Strings{"canceled"})) << "idle already, and nothing starts";
  EXPECT_EQ(droppedOnes(), (Strings{"5: 30", "7: 50"}));

  // Ending everything drops the commands of every send: the one at the front ends as canceled,
  // and the one that waited behind it, which no status tells of, is told as let go.
  events.clear();
  dropped.clear();
  give(partOf(8, Command::sendMsg(sysexOf(60))));
  give(partOf(9, Command::sendMsg(sysexOf(10))));
  events.clear();
  runner->cancelAll();
  scheduler.advanceBy(1s);
  EXPECT_EQ(whats(), (Strings{"busy 0", "canceled"}));
  ASSERT_EQ(statuses.back().job(), 8u);
  EXPECT_EQ(droppedOnes(), (Strings{"9: 10"}));
}

Command partOf(std::uint64_t job, int jobBytes, Command command) {
  command.job = job;
  command.jobBytes = jobBytes;
  return command;
}

// The parts of a send whose size is known count once from 0 to that size, whatever runs between
// them; a part's end says what the send still moves. A send whose last part never comes ends
// once the runner has been idle for the patience, and a part that comes after that counts
// only itself.
TEST_F(RunnerFixture, ThePartsOfASendOfKnownSizeCountTheWholeSend) {
  ScriptedChannel destination;
  runner->setSendChannel(destination.channel());
  give(partOf(9, 350, Command::sendMsg(sysexOf(100))));
  destination.sent.onNext(100);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 350", "progressed 0/350", "out 100", "updated 100 350", "progressed 100/350",
                              "nufinished - 250", "busy 0"}));

  events.clear();
  give(Command::sendMsg(sysexOf(10)));
  destination.sent.onNext(10);
  scheduler.advanceBy(1s);
  give(partOf(9, 350, Command::sendMsg(sysexOf(200))));
  destination.sent.onNext(200);
  scheduler.advanceBy(0s);
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 10", "progressed 0/10", "out 10", "updated 10 0", "progressed 10/10", "nufinished - 0",
                              "busy 0", "busy 1", "started 250", "progressed 100/350", "out 200", "updated 200 250", "progressed 300/350",
                              "nufinished - 50", "busy 0"}));

  // Its last part never comes.
  events.clear();
  const Duration idle = scheduler.elapsed();
  scheduler.advanceBy(RxMidiCommunicator::sendPartPatience + 1s);
  EXPECT_EQ(whats(), (Strings{"nufinished - 0"}));
  EXPECT_EQ(timeOf("nufinished"), idle + RxMidiCommunicator::sendPartPatience);

  events.clear();
  give(partOf(9, 350, Command::sendMsg(sysexOf(50))));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 50", "progressed 0/50", "out 50", "updated 50 0"}));
}

TEST_F(RunnerFixture, LateAndRepeatedRepliesGiveNoSecondResult) {
  // The first reply completes the voice; the second request's step still ends when its own
  // (repeated) reply comes, without another object.
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8)), FetchCommand::requestMsg(requestOf(2), FetchIntent::eq(8))},
               voiceTruss()));
  events.clear();
  receive(smallMessage("SOLO", 1));
  // The second request and its reply are still to come.
  EXPECT_EQ(whats(), (Strings{"progressed 8/16", "nufinished SOLO 12", "out 4"}));
  // Its end comes once the last step has run: without it the sheet would wait for it forever.
  events.clear();
  receive(smallMessage("SOLO", 2));
  EXPECT_EQ(whats(), (Strings{"nufinished - 0", "busy 0"}));
  receive(smallMessage("SOLO", 3));
  EXPECT_EQ(whats(), (Strings{"nufinished - 0", "busy 0"}));
}

TEST_F(RunnerFixture, OtherMessagesAndRepliesToNothingAreDropped) {
  receive(smallMessage("SOLO", 1));
  give(Command::sendMsg(sysexOf(10)));
  ScriptedChannel destination;
  runner->setSendChannel(destination.channel());
  events.clear();
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8))}, voiceTruss()));
  receive(MidiMessage::noteOn(0, 60, 100));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 12", "progressed 0/8", "out 4"}));
  // Fetch messages are not counted as sent.
  destination.sent.onNext(4);
  scheduler.advanceBy(0s);
  receive(smallMessage("SOLO", 2));
  EXPECT_EQ(whats(), (Strings{"busy 1", "started 12", "progressed 0/8", "out 4", "progressed 8/8", "nufinished SOLO 0", "busy 0"}));
}

TEST(RxMidiCommunicator, TasksOfAReleasedRunnerDoNothing) {
  VirtualScheduler scheduler;
  PublishSubject<MidiMessage> midiIn;
  PublishSubject<int> sent;
  auto runner = RxMidiCommunicator::create(scheduler.executor("cmd"));
  std::vector<std::string> seen;
  DisposeBag bag;
  runner->status().subscribe([&](const Status& s) { seen.push_back(describe(s)); }).disposed(bag);
  runner->setMidiIn(midiIn.asObservable());
  runner->setSendChannel(ZVMidiSendChannel{sent.asObservable(), [] {}});
  runner->observeCommands(Observable<Command>::just(Command::sendMsg(sysexOf(10))));
  scheduler.advanceBy(0s);
  runner->cancel();
  std::weak_ptr<RxMidiCommunicator> weak = runner;
  runner.reset();
  EXPECT_TRUE(weak.expired());
  midiIn.onNext(smallMessage("SOLO", 1));
  sent.onNext(10);
  scheduler.advanceBy(10s);
  EXPECT_FALSE(midiIn.hasObservers());
  EXPECT_FALSE(sent.hasObservers());
  EXPECT_EQ(seen.back(), "updated 10 0") << "the cancel was still queued";
}

}  // namespace RxMidiCommunicatorTests
