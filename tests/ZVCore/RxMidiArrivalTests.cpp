// What a send does with the word of what arrived, on virtual time: command runners and the paced
// sender of their destination, in front of a MIDI system that holds what it was handed until the
// test says it arrived or went in doubt (as a JACK server does over its cycles, and at any moment:
// in the middle of a send, after its last message, while the module ends), and an instrument that
// takes only the messages that reach it whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ZVCore/ArrivalHarness.h"
#include "ZVCore/FetchFixture.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/RxMidiCommunicator.h"
#include "ZVCore/Midi/ZVMidiDestination.h"

// Names of this file stay its own where test files are compiled together.
namespace RxMidiArrivalTests {

using namespace zv;
using namespace std::chrono_literals;
using RxMidi::Command;
using RxMidi::Status;

namespace {

using System = zv::testing::ArrivalSystem;
using Module = zv::testing::ArrivalModule;

/// A patch for slot `slot` of the sender `who`, `size` bytes long.
MidiMessage patch(int who, int slot, std::size_t size) {
  Bytes bytes{0xF0, 0x7D, static_cast<std::uint8_t>(who), static_cast<std::uint8_t>(slot >> 7), static_cast<std::uint8_t>(slot & 0x7F)};
  while (bytes.size() + 1 < size) bytes.push_back(static_cast<std::uint8_t>(bytes.size() & 0x7F));
  bytes.push_back(0xF7);
  return MidiMessage::sysex(bytes);
}

int slotOf(const Bytes& message) { return message.size() > 4 ? message[3] << 7 | message[4] : -1; }
int whoOf(const Bytes& message) { return message.size() > 2 ? message[2] : -1; }

/// A bank of `slots` patches, one message and one object each, a pause after each.
Command bank(int who, int slots, std::size_t size, double pause) {
  std::vector<std::pair<MidiMessage, double>> messages;
  auto units = std::make_shared<std::vector<int>>();
  for (int k = 0; k < slots; ++k) {
    messages.emplace_back(patch(who, k, size), pause);
    units->push_back(k + 1);
  }
  Command command = Command::sendMulti(std::move(messages));
  command.job = RxMidi::newSendJob();
  command.units = std::move(units);
  return command;
}

/// One object of `count` messages that leave back to back (a whole bank the instrument takes as
/// many writes), each writing at its own address where `standAlone`.
Command wholeBank(int who, int count, std::size_t size, bool standAlone = true) {
  std::vector<std::pair<MidiMessage, double>> messages;
  for (int k = 0; k < count; ++k) messages.emplace_back(patch(who, k, size), 0.0);
  Command command = Command::sendMulti(std::move(messages));
  command.job = RxMidi::newSendJob();
  command.messagesStandAlone = standAlone;
  return command;
}

/// An instrument that writes a slot in two steps, as many do: a dump into its edit buffer, then a
/// store of the edit buffer into a slot. A dump carries its patch's number, a store its slot's.
struct EditBufferInstrument {
  static MidiMessage dump(int patch, std::size_t size) {
    Bytes bytes{0xF0, 0x7D, 0x40, static_cast<std::uint8_t>(patch)};
    while (bytes.size() + 1 < size) bytes.push_back(static_cast<std::uint8_t>(bytes.size() & 0x7F));
    bytes.push_back(0xF7);
    return MidiMessage::sysex(bytes);
  }
  static MidiMessage store(int slot) { return MidiMessage::sysex({0xF0, 0x7D, 0x41, static_cast<std::uint8_t>(slot), 0xF7}); }
  /// A bank of `slots` objects, patch k into slot k: its dump, a pause, its store, a pause.
  static Command bank(int slots, std::size_t size, double pause) {
    std::vector<std::pair<MidiMessage, double>> messages;
    auto units = std::make_shared<std::vector<int>>();
    for (int k = 0; k < slots; ++k) {
      messages.emplace_back(dump(k, size), pause);
      messages.emplace_back(store(k), pause);
      units->push_back(2 * k + 2);
    }
    Command command = Command::sendMulti(std::move(messages));
    command.job = RxMidi::newSendJob();
    command.units = std::move(units);
    return command;
  }
  /// What each slot holds after the messages that arrived whole, in their order: a store writes
  /// whatever the edit buffer holds then (-1 for the buffer's patch from before the send).
  static std::map<int, int> slots(const std::vector<Bytes>& received) {
    std::map<int, int> out;
    int buffer = -1;
    for (const Bytes& m : received) {
      if (m.size() < 5 || m[1] != 0x7D) continue;
      if (m[2] == 0x40) buffer = m[3];
      if (m[2] == 0x41) out[m[3]] = buffer;
    }
    return out;
  }
};

struct ArrivalFixture : ::testing::Test {
  VirtualScheduler scheduler;
  ZVMidiDestination destination{scheduler.executor("timer")};
  System system{scheduler};
  DisposeBag bag;

  void SetUp() override {
    destination.output().subscribe([this](const Bytes& chunk) { system.take(chunk); }).disposed(bag);
    destination.setQueuedCheck([this] { return system.backlog(); });
  }

  /// Runs until `module` ends `job`, or `limit` of virtual time has gone; each `every` of the
  /// time `each` runs first.
  std::optional<std::string> runUntilEnd(Module& module, std::uint64_t job, Duration limit, Duration every = Duration::zero(),
                                         const std::function<void()>& each = {}) {
    for (Duration spent = Duration::zero(); spent < limit && !module.end(job); spent += 1ms) {
      if (each && every > Duration::zero() && spent.count() % every.count() == 0 && spent > Duration::zero()) each();
      scheduler.advanceBy(1ms);
    }
    return module.end(job);
  }

