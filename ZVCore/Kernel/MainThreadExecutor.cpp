/*
 * Keeps tasks in a locked queue that any thread may fill, and runs them on the main thread when a
 * Qt timer fires. `enqueue` stamps a task and has `reschedule` arm the timer; the timeout calls
 * `drain`, which runs the due tasks and arms the timer again. The lock is released while a task
 * runs, so tasks may post, cancel or hold.
 */
#include "ZVCore/Kernel/MainThreadExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <mutex>

#include "ZVAPI/APIError.h"
#include "ZVAPI/Console.h"
#include "ZVCore/Kernel/TaskQueue.h"

namespace zv {

struct MainThreadExecutor::Core : std::enable_shared_from_this<Core> {
  explicit Core(std::string name) : name(std::move(name)) {}
  const std::string name;
  std::mutex mutex;
  detail::TaskQueue queue;
  std::uint64_t nextSeq = 0;
  // Main-thread objects: the timer wakes the queue when its earliest task is due.
  QObject* context = nullptr;
  QTimer* timer = nullptr;

  // Main thread: arms the timer for the earliest task, or stops it.
  void reschedule() {
    std::optional<TimePoint> start;
    {
      std::lock_guard lock(mutex);
      if (auto front = queue.front()) start = queue.startOf(*front);
    }
    if (!start) {
      timer->stop();
      return;
    }
    const auto wait = std::max(Duration::zero(), *start - SteadyClock::shared().now());
    // Round up: a timer that fires early would find nothing due and spin.
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(wait);
    // A wait of 2.3 ms becomes 3 ms. The cap of one day keeps the count within an `int`; if the
    // timer fires before a later task is due, `drain` runs nothing and arms it again.
    timer->start(static_cast<int>(std::min<std::int64_t>(ms.count(), 24 * 3600 * 1000)));
  }

  // Main thread: runs what was due when the round began; what those tasks post waits for the
  // next round, so the user interface's events come in between.
  void drain() {
    const TimePoint roundStart = SteadyClock::shared().now();
    for (;;) {
      std::shared_ptr<detail::TimedTask> next;
      {
        std::lock_guard lock(mutex);
        next = queue.front();
        if (!next || queue.startOf(*next) > roundStart) break;
        queue.pop();
      }
      // Null when the task was cancelled after it had been taken off the queue.
      if (auto fn = next->function()) {
        try {
          (*fn)();
        } catch (...) {
          print("Uncaught error on executor " + name + ": " + describeError(std::current_exception()));
        }
      }
      // Checked after the run, since a repeating task may dispose its own handle. The new deadline
      // lies after `roundStart`, so the task runs at most once a round.
      if (next->period > Duration::zero() && !next->cancelled) {
        std::lock_guard lock(mutex);
        next->due = detail::nextDeadline(*next, SteadyClock::shared().now());
        next->seq = nextSeq++;
        queue.push(next);
      }
    }
    reschedule();
  }
};

MainThreadExecutor::MainThreadExecutor(std::string name) : core_(std::make_shared<Core>(std::move(name))) {
  // Parent of the timer and receiver of the queued calls: deleting it deletes the timer and
  // discards calls not yet delivered.
  core_->context = new QObject;
  core_->timer = new QTimer(core_->context);
  core_->timer->setSingleShot(true);
  core_->timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(core_->timer, &QTimer::timeout, core_->context, [weak = std::weak_ptr<Core>(core_)] {
    if (auto core = weak.lock()) core->drain();
  });
}

MainThreadExecutor::~MainThreadExecutor() {
  delete core_->context;
  core_->context = nullptr;
  std::vector<std::shared_ptr<detail::TimedTask>> dropped;
  {
    std::lock_guard lock(core_->mutex);
    // Only moved out under the lock; the tasks, and whatever they captured, die after it is
    // released, so a destructor may post here without a deadlock.
    dropped = core_->queue.takeAll();
  }
}

const std::string& MainThreadExecutor::name() const { return core_->name; }

const Clock& MainThreadExecutor::clock() const { return SteadyClock::shared(); }

bool MainThreadExecutor::isCurrent() const {
  return core_->context && QThread::currentThread() == core_->context->thread();
}

void MainThreadExecutor::hold(Duration duration) {
  {
    std::lock_guard lock(core_->mutex);
    core_->queue.holdUntil(SteadyClock::shared().now() + duration);
  }
  // No task is added; this only arms the timer anew for the start that the hold has put off.
  enqueue(nullptr);
}

void MainThreadExecutor::enqueue(std::shared_ptr<detail::TimedTask> task) {
  if (task) {
    std::lock_guard lock(core_->mutex);
    // Due time and sequence number are taken under one lock, so tasks posted with equal delays
    // keep their posting order.
    task->due = SteadyClock::shared().now() + task->delay;
    task->seq = core_->nextSeq++;
    core_->queue.push(std::move(task));
  }
  if (isCurrent()) {
    core_->reschedule();
  } else if (QObject* context = core_->context) {
    // A `QTimer` can be started only from its own thread, so other threads send the call through
    // the event loop.
    QMetaObject::invokeMethod(
        context,
        [weak = std::weak_ptr<Core>(core_)] {
          if (auto core = weak.lock()) core->reschedule();
        },
        Qt::QueuedConnection);
  }
}

}  // namespace zv
