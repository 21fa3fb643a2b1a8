/*
 * Runs posted tasks on the calling thread against a clock that moves only when told to. Posting
 * stamps a task with a due time and a number and leaves it in its executor's queue; advanceTo and
 * runUntilIdle then call runNext until it finds nothing more to start. runNext picks one task
 * across all executors, sets the clock and runs the task with the lock released, so that it may
 * post, hold or ask the time. One mutex guards the clock, the numbering and the queues.
 */
#include "ZVCore/Kernel/VirtualScheduler.h"

#include <stdexcept>
#include <vector>

#include "ZVCore/Kernel/TaskQueue.h"

namespace zv {

class VirtualScheduler::VirtualExecutor final : public Executor {
 public:
  VirtualExecutor(VirtualScheduler& scheduler, std::string name) : scheduler_(scheduler), name_(std::move(name)) {}

  const std::string& name() const override { return name_; }
  const Clock& clock() const override { return scheduler_; }

  void hold(Duration duration) override {
    std::lock_guard lock(scheduler_.mutex_);
    queue.holdUntil(scheduler_.now_ + duration);
  }

  bool isCurrent() const override {
    std::lock_guard lock(scheduler_.mutex_);
    return scheduler_.running_ == this && scheduler_.runningThread_ == std::this_thread::get_id();
  }

  // Guarded by the scheduler's lock.
  detail::TaskQueue queue;

 protected:
  void enqueue(std::shared_ptr<detail::TimedTask> task) override {
    std::lock_guard lock(scheduler_.mutex_);
    task->due = scheduler_.now_ + task->delay;
    // The counter is shared by all executors, so tasks due at the same moment on different ones
    // still have an order.
    task->seq = scheduler_.nextSeq_++;
    queue.push(std::move(task));
  }

 private:
  VirtualScheduler& scheduler_;
  const std::string name_;
};

VirtualScheduler::VirtualScheduler(TimePoint start) : start_(start), now_(start) {}

VirtualScheduler::~VirtualScheduler() {
  // Queued tasks die before their executors, outside the lock: what they captured may post.
  std::vector<std::shared_ptr<detail::TimedTask>> dropped;
  {
    std::lock_guard lock(mutex_);
    for (auto& [name, executor] : executors_) {
      for (auto& task : executor->queue.takeAll()) dropped.push_back(std::move(task));
    }
  }
  dropped.clear();
}

TimePoint VirtualScheduler::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

Duration VirtualScheduler::elapsed() const { return now() - start_; }

Executor& VirtualScheduler::executor(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto found = executors_.find(name);
  if (found == executors_.end()) {
    found = executors_.emplace(name, std::make_unique<VirtualExecutor>(*this, name)).first;
  }
  return *found->second;
}

void VirtualScheduler::beginAdvance() {
  std::lock_guard lock(mutex_);
  // A task that moves time would run tasks inside another task: a fault of the test.
  if (advancing_) throw std::logic_error("virtual time advanced from inside one of its tasks");
  advancing_ = true;
}

void VirtualScheduler::advanceBy(Duration duration) { advanceTo(now() + duration); }

void VirtualScheduler::advanceTo(TimePoint time) {
  beginAdvance();
  // Made only after beginAdvance has succeeded, so a refused nested call leaves the outer one's
  // flag alone. The flag is cleared also when a task throws.
  struct End {
    VirtualScheduler& s;
    ~End() {
      std::lock_guard lock(s.mutex_);
      s.advancing_ = false;
    }
  } end{*this};
  while (runNext(time)) {
  }
  // Declared after `end` and so released before it: End's destructor locks the same mutex, which
  // is not recursive.
  std::lock_guard lock(mutex_);
  if (time > now_) now_ = time;
}

std::size_t VirtualScheduler::runUntilIdle(std::size_t limit) {
  beginAdvance();
  struct End {
    VirtualScheduler& s;
    ~End() {
      std::lock_guard lock(s.mutex_);
      s.advancing_ = false;
    }
  } end{*this};
  std::size_t count = 0;
  while (runNext(TimePoint::max())) {
    // With a limit of 3, a fourth task still runs before this throws.
    if (++count > limit) throw std::logic_error("virtual scheduler never became idle");
  }
  return count;
}

std::size_t VirtualScheduler::pendingCount() const {
  std::lock_guard lock(mutex_);
  std::size_t count = 0;
  for (auto& [name, executor] : executors_) count += executor->queue.liveCount();
  return count;
}

bool VirtualScheduler::runNext(TimePoint until) {
  std::shared_ptr<detail::TimedTask> task;
  VirtualExecutor* owner = nullptr;
  {
    std::lock_guard lock(mutex_);
    TimePoint bestStart{};
    for (auto& [name, executor] : executors_) {
      (void)name;
      auto front = executor->queue.front();
      if (!front) continue;
      const TimePoint start = executor->queue.startOf(*front);
      // Starts can tie across executors: a task due at 3 but held until 10 goes before one due at
      // 10, even if it was posted later.
      const bool earlier = !task || start < bestStart ||
                           (start == bestStart && (front->due < task->due ||
                                                   (front->due == task->due && front->seq < task->seq)));
      if (earlier) {
        task = front;
        owner = executor.get();
        bestStart = start;
      }
    }
    if (!task || bestStart > until) return false;
    owner->queue.pop();
    if (bestStart > now_) now_ = bestStart;
    running_ = owner;
    runningThread_ = std::this_thread::get_id();
  }

  // Finishes the run even when the task throws. A repeating task gets a fresh number, so it queues
  // behind those already waiting for the same due time. The reference is dropped after the inner
  // block has released the lock, since what the task captured may post as it is destroyed.
  struct AfterRun {
    VirtualScheduler& s;
    VirtualExecutor* owner;
    std::shared_ptr<detail::TimedTask>& task;
    ~AfterRun() {
      {
        std::lock_guard lock(s.mutex_);
        s.running_ = nullptr;
        if (task->period > Duration::zero() && !task->cancelled) {
          task->due = detail::nextDeadline(*task, s.now_);
          task->seq = s.nextSeq_++;
          owner->queue.push(task);
        }
      }
      task.reset();
    }
  } afterRun{*this, owner, task};

  // Null when the task was called back after it was picked; that still counts as a run. An error
  // from the task goes on to whoever advanced the clock.
  if (auto fn = task->function()) (*fn)();
  return true;
}

}  // namespace zv