  /// How many times the instrument took each slot of sender `who`, by slot.
  std::map<int, int> copies(int who) const {
    std::map<int, int> taken;
    for (const Bytes& m : system.received()) {
      if (whoOf(m) == who) ++taken[slotOf(m)];
    }
    return taken;
  }
};

}  // namespace

// A doubt told in the middle of a send, or only once its last patch has left, sends the patches in
// doubt again, with those after them; the send then completes with every patch whole at the
// instrument and each counted once. One told after the end of a send that had ended long before
// changes nothing.
TEST_F(ArrivalFixture, ADoubtInTheMiddleOrAtTheEndGoesAgainAndTheSendCompletes) {
  struct Case {
    const char* when;
    Duration at;
    bool lose;
  };
  for (const Case& c : {Case{"in the middle", 300ms, true}, Case{"in the middle, nothing lost", 300ms, false},
                        Case{"after the last patch left", 0ms, true}}) {
    SCOPED_TRACE(c.when);
    Module module(scheduler, std::string("rx ") + c.when, destination, 7);
    const Command send = bank(1, 6, 100, 0.01);
    module.commands.onNext(send);
    scheduler.advanceBy(0s);
    if (c.at > 0ms) {
      scheduler.advanceBy(c.at);
      system.doubtAll(c.lose);
    } else {
      // Six patches of 100 bytes leave in about 0.25 s; the word on the last comes 30 ms later.
      for (int k = 0; k < 1000 && system.wire.size() < 600; ++k) scheduler.advanceBy(1ms);
      ASSERT_EQ(system.wire.size(), 600u);
      scheduler.advanceBy(5ms);
      ASSERT_FALSE(module.end(send.job)) << "ended before the word on its last patch";
      system.doubtAll(c.lose);
    }
    EXPECT_EQ(runUntilEnd(module, send.job, 10s), "complete");
    const auto taken = copies(1);
    for (int slot = 0; slot < 6; ++slot) EXPECT_GE(taken.count(slot) ? taken.at(slot) : 0, 1) << "slot " << slot;
    EXPECT_EQ(module.units.size(), 6u) << "each patch counts once";
    system.clear();
  }
}

// Twenty doubts spread over a send of 200 patches: it completes, every patch whole at the
// instrument, each counted once, and each doubt costs a few patches, not the bank again.
TEST_F(ArrivalFixture, TwentyDoubtsSpreadOverALongSendCompleteIt) {
  Module module(scheduler, "rx", destination, 7);
  const Command send = bank(1, 200, 60, 0.005);
  module.commands.onNext(send);
  int planted = 0;
  const auto result = runUntilEnd(module, send.job, 120s, 173ms, [&] {
    if (planted < 20) {
      system.doubtAll(planted % 2 == 0);
      ++planted;
    }
  });
  EXPECT_EQ(result, "complete");
  EXPECT_EQ(planted, 20);
  const auto taken = copies(1);
  int extra = 0;
  for (int slot = 0; slot < 200; ++slot) {
    const int n = taken.count(slot) ? taken.at(slot) : 0;
    EXPECT_GE(n, 1) << "slot " << slot;
    extra += std::max(0, n - 1);
  }
  EXPECT_EQ(module.units.size(), 200u);
  // A doubt covers the 30 ms the system takes to confirm, and what followed until it was told:
  // two or three patches of 60 bytes at this pace.
  EXPECT_LE(system.wire.size(), 200u * 60u + 20u * 4u * 60u) << extra << " patches went again";
}

// A destination that never confirms anything, doubt after doubt: the send gives up after its go-
// backs and says what is known of its patches.
TEST_F(ArrivalFixture, DoubtsWithNothingEverConfirmedFailTheSendWithTrueWords) {
  system.lag = 1h;
  Module module(scheduler, "rx", destination, 7);
  const Command send = bank(1, 4, 100, 0.0);
  module.commands.onNext(send);
  const auto result = runUntilEnd(module, send.job, 60s, 20ms, [&] { system.doubtAll(true); });
  ASSERT_TRUE(result);
  EXPECT_NE(result->find(RxMidiCommunicator::unsureDestination), std::string::npos) << *result;
  // What is known: none arrived, those that went out whole once or more are in doubt, the last
  // ones never left.
  std::set<int> out;
  for (const Bytes& m : zv::testing::wholeMessagesOf(system.wire, std::vector<bool>(system.wire.size(), false))) out.insert(slotOf(m));
  ASSERT_GE(out.size(), 1u);
  ASSERT_LE(out.size(), 2u);
  const std::string inDoubt = out.size() == 1 ? "1 went out, but whether it arrived is not known"
                                              : "2 went out, but whether they arrived is not known";
  EXPECT_TRUE(result->ends_with("\n0 of the 4 patches were sent whole; " + inDoubt + "; the others were not sent.")) << *result;
  // It went back 32 times in a row, no more: its first patch left once and 32 times again. A send
  // doubted 31 times in a row still gets through (below).
  const Bytes first = patch(1, 0, 100).bytes();
  int copiesOfFirst = 0;
  for (auto at = system.wire.begin(); (at = std::search(at, system.wire.end(), first.begin(), first.begin() + 5)) != system.wire.end();
       ++at) {
    ++copiesOfFirst;
  }
  EXPECT_EQ(copiesOfFirst, 33);
  EXPECT_TRUE(module.units.empty());
}

// A bank of four slots whose first slot arrives and of which nothing is confirmed after it: doubt
// after doubt sends the second slot again until the send gives up. What of the third slot left
// before the first go-back (its first message whole, or on its way and finishing after the go-back,
// or all of it) never leaves again, yet the account counts it by what left of it then: in part, or
// in doubt, never as not sent; and the editor is told so (begun, in doubt). So also where the third
// slot's first message is the last thing out, the give-up coming right after it. Slots of a dump
// and its store, and of one message each.
TEST_F(ArrivalFixture, AGiveUpCountsEachObjectByEverythingThatLeftOfIt) {
  enum class Left { firstMessage, firstOnItsWay, wholeObject, lastOut };
  struct Case {
    const char* what;
    bool dumpAndStore;
    Left left;
    const char* words;
    std::vector<int> doubted;
    bool thirdBegun;
  };
  const char* const inPart =
      "\n1 of the 4 patches was sent whole; 1 went out, but whether it arrived is not known; 1 went out in part; the other was not sent.";
  const char* const twoInDoubt =
      "\n1 of the 4 patches was sent whole; 2 went out, but whether they arrived is not known; the other was not sent.";
  const std::vector<Case> cases{
      {"dump and store, the dump left", true, Left::firstMessage, inPart, {1}, true},
      {"dump and store, the dump on its way", true, Left::firstOnItsWay, inPart, {1}, true},
      {"dump and store, both left", true, Left::wholeObject, twoInDoubt, {1, 2}, false},
      // What the last try has on its way is told by its bytes, not yet by the word on them.
      {"dump and store, the dump the last thing out", true, Left::lastOut, inPart, {1}, false},
      {"one message, it left", false, Left::firstMessage, twoInDoubt, {1, 2}, false},
      {"one message, on its way", false, Left::firstOnItsWay, twoInDoubt, {1, 2}, false},
      {"one message, the last thing out", false, Left::lastOut, twoInDoubt, {1, 2}, false},
  };
  constexpr std::size_t size = 100;
  std::uint64_t owner = 90;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Module module(scheduler, std::string("rx ") + c.what, destination, ++owner);
    const Command send = c.dumpAndStore ? EditBufferInstrument::bank(4, size, 0.1) : bank(1, 4, size, 0.1);
    const auto firstOf = [&](int slot) { return (c.dumpAndStore ? EditBufferInstrument::dump(slot, size) : patch(1, slot, size)).bytes(); };
    const auto lastOf = [&](int slot) { return c.dumpAndStore ? EditBufferInstrument::store(slot).bytes() : patch(1, slot, size).bytes(); };
    // Where the message's first copy begins and ends on the wire, once it has begun.
    const auto spanOf = [this](const Bytes& m) -> std::optional<std::pair<std::size_t, std::size_t>> {
      const auto at = std::search(system.wire.begin(), system.wire.end(), m.begin(), m.begin() + 5);
      if (at == system.wire.end()) return std::nullopt;
      const auto begin = static_cast<std::size_t>(at - system.wire.begin());
      return std::pair{begin, begin + m.size()};
    };
    const auto runUntil = [&](const std::function<bool()>& done) {
      for (int k = 0; k < 10000 && !done() && !module.end(send.job); ++k) scheduler.advanceBy(1ms);
      return done();
    };
    const auto onWire = [&](const Bytes& m, std::size_t bytes) {
      return [&, m, bytes] {
        const auto span = spanOf(m);
        return span && system.wire.size() >= span->first + bytes;
      };
    };
    // The first slot arrives; nothing after it is ever confirmed.
    system.holdFrom = c.dumpAndStore ? size + EditBufferInstrument::store(0).count() : size;
    module.commands.onNext(send);
    // Doubts a while apart send the second slot again, each before it has left whole.
    const auto doubtUntil = [&](const std::function<bool()>& done) {
      for (int k = 0; k < 200 && !done() && !module.end(send.job); ++k) {
        system.doubtAll(false);
        scheduler.advanceBy(25ms);
      }
    };
    if (c.left == Left::lastOut) {
      ASSERT_TRUE(runUntil(onWire(firstOf(1), size)));
      doubtUntil([&] { return module.runner->goBacks() >= static_cast<std::uint64_t>(RxMidiCommunicator::maxGoBacks); });
      ASSERT_FALSE(spanOf(firstOf(2))) << "the third slot went out before the last go-back";
      ASSERT_TRUE(runUntil(onWire(firstOf(2), size)));
    } else {
      const Bytes target = c.left == Left::wholeObject ? lastOf(2) : firstOf(2);
      ASSERT_TRUE(runUntil(onWire(target, c.left == Left::firstOnItsWay ? size / 2 : target.size())));
      if (c.left == Left::firstOnItsWay) {
        ASSERT_LT(system.wire.size(), spanOf(firstOf(2))->second) << "the message left whole";
      }
    }
    doubtUntil([] { return false; });
    const auto end = module.end(send.job);
    ASSERT_TRUE(end);
    EXPECT_NE(end->find(RxMidiCommunicator::unsureDestination), std::string::npos) << *end;
    EXPECT_TRUE(end->ends_with(c.words)) << *end;
    EXPECT_EQ(module.doubted, c.doubted);
    EXPECT_EQ(std::count(module.begunPlaces.begin(), module.begunPlaces.end(), 2) > 0, c.thirdBegun);
    // What it says went out did: the third slot's first message left whole once, and no more.
    const auto received = system.received();
    EXPECT_EQ(std::count(received.begin(), received.end(), firstOf(2)), 1);
    system.holdFrom = SIZE_MAX;
    system.clear();
  }
}

