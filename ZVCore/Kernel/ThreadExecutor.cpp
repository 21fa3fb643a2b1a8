#include "ZVCore/Kernel/ThreadExecutor.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/TaskQueue.h"

namespace zv {

// Lives as long as the thread or the executor, whichever ends last: a thread left to finish
// on its own after its executor was destroyed from inside a task still needs it.
struct ThreadExecutor::Core {
  explicit Core(std::string name, Shutdown shutdown) : name(std::move(name)), shutdown(shutdown) {}
  const std::string name;
  std::atomic<std::thread::id> threadId{};

  std::mutex mutex;
  std::condition_variable wake;
  detail::TaskQueue queue;
  std::uint64_t nextSeq = 0;
  Shutdown shutdown;
  bool stopping = false;
  bool finished = false;
};

namespace {

// A failing task must not take the thread, and with it every later task, down.
void runGuarded(const std::string& executorName, const Task& task) {
  try {
    task();
  } catch (...) {
    print("Uncaught error on executor " + executorName + ": " + describeError(std::current_exception()));
  }
}

}  // namespace

ThreadExecutor::ThreadExecutor(std::string name, Shutdown shutdown)
    : core_(std::make_shared<Core>(std::move(name), shutdown)) {
  thread_ = std::thread([core = core_] { work(core); });
}

ThreadExecutor::~ThreadExecutor() {
  shutDown();
  // Shut down from its own thread, it ends by itself.
  if (thread_.joinable()) thread_.detach();
}

void ThreadExecutor::shutDown() {
  {
    std::lock_guard lock(core_->mutex);
    core_->stopping = true;
    if (isCurrent()) core_->shutdown = Shutdown::drop;
  }
  core_->wake.notify_all();
  if (!isCurrent() && thread_.joinable()) thread_.join();
}

const std::string& ThreadExecutor::name() const { return core_->name; }

const Clock& ThreadExecutor::clock() const { return SteadyClock::shared(); }

void ThreadExecutor::hold(Duration duration) {
  {
    std::lock_guard lock(core_->mutex);
    core_->queue.holdUntil(clock().now() + duration);
  }
  core_->wake.notify_all();
}

bool ThreadExecutor::isCurrent() const { return core_->threadId.load() == std::this_thread::get_id(); }

void ThreadExecutor::enqueue(std::shared_ptr<detail::TimedTask> task) {
  {
    std::lock_guard lock(core_->mutex);
    if (!core_->finished) {
      task->due = SteadyClock::shared().now() + task->delay;
      task->seq = core_->nextSeq++;
      core_->queue.push(std::move(task));
    }
  }
  // A task refused after the end is destroyed here, outside the lock.
  core_->wake.notify_all();
}

void ThreadExecutor::work(const std::shared_ptr<Core>& core) {
  core->threadId = std::this_thread::get_id();
  const Clock& clock = SteadyClock::shared();
  std::unique_lock lock(core->mutex);
  while (!core->stopping) {
    auto next = core->queue.front();
    if (!next) {
      core->wake.wait(lock);
      continue;
    }
    const TimePoint start = core->queue.startOf(*next);
    if (start > clock.now()) {
      core->wake.wait_until(lock, start);
      continue;
    }
    core->queue.pop();
    lock.unlock();
    if (auto fn = next->function()) runGuarded(core->name, *fn);
    lock.lock();
    if (next->period > Duration::zero() && !next->cancelled) {
      next->due = detail::nextDeadline(*next, clock.now());
      next->seq = core->nextSeq++;
      core->queue.push(next);
    }
    // Dropped under the lock would run the destructors of what a finished task captured
    // while the queue is locked; they may post.
    lock.unlock();
    next.reset();
    lock.lock();
  }

  std::vector<std::shared_ptr<detail::TimedTask>> dropped;
  if (core->shutdown == Shutdown::drain) {
    while (auto next = core->queue.front()) {
      if (next->due > clock.now()) break;
      core->queue.pop();
      if (next->period > Duration::zero()) {
        dropped.push_back(std::move(next));
        continue;
      }
      lock.unlock();
      if (auto fn = next->function()) runGuarded(core->name, *fn);
      next.reset();
      lock.lock();
    }
  }
  core->finished = true;
  for (auto& task : core->queue.takeAll()) dropped.push_back(std::move(task));
  lock.unlock();
  dropped.clear();
}

}  // namespace zv
