// What a stall of a JACK server costs a send, on virtual time: command runners and the paced
// sender of their destination in front of an output kept as the JACK port keeps it (its books and
// its hold, fed with the server's cycles and its words that a cycle went wrong, as the port's
// threads feed them, and asked by the sender whether it holds), and an instrument behind it that
// loses what the cycles of a stall carried.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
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
  /// The start of the cycle each byte of `wire` left in.
  std::vector<std::uint64_t> leftIn;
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
    const std::chrono::microseconds held(hold.heldTime());
    if (told.doubted > 0) return {0, static_cast<std::size_t>(told.doubted), held};
    return {static_cast<std::size_t>(told.waiting), 0, held};
  }
  /// One cycle of ours, which runs a little after the cycle began.
  void cycle(std::uint64_t start) {
    lastRanAt = start + 150;
    lastCycleStart = start;
    if (hold.holds(start, period, !queue.empty()) || queue.empty()) return;
    const bool lose = std::any_of(lossy.begin(), lossy.end(),
                                  [start](const auto& range) { return start >= range.first && start <= range.second; });
    wire.insert(wire.end(), queue.begin(), queue.end());
    lost.resize(wire.size(), lose);
    leftIn.resize(wire.size(), start);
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

/// The paced sender of a destination in front of the server, on a virtual clock of its own.
struct Rig {
  explicit Rig(int frames) : server(scheduler, periodOf(frames)) {
    destination.output().subscribe([this](const Bytes& chunk) { server.send(chunk); }).disposed(bag);
    destination.setQueuedCheck([this] { return server.backlog(); });
    destination.setHoldCheck([this] { return server.hold.holdsSender(server.now()); });
  }

  VirtualScheduler scheduler;
  ZVMidiDestination destination{scheduler.executor("timer")};
  CycleServer server;
  DisposeBag bag;

  /// Runs the server's cycles and the stalls' words (their times counted from now) until
  /// `module` ends `job`, or `limit` has gone.
  std::optional<std::string> runUntilEnd(Module& module, std::uint64_t job, const std::vector<Stall>& stalls, Duration limit) {
    const std::uint64_t base = server.now();
    std::vector<std::uint64_t> words;
    for (const Stall& s : stalls) {
      server.lossy.emplace_back(base + s.at - server.period, base + s.at + s.length);
      for (int k = 0; k < s.words; ++k) words.push_back(base + s.at + static_cast<std::uint64_t>(k + 1) * server.period + 2'000);
    }
    std::sort(words.begin(), words.end());
    const std::uint64_t end = server.now() +
                              static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(limit).count());
    std::uint64_t nextCycle = (server.now() / server.period + 1) * server.period;
    auto word = words.begin();
    while (!module.end(job) && server.now() < end) {
      const bool isWord = word != words.end() && *word < nextCycle;
      const std::uint64_t at = isWord ? *word : nextCycle;
      scheduler.advanceTo(TimePoint{} + std::chrono::microseconds(at - CycleServer::origin));
      if (isWord) {
        server.word(*word++);
      } else {
        server.cycle(at);
        nextCycle += server.period;
      }
    }
    return module.end(job);
  }
};

struct CycleStallFixture : ::testing::Test {
  std::unique_ptr<Rig> rig;

  void start(int frames) {
    rig.reset();
    rig = std::make_unique<Rig>(frames);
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

/// What the cycles carried to the instrument came no faster than the destination's pace: from
/// one cycle to a later one, no more than the chunks cut from a cycle before the first to the
/// last, and one chunk more.
::testing::AssertionResult atThePace(const CycleServer& server, const ZVMidiDestination& destination) {
  std::vector<std::pair<std::uint64_t, std::size_t>> cycles;
  for (const std::uint64_t at : server.leftIn) {
    if (cycles.empty() || cycles.back().first != at) cycles.emplace_back(at, 0);
    ++cycles.back().second;
  }
  const auto tick = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(destination.period()).count());
  for (std::size_t i = 0; i < cycles.size(); ++i) {
    std::size_t bytes = 0;
    for (std::size_t j = i; j < cycles.size(); ++j) {
      bytes += cycles[j].second;
      const std::uint64_t chunks = (cycles[j].first - cycles[i].first + server.period) / tick + 2;
      if (bytes > destination.chunkSize() * chunks)
        return ::testing::AssertionFailure() << bytes << " bytes in the cycles from " << (cycles[i].first - CycleServer::origin) / 1000
                                             << " to " << (cycles[j].first - CycleServer::origin) / 1000 << " ms";
    }
  }
  return ::testing::AssertionSuccess();
}

/// A bank of `slots` programs as a DW-8000 takes it: each slot an object of its own, the dump of
/// its program (57 bytes), 100 ms, the write request that stores it into the slot (7 bytes), 100 ms.
Command dumpsAndStores(int slots) {
  std::vector<std::pair<MidiMessage, double>> messages;
  std::vector<int> units;
  for (int slot = 0; slot < slots; ++slot) {
    messages.emplace_back(message(2 * slot, 57), 0.1);
    messages.emplace_back(message(2 * slot + 1, 7), 0.1);
    units.push_back(static_cast<int>(messages.size()));
  }
  Command command = Command::sendMulti(std::move(messages));
  command.job = RxMidi::newSendJob();
  command.units = std::make_shared<const std::vector<int>>(std::move(units));
  return command;
}

/// What the instrument made of the dumps and stores of such a bank: a store writes the program
/// of the dump before it into its slot, unless that dump did not arrive whole.
struct Stores {
  /// Stores that left in the cycle of the dump before them, or after a dump of another slot or
  /// one that did not arrive whole.
  int shared = 0;
  int foreign = 0;
  /// The least time from the cycle of a dump's last byte to that of its store's first.
  std::uint64_t leastGap = UINT64_MAX;
  /// By slot, the time from its own dump to its last store; absent where the last store wrote
  /// another slot's program or a broken one.
  std::map<int, std::optional<std::uint64_t>> last;

  /// Every one of `slots` slots holds its own program, stored at least `gap` after its dump.
  bool allStored(int slots, std::uint64_t gap) const {
    if (static_cast<int>(last.size()) != slots) return false;
    return std::all_of(last.begin(), last.end(), [gap](const auto& s) { return s.second && *s.second >= gap; });
  }
};

Stores storesOf(const CycleServer& server) {
  struct Seen {
    int k = 0;
    std::size_t size = 0;
    bool whole = true;
    std::uint64_t first = 0, last = 0;
  };
  Stores stores;
  std::optional<Seen> dump;
  const Bytes& wire = server.wire;
  for (std::size_t b = 0; b < wire.size(); ++b) {
    if (wire[b] != 0xF0) continue;
    std::size_t e = b;
    while (e < wire.size() && wire[e] != 0xF7) ++e;
    if (e == wire.size()) break;
    Seen seen{(wire[b + 2] << 7) | wire[b + 3], e - b + 1, true, server.leftIn[b], server.leftIn[e]};
    for (std::size_t k = b; k <= e; ++k) seen.whole = seen.whole && !server.lost[k];
    b = e;
    if (seen.size == 57) dump = seen;
    if (seen.size != 7 || !seen.whole) continue;
    const int slot = seen.k / 2;
    if (!dump || !dump->whole || dump->k != seen.k - 1) {
      ++stores.foreign;
      stores.last[slot] = std::nullopt;
      continue;
    }
    const std::uint64_t gap = seen.first - dump->last;
    if (gap == 0) ++stores.shared;
    stores.leastGap = std::min(stores.leastGap, gap);
    stores.last[slot] = gap;
  }
  return stores;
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
    Module module(rig->scheduler, "rx " + std::to_string(c.frames) + " " + std::to_string(c.messages), rig->destination, 7);
    const Command send = object(c.messages);
    module.commands.onNext(send);
    EXPECT_EQ(rig->runUntilEnd(module, send.job, {c.stall}, 20s), "complete");
    EXPECT_EQ(rig->server.wordsTold, c.stall.words);
    EXPECT_EQ(module.runner->goBacks(), 1u);
    EXPECT_TRUE(arrivedInOrder(send, rig->server.received()));
    EXPECT_TRUE(atThePace(rig->server, rig->destination));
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
    Module module(rig->scheduler, "rx bank " + std::to_string(c.frames), rig->destination, 7);
    const Command send = overlays(4, c.keys);
    std::vector<Stall> stalls;
    for (std::uint64_t at = c.stall.at; at < 60'000'000; at += c.every) stalls.push_back(Stall{at, c.stall.length, c.stall.words});
    module.commands.onNext(send);
    const auto began = rig->scheduler.elapsed();
    EXPECT_EQ(rig->runUntilEnd(module, send.job, stalls, 60s), "complete");
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(rig->scheduler.elapsed() - began).count();
    const auto during = static_cast<std::uint64_t>(
        std::count_if(stalls.begin(), stalls.end(), [&](const Stall& s) { return s.at < static_cast<std::uint64_t>(took); }));
    EXPECT_LE(module.runner->goBacks(), during);
    EXPECT_TRUE(arrivedInOrder(send, rig->server.received()));
    EXPECT_TRUE(atThePace(rig->server, rig->destination));
  }
}

// A server that misses cycle after cycle still takes what is sent: the wait for the stall is cut
// at its longest, what follows leaves at the sender's pace, in doubt as it all is, and a send whose
// object never arrives gives up after its first try and 32 go-backs, saying why, in the time its
// tries take.
TEST_F(CycleStallFixture, AServerThatMissesEveryCycleEndsTheSendAfterItsGoBacks) {
  start(256);
  Module module(rig->scheduler, "rx every cycle", rig->destination, 7);
  const Command send = object(1);
  module.commands.onNext(send);
  const auto began = rig->scheduler.elapsed();
  const auto end = rig->runUntilEnd(module, send.job, {Stall{10'000, 60'000'000, 60'000'000 / 5'333}}, 60s);
  ASSERT_TRUE(end);
  EXPECT_NE(end->find(RxMidiCommunicator::unsureDestination), std::string::npos) << *end;
  EXPECT_EQ(module.runner->goBacks(), static_cast<std::uint64_t>(RxMidiCommunicator::maxGoBacks));
  const auto seconds = std::chrono::duration<double>(rig->scheduler.elapsed() - began).count();
  // Each try is the single at the pace, 267 bytes in nine ticks, and the word that puts it in doubt.
  const double tries = (RxMidiCommunicator::maxGoBacks + 1) * 0.12;
  EXPECT_GT(seconds, MissedCycles::longestHold / 1e6 + tries / 2);
  EXPECT_LT(seconds, MissedCycles::longestHold / 1e6 + tries);
  EXPECT_TRUE(atThePace(rig->server, rig->destination));
}

/// The least time from a dump's cycle to its store's on a quiet server of `frames` frames, the
/// bank of `slots` beginning at 40 places among the cycles and the sender's ticks; and the longest
/// the bank took.
std::pair<std::uint64_t, Duration> quietGap(int frames, int slots) {
  std::uint64_t least = UINT64_MAX;
  Duration longest{};
  for (int phase = 0; phase < 40; ++phase) {
    Rig rig(frames);
    rig.scheduler.advanceBy(std::chrono::microseconds(phase * rig.server.period / 40 + phase * 256));
    Module module(rig.scheduler, "rx", rig.destination, 7);
    const Command send = dumpsAndStores(slots);
    module.commands.onNext(send);
    const Duration began = rig.scheduler.elapsed();
    EXPECT_EQ(rig.runUntilEnd(module, send.job, {}, 10s), "complete");
    longest = std::max(longest, rig.scheduler.elapsed() - began);
    const Stores stores = storesOf(rig.server);
    EXPECT_TRUE(stores.allStored(slots, 1));
    least = std::min(least, stores.leastGap);
  }
  return {least, longest};
}

// A stall never takes away the pause between a DW-8000's dump and the store after it: placed at
// every moment of a bank, at 256, 1,024 and 2048 frames, no store leaves in its dump's cycle or
// sooner after it than on a quiet server of the same period, what leaves keeps the pace, and the
// bank ends complete with every slot holding its own program.
TEST(CycleStall, AStallNeverShortensThePauseBetweenADumpAndItsStore) {
  constexpr int slots = 6;
  constexpr int phases = 800;
  struct Case {
    int frames;
    Stall stall;
  };
  for (const Case& c : {Case{256, {0, 30'000, 3}}, Case{1024, {0, 30'000, 2}}, Case{2048, {0, 60'000, 2}}}) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames");
    const auto [quiet, bankTime] = quietGap(c.frames, slots);
    ASSERT_GT(quiet, 0u);
    const auto span = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(bankTime).count());
    std::map<std::string, std::pair<int, std::string>> faults;
    for (int phase = 0; phase < phases; ++phase) {
      Rig rig(c.frames);
      Module module(rig.scheduler, "rx", rig.destination, 7);
      const Command send = dumpsAndStores(slots);
      module.commands.onNext(send);
      Stall stall = c.stall;
      stall.at = rig.server.period + span * static_cast<std::uint64_t>(phase) / phases;
      const auto end = rig.runUntilEnd(module, send.job, {stall}, 20s);
      const Stores stores = storesOf(rig.server);
      const std::string at = "a stall at " + std::to_string(stall.at / 1000) + " ms";
      const auto fault = [&](const std::string& what, bool is, const std::string& seen) {
        if (!is) return;
        auto& [count, first] = faults[what];
        if (count++ == 0) first = at + ": " + seen;
      };
      fault("a store in its dump's cycle", stores.shared > 0, std::to_string(stores.shared) + " such stores");
      fault("a store sooner after its dump than on a quiet server", stores.leastGap < quiet,
            std::to_string(stores.leastGap / 1000) + " ms against " + std::to_string(quiet / 1000));
      fault("an end other than complete", end != "complete", end.value_or("none"));
      fault("a slot without its own program", !stores.allStored(slots, quiet), std::to_string(stores.foreign) + " foreign stores");
      const auto pace = atThePace(rig.server, rig.destination);
      fault("bytes faster than the pace", !pace, pace.message());
    }
    for (const auto& [what, seen] : faults)
      ADD_FAILURE() << what << ": " << seen.first << " of " << phases << " phases, first " << seen.second;
  }
}

// A server that misses every cycle for seconds in the middle of such a bank: no store leaves in its
// dump's cycle or sooner after it than on a quiet server, what leaves keeps the pace, and the bank
// ends complete only with every slot holding its own program; else it gives up, saying why.
TEST(CycleStall, AServerThatMissesEveryCycleForSecondsNeverShortensAPause) {
  constexpr int slots = 6;
  for (const int frames : {256, 2048}) {
    const std::uint64_t quiet = quietGap(frames, slots).first;
    for (const std::uint64_t at : {300'000u, 420'000u, 530'000u}) {
      SCOPED_TRACE(std::to_string(frames) + " frames, from " + std::to_string(at / 1000) + " ms");
      Rig rig(frames);
      Module module(rig.scheduler, "rx", rig.destination, 7);
      const Command send = dumpsAndStores(slots);
      module.commands.onNext(send);
      const auto end = rig.runUntilEnd(module, send.job, {Stall{at, 8'000'000, static_cast<int>(8'000'000 / rig.server.period)}}, 60s);
      const Stores stores = storesOf(rig.server);
      ASSERT_TRUE(end);
      EXPECT_EQ(stores.shared, 0);
      EXPECT_GE(stores.leastGap, quiet);
      EXPECT_TRUE(atThePace(rig.server, rig.destination));
      if (*end == "complete") {
        EXPECT_TRUE(stores.allStored(slots, quiet));
      } else {
        EXPECT_NE(end->find(RxMidiCommunicator::unsureDestination), std::string::npos) << *end;
      }
    }
  }
}

// What one stall is, whoever counts (the bank benchmark, the real-server tests): the server's
// words less than two cycles (and 20 ms) apart are one; a server that misses cycle after cycle
// past the longest wait makes no other until it has gone half a second without a word, as the
// port's hold tells them apart.
TEST(CycleHoldStalls, WordsMakeStallsAsTheHoldTellsThemApart) {
  struct Case {
    const char* what;
    int frames;
    std::vector<std::uint64_t> words;
    int stalls;
  };
  const auto every = [](std::uint64_t gap, std::uint64_t until, std::vector<std::uint64_t> after = {}) {
    std::vector<std::uint64_t> words;
    for (std::uint64_t at = 1'000'000; at < 1'000'000 + until; at += gap) words.push_back(at);
    for (const std::uint64_t at : after) words.push_back(words.back() + at);
    return words;
  };
  for (const Case& c :
       {Case{"three words a cycle apart", 256, every(periodOf(256), 3 * periodOf(256)), 1},
        Case{"two words 15 ms apart", 256, {1'000'000, 1'015'000}, 1}, Case{"two words 30 ms apart", 256, {1'000'000, 1'030'000}, 2},
        Case{"two words 80 ms apart at 2048 frames", 2048, {1'000'000, 1'080'000}, 1},
        Case{"two words 90 ms apart at 2048 frames", 2048, {1'000'000, 1'090'000}, 2},
        Case{"a word every cycle for two seconds", 256, every(periodOf(256), 2'000'000), 1},
        Case{"a word every cycle for two seconds, then one 0.4 s later", 256, every(periodOf(256), 2'000'000, {400'000}), 1},
        Case{"a word every cycle for two seconds, then one 0.6 s later", 256, every(periodOf(256), 2'000'000, {600'000}), 2},
        Case{"a word every cycle for 0.4 s, then one 0.1 s later", 256, every(periodOf(256), 400'000, {100'000}), 2}}) {
    EXPECT_EQ(CycleHold::stallsOf(c.words, periodOf(c.frames)), c.stalls) << c.what;
  }
}

}  // namespace CycleStallTests
