#pragma once

#include <chrono>

namespace zv {

/// Time in the runtime: nanoseconds, so that pacing periods such as 10.24 ms are exact.
using Duration = std::chrono::nanoseconds;
/// A point on a `Clock`. Virtual clocks use the same type, counting from their own start.
using TimePoint = std::chrono::time_point<std::chrono::steady_clock, Duration>;

/// Where the runtime reads the time. Injected everywhere so that tests can run on virtual time.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;
};

/// The monotonic clock of the machine; never goes backwards, unaffected by wall-clock changes.
class SteadyClock final : public Clock {
 public:
  TimePoint now() const override;
  /// The one instance the program uses.
  static const SteadyClock& shared();
};

}  // namespace zv
