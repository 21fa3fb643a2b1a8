/*
 * Pins down the rules of a scheduler whose clock moves only when a test advances it or runs it
 * until idle. Named executors share one clock and one order of due times, with ties settled by the
 * order of posting. Tasks note the virtual time at which they ran, so the tests can compare exact
 * sequences. Covered as well are repeating tasks, holds that delay one executor, cancelling
 * through handles, and misuse answered by exceptions.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ZVCore/Kernel/VirtualScheduler.h"

// Names of this file stay its own where test files are compiled together.
namespace VirtualSchedulerTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

// What ran, and when, in virtual time since the scheduler's start.
struct Log {
  // The tasks from record point back to this Log and through it to the scheduler, so both must
  // still exist when a task runs.
  VirtualScheduler& scheduler;
  std::vector<std::pair<std::string, Duration>> entries;
  Task record(std::string what) {
    return [this, what] { entries.emplace_back(what, scheduler.elapsed()); };
  }
};

}  // namespace

TEST(VirtualScheduler, RunsByDueTimeAcrossExecutorsWithTiesInPostOrder) {
  VirtualScheduler scheduler;
  Executor& a = scheduler.executor("a");
  Executor& b = scheduler.executor("b");
  // Asking again for a name returns the same executor, not a second one under that name.
  EXPECT_EQ(&scheduler.executor("a"), &a);
  Log log{scheduler, {}};
  a.postAfter(20ms, log.record("a20"));
  b.postAfter(10ms, log.record("b10"));
  a.post(log.record("a0"));
  b.postAfter(20ms, log.record("b20"));
  a.postAfter(10ms, log.record("a10"));
  // A negative delay counts as due now. It still runs after "a0", which was posted earlier and is
  // due at the same time.
  b.postAfter(-5ms, log.record("b-negative"));

  scheduler.advanceBy(15ms);
  using E = std::vector<std::pair<std::string, Duration>>;
  EXPECT_EQ(log.entries, (E{{"a0", 0ms}, {"b-negative", 0ms}, {"b10", 10ms}, {"a10", 10ms}}));
  // The clock goes to the full 15 ms although the last task ran at 10 ms; the two tasks due at 20
  // ms stay pending.
  EXPECT_EQ(scheduler.elapsed(), 15ms);
  EXPECT_EQ(scheduler.pendingCount(), 2u);

  // The result is the number of tasks run, and the clock stops at the last of them.
  EXPECT_EQ(scheduler.runUntilIdle(), 2u);
  EXPECT_EQ(log.entries.back(), (std::pair<std::string, Duration>{"b20", 20ms}));
  EXPECT_EQ(log.entries.at(4).first, "a20");
  EXPECT_EQ(scheduler.elapsed(), 20ms);
}

TEST(VirtualScheduler, TasksPostedWhileRunningJoinTheSameAdvance) {
  VirtualScheduler scheduler;
  Executor& main = scheduler.executor("main");
  Log log{scheduler, {}};
  main.post([&] {
    log.record("first")();
    main.post(log.record("posted now"));
    main.postAfter(5ms, log.record("posted for 5ms"));
    main.postAfter(50ms, log.record("too late"));
  });
  // An advance of zero still drains what is due now, including a task posted by the one just
  // running.
  scheduler.advanceBy(0ms);
  ASSERT_EQ(log.entries.size(), 2u);
  EXPECT_EQ(log.entries[1].first, "posted now");
  scheduler.advanceBy(10ms);
  ASSERT_EQ(log.entries.size(), 3u);
  EXPECT_EQ(log.entries[2], (std::pair<std::string, Duration>{"posted for 5ms", 5ms}));
}

TEST(VirtualScheduler, RepeatingTaskFiresAtExactMultiplesOfItsPeriod) {
  VirtualScheduler scheduler;
  Executor& sender = scheduler.executor("sender");
  const Duration period = 10240us;  // 32 bytes at 3125 bytes per second
  std::vector<Duration> ticks;
  Disposable timer = sender.scheduleRepeating(period, [&] { ticks.push_back(scheduler.elapsed()); });

  scheduler.advanceBy(period * 1000);
  ASSERT_EQ(ticks.size(), 1000u);
  // Comparing with a multiple of the period, not with the previous tick, would reveal any error
  // that adds up over the 1000 ticks.
  for (std::size_t k = 0; k < ticks.size(); ++k) ASSERT_EQ(ticks[k], period * (k + 1)) << "tick " << k;

  // Stops one nanosecond before tick 1001, so disposing the timer has to withdraw a tick that is
  // already waiting.
  scheduler.advanceBy(period - 1ns);
  EXPECT_EQ(ticks.size(), 1000u);
  timer.dispose();
  scheduler.advanceBy(period * 10);
  EXPECT_EQ(ticks.size(), 1000u);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(VirtualScheduler, HeldExecutorStartsNothingUntilTheHoldEndsWhileOthersGoOn) {
  VirtualScheduler scheduler;
  Executor& runner = scheduler.executor("runner");
  Executor& other = scheduler.executor("other");
  Log log{scheduler, {}};
  runner.post([&] {
    log.record("wait begins")();
    // A hold does not block the task that asks for it: the next line is logged at 0 ms, and only
    // later starts on this executor are put off.
    runner.hold(100ms);
    log.record("rest of the holding task")();
  });
  runner.postAfter(30ms, log.record("runner 30"));
  runner.post(log.record("runner 0"));
  Disposable ticks = other.scheduleRepeating(40ms, log.record("other"));
  other.postAfter(50ms, [&] { runner.post(log.record("posted during the hold")); });

  scheduler.advanceBy(150ms);
  using E = std::vector<std::pair<std::string, Duration>>;
  // At 100 ms the delayed tasks run in order of their original due times, 0, 30 and 50 ms, even
  // though "runner 30" was posted before "runner 0". The other executor keeps its 40 ms rhythm
  // throughout.
  EXPECT_EQ(log.entries, (E{{"wait begins", 0ms},
                            {"rest of the holding task", 0ms},
                            {"other", 40ms},
                            {"other", 80ms},
                            {"runner 0", 100ms},
                            {"runner 30", 100ms},
                            {"posted during the hold", 100ms},
                            {"other", 120ms}}));

  // A shorter hold never cuts a longer one short.
  log.entries.clear();
  // The clock stands at 150 ms, so the first hold lasts until 200 ms. The second would end at 160
  // ms and must leave that end in place.
  runner.hold(50ms);
  runner.hold(10ms);
  runner.post(log.record("after the longer hold"));
  // The repeating task has to go first, or running until idle would never find the queue empty.
  ticks.dispose();
  scheduler.runUntilIdle();
  EXPECT_EQ(log.entries, (E{{"after the longer hold", 200ms}}));
}

TEST(VirtualScheduler, RepeatingTaskOnAHeldExecutorSkipsMissedDeadlines) {
  VirtualScheduler scheduler;
  Executor& e = scheduler.executor("e");
  std::vector<Duration> ticks;
  Disposable timer = e.scheduleRepeating(10ms, [&] { ticks.push_back(scheduler.elapsed()); });
  scheduler.advanceBy(10ms);
  e.hold(35ms);  // until 45 ms: deadlines 20, 30 and 40 are missed
  scheduler.advanceBy(60ms);
  // The three missed deadlines give one late tick at 45 ms, when the hold ends. The next comes at
  // 50 ms and not 55, because the deadlines stay on multiples of the period.
  EXPECT_EQ(ticks, (std::vector<Duration>{10ms, 45ms, 50ms, 60ms, 70ms}));
}

TEST(VirtualScheduler, CancelledTasksNeitherRunNorMoveTheClock) {
  VirtualScheduler scheduler;
  Executor& e = scheduler.executor("e");
  int ran = 0;
  Disposable late = e.schedule(1h, [&] { ++ran; });
  Disposable kept = e.schedule(5ms, [&] { ++ran; });
  {
    // The handle cancels its task when it goes out of scope, so the 100 is never added. A caller
    // who wants the task to run must keep the handle.
    Disposable dropped = e.schedule(1ms, [&] { ran += 100; });
  }
  late.dispose();
  EXPECT_EQ(scheduler.pendingCount(), 1u);
  EXPECT_EQ(scheduler.runUntilIdle(), 1u);
  EXPECT_EQ(ran, 1);
  // Had the cancelled task still counted, the clock would have gone on to one hour.
  EXPECT_EQ(scheduler.elapsed(), 5ms);
  // Reassigning a handle calls back what it held.
  Disposable replaced = e.schedule(1ms, [&] { ran += 10; });
  replaced = e.schedule(2ms, [&] { ran += 1000; });
  scheduler.runUntilIdle();
  // 1 from before plus 1000 from the second task; the 10 of the replaced one is missing.
  EXPECT_EQ(ran, 1001);
}

TEST(VirtualScheduler, KnowsWhichExecutorIsRunning) {
  VirtualScheduler scheduler;
  Executor& a = scheduler.executor("a");
  Executor& b = scheduler.executor("b");
  std::vector<bool> seen;
  // The question is asked inside a task because outside of one neither executor is current.
  a.post([&] { seen = {a.isCurrent(), b.isCurrent()}; });
  EXPECT_FALSE(a.isCurrent());
  scheduler.advanceBy(0ms);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(a.isCurrent());
}

TEST(VirtualScheduler, RefusesMisuse) {
  VirtualScheduler scheduler;
  Executor& e = scheduler.executor("e");
  EXPECT_THROW((void)e.scheduleRepeating(0ms, [] {}), std::invalid_argument);

  // A repeating task never lets the queue empty.
  Disposable forever = e.scheduleRepeating(1ms, [] {});
  // The argument limits how many tasks may run, which turns an endless loop into an exception.
  EXPECT_THROW(scheduler.runUntilIdle(50), std::logic_error);
  forever.dispose();

  // Moving time from inside a task would nest runs.
  e.post([&] { scheduler.advanceBy(1ms); });
  // The outer call is allowed; the inner one throws, and the exception passes out of the task to
  // whoever advanced the clock.
  EXPECT_THROW(scheduler.advanceBy(0ms), std::logic_error);
  // The scheduler is usable again afterwards.
  int ran = 0;
  e.post([&] { ++ran; });
  scheduler.advanceBy(0ms);
  EXPECT_EQ(ran, 1);
}

}  // namespace VirtualSchedulerTests
