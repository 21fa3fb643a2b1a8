// How every fetch of the command runner ends, on virtual time: with the data, with a failure
// that says what came when the instrument is silent or answers with something else, or with a
// cancel; and how the count it shows keeps to its total.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVAPI/Vocabulary/Overloaded.h"
#include "ZVCore/FetchFixture.h"
#include "ZVCore/InstantDestination.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"

// Names of this file stay its own where test files are compiled together.
namespace RxMidiFetchEndTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
using RxMidi::Command;
using RxMidi::FetchCommand;
using RxMidi::FetchIntent;
using RxMidi::Status;

namespace {

struct Seen {
  Duration at;
  Status status;
};

struct FetchEndFixture : ::testing::Test {
  VirtualScheduler scheduler;
  std::shared_ptr<RxMidiCommunicator> runner = RxMidiCommunicator::create(scheduler.executor(RxMidiCommunicator::queueName));
  PublishSubject<MidiMessage> midiIn;
  PublishSubject<Command> commands;
  std::vector<Seen> seen;
  std::vector<std::size_t> sent;
  bool busy = false;
  InstantDestination instant;
  DisposeBag bag;

  void SetUp() override {
    instant.attach(*runner);
    runner->setMidiIn(midiIn.asObservable());
    runner->observeCommands(commands.asObservable());
    runner->status().subscribe([this](const Status& s) { seen.push_back({scheduler.elapsed(), s}); }).disposed(bag);
    runner->busy().subscribe([this](bool b) { busy = b; }).disposed(bag);
    runner->midiOut().subscribe([this](const MidiMessage& m) { sent.push_back(m.count()); }).disposed(bag);
    scheduler.advanceBy(0s);
    seen.clear();
  }

  void give(const Command& command) {
    commands.onNext(command);
    scheduler.advanceBy(0s);
  }
  void receive(const MidiMessage& message) {
    midiIn.onNext(message);
    scheduler.advanceBy(0s);
  }

  /// The terminal statuses, in order: "failed: <reason>", "nufinished <name or -> <remaining>", "canceled".
  std::vector<std::string> ends() const {
    std::vector<std::string> out;
    for (const auto& s : seen) {
      std::visit(Overloaded{
                     [&](const Status::Failed& f) { out.push_back("failed: " + f.reason); },
                     [&](const Status::Nufinished& n) {
                       out.push_back("nufinished " + (n.object ? n.object->name() : std::string("-")) + " " + std::to_string(n.remaining));
                     },
                     [&](const Status::Canceled&) { out.push_back("canceled"); },
                     [](const auto&) {},
                 },
                 s.status.kind);
    }
    return out;
  }
  /// When the first failure came, or -1 ns.
  Duration failedAt() const {
    for (const auto& s : seen) {
      if (std::holds_alternative<Status::Failed>(s.status.kind)) return s.at;
    }
    return Duration(-1);
  }
  /// Every count shown, "completed/total".
  std::vector<std::string> counts() const {
    std::vector<std::string> out;
    for (const auto& s : seen) {
      if (const auto* p = std::get_if<Status::Progressed>(&s.status.kind)) {
        out.push_back(std::to_string(p->progress.completed) + "/" + std::to_string(p->progress.total));
      }
    }
    return out;
  }
};

using Strings = std::vector<std::string>;

Command fetchOf(std::vector<FetchCommand> steps, std::shared_ptr<const SysexTruss> truss) {
  return Command::nufetch(std::move(steps), {sp::bank}, std::move(truss));
}

Duration wire(int bytes) {
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(bytes / RxMidiCommunicator::midiBytesPerSecond));
}

}  // namespace