// One object (a voice bank of one long message) that the system never confirms: the send gives up
// and says that it went out, and that whether it arrived is not known, in the words the editor's
// account of a save uses.
TEST_F(ArrivalFixture, AnObjectNeverConfirmedIsSaidToHaveGoneOutWhole) {
  system.lag = 1h;
  Module module(scheduler, "rx", destination, 7);
  Command send = Command::sendMsg(patch(1, 0, 4104));
  send.job = RxMidi::newSendJob();
  module.commands.onNext(send);
  const auto result = runUntilEnd(module, send.job, 600s, 100ms, [&] { system.doubtAll(false); });
  ASSERT_TRUE(result);
  EXPECT_NE(result->find(RxMidiCommunicator::unsureDestination), std::string::npos) << *result;
  EXPECT_TRUE(result->ends_with("\nWent out, but whether it arrived is not known.")) << *result;
  EXPECT_EQ(module.doubted, (std::vector<int>{0}));
  EXPECT_TRUE(module.units.empty());
  system.lag = 30ms;
  system.clear();
}

// A patch doubted time after time, never confirmed meanwhile, that then gets through: 31 go-backs
// in a row are given, and the send completes; a confirmed patch starts the count again, so a long
// send doubted more often than that in all still completes.
TEST_F(ArrivalFixture, ThirtyOneGoBacksInARowStillCompleteASend) {
  for (const int doubts : {31, 60}) {
    SCOPED_TRACE(doubts);
    const bool spread = doubts > 32;
    Module module(scheduler, spread ? "rx spread" : "rx", destination, spread ? 8 : 7);
    // One patch of 100 bytes; for the spread case, six, a doubt now and then among them.
    const Command send = bank(1, spread ? 6 : 1, 100, 0.0);
    module.commands.onNext(send);
    system.lag = 1h;
    int told = 0;
    const auto result = runUntilEnd(module, send.job, 60s, 50ms, [&] {
      if (told < doubts) {
        // Spread: every tenth doubt, the system confirms what it holds first.
        if (spread && told % 10 == 9) {
          system.lag = 0ms;
          system.confirmDue();
          system.lag = 1h;
        }
        system.doubtAll(true);
        ++told;
      } else {
        system.lag = 30ms;
      }
    });
    EXPECT_EQ(result, "complete");
    EXPECT_EQ(told, doubts);
    system.lag = 30ms;
    system.clear();
  }
}

