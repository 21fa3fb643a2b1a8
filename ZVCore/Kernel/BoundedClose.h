#pragma once

#include <functional>
#include <memory>
#include <thread>

#include "ZVCore/Kernel/Clock.h"

namespace zv {

/// A close that waits for another program's answers, given a bounded time. A MIDI system that
/// stops answering (a JACK server stopped with kill -STOP, or paused in a debugger) keeps every
/// call that needs its answer waiting for as long as it is stopped: closing a client, opening one
/// for a look at the ports, and so the threads that make those calls and whoever waits for them.
///
/// The close runs on a thread of its own, and the caller waits while it goes on: until it has
/// ended, or until `patience` has passed since it began, or since it last told that a part of it
/// had closed. A system that answers is waited for however many parts it closes one after
/// another (a JACK server closes one client a cycle or two, and a program keeps one for each
/// port); one that stops answering holds the caller `patience` past its last answer.
class BoundedClose {
 public:
  explicit BoundedClose(Duration patience);
  /// Waits for a close still running, however long it takes: a program that must end without
  /// it ends its process before this (see `ended`).
  ~BoundedClose();
  BoundedClose(const BoundedClose&) = delete;
  BoundedClose& operator=(const BoundedClose&) = delete;

  /// Runs `close` on a thread of its own and waits for it as above, once; what `close` holds
  /// lives as long as it runs. Answers whether it ended meanwhile.
  bool run(std::function<void()> close);
  /// Whether the close given, if any, has ended.
  bool ended() const;

  /// Tells the close that runs on this thread, if any, that another part of it has closed:
  /// the system still answers. Elsewhere it does nothing, so that code closing its parts can
  /// tell whoever may be waiting without knowing whether anyone is.
  static void partClosed();

 private:
  struct State;
  Duration patience_;
  std::shared_ptr<State> state_;
  std::thread thread_;
};

}  // namespace zv