TEST_F(FetchEndFixture, ASilentInstrumentEndsTheFetchAndWhatWaitedBehindItRuns) {
  ConsoleCapture console;
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16)), FetchCommand::requestMsg(requestOf(2), FetchIntent::eq(8))},
               voiceBank(3)));
  // Queued behind the fetch: another fetch and an edit.
  give(fetchOf({FetchCommand::requestMsg(requestOf(3), FetchIntent::eq(8))}, voiceTruss()));
  give(Command::sendMsg(sysexOf(10)));

  // The instrument has the patience to begin its answer, whatever it is to send.
  const Duration first = RxMidiCommunicator::replyPatience;
  scheduler.advanceBy(first - 1ms);
  EXPECT_TRUE(ends().empty());
  scheduler.advanceBy(1ms);
  EXPECT_EQ(failedAt(), first);
  EXPECT_EQ(ends(), (Strings{"failed: No reply came from the instrument."}));
  EXPECT_EQ(console.lines(), (Strings{"Fetch of /bank failed: No reply came from the instrument."}));
  // The rest of the fetch is dropped: its second request never goes out, the next fetch's does.
  EXPECT_EQ(sent, (std::vector<std::size_t>{4, 4}));
  receive(smallMessage("NEXT", 1));
  scheduler.advanceBy(1s);
  // Each command reports what remains of itself: the edit behind the fetch is its own.
  EXPECT_EQ(ends(), (Strings{"failed: No reply came from the instrument.", "nufinished NEXT 0", "nufinished - 0"}));
  EXPECT_EQ(sent, (std::vector<std::size_t>{4, 4, 10}));
  EXPECT_FALSE(busy);
}

// An instrument that is not there is known as soon for a large bank as for a patch, whether the
// bank is asked for in one request or slot by slot: the wait for an answer to begin does not grow
// with what the answer would carry. Once it has begun, each pause may take the patience and the
// time the bytes still awaited need on the wire.
TEST_F(FetchEndFixture, ASilentInstrumentEndsABankFetchOnePatienceAfterTheFirstRequest) {
  struct Case {
    std::string what;
    std::vector<FetchCommand> steps;
  };
  std::vector<FetchCommand> bySlot;
  for (int slot = 0; slot < 128; ++slot)
    bySlot.push_back(FetchCommand::requestMsg(requestOf(static_cast<std::uint8_t>(slot)), FetchIntent::eq(643)));
  const std::vector<Case> cases = {
      {"one request for 82304 bytes", {FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(82304))}},
      {"one request for at least 34176 bytes", {FetchCommand::requestMsg(requestOf(1), FetchIntent::gtEq(34176))}},
      {"128 requests of 643 bytes", bySlot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    sent.clear();
    const Duration start = scheduler.elapsed();
    give(fetchOf(c.steps, voiceBank(128)));
    scheduler.advanceBy(RxMidiCommunicator::replyPatience - 1ms);
    EXPECT_TRUE(ends().empty());
    scheduler.advanceBy(1ms);
    EXPECT_EQ(failedAt() - start, RxMidiCommunicator::replyPatience);
    EXPECT_EQ(ends(), (Strings{"failed: No reply came from the instrument."}));
    EXPECT_EQ(sent, (std::vector<std::size_t>{4})) << "no request after the one that got no answer";
    EXPECT_FALSE(busy);
  }

  // Begun, the answer of one large request may pause for the patience and what it still carries.
  seen.clear();
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(82304))}, voiceBank(128)));
  scheduler.advanceBy(4s);
  receive(smallMessage("A", 1));
  const Duration begun = scheduler.elapsed();
  scheduler.advanceBy(60s);
  EXPECT_EQ(failedAt(), begun + RxMidiCommunicator::replyPatience + wire(82304 - 8));
}

TEST_F(FetchEndFixture, AReplyThatStopsShortEndsAPatienceAfterItsLastMessageSayingWhatCame) {
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(24))}, voiceBank(3)));
  // Every message starts the time again, now for what is still to come.
  scheduler.advanceBy(4s);
  receive(smallMessage("A", 1));
  scheduler.advanceBy(4s);
  receive(smallMessage("B", 2));
  const Duration last = scheduler.elapsed();
  scheduler.advanceBy(30s);
  EXPECT_EQ(failedAt(), last + RxMidiCommunicator::replyPatience + wire(8));
  EXPECT_EQ(ends(), (Strings{"failed: The reply stopped before it was complete (24 bytes awaited): 2 messages of 8 bytes each (the first "
                             "F0 7D 41 20 20 20 01 F7)."}));
  EXPECT_FALSE(busy);
}

