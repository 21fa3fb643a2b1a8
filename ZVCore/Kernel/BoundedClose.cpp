/*
 * Lets a caller wait for a close without being held by one that has stalled. `run` moves the close
 * to a thread of its own and waits on the shared `State`; a `partClosed` call made from that close
 * reaches the same state through `closeHere` and renews the wait.
 */
#include "ZVCore/Kernel/BoundedClose.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <utility>

namespace zv {

struct BoundedClose::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = true;
  /// How many parts the close has told of.
  std::uint64_t parts = 0;

  void tellPart() {
    {
      std::lock_guard lock(mutex);
      ++parts;
    }
    changed.notify_all();
  }
};

namespace {

/// The close that runs on this thread.
thread_local std::function<void()> closeHere;

}  // namespace

BoundedClose::BoundedClose(Duration patience) : patience_(patience), state_(std::make_shared<State>()) {}

BoundedClose::~BoundedClose() {
  if (thread_.joinable()) thread_.join();
}

bool BoundedClose::run(std::function<void()> close) {
  // Assigning over a joinable `std::thread` ends the program, so an earlier close is joined first,
  // with no time limit.
  if (thread_.joinable()) thread_.join();
  {
    std::lock_guard lock(state_->mutex);
    state_->ended = false;
  }
  thread_ = std::thread([state = state_, close = std::move(close)]() mutable {
    closeHere = [state] { state->tellPart(); };
    close();
    // What it held goes with it, before the close counts as ended.
    close = nullptr;
    closeHere = nullptr;
    {
      std::lock_guard lock(state->mutex);
      state->ended = true;
    }
    state->changed.notify_all();
  });
  std::unique_lock lock(state_->mutex);
  for (;;) {
    // Read afresh each turn: with a patience of 2 s and parts told at 1.5 s and 3 s, the wait
    // gives up at 5 s.
    const std::uint64_t parts = state_->parts;
    if (!state_->changed.wait_for(lock, patience_, [&] { return state_->ended || state_->parts != parts; })) return false;
    if (state_->ended) return true;
  }
}

bool BoundedClose::ended() const {
  std::lock_guard lock(state_->mutex);
  return state_->ended;
}

void BoundedClose::partClosed() {
  if (closeHere) closeHere();
}

}  // namespace zv
