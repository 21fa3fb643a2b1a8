#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace Zorvane {

/// The MIDI system's close at the program's end, given a bounded time. A MIDI system that stops
/// answering (a JACK server stopped with kill -STOP, or paused in a debugger) keeps every call
/// that needs its answer waiting for as long as it is stopped: closing a client, opening one for
/// a look at the ports, and so the threads that make those calls and whoever waits for them. The
/// program writes everything of the musician's first; then it gives the close a while on a
/// thread of its own, and ends whether or not the close has.
class MidiSystemClose {
 public:
  /// Far longer than closing takes on a busy machine with a system that answers.
  static constexpr std::chrono::milliseconds defaultLimit{2000};

  explicit MidiSystemClose(std::chrono::milliseconds limit = defaultLimit);
  /// Waits for a close still running, however long it takes: a program that must end without
  /// it ends its process before this (see `ended`).
  ~MidiSystemClose();
  MidiSystemClose(const MidiSystemClose&) = delete;
  MidiSystemClose& operator=(const MidiSystemClose&) = delete;

  /// Runs `close` on a thread of its own and waits for it, at most the limit, once; what `close`
  /// holds lives as long as it runs. Answers whether it ended within the limit.
  bool run(std::function<void()> close);
  /// Whether the close given, if any, has ended.
  bool ended() const;

 private:
  struct State;
  std::chrono::milliseconds limit_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace Zorvane
