#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/TaskQueue.h"

namespace zv {

// The queue is ours; Qt only supplies the moment to look at it: one single-shot timer, armed
// for the start of the earliest task. Each firing runs one task, so that a task which keeps
// posting never keeps the event loop from the user's input.
struct MainThreadExecutor::Core : std::enable_shared_from_this<Core> {
  explicit Core(std::string name) : name(std::move(name)) {}

  const std::string name;
  /// The thread running one of the tasks at the moment; only ever the main thread.
  std::atomic<std::thread::id> runningThread{};

  std::mutex mutex;
  detail::TaskQueue queue;
  std::uint64_t nextSeq = 0;
  bool finished = false;
  bool wakePosted = false;
  // Both live on the main thread; only touched there, except `context` as the target of a
  // posted wake-up, which happens under `mutex` while `finished` is false.
  QObject* context = nullptr;
  QTimer* timer = nullptr;

  // Under `mutex`: has the main thread look at the queue again.
  void postWake() {
    if (finished || wakePosted) return;
    wakePosted = true;
    QMetaObject::invokeMethod(
        context,
        [weak = weak_from_this()] {
          if (auto self = weak.lock()) self->rearm();
        },
        Qt::QueuedConnection);
  }

  // On the main thread.
  void rearm() {
    std::lock_guard lock(mutex);
    wakePosted = false;
    if (finished) return;
    auto front = queue.front();
    if (!front) {
      timer->stop();
      return;
    }
    const Duration wait = queue.startOf(*front) - SteadyClock::shared().now();
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(wait, Duration::zero()));
    timer->start(static_cast<int>(std::min<std::chrono::milliseconds::rep>(ms.count(), 1 << 30)));
  }

  // On the main thread, when the timer fires.
  void runOne() {
    std::shared_ptr<detail::TimedTask> next;
    {
      std::lock_guard lock(mutex);
      if (finished) return;
      auto front = queue.front();
      if (front && queue.startOf(*front) <= SteadyClock::shared().now()) next = queue.pop();
    }
    if (next) {
      if (auto fn = next->function()) {
        runningThread = std::this_thread::get_id();
        try {
          (*fn)();
        } catch (...) {
          // A failing task must not take the event loop down.
          print("Uncaught error on executor " + name + ": " + describeError(std::current_exception()));
        }
        runningThread = std::thread::id();
      }
      std::lock_guard lock(mutex);
      if (next->period > Duration::zero() && !next->cancelled && !finished) {
        next->due = detail::nextDeadline(*next, SteadyClock::shared().now());
        next->seq = nextSeq++;
        queue.push(next);
      }
    }
    next.reset();  // what the task captured dies outside the lock
    rearm();
  }
};

MainThreadExecutor::MainThreadExecutor(std::string name) : core_(std::make_shared<Core>(std::move(name))) {
  auto* app = QCoreApplication::instance();
  if (!app) throw std::logic_error("The main-thread executor needs the application object");
  // Made here, moved to the application's thread: the timer must live where the loop runs.
  core_->context = new QObject();
  core_->context->moveToThread(app->thread());
  core_->timer = new QTimer(core_->context);
  core_->timer->setSingleShot(true);
  core_->timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(core_->timer, &QTimer::timeout, core_->context, [weak = std::weak_ptr<Core>(core_)] {
    if (auto core = weak.lock()) core->runOne();
  });
}

MainThreadExecutor::~MainThreadExecutor() {
  std::vector<std::shared_ptr<detail::TimedTask>> dropped;
  QObject* context = nullptr;
  {
    std::lock_guard lock(core_->mutex);
    core_->finished = true;
    dropped = core_->queue.takeAll();
    context = std::exchange(core_->context, nullptr);
    core_->timer = nullptr;
  }
  delete context;  // and its timer; posted wake-ups for it are discarded
}

MainThreadExecutor& MainThreadExecutor::shared() {
  static auto* const instance = new MainThreadExecutor("main");
  return *instance;
}

const std::string& MainThreadExecutor::name() const { return core_->name; }

const Clock& MainThreadExecutor::clock() const { return SteadyClock::shared(); }

void MainThreadExecutor::hold(Duration duration) {
  std::lock_guard lock(core_->mutex);
  core_->queue.holdUntil(SteadyClock::shared().now() + duration);
  core_->postWake();
}

bool MainThreadExecutor::isCurrent() const {
  return core_->runningThread.load() == std::this_thread::get_id();
}

void MainThreadExecutor::enqueue(std::shared_ptr<detail::TimedTask> task) {
  std::lock_guard lock(core_->mutex);
  if (core_->finished) return;  // the task dies as the argument goes, after the lock
  task->due = SteadyClock::shared().now() + task->delay;
  task->seq = core_->nextSeq++;
  core_->queue.push(std::move(task));
  core_->postWake();
}

}  // namespace zv
