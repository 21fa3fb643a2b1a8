#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "ZVCore/Kernel/Clock.h"
#include "ZVCore/Kernel/Executor.h"

namespace zv {

/// Virtual time for tests: one clock shared by any number of named executors. Nothing runs
/// until the test advances the clock; then the tasks of all executors run on the test's
/// thread in the order of their start times (a held executor's tasks start when its hold
/// ends), ties in the order they were posted, each with the clock set to its start time.
class VirtualScheduler final : public Clock {
 public:
  explicit VirtualScheduler(TimePoint start = TimePoint{});
  ~VirtualScheduler() override;
  VirtualScheduler(const VirtualScheduler&) = delete;
  VirtualScheduler& operator=(const VirtualScheduler&) = delete;

  TimePoint now() const override;
  /// The time elapsed since the scheduler's start.
  Duration elapsed() const;

  /// The executor of that name, made on first use; it lives as long as the scheduler.
  Executor& executor(const std::string& name);

  /// Runs every task that starts within the next `duration`, then leaves the clock at its end.
  /// Zero runs what is due now, including what those tasks post without delay.
  void advanceBy(Duration duration);
  void advanceTo(TimePoint time);
  /// Runs tasks, moving the clock to each one's start, until none is queued; answers how many
  /// ran. A repeating task never lets the queue empty: past `limit` tasks this throws
  /// std::logic_error.
  std::size_t runUntilIdle(std::size_t limit = 100000);
  /// Tasks queued and not called back.
  std::size_t pendingCount() const;

 private:
  class VirtualExecutor;
  /// Runs the earliest task if it starts no later than `until`.
  bool runNext(TimePoint until);
  void beginAdvance();

  mutable std::mutex mutex_;
  TimePoint start_;
  TimePoint now_;
  std::uint64_t nextSeq_ = 0;
  std::map<std::string, std::unique_ptr<VirtualExecutor>, std::less<>> executors_;
  const VirtualExecutor* running_ = nullptr;
  std::thread::id runningThread_{};
  bool advancing_ = false;
};

}  // namespace zv
