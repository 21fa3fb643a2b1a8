#pragma once

#include <algorithm>
#include <cstdint>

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
};

}  // namespace zv