TEST_F(FetchEndFixture, TheCountNeverPassesItsTotal) {
  struct Case {
    std::string what;
    std::vector<FetchCommand> steps;
    std::vector<MidiMessage> replies;
    Strings counts;
  };
  const auto sixteen = FetchIntent::dynamic(8, [](const Bytes& b) { return b.size() >= 16; });
  const std::vector<Case> cases = {
      // A message larger than the whole reply answers something else: not counted, and the
      // step goes on waiting for its own.
      {"a message larger than the exact reply",
       {FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8))},
       {sysexOf(12), smallMessage("A", 1)},
       {"0/8", "8/8"}},
      // A reply longer than the floor it was awaited with counts up to the floor.
      {"a reply past its floor",
       {FetchCommand::requestMsg(requestOf(1), sixteen)},
       {smallMessage("A", 1), smallMessage("B", 2)},
       {"0/8", "8/8", "8/8"}},
      {"replies past at least",
       {FetchCommand::requestMsg(requestOf(1), FetchIntent::gtEq(8)), FetchCommand::requestMsg(requestOf(2), FetchIntent::eq(8))},
       {sysexOf(10), smallMessage("B", 2)},
       {"0/16", "8/16", "16/16"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    seen.clear();
    give(fetchOf(c.steps, voiceBank(2)));
    for (const auto& reply : c.replies) receive(reply);
    scheduler.advanceBy(30s);
    EXPECT_EQ(counts(), c.counts);
  }
}

TEST_F(FetchEndFixture, WhatCameAndIsNotTheWindowsDataEndsTheFetchAndNothingLateMakesAnObject) {
  // Every request has had its reply, and the bank wants a third message: the fetch waits a
  // moment for the rest of a reply longer than it was awaited, then ends.
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8)), FetchCommand::requestMsg(requestOf(2), FetchIntent::eq(8))},
               voiceBank(3)));
  receive(smallMessage("A", 1));
  receive(smallMessage("B", 2));
  const Duration answered = scheduler.elapsed();
  scheduler.advanceBy(10s);
  EXPECT_EQ(failedAt(), answered + RxMidiCommunicator::latePatience);
  EXPECT_EQ(ends(),
            (Strings{"failed: What came is not this window's data: 2 messages of 8 bytes each (the first F0 7D 41 20 20 20 01 F7)."}));
  receive(smallMessage("C", 3));
  EXPECT_EQ(ends().size(), 1u);

  // The rest of such a reply, within that moment, completes the data.
  seen.clear();
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8)), FetchCommand::requestMsg(requestOf(2), FetchIntent::eq(8))},
               voiceBank(3)));
  receive(smallMessage("A", 1));
  receive(smallMessage("B", 2));
  scheduler.advanceBy(RxMidiCommunicator::latePatience - 1ms);
  receive(smallMessage("C", 3));
  EXPECT_EQ(ends(), (Strings{"nufinished Untitled 0"}));

  // Complete by its size and not valid: ended at once, the console line as before.
  ConsoleCapture console;
  seen.clear();
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(10))}, neverValidTruss()));
  receive(sysexOf(10));
  EXPECT_EQ(ends(), (Strings{"failed: What came is not this window's data: 1 message of 10 bytes (F0 01 02 03 04 05 06 07 …)."}));
  EXPECT_EQ(console.lines(), (Strings{"Received sysex does not resemble patch (len: 10)"}));
}

TEST_F(FetchEndFixture, ADumpTheMusicianStartsGetsAMinute) {
  give(fetchOf({FetchCommand::requestMsg(MidiMessage::sysex({0xF0, 0xF7}), FetchIntent::eq(8))}, voiceTruss()));
  scheduler.advanceBy(RxMidiCommunicator::manualDumpPatience - 1s);
  EXPECT_TRUE(ends().empty());
  scheduler.advanceBy(2s);
  EXPECT_EQ(ends(), (Strings{"failed: No dump came from the instrument."}));
  EXPECT_TRUE(sent.empty()) << "nothing asks for such a dump";

  // A request of no bytes at all asks for nothing either.
  seen.clear();
  give(fetchOf({FetchCommand::requestMsg(MidiMessage::sysex({}), FetchIntent::eq(8))}, voiceTruss()));
  scheduler.advanceBy(RxMidiCommunicator::manualDumpPatience - 1s);
  EXPECT_TRUE(ends().empty());
  receive(smallMessage("SOLO", 3));
  EXPECT_EQ(ends(), (Strings{"nufinished SOLO 0"}));
  EXPECT_TRUE(sent.empty());

  // Once begun, the instrument sends such a dump as it sends any other: a dump that stops
  // part way ends a patience and the wire time of what it still carries after its last
  // message, not a minute.
  seen.clear();
  give(fetchOf({FetchCommand::requestMsg(MidiMessage::sysex({0xF0, 0xF7}), FetchIntent::eq(800))}, voiceBank(100)));
  scheduler.advanceBy(20s);
  for (std::uint8_t k = 1; k <= 25; ++k) receive(smallMessage("PART", k));
  const Duration last = scheduler.elapsed();
  scheduler.advanceBy(2min);
  EXPECT_EQ(failedAt() - last, RxMidiCommunicator::replyPatience + wire(800 - 25 * 8));
  ASSERT_EQ(ends().size(), 1u);
  EXPECT_TRUE(ends()[0].starts_with("failed: The reply stopped before it was complete (800 bytes awaited): 25 messages")) << ends()[0];
}

