#pragma once

// The bookkeeping shared by the executors; not for use outside them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Executor.h"

namespace zv::detail {

/// One queued task, shared by its executor's queue and the handle that may call it back.
struct TimedTask {
  TimedTask(Duration delay, Duration period, Task task)
      : delay(delay), period(period), fn(std::make_shared<const Task>(std::move(task))) {}

  /// Relative to the moment the task is queued.
  const Duration delay;
  /// Zero for a task that runs once.
  const Duration period;
  /// Set by the executor under its own lock.
  TimePoint due{};
  std::uint64_t seq = 0;

  std::atomic<bool> cancelled{false};

  /// The function to run now, or null once called back. The caller's copy keeps a running
  /// task alive even when it is called back meanwhile.
  std::shared_ptr<const Task> function() const;
  /// Calls the task back and lets go of its function (and what it captured) at once.
  void cancel();

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const Task> fn;
};

/// A handle that calls the task back; it does not keep the task or its executor alive.
Disposable cancelHandle(const std::shared_ptr<TimedTask>& task);

/// The next deadline of a repeating task after a run that ended at `now`: one period later,
/// or the first deadline still ahead when some were missed.
TimePoint nextDeadline(const TimedTask& task, TimePoint now);

/// Tasks ordered by due time, then by sequence number, with the executor's hold. Not
/// synchronised: its executor guards it.
class TaskQueue {
 public:
  void push(std::shared_ptr<TimedTask> task);
  /// The earliest task not called back, or null; drops called-back tasks on the way.
  std::shared_ptr<TimedTask> front();
  /// When the front task may start: its due time, or the end of a hold.
  TimePoint startOf(const TimedTask& task) const { return task.due < heldUntil_ ? heldUntil_ : task.due; }
  std::shared_ptr<TimedTask> pop();
  void holdUntil(TimePoint end) {
    if (end > heldUntil_) heldUntil_ = end;
  }
  /// Tasks not called back.
  std::size_t liveCount() const;
  /// Hands every task over, so that the caller can destroy them outside its lock.
  std::vector<std::shared_ptr<TimedTask>> takeAll();

 private:
  struct Earlier {
    bool operator()(const std::shared_ptr<TimedTask>& a, const std::shared_ptr<TimedTask>& b) const {
      return a->due != b->due ? a->due < b->due : a->seq < b->seq;
    }
  };
  std::set<std::shared_ptr<TimedTask>, Earlier> tasks_;
  TimePoint heldUntil_ = TimePoint::min();
};

}  // namespace zv::detail