// The module ends (Quit, a TERM, a switch-off or a removal) just after a send's last patch left,
// before the word on it: the end waits for that word and records the patch where it arrived; where
// it went in doubt, nothing goes again and it is not recorded.
TEST_F(ArrivalFixture, EndingInTheEndWaitRecordsWhatArrived) {
  for (const bool doubt : {false, true}) {
    SCOPED_TRACE(doubt ? "in doubt" : "arrived");
    Module module(scheduler, doubt ? "rx doubt" : "rx", destination, 7);
    const Command send = bank(1, 1, 267, 0.01);
    module.commands.onNext(send);
    for (int k = 0; k < 1000 && system.wire.size() < 267; ++k) scheduler.advanceBy(1ms);
    ASSERT_EQ(system.wire.size(), 267u);
    scheduler.advanceBy(12ms);
    ASSERT_TRUE(module.units.empty());
    bool done = false;
    module.runner->endAll([&] { done = true; });
    scheduler.advanceBy(2ms);
    EXPECT_FALSE(done) << "ended before the word on what left";
    if (doubt) system.doubtAll(false);
    scheduler.advanceBy(1s);
    EXPECT_TRUE(done);
    EXPECT_EQ(module.units.size(), doubt ? 0u : 1u);
    EXPECT_EQ(system.wire.size(), 267u) << "nothing went again";
    system.clear();
  }
}

// The module ends while the word on a patch that has left is still to come and the next patch is on
// its way: the first goes in doubt and is lost, the next arrives. The next is recorded in its own
// place, the first as in doubt, never the next one's arrival as the first one's.
TEST_F(ArrivalFixture, AnObjectLostAtTheEndLeavesTheNextRecordedInItsOwnPlace) {
  system.lag = 80ms;
  Module module(scheduler, "rx", destination, 7);
  const Command send = bank(1, 4, 100, 0.05);
  module.commands.onNext(send);
  for (int k = 0; k < 1000 && system.wire.size() < 150; ++k) scheduler.advanceBy(1ms);
  ASSERT_TRUE(module.places.empty()) << "the first patch was confirmed before the test could doubt it";
  bool done = false;
  module.runner->endAll([&] { done = true; });
  scheduler.advanceBy(1ms);
  system.doubtFirst(100, true);
  for (int k = 0; k < 3000 && !done; ++k) scheduler.advanceBy(1ms);
  EXPECT_TRUE(done);
  EXPECT_EQ(module.end(send.job), "canceled");
  EXPECT_EQ(copies(1), (std::map<int, int>{{1, 1}})) << "the instrument took the second patch alone";
  EXPECT_EQ(module.places, (std::vector<int>{1}));
  EXPECT_EQ(module.doubted, (std::vector<int>{0}));
  system.clear();
  system.lag = 30ms;
}

// The module ends while a send goes back over patches in doubt, on a system that keeps doubting:
// it ends once the patch on its way has left and been told of, and sends nothing more, neither
// those after it nor those in doubt.
TEST_F(ArrivalFixture, EndingWhileASendGoesBackEndsAfterThePatchOnItsWay) {
  Module module(scheduler, "rx", destination, 7);
  const Command send = bank(1, 20, 200, 0.0);
  module.commands.onNext(send);
  scheduler.advanceBy(500ms);
  system.doubtAll(true);
  // The doubt is told at the next tick, and the patches in doubt begin to go again.
  const std::size_t before = system.wire.size();
  for (int k = 0; k < 200 && system.wire.size() < before + 40; ++k) scheduler.advanceBy(1ms);
  bool done = false;
  module.runner->endAll([&] { done = true; });
  const std::size_t atEnd = system.wire.size();
  for (int k = 0; k < 100 && !done; ++k) {
    scheduler.advanceBy(30ms);
    system.doubtAll(true);
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(module.end(send.job), "canceled");
  // What left after the end was asked for is at most the rest of the patch on its way.
  EXPECT_LE(system.wire.size(), atEnd + 200);
  scheduler.advanceBy(5s);
  EXPECT_LE(system.wire.size(), atEnd + 200) << "something went after the end";
}

// Knob turns and saves one after another on a system that doubts now and then: each goes out,
// the doubted ones again, and each is recorded.
TEST_F(ArrivalFixture, EditsAndSavesOneAfterAnotherUnderDoubtsEachGoOutAndAreRecorded) {
  Module module(scheduler, "rx", destination, 7);
  std::vector<std::uint64_t> jobs;
  for (int k = 0; k < 12; ++k) {
    // Every third a save: one patch of 267 bytes and a pause; the others a knob's 9 bytes.
    Command command = k % 3 == 2 ? Command::sendMulti({{patch(1, k, 267), 0.01}}) : Command::sendMsg(patch(1, k, 9));
    command.job = RxMidi::newSendJob();
    jobs.push_back(command.job);
    module.commands.onNext(command);
    scheduler.advanceBy(k % 4 == 1 ? 3ms : 40ms);
    if (k % 4 == 1) system.doubtAll(true);
  }
  scheduler.advanceBy(10s);
  for (const std::uint64_t job : jobs) EXPECT_EQ(module.end(job), "complete");
  const auto taken = copies(1);
  for (int k = 0; k < 12; ++k) EXPECT_GE(taken.count(k) ? taken.at(k) : 0, 1) << "edit " << k;
  EXPECT_EQ(module.units.size(), 12u) << "each is recorded once";
}

// A whole bank the instrument takes as many messages that leave back to back, each writing at an
// address of its own: a doubt in its middle sends again the messages from the one in doubt on,
// never the bank from its first byte. One whose messages rest on one another goes again whole.
TEST_F(ArrivalFixture, AGoBackInAWholeBankStartsAtTheMessageInDoubtWhereItsMessagesStandAlone) {
  destination.update(1000, 32);
  for (const bool standAlone : {true, false}) {
    SCOPED_TRACE(standAlone ? "messages that stand alone" : "messages that rest on one another");
    Module module(scheduler, standAlone ? "rx alone" : "rx", destination, standAlone ? 7 : 8);
    const Command send = wholeBank(1, 40, 100, standAlone);
    module.commands.onNext(send);
    scheduler.advanceBy(2s);
    const std::size_t before = system.wire.size();
    system.doubtAll(true);
    EXPECT_EQ(runUntilEnd(module, send.job, 30s), "complete");
    const auto taken = copies(1);
    for (int k = 0; k < 40; ++k) EXPECT_GE(taken.count(k) ? taken.at(k) : 0, 1) << "message " << k;
    if (standAlone) {
      // Two seconds in, about 20 messages had left; what was in doubt, and the one on its way, go again.
      EXPECT_LE(system.wire.size(), 40u * 100u + 4u * 100u);
    } else {
      // Again from its first message: all 40 after what had left before the doubt, and the rest of
      // the one on its way then.
      EXPECT_GE(system.wire.size(), before + 40u * 100u);
      EXPECT_LT(system.wire.size(), before + 41u * 100u);
      const auto received = system.received();
      ASSERT_GE(received.size(), 40u);
      for (int k = 0; k < 40; ++k) EXPECT_EQ(slotOf(received[received.size() - 40 + k]), k) << "out of order";
    }
    EXPECT_EQ(module.units.size(), 1u);
    system.clear();
  }
}

// A bank whose instrument writes each slot from its edit buffer: a dump, a pause, a store, a pause.
// A doubt on either message of a slot, told at once or only after the next slot's dump has begun,
// the message in doubt lost or not: the slot goes again from its dump, before anything of the next
// slot, so every slot holds its own patch; each slot is recorded once, in its own place, and the
// send completes.
TEST_F(ArrivalFixture, AGoBackSendsADumpAndItsStoreAgainTogetherSoEverySlotHoldsItsOwnPatch) {
  struct Case {
    const char* what;
    bool store;
    bool late;
    Duration lag;
  };
  const std::size_t dumpSize = 60;
  for (const Case& c : {Case{"the dump, told at once", false, false, 30ms}, Case{"the store, told at once", true, false, 30ms},
                        Case{"the dump, told after the next dump began", false, true, 240ms},
                        Case{"the store, told after the next dump began", true, true, 140ms}}) {
    for (const bool lose : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (lose ? ", lost" : ", arrived"));
      system.lag = c.lag;
      Module module(scheduler, std::string("rx ") + c.what + (lose ? " lost" : ""), destination,
                    20 + (c.late ? 2 : 0) + (c.store ? 1 : 0) + (lose ? 4 : 0));
      const Command send = EditBufferInstrument::bank(3, dumpSize, 0.1);
      module.commands.onNext(send);
      const Bytes target = (c.store ? EditBufferInstrument::store(1) : EditBufferInstrument::dump(1, dumpSize)).bytes();
      const Bytes next = EditBufferInstrument::dump(2, dumpSize).bytes();
      const auto endOf = [this](const Bytes& m) {
        const auto at = std::search(system.wire.begin(), system.wire.end(), m.begin(), m.end());
        return at == system.wire.end() ? std::optional<std::size_t>{}
                                       : std::optional<std::size_t>(static_cast<std::size_t>(at - system.wire.begin()) + m.size());
      };
      for (int k = 0; k < 5000 && !endOf(target); ++k) scheduler.advanceBy(1ms);
      ASSERT_TRUE(endOf(target));
      const std::size_t targetStart = *endOf(target) - target.size();
      if (c.late) {
        for (int k = 0; k < 5000; ++k) {
          const auto at = std::search(system.wire.begin(), system.wire.end(), next.begin(), next.begin() + 4);
          if (at != system.wire.end()) break;
          scheduler.advanceBy(1ms);
        }
      }
      system.confirmDue();
      ASSERT_LE(system.confirmedTo, targetStart) << "the message in doubt was confirmed before the test told its doubt";
      ASSERT_GE(system.confirmedTo, targetStart) << "more than the message in doubt is unconfirmed";
      system.doubtAll(lose, target.size());
      EXPECT_EQ(runUntilEnd(module, send.job, 20s), "complete");
      EXPECT_EQ(EditBufferInstrument::slots(system.received()), (std::map<int, int>{{0, 0}, {1, 1}, {2, 2}}));
      std::vector<int> places = module.places;
      EXPECT_EQ(places, (std::vector<int>{0, 1, 2})) << "each slot recorded once, in its place";
      system.clear();
    }
  }
  system.lag = 30ms;
}