TEST_F(FetchEndFixture, CancelStillEndsAWaitingFetchAndNoFailureFollowsIt) {
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(16))}, voiceBank(2)));
  scheduler.advanceBy(2s);
  runner->cancel();
  scheduler.advanceBy(1min);
  EXPECT_EQ(ends(), (Strings{"canceled"}));
  EXPECT_FALSE(busy);

  // Canceled while it waits for the rest of a longer reply after its last request: the edit
  // queued behind it goes out, and neither the late time nor a late message ends it again.
  seen.clear();
  sent.clear();
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8))}, voiceBank(2)));
  give(Command::sendMsg(sysexOf(10)));
  receive(smallMessage("A", 1));
  runner->cancel();
  scheduler.advanceBy(1s);
  receive(smallMessage("B", 2));
  scheduler.advanceBy(1min);
  EXPECT_EQ(ends(), (Strings{"canceled", "nufinished - 0"}));
  EXPECT_EQ(sent, (std::vector<std::size_t>{4, 10}));
  EXPECT_FALSE(busy);
}

TEST_F(FetchEndFixture, AnAnswerThatCannotBeTheWindowsEndsTheFetchSayingWhatCameAndWhatWaitedRuns) {
  // Larger than the whole reply it awaits: counted as nothing, and named when the time is up.
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(8))}, voiceTruss()));
  give(Command::sendMsg(sysexOf(10)));
  receive(sysexOf(12));
  receive(sysexOf(10));
  scheduler.advanceBy(RxMidiCommunicator::replyPatience + wire(8));
  EXPECT_EQ(ends(), (Strings{"failed: What came is not this window's data: 2 messages, 22 bytes (the first F0 01 02 03 04 05 06 07 …).",
                             "nufinished - 0"}));
  // Neither message moves the count; the edit behind counts afresh.
  EXPECT_EQ(counts(), (Strings{"0/8", "0/10", "10/10"}));
  EXPECT_EQ(sent, (std::vector<std::size_t>{4, 10}));

  // Complete by its size and no data of the window's: ended at once, and the edit goes.
  seen.clear();
  sent.clear();
  give(fetchOf({FetchCommand::requestMsg(requestOf(1), FetchIntent::eq(10))}, neverValidTruss()));
  give(Command::sendMsg(sysexOf(10)));
  receive(sysexOf(10));
  EXPECT_EQ(ends(),
            (Strings{"failed: What came is not this window's data: 1 message of 10 bytes (F0 01 02 03 04 05 06 07 …).", "nufinished - 0"}));
  EXPECT_EQ(sent, (std::vector<std::size_t>{4, 10}));
  EXPECT_FALSE(busy);
}

TEST_F(FetchEndFixture, ACompositeFetchWhosePartIsSilentEndsWithoutAskingForTheRest) {
  const SynthPath perf{sp::perf}, part0{sp::part, sp::i(0)}, part1{sp::part, sp::i(1)};
  const auto intent = FetchIntent::eq(16);
  give(Command::compositeFetch({{part0, {FetchCommand::requestMsg(requestOf(1), intent)}},
                                {perf, {FetchCommand::requestMsg(requestOf(2), intent)}},
                                {part1, {FetchCommand::requestMsg(requestOf(3), intent)}}},
                               perf, performanceTruss()));
  give(Command::sendMsg(sysexOf(10)));
  receive(smallMessage("A1", 1));
  receive(smallMessage("A2", 2));
  scheduler.advanceBy(RxMidiCommunicator::replyPatience + wire(16));
  EXPECT_EQ(ends(), (Strings{"failed: The reply stopped before it was complete (48 bytes awaited): 2 messages of 8 bytes each (the first "
                             "F0 7D 41 31 20 20 01 F7).",
                             "nufinished - 0"}));
  // The performance's request had no answer; the last part's never goes out, the edit does.
  EXPECT_EQ(sent, (std::vector<std::size_t>{4, 4, 10}));
  EXPECT_FALSE(busy);
}

}  // namespace RxMidiFetchEndTests
