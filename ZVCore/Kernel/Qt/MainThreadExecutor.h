#pragma once

#include <memory>
#include <string>

#include "ZVCore/Kernel/Executor.h"

namespace zv {

/// An executor whose tasks run in the Qt event loop of the application's main thread, on the
/// machine's steady clock; what touches views or main-thread state is handed to it. Posting,
/// scheduling and holding are safe from any thread; tasks run only while the event loop runs.
///
/// Kept apart from the other executors because it needs Qt: the kernel itself builds without.
class MainThreadExecutor final : public Executor {
 public:
  /// Needs the QCoreApplication (or a subclass) to exist; throws std::logic_error otherwise.
  explicit MainThreadExecutor(std::string name = "main");
  /// Drops every task not yet run. Destroy it on the main thread.
  ~MainThreadExecutor() override;
  MainThreadExecutor(const MainThreadExecutor&) = delete;
  MainThreadExecutor& operator=(const MainThreadExecutor&) = delete;

  /// The one the program's managers share, made on first use; it lives until the process ends.
  static MainThreadExecutor& shared();

  const std::string& name() const override;
  const Clock& clock() const override;
  void hold(Duration duration) override;
  bool isCurrent() const override;

 protected:
  void enqueue(std::shared_ptr<detail::TimedTask> task) override;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zv