// A bank whose port fails on its way: the sheet's count says what arrived whole, what went out in
// part and what never went, in words that fit their numbers. A patch known to have arrived whose
// pause is cut by the failure counts whole, and is recorded.
TEST_F(ArrivalFixture, APortFailingInASendSaysWhatOfItArrivedInTrueWords) {
  struct Case {
    const char* when;
    std::size_t wire;
    Duration after;
    std::vector<int> places;
    const char* words;
  };
  for (const Case& c :
       {Case{
            "in the pause after the first patch arrived", 100, 60ms, {0}, "\n1 of the 3 patches was sent whole; the others were not sent."},
        Case{"inside the third patch", 250, 0ms, {0, 1}, "\n2 of the 3 patches were sent whole; 1 went out in part."},
        Case{"inside the second patch",
             150,
             0ms,
             {0},
             "\n1 of the 3 patches was sent whole; 1 went out in part; the other was not sent."}}) {
    SCOPED_TRACE(c.when);
    Module module(scheduler, std::string("rx ") + c.when, destination, 60 + c.wire);
    const Command send = bank(1, 3, 100, 0.2);
    module.commands.onNext(send);
    for (int k = 0; k < 5000 && system.wire.size() < c.wire; ++k) scheduler.advanceBy(1ms);
    scheduler.advanceBy(c.after);
    // As the engine does when the port goes.
    module.runner->setSendChannel(std::nullopt);
    const auto end = runUntilEnd(module, send.job, 10s);
    ASSERT_TRUE(end);
    EXPECT_NE(end->find(c.words), std::string::npos) << *end;
    EXPECT_EQ(module.places, c.places);
    system.clear();
  }
}

// A whole bank of ten messages, one object, whose port fails on its way: once a message of it is
// known to have arrived the object has begun (the instrument holds part of it), and only then;
// neither while its first message is still leaving, nor once that has left whole but the word on
// it is still to come (the port's failure loses what the system held).
TEST_F(ArrivalFixture, AnObjectCutOffHasBegunOnlyOnceOneOfItsMessagesIsKnownToHaveArrived) {
  struct Case {
    const char* when;
    std::size_t wire;
    Duration after;
    bool begun;
  };
  destination.update(1000, 32);
  for (const Case& c :
       {Case{"inside its first message", 64, 0ms, false}, Case{"its first message whole, the word on it still to come", 100, 5ms, false},
        Case{"three messages known to have arrived", 330, 40ms, true}}) {
    SCOPED_TRACE(c.when);
    // An owner of its own: the word on what the failure dropped of the last one comes later.
    Module module(scheduler, std::string("rx ") + c.when, destination, 10 + c.wire);
    const Command send = wholeBank(1, 10, 100);
    module.commands.onNext(send);
    for (int k = 0; k < 5000 && system.wire.size() < c.wire; ++k) scheduler.advanceBy(1ms);
    ASSERT_GE(system.wire.size(), c.wire);
    scheduler.advanceBy(c.after);
    destination.fail("the port broke");
    const auto end = runUntilEnd(module, send.job, 10s);
    ASSERT_TRUE(end);
    EXPECT_NE(end->find("the port broke"), std::string::npos) << *end;
    EXPECT_EQ(module.begun, c.begun ? std::vector<std::uint64_t>{send.job} : std::vector<std::uint64_t>{});
    EXPECT_TRUE(module.units.empty()) << "the object counted as sent";
    EXPECT_LT(system.received().size(), 10u);
    system.clear();
  }
}

