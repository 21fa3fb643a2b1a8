/*
 * Reads the machine's steady clock, cast to the runtime's nanoseconds, through one shared
 * instance.
 */
#include "ZVCore/Kernel/Clock.h"

namespace zv {

TimePoint SteadyClock::now() const {
  return std::chrono::time_point_cast<Duration>(std::chrono::steady_clock::now());
}

const SteadyClock& SteadyClock::shared() {
  static const SteadyClock clock;
  return clock;
}

}  // namespace zv
