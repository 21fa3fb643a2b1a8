/*
 * Turns posted work into `TimedTask` objects and hands them to the concrete executor's `enqueue`,
 * and implements the queue such an executor can keep them in. Cancelling does not touch the queue:
 * it marks the task and frees its function, and the queue drops the marked task once it reaches
 * the front.
 */
#include "ZVCore/Kernel/Executor.h"

#include <stdexcept>

#include "ZVCore/Kernel/TaskQueue.h"

namespace zv {
namespace detail {

// The caller shares ownership of the function, so a task cancelled while it runs does not destroy
// the code being executed.
std::shared_ptr<const Task> TimedTask::function() const {
  std::lock_guard lock(mutex_);
  return fn;
}

void TimedTask::cancel() {
  cancelled = true;
  std::shared_ptr<const Task> released;
  {
    std::lock_guard lock(mutex_);
    released = std::move(fn);
  }
  // Whatever the task captured dies here, outside the lock.
}

Disposable cancelHandle(const std::shared_ptr<TimedTask>& task) {
  // Held weakly, so a handle kept after its task has run and been dropped does nothing.
  return Disposable([weak = std::weak_ptr<TimedTask>(task)] {
    if (auto task = weak.lock()) task->cancel();
  });
}

TimePoint nextDeadline(const TimedTask& task, TimePoint now) {
  TimePoint next = task.due + task.period;
  // Stays on the original grid and strictly after `now`: due 0, period 10 and now 35 give 10 + 10
  // * (25 / 10 + 1) = 40.
  if (next <= now) next += task.period * ((now - next) / task.period + 1);
  return next;
}

void TaskQueue::push(std::shared_ptr<TimedTask> task) { tasks_.insert(std::move(task)); }

std::shared_ptr<TimedTask> TaskQueue::front() {
  while (!tasks_.empty()) {
    auto first = *tasks_.begin();
    if (!first->cancelled) return first;
    tasks_.erase(tasks_.begin());
  }
  return nullptr;
}

std::shared_ptr<TimedTask> TaskQueue::pop() {
  auto first = front();
  if (first) tasks_.erase(tasks_.begin());
  return first;
}

std::size_t TaskQueue::liveCount() const {
  std::size_t count = 0;
  for (auto& task : tasks_) count += task->cancelled ? 0 : 1;
  return count;
}

std::vector<std::shared_ptr<TimedTask>> TaskQueue::takeAll() {
  std::vector<std::shared_ptr<TimedTask>> all(tasks_.begin(), tasks_.end());
  tasks_.clear();
  return all;
}

}  // namespace detail

void Executor::post(Task task) { postAfter(Duration::zero(), std::move(task)); }

void Executor::postAfter(Duration delay, Task task) {
  enqueue(std::make_shared<detail::TimedTask>(std::max(delay, Duration::zero()), Duration::zero(), std::move(task)));
}

Disposable Executor::schedule(Duration delay, Task task) {
  auto timed =
      std::make_shared<detail::TimedTask>(std::max(delay, Duration::zero()), Duration::zero(), std::move(task));
  // Made before `enqueue`, which takes the pointer away.
  auto handle = detail::cancelHandle(timed);
  enqueue(std::move(timed));
  return handle;
}

Disposable Executor::scheduleRepeating(Duration period, Task task) {
  if (period <= Duration::zero()) throw std::invalid_argument("repeating task needs a positive period");
  auto timed = std::make_shared<detail::TimedTask>(period, period, std::move(task));
  auto handle = detail::cancelHandle(timed);
  enqueue(std::move(timed));
  return handle;
}

}  // namespace zv