// Two modules on one port: one's go-back, flush or cancel never drops, trims or delays the other's
// messages, and each counts only its own bytes, never more than have left.
TEST_F(ArrivalFixture, OneModulesGoBackFlushOrCancelLeavesTheOthersMessagesWhole) {
  Module one(scheduler, "rx one", destination, 1);
  Module two(scheduler, "rx two", destination, 2);
  const Command ones = bank(1, 10, 150, 0.005);
  const Command twos = bank(2, 4, 300, 0.005);
  one.commands.onNext(ones);
  two.commands.onNext(twos);
  const auto bytesOf = [&](int who) {
    int n = 0;
    for (std::size_t k = 0, begin = 0; k < system.wire.size(); ++k) {
      if (system.wire[k] == 0xF0) begin = k;
      if (k > begin + 2 && static_cast<int>(system.wire[begin + 2]) == who) ++n;
      if (k == begin + 2 && static_cast<int>(system.wire[k]) == who) n += 3;
    }
    return n;
  };
  int overcounted = 0;
  for (Duration t = 0ms; t < 700ms; t += 1ms) {
    scheduler.advanceBy(1ms);
    if (t == 400ms) system.doubtAll(false);  // both go back over their own
    overcounted += two.progress > bytesOf(2) ? 1 : 0;
  }
  one.runner->cancel();
  EXPECT_EQ(runUntilEnd(two, twos.job, 30s, 1ms, [&] { overcounted += two.progress > bytesOf(2) ? 1 : 0; }), "complete");
  EXPECT_EQ(runUntilEnd(one, ones.job, 30s), "canceled");
  EXPECT_EQ(overcounted, 0) << "the other module's bytes were counted as its own";
  const auto taken = copies(2);
  for (int k = 0; k < 4; ++k) EXPECT_GE(taken.count(k) ? taken.at(k) : 0, 1) << "slot " << k;
  EXPECT_EQ(two.units.size(), 4u);
  EXPECT_EQ(two.progress, bytesOf(2)) << "its count is its own bytes";
}

// Two modules on one slow port: one's whole bank holds the port for 18 s, and the other's patch
// waits behind it. That port is busy, not stalled: the patch leaves after the bank, and its send
// completes only then.
TEST_F(ArrivalFixture, AMessageWaitingBehindAnotherModulesLongOneIsNotStalled) {
  destination.update(230, 32);
  Module one(scheduler, "rx one", destination, 1);
  Module two(scheduler, "rx two", destination, 2);
  Command ones = Command::sendMsg(patch(1, 0, 4104));
  ones.job = RxMidi::newSendJob();
  Command twos = Command::sendMsg(patch(2, 0, 163));
  twos.job = RxMidi::newSendJob();
  one.commands.onNext(ones);
  scheduler.advanceBy(100ms);
  two.commands.onNext(twos);
  std::optional<Duration> whole;
  for (Duration t = 0ms; t < 40s && !two.end(twos.job); t += 10ms) {
    scheduler.advanceBy(10ms);
    if (!whole && copies(2).count(0)) whole = scheduler.elapsed();
  }
  EXPECT_EQ(two.end(twos.job), "complete");
  EXPECT_EQ(one.end(ones.job), "complete");
  ASSERT_TRUE(whole) << "the patch never left";
  EXPECT_GT(*whole, 17s) << "it left before the bank";
  EXPECT_EQ(two.units.size(), 1u);
}

// A cancel in a pause between two messages of one object, once the word on the first has come:
// the object finishes and the send ends canceled as soon as the word on its last message comes,
// not as a destination that took nothing.
TEST_F(ArrivalFixture, ACancelInAPauseInsideAnObjectEndsOnceItsLastMessageIsTold) {
  Module module(scheduler, "rx", destination, 7);
  Command send = Command::sendMulti({{patch(1, 0, 40), 0.2}, {patch(1, 1, 40), 0.2}, {patch(1, 2, 40), 0.0}});
  send.job = RxMidi::newSendJob();
  module.commands.onNext(send);
  scheduler.advanceBy(100ms);
  module.runner->cancel();
  EXPECT_EQ(runUntilEnd(module, send.job, 3s), "canceled");
  EXPECT_LT(scheduler.elapsed(), 1s);
  EXPECT_EQ(copies(1).size(), 3u) << "the object left whole";
  EXPECT_EQ(module.units.size(), 1u);
}

// The module's output chosen again during a send: the send ends, as its port changed, and a send
// made at once ends only on the word on its own bytes, never on what the destination still tells
// of the first send's: neither complete before its own bytes are known to have arrived, nor failed
// by the first one's bytes the change dropped.
TEST_F(ArrivalFixture, ASendAfterThePortWasChosenAgainEndsOnItsOwnBytesFates) {
  struct Case {
    const char* when;
    Duration at;
  };
  system.lag = 80ms;
  for (const Case& c : {Case{"inside a long message", 100ms}, Case{"between two messages, the word on them still to come", 275ms}}) {
    SCOPED_TRACE(c.when);
    Module module(scheduler, std::string("rx ") + c.when, destination, 40 + c.at.count());
    const std::uint64_t owner = 40 + c.at.count();
    Command first = Command::sendMulti({{patch(1, 0, 800), 0.0}, {patch(1, 1, 40), 0.3}, {patch(1, 2, 800), 0.0}});
    first.job = RxMidi::newSendJob();
    module.commands.onNext(first);
    scheduler.advanceBy(c.at);
    // What the engine gives the module when its output is set anew.
    module.runner->setSendChannel(destination.sendChannel(owner));
    ASSERT_TRUE(runUntilEnd(module, first.job, 2s));
    EXPECT_NE(module.end(first.job)->find("the MIDI destination changed"), std::string::npos) << *module.end(first.job);
    Command next = Command::sendMsg(patch(2, 0, 20));
    next.job = RxMidi::newSendJob();
    module.commands.onNext(next);
    std::optional<Duration> confirmed;
    std::optional<Duration> ended;
    for (int k = 0; k < 3000 && !(confirmed && ended); ++k) {
      scheduler.advanceBy(1ms);
      system.confirmDue();
      const auto received = system.received();
      const bool there = std::any_of(received.begin(), received.end(), [](const Bytes& m) { return whoOf(m) == 2; });
      if (!confirmed && there && system.confirmedTo == system.wire.size()) confirmed = scheduler.elapsed();
      if (!ended && module.end(next.job)) ended = scheduler.elapsed();
    }
    EXPECT_EQ(module.end(next.job), "complete");
    ASSERT_TRUE(confirmed && ended);
    EXPECT_GE(*ended, *confirmed) << "it ended on the word on the first send's bytes";
    EXPECT_EQ(module.units, (std::vector<std::uint64_t>{next.job}));
    system.clear();
  }
  system.lag = 30ms;
}

