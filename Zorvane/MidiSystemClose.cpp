/*
 * Runs one close at a time on its own thread and waits for it up to limit_. The flag in the shared
 * State, guarded by its mutex, tells run and ended() when the thread is through.
 */
#include "Zorvane/MidiSystemClose.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace Zorvane {

struct MidiSystemClose::State {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = true;
};

MidiSystemClose::MidiSystemClose(std::chrono::milliseconds limit) : limit_(limit), state_(std::make_shared<State>()) {}

MidiSystemClose::~MidiSystemClose() {
  if (thread_.joinable()) thread_.join();
}

bool MidiSystemClose::run(std::function<void()> close) {
  // Assigning to a joinable std::thread terminates the program, so an earlier close is joined
  // first, without a limit.
  if (thread_.joinable()) thread_.join();
  {
    std::lock_guard lock(state_->mutex);
    state_->ended = false;
  }
  thread_ = std::thread([state = state_, close = std::move(close)]() mutable {
    close();
    // What it held goes with it, before the close counts as ended.
    close = nullptr;
    {
      std::lock_guard lock(state->mutex);
      state->ended = true;
    }
    state->changed.notify_all();
  });
  std::unique_lock lock(state_->mutex);
  // The predicate covers a close that ended before the wait began, and spurious wakes.
  return state_->changed.wait_for(lock, limit_, [this] { return state_->ended; });
}

bool MidiSystemClose::ended() const {
  std::lock_guard lock(state_->mutex);
  return state_->ended;
}

}  // namespace Zorvane
