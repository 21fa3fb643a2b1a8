#pragma once

#include <memory>
#include <string>

#include "ZVCore/Kernel/Executor.h"

namespace zv {

/// The executor of the application's main thread: tasks run from the Qt event loop, between
/// the user interface's own events, in the order of their due times. Made, used for timing
/// and destroyed on the thread of the running QCoreApplication; tasks may be posted from any
/// thread.
class MainThreadExecutor final : public Executor {
 public:
  explicit MainThreadExecutor(std::string name = "main");
  /// Queued tasks that have not run are dropped.
  ~MainThreadExecutor() override;
  MainThreadExecutor(const MainThreadExecutor&) = delete;
  MainThreadExecutor& operator=(const MainThreadExecutor&) = delete;

  const std::string& name() const override;
  const Clock& clock() const override;
  void hold(Duration duration) override;
  /// Whether the caller runs on the main thread.
  bool isCurrent() const override;

 protected:
  void enqueue(std::shared_ptr<detail::TimedTask> task) override;

 private:
  struct Core;
  std::shared_ptr<Core> core_;
};

}  // namespace zv