// A fetch whose request waits at the destination behind another module's long message: the
// fetch's window closes, and the request never leaves.
TEST_F(ArrivalFixture, AClosedWindowsWaitingRequestNeverLeaves) {
  destination.update(230, 32);
  Module one(scheduler, "rx one", destination, 1);
  Module two(scheduler, "rx two", destination, 2);
  const Command ones = bank(1, 2, 2000, 0.0);
  one.commands.onNext(ones);
  scheduler.advanceBy(100ms);
  const Bytes request{0xF0, 0x7D, 0x02, 0x10, 0xF7};
  Command fetch = Command::nufetch({RxMidi::FetchCommand::requestMsg(MidiMessage::sysex(request), RxMidi::FetchIntent::eq(100))},
                                   {sp::voice}, zv::testing::voiceTruss());
  fetch.job = RxMidi::newSendJob();
  two.commands.onNext(fetch);
  scheduler.advanceBy(500ms);
  two.runner->cancelSend(fetch.job);
  EXPECT_EQ(runUntilEnd(one, ones.job, 60s), "complete");
  scheduler.advanceBy(1s);
  for (const Bytes& m : system.received()) EXPECT_NE(m, request) << "the request left";
  EXPECT_EQ(copies(1).size(), 2u);
}

// A send the destination refuses a message of (one that is not well formed) gives up with its
// port healthy: the message on its way goes on to its F7, nothing after it leaves, and the send
// ends once it has left. A cancel or the module's end asked meanwhile changes none of that, and
// the end is done only once that message has left.
TEST_F(ArrivalFixture, ASendThatGivesUpWithItsPortHealthyEndsOnceItsMessageOnItsWayHasLeft) {
  system.lag = 0ms;
  enum class Asked { nothing, cancel, end };
  for (const Asked asked : {Asked::nothing, Asked::cancel, Asked::end}) {
    SCOPED_TRACE(static_cast<int>(asked));
    const std::uint64_t owner = 20 + static_cast<std::uint64_t>(asked);
    Module module(scheduler, "rx " + std::to_string(owner), destination, owner);
    const MidiMessage first = patch(1, 0, 600);
    Command send = Command::sendMulti({{first, 0.0}, {MidiMessage::sysex({0xF0, 0x7D, 0x81, 0xF7}), 0.0}, {patch(1, 1, 600), 0.0}});
    send.job = RxMidi::newSendJob();
    std::optional<std::size_t> wireAtEnd, wireAtDone;
    DisposeBag watch;
    module.runner->status()
        .subscribe([&](const Status& s) {
          if (s.isTerminal() && !wireAtEnd) wireAtEnd = system.wire.size();
        })
        .disposed(watch);
    module.commands.onNext(send);
    scheduler.advanceBy(100ms);
    ASSERT_LT(system.wire.size(), first.count()) << "the first message is no longer on its way";
    if (asked == Asked::cancel) module.runner->cancel();
    if (asked == Asked::end) module.runner->endAll([&] { wireAtDone = system.wire.size(); });
    const auto end = runUntilEnd(module, send.job, 5s);
    scheduler.advanceBy(2s);
    ASSERT_TRUE(end);
    EXPECT_NE(end->find(RxMidiCommunicator::droppedBytes), std::string::npos) << *end;
    const auto received = system.received();
    EXPECT_TRUE(received.size() == 1 && received[0] == first.bytes()) << "the message on its way did not leave whole, alone";
    EXPECT_EQ(system.wire.size(), first.count());
    EXPECT_EQ(wireAtEnd, first.count()) << "the end was told before the message had left";
    if (asked == Asked::end) {
      EXPECT_EQ(wireAtDone, first.count()) << "the module's end was done before the message had left";
    }
    EXPECT_TRUE(module.units.empty());
    system.clear();
  }
  system.lag = 30ms;
}

namespace {

/// Whether the wire ends inside a message: one that is still on its way.
bool endsInsideAMessage(const Bytes& wire) {
  const auto start = std::find(wire.rbegin(), wire.rend(), std::uint8_t{0xF0});
  return start != wire.rend() && std::find(wire.rbegin(), start, std::uint8_t{0xF7}) == start;
}

/// Where the wire does not hold whole messages one after another, or nothing.
std::optional<std::string> cutMessage(const Bytes& wire) {
  std::optional<std::size_t> open;
  for (std::size_t k = 0; k < wire.size(); ++k) {
    if (wire[k] == 0xF0) {
      if (open) return "the message at byte " + std::to_string(*open) + " has no F7";
      open = k;
    } else if (wire[k] == 0xF7) {
      open.reset();
    }
  }
  if (open) return "the last message has only " + std::to_string(wire.size() - *open) + " of its bytes on the wire";
  return std::nullopt;
}

}  // namespace

