#pragma once

#include <memory>
#include <string>
#include <thread>

#include "ZVCore/Kernel/Executor.h"

namespace zv {

/// An executor with one thread of its own, on the machine's steady clock.
class ThreadExecutor final : public Executor {
 public:
  /// What happens to queued work when the executor is destroyed.
  enum class Shutdown {
    /// Tasks already due still run (and tasks they post without delay); timers that are not
    /// yet due and repeating tasks are dropped; holds are ignored.
    drain,
    /// Only the task running at that moment finishes.
    drop,
  };

  explicit ThreadExecutor(std::string name, Shutdown shutdown = Shutdown::drain);
  /// Shuts it down, if that has not been done.
  ~ThreadExecutor() override;
  ThreadExecutor(const ThreadExecutor&) = delete;
  ThreadExecutor& operator=(const ThreadExecutor&) = delete;

  const std::string& name() const override;
  const Clock& clock() const override;
  void hold(Duration duration) override;
  bool isCurrent() const override;

  /// Stops the thread as chosen at construction and waits for it, except on the executor's own
  /// thread (its last owner let go inside a task): then the thread finishes that task, drops
  /// the rest and ends by itself. From then on a task posted is refused: it is destroyed at
  /// once and never runs. Whoever holds the executor may so end its work before the objects
  /// that work reaches, and keep the executor itself for those that still post to it.
  void shutDown();

 protected:
  void enqueue(std::shared_ptr<detail::TimedTask> task) override;

 private:
  struct Core;
  static void work(const std::shared_ptr<Core>& core);
  std::shared_ptr<Core> core_;
  std::thread thread_;
};

}  // namespace zv
