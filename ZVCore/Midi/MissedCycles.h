#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>

namespace zv {

/// When a JACK server's word that a cycle went wrong (an xrun) puts what a port handed on in
/// doubt. The server does not say whose the cycle was, nor which cycles it took down with it.
/// Times are microseconds of the server's clock.
struct MissedCycles {
  /// How long after the server has moved past a cycle its word that the cycle went wrong may take
  /// to come: it tells from a thread of its own, through a socket, to a thread of ours that runs
  /// without priority, which a busy machine keeps waiting. Words seen on two busy cores came
  /// within 10 ms; what the margin costs is only that a chunk counts that much later.
  static constexpr std::uint64_t wordTime = 50'000;
  /// How long after the server's word that a cycle went wrong the cycles may still go wrong
  /// unannounced (two cycles at least). A server without realtime scheduling tells of a client
  /// kept waiting once, at the first cycle it misses, and the client loses what it is sent until
  /// it is back: a peer kept waiting 30 ms lost the events of the three cycles of 5.3 ms after
  /// the word too. What it costs is that a little more goes again after each word.
  static constexpr std::uint64_t lateAfterWord = 20'000;

  /// When the bytes of a cycle count as arrived, the port's process having run in a later cycle
  /// at `ranAt`: by then the server's word on the earlier cycle is on its way.
  static constexpr std::uint64_t countsAt(std::uint64_t ranAt) { return ranAt + wordTime; }

  /// Whether a word told at `wordAt` puts the bytes handed on in the cycle that began at
  /// `cycleStart`, `period` long, in doubt; `countsAt` is when they would count as arrived, 0
  /// while that is not known yet.
  static constexpr bool putsInDoubt(std::uint64_t cycleStart, std::uint64_t period, std::uint64_t countsAt, std::uint64_t wordAt) {
    const std::uint64_t from = cycleStart - std::min(cycleStart, std::max(2 * period, lateAfterWord));
    return wordAt >= from && (countsAt == 0 || wordAt < countsAt);
  }

  /// Until when what an output hands on waits after a word told at `wordAt`, cycles being
  /// `period` long: the cycles that begin later are out of the word's reach (`putsInDoubt`).
  static constexpr std::uint64_t holdsUntil(std::uint64_t wordAt, std::uint64_t period) {
    return wordAt + std::max(2 * period, lateAfterWord);
  }
  /// The longest an output waits for one stall: a server that misses cycle after cycle still
  /// takes what is sent, each such time of waiting one doubt.
  static constexpr std::uint64_t longestHold = 500'000;
};

/// Keeps an output's bytes out of the cycles that the server's words of one stall may still take
/// down: whatever goes again for the stall, or comes meanwhile, waits until they are past and is
/// not put in doubt by the same stall again. A stall is the words that come while the output
/// waits; it begins with the first word after the last wait ended, and waits at most
/// `longestHold`. Told of words on one thread (the one the server tells on), of the cycles on
/// another (the one that runs them), and asked on any.
///
/// A paced sender in front of the output waits whenever the output does: what it handed on
/// meanwhile would leave when the wait ends, all at once, faster than its pace and with its pauses
/// gone. The time the output held what waited in it is told (`heldTime`), so that a pause that ran
/// meanwhile can run on for as long.
///
/// A server that still misses cycle after cycle once a wait is cut at its longest takes what comes
/// as on a quiet day, at the sender's pace and in doubt as it all is: no wait begins again until it
/// has gone `longestHold` without a word. Waits one after another would let a chunk or two leave
/// between them, and a send that never arrives would take minutes to give up.
class CycleHold {
 public:
  /// Told that a cycle went wrong at `at`; answers whether the word begins a stall.
  bool word(std::uint64_t at, std::uint64_t period) {
    const std::uint64_t until = until_.load();
    bool begins = false;
    if (at > until) {
      if (cut_ && at <= lastWord_ + MissedCycles::longestHold) {
        lastWord_ = at;
        return false;
      }
      stallFrom_ = at;
      cut_ = false;
      begins = true;
    }
    lastWord_ = at;
    std::uint64_t wanted = MissedCycles::holdsUntil(at, period);
    if (wanted >= stallFrom_ + MissedCycles::longestHold) {
      wanted = stallFrom_ + MissedCycles::longestHold;
      cut_ = true;
    }
    if (wanted > until) until_.store(wanted);
    return begins;
  }
  /// How many stalls a hold makes of the server's words told at `words`, in their order, cycles
  /// being `period` long: what one stall can cost a send, whoever counts (a benchmark, a test).
  template <class Words>
  static int stallsOf(const Words& words, std::uint64_t period) {
    CycleHold hold;
    int stalls = 0;
    for (const std::uint64_t at : words) stalls += hold.word(at, period) ? 1 : 0;
    return stalls;
  }
  /// Whether the cycle that begins at `cycleStart`, `period` long, takes nothing; `waiting` is
  /// whether something of ours waits in the output to be handed on.
  bool holds(std::uint64_t cycleStart, std::uint64_t period, bool waiting) {
    if (cycleStart > until_.load()) return false;
    if (waiting) held_.fetch_add(period);
    return true;
  }
  /// Whether a paced sender in front of the output is to hand nothing on at `now`.
  bool holdsSender(std::uint64_t now) const { return now <= until_.load(); }
  /// How long the output held what waited in it, in all: a cycle held with something waiting
  /// counts whole.
  std::uint64_t heldTime() const { return held_.load(); }