// A send that gives up, the port healthy, with a message on its way, and the module's end (Quit,
// a switch-off and a removal all ask the runner for it) asked at every moment around it: in each
// tick from the one before the give-up to the last of that message, and in each of those at each
// turn of the tasks the tick starts, before and after the step each of them posts; alone, and
// right after the musician's Cancel. Every end is done once, as soon as the message on its way has
// left whole, and nothing else of the send leaves after the give-up, nor after a message the
// destination dropped, even when the end came first. The give-up's causes: the go-back limit, and
// a message the destination drops.
TEST_F(ArrivalFixture, AnEndAskedAtAnyMomentOfAGiveUpIsDoneOnceItsMessageOnItsWayHasLeft) {
  struct Cause {
    const char* name;
    std::function<Command()> send;
    /// The system's word on what it holds, as each chunk leaves, and how late it confirms.
    std::function<void()> onChunk;
    Duration lag;
    const char* reason;
    /// A message of the send that must never reach the instrument, whenever the end comes.
    std::optional<Bytes> never;
  };
  const Cause causes[] = {
      {"the go-back limit", [] { return bank(1, 3, 200, 0.0); },
       [this] {
         if (endsInsideAMessage(system.wire)) system.doubtAll(false);
       },
       200ms, RxMidiCommunicator::unsureDestination, std::nullopt},
      {"a message dropped",
       [] {
         Command send = Command::sendMulti(
             {{patch(1, 0, 200), 0.0}, {MidiMessage::sysex({0xF0, 0x7D, 0x81, 0xF7}), 0.0}, {patch(1, 1, 200), 0.0}});
         send.job = RxMidi::newSendJob();
         return send;
       },
       [] {}, 0ms, RxMidiCommunicator::droppedBytes, patch(1, 1, 200).bytes()},
  };
  /// When the end is asked: `hops` turns of the tasks after the chunk `atChunk` left (0: as the
  /// send is given), or never.
  struct Moment {
    std::size_t atChunk = 0;
    int hops = 0;
    bool canceledFirst = false;
  };
  struct Run {
    std::size_t chunks = 0;
    std::optional<std::size_t> gaveUpAt, wireAtGiveUp, wireAtDone;
    int restAtGiveUp = 0;
    int done = 0;
    Duration askedToDone{};
    std::optional<std::string> end;
  };
  Executor& asker = scheduler.executor("quit");
  std::uint64_t owner = 40;
  for (const Cause& cause : causes) {
    SCOPED_TRACE(cause.name);
    system.lag = cause.lag;
    const auto runOnce = [&](std::optional<Moment> moment) {
      Run run;
      ++owner;
      Module module(scheduler, "rx " + std::to_string(owner), destination, owner);
      // The give-up asks the destination what is left of the message on its way.
      ZVMidiSendChannel channel = destination.sendChannel(owner);
      channel.finish = [&run, &wire = system.wire, finish = channel.finish] {
        const ZVMidiFinishing left = finish();
        if (left.rest > 0 && !run.gaveUpAt) {
          run.gaveUpAt = run.chunks;
          run.wireAtGiveUp = wire.size();
          run.restAtGiveUp = left.rest;
        }
        return left;
      };
      module.runner->setSendChannel(channel);
      Duration askedAt{};
      std::function<void(int)> ask = [&](int hops) {
        if (hops > 0) {
          asker.post([&ask, hops] { ask(hops - 1); });
          return;
        }
        askedAt = scheduler.elapsed();
        if (moment->canceledFirst) module.runner->cancel();
        module.runner->endAll([&] {
          if (++run.done > 1) return;
          run.wireAtDone = system.wire.size();
          run.askedToDone = scheduler.elapsed() - askedAt;
        });
      };
      DisposeBag hooks;
      destination.output()
          .subscribe([&](const Bytes&) {
            ++run.chunks;
            cause.onChunk();
            if (moment && run.chunks == moment->atChunk) ask(moment->hops);
          })
          .disposed(hooks);
      const Command send = cause.send();
      module.commands.onNext(send);
      if (moment && moment->atChunk == 0) ask(moment->hops);
      for (int ms = 0; ms < 20000 && run.done == 0 && !(!moment && module.end(send.job)); ++ms) scheduler.advanceBy(1ms);
      scheduler.advanceBy(1s);
      run.end = module.end(send.job);
      return run;
    };

    const Run alone = runOnce(std::nullopt);
    ASSERT_TRUE(alone.gaveUpAt) << "the send did not give up with a message on its way";
    ASSERT_TRUE(alone.end && alone.end->find(cause.reason) != std::string::npos) << alone.end.value_or("never ended");
    system.clear();
    int tries = 0;
    std::vector<std::string> failures;
    for (std::size_t atChunk = *alone.gaveUpAt - 1; atChunk <= alone.chunks; ++atChunk) {
      for (int hops = 0; hops <= 4; ++hops) {
        for (const bool canceledFirst : {false, true}) {
          ++tries;
          const Run run = runOnce(Moment{atChunk, hops, canceledFirst});
          std::string problems;
          if (run.done != 1) problems += " done " + std::to_string(run.done) + " times;";
          // The rest of a message of 200 bytes takes a few ticks, and the word on it 200 ms.
          if (run.done > 0 && run.askedToDone > 500ms)
            problems += " done only " + std::to_string(run.askedToDone.count() / 1'000'000) + " ms after it was asked;";
          if (const auto cut = cutMessage(system.wire)) problems += " " + *cut + ";";
          if (run.wireAtDone && *run.wireAtDone != system.wire.size())
            problems += " " + std::to_string(system.wire.size() - *run.wireAtDone) + " bytes left after the end was done;";
          if (run.gaveUpAt && system.wire.size() != *run.wireAtGiveUp + static_cast<std::size_t>(run.restAtGiveUp))
            problems += " " + std::to_string(system.wire.size()) + " bytes on the wire, not the " + std::to_string(*run.wireAtGiveUp) +
                        " at the give-up and the " + std::to_string(run.restAtGiveUp) + " of the message on its way;";
          if (cause.never) {
            const auto received = system.received();
            if (std::find(received.begin(), received.end(), *cause.never) != received.end())
              problems += " the message after the one dropped reached the instrument;";
          }
          if (!run.end) {
            problems += " the send never ended;";
          } else if (run.gaveUpAt && run.end->find(cause.reason) == std::string::npos) {
            problems += " it gave up and ended \"" + *run.end + "\";";
          }
          if (!problems.empty())
            failures.push_back("asked at chunk " + std::to_string(atChunk) + " (the give-up's: " + std::to_string(*alone.gaveUpAt) + "), " +
                               std::to_string(hops) + " turns on" + (canceledFirst ? ", after a Cancel:" : ":") + problems);
          system.clear();
        }
      }
    }
    std::string joined;
    for (const auto& failure : failures) joined += "\n  " + failure;
    EXPECT_TRUE(failures.empty()) << failures.size() << " of " << tries << " ends go wrong:" << joined;
  }
  system.lag = 30ms;
}

}  // namespace RxMidiArrivalTests
