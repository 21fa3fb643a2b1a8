#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Disposable.h"

namespace zv {

using Task = std::function<void()>;

namespace detail {
struct TimedTask;
}

/// A serial queue of work: tasks run one at a time, in the order of their due times, ties in
/// the order they were posted. Every manager is handed the executors it runs on; nothing in
/// the runtime makes threads or sleeps on its own.
class Executor {
 public:
  virtual ~Executor() = default;

  virtual const std::string& name() const = 0;
  /// The clock the executor's delays are measured on.
  virtual const Clock& clock() const = 0;
  TimePoint now() const { return clock().now(); }

  /// Runs the task as soon as the tasks before it have run.
  void post(Task task);
  /// Runs the task once, `delay` from now; it cannot be called back.
  void postAfter(Duration delay, Task task);
  /// Runs the task once, `delay` from now, unless the handle is disposed first.
  Disposable schedule(Duration delay, Task task);
  /// Runs the task at now + period, now + 2·period, … for as long as the handle lives. The
  /// deadlines are fixed from the start, so a late run does not push the later ones back;
  /// deadlines missed entirely (a held or overloaded executor) are skipped, never made up in
  /// a burst. Throws std::invalid_argument for a period that is not positive.
  Disposable scheduleRepeating(Duration period, Task task);

  /// Starts nothing before now + duration: the queue sleeps, and work that arrives meanwhile
  /// waits behind the sleep. The task that calls it runs to its end. Holds never shorten one
  /// another.
  virtual void hold(Duration duration) = 0;

  /// Whether the calling code is running as one of this executor's tasks.
  virtual bool isCurrent() const = 0;

 protected:
  /// Takes a task whose due time is now plus its delay, measured when it is queued.
  virtual void enqueue(std::shared_ptr<detail::TimedTask> task) = 0;
};

}  // namespace zv