 private:
  std::atomic<std::uint64_t> until_{0};
  std::uint64_t stallFrom_ = 0;
  std::uint64_t lastWord_ = 0;
  bool cut_ = false;
  std::atomic<std::uint64_t> held_{0};
};

/// An output's books on a server that hands on what it is sent in cycles and only says, a little
/// after a cycle, that one went wrong: the bytes sent, those known to have arrived and those told
/// as not sent (each a count from the first byte on), the cycles whose bytes wait to count, the
/// times the server said a cycle went wrong, and what is still to be told: bytes dropped for want
/// of a connection, or a cycle gone wrong while bytes of it waited. Kept on one thread, fed with
/// what each cycle took and with the server's words as they were told. Times are microseconds of
/// the server's clock.
class CycleBooks {
 public:
  /// What a cycle did with the bytes it took: handed them to the server, or dropped them for want
  /// of a connection. `end` counts every byte taken by then.
  struct Taken {
    bool handedOn = false;
    std::uint64_t end = 0;
    std::uint64_t cycleStart = 0;
    std::uint64_t period = 0;
  };
  /// What waits to count as arrived, and what went in doubt (told once).
  struct Told {
    std::uint64_t waiting = 0;
    std::uint64_t doubted = 0;
  };

  void wrote(std::uint64_t bytes) { written_ += bytes; }
  std::uint64_t written() const { return written_; }
  /// A cycle took bytes.
  void took(const Taken& taken) {
    if (taken.end <= closedTo_) return;  // of what has been told as not sent already
    if (!taken.handedOn) {
      cutOff_ = true;
    } else {
      waiting_.push_back(Waiting{taken.end, taken.cycleStart, taken.period, 0});
    }
  }
  /// The server said that a cycle went wrong.
  void word(std::uint64_t at) { words_.push_back(at); }
  /// A word found no room, of a time unknown: whatever has not arrived may be lost.
  void wordLost() {
    if (written_ > std::max(arrivedTo_, closedTo_)) missed_ = true;
  }
  /// Counts as arrived, at `now`, the oldest bytes whose cycle is past and went right; the port
  /// last ran in the cycle that began at `laterCycle`, at `ranAt`.
  void settle(std::uint64_t now, std::uint64_t laterCycle, std::uint64_t ranAt) {
    // The server judges a cycle as it starts the next one, and starts a client's cycle after
    // that: once the port's process has run in a later cycle, the server's word on the earlier
    // one is on its way.
    for (Waiting& waiting : waiting_) {
      if (waiting.countsAt == 0 && laterCycle > waiting.cycleStart) waiting.countsAt = MissedCycles::countsAt(ranAt);
      for (const std::uint64_t at : words_) {
        if (MissedCycles::putsInDoubt(waiting.cycleStart, waiting.period, waiting.countsAt, at)) missed_ = true;
      }
    }
    while (!missed_ && !waiting_.empty() && waiting_.front().countsAt != 0 && now >= waiting_.front().countsAt) {
      arrivedTo_ = waiting_.front().end;
      waiting_.pop_front();
    }
    // No cycle booked from now on began this long ago.
    std::erase_if(words_, [&](std::uint64_t at) { return at + 1'000'000 < now; });
  }
  /// Whether bytes were dropped for want of a connection.
  bool cutOff() const { return cutOff_; }
  /// Nobody says whether the cycle that went wrong took the bytes with it: a late client after
  /// the peer loses nothing of them, one before it may. What waits is told as doubted once, so
  /// that the sender can send it again; what is still queued goes on all the same.
  Told tell() {
    const std::uint64_t waiting = written_ - std::max(arrivedTo_, closedTo_);
    if (!missed_) return {waiting, 0};
    closedTo_ = written_;
    waiting_.clear();
    missed_ = false;
    return {0, waiting};
  }
  /// Everything sent so far is told as not sent: none of it counts any more. The server's words so
  /// far were of it. Answers the bytes sent so far, none of which is to leave any more.
  std::uint64_t close() {
    closedTo_ = written_;
    waiting_.clear();
    words_.clear();
    cutOff_ = false;
    missed_ = false;
    return written_;
  }

 private:
  /// Bytes handed to the server, waiting to count as arrived (from `countsAt` on, once known).
  struct Waiting {
    std::uint64_t end = 0;
    std::uint64_t cycleStart = 0;
    std::uint64_t period = 0;
    std::uint64_t countsAt = 0;
  };

  std::uint64_t written_ = 0;
  std::uint64_t arrivedTo_ = 0;
  std::uint64_t closedTo_ = 0;
  std::deque<Waiting> waiting_;
  std::deque<std::uint64_t> words_;
  bool cutOff_ = false;
  bool missed_ = false;
};

}  // namespace zv
