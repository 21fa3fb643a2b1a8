// Real threads: these tests assert order and completion, never how long anything took. They
// also run in a separate build under ThreadSanitizer.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/Observable.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Kernel/ThreadExecutor.h"

// Names of this file stay its own where test files are compiled together.
namespace KernelThreadTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

// Blocks until every task posted to the executor so far has run.
void waitForIdle(Executor& executor) {
  std::promise<void> done;
  executor.post([&] { done.set_value(); });
  done.get_future().wait();
}

}  // namespace

TEST(ThreadExecutor, RunsTasksInPostOrderOnItsOwnThread) {
  ThreadExecutor executor("worker");
  EXPECT_EQ(executor.name(), "worker");
  EXPECT_FALSE(executor.isCurrent());
  std::vector<int> order;  // touched only on the executor's thread
  std::atomic<bool> allOnExecutor{true};
  for (int k = 0; k < 1000; ++k) {
    executor.post([&, k] {
      if (!executor.isCurrent()) allOnExecutor = false;
      order.push_back(k);
    });
  }
  waitForIdle(executor);
  ASSERT_EQ(order.size(), 1000u);
  for (int k = 0; k < 1000; ++k) ASSERT_EQ(order[k], k);
  EXPECT_TRUE(allOnExecutor);
}

TEST(ThreadExecutor, TimedTasksRunInDueOrderAndCalledBackOnesNever) {
  ThreadExecutor executor("timers");
  std::vector<std::string> order;
  std::promise<void> done;
  executor.post([&] {
    // Posted from one task, so that all due times are taken within microseconds.
    executor.postAfter(60ms, [&] {
      order.push_back("60");
      done.set_value();
    });
    executor.postAfter(30ms, [&] { order.push_back("30"); });
    Disposable cancelled = executor.schedule(40ms, [&] { order.push_back("cancelled"); });
    executor.post([&] { order.push_back("0"); });
    cancelled.dispose();
  });
  done.get_future().wait();
  EXPECT_EQ(order, (std::vector<std::string>{"0", "30", "60"}));
}

TEST(ThreadExecutor, RepeatingTaskStopsWhenItsHandleIsDisposed) {
  ThreadExecutor executor("ticks");
  std::atomic<int> ticks{0};
  std::promise<void> fifth;
  Disposable timer = executor.scheduleRepeating(1ms, [&] {
    if (++ticks == 5) fifth.set_value();
  });
  fifth.get_future().wait();
  // Disposed on the executor, so no tick can be running while it happens.
  executor.post([&] { timer.dispose(); });
  waitForIdle(executor);
  const int seen = ticks;
  executor.hold(0ms);
  waitForIdle(executor);
  EXPECT_GE(seen, 5);
  EXPECT_EQ(ticks, seen);
}

// Ended by its destructor, or shut down by its owner and kept: then its thread has ended when
// `shutDown` returns, and a task posted afterwards is refused.
TEST(ThreadExecutor, ShutdownDrainsDueTasksOrDropsThem) {
  for (auto mode : {ThreadExecutor::Shutdown::drain, ThreadExecutor::Shutdown::drop}) {
    for (const bool kept : {false, true}) {
      SCOPED_TRACE(kept ? "shut down and kept" : "destroyed");
      std::vector<int> ran;
      std::atomic<int> lateOrRepeating{0};
      Disposable ticks;
      {
        ThreadExecutor executor("shutdown", mode);
        // Held, so none of these can have started before the executor goes away.
        executor.hold(1h);
        for (int k = 0; k < 5; ++k) executor.post([&ran, k] { ran.push_back(k); });
        executor.postAfter(2h, [&] { ++lateOrRepeating; });
        ticks = executor.scheduleRepeating(1ms, [&] { ++lateOrRepeating; });
        if (kept) {
          executor.shutDown();
          EXPECT_EQ(ran.size(), mode == ThreadExecutor::Shutdown::drain ? 5u : 0u) << "returned before its work had ended";
          auto captured = std::make_shared<int>(0);
          const std::weak_ptr<int> held = captured;
          executor.post([&ran, captured = std::move(captured)] { ran.push_back(99); });
          EXPECT_TRUE(held.expired()) << "a task posted after the shutdown is kept";
          executor.shutDown();
        }
      }
      if (mode == ThreadExecutor::Shutdown::drain) {
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
      } else {
        EXPECT_TRUE(ran.empty());
      }
      EXPECT_EQ(lateOrRepeating, 0);
      ticks.dispose();  // the executor is gone; the handle must still be safe
    }
  }
}

TEST(ThreadExecutor, DestroyedFromItsOwnTaskFinishesThatTaskWithoutJoiningItself) {
  auto executor = std::make_unique<ThreadExecutor>("self");
  std::promise<void> posted, taskEnded;
  std::atomic<bool> laterRan{false};
  executor->post([&, mayGo = posted.get_future().share()] {
    mayGo.wait();  // this thread is the executor's only user from here on
    executor->post([&] { laterRan = true; });
    executor.reset();
    taskEnded.set_value();
  });
  posted.set_value();
  taskEnded.get_future().wait();
  EXPECT_EQ(executor, nullptr);
  EXPECT_FALSE(laterRan);
}

TEST(ThreadExecutor, AFailingTaskIsReportedAndTheNextStillRuns) {
  ConsoleCapture capture;
  std::vector<int> ran;
  {
    ThreadExecutor executor("failing");
    executor.post([] { throw std::runtime_error("boom"); });
    executor.post([&] { ran.push_back(1); });
    waitForIdle(executor);
  }
  EXPECT_EQ(ran, (std::vector<int>{1}));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Uncaught error on executor failing: boom"}));
}

TEST(SubjectsAcrossThreads, ConcurrentPushesReachObserversOneAtATimeInEachThreadsOrder) {
  PublishSubject<std::pair<int, int>> subject;  // (thread, sequence)
  std::vector<std::pair<int, int>> first, second;  // unguarded: deliveries never overlap
  Disposable a = subject.subscribe([&](const auto& v) { first.push_back(v); });
  Disposable b = subject.subscribe([&](const auto& v) { second.push_back(v); });
  constexpr int perThread = 2000;
  std::vector<std::thread> producers;
  for (int t = 0; t < 3; ++t) {
    producers.emplace_back([&subject, t] {
      for (int k = 0; k < perThread; ++k) subject.onNext({t, k});
    });
  }
  for (auto& p : producers) p.join();

  ASSERT_EQ(first.size(), 3u * perThread);
  EXPECT_EQ(first, second);  // every observer sees the same order
  std::vector<int> next(3, 0);
  for (auto [t, k] : first) ASSERT_EQ(k, next[t]++);
}

TEST(SubjectsAcrossThreads, ObserveOnKeepsOrderWhileOthersSubscribeAndDispose) {
  ThreadExecutor main("main");
  BehaviorSubject<int> state(0);
  std::vector<int> seen;  // touched only on main
  Disposable observed = state.asObservable().observeOn(main).subscribe([&](const int& v) { seen.push_back(v); });

  std::atomic<bool> stop{false};
  std::thread churn([&] {
    while (!stop) {
      Disposable d = state.asObservable().map([](int v) { return v * 2; }).subscribe([](const int&) {});
    }
  });
  for (int v = 1; v <= 2000; ++v) state.onNext(v);
  stop = true;
  churn.join();
  waitForIdle(main);

  ASSERT_EQ(seen.size(), 2001u);
  for (int v = 0; v <= 2000; ++v) ASSERT_EQ(seen[v], v);
}

TEST(SubjectsAcrossThreads, ThrottleAndShareReplayOnARealExecutorDeliverTheLatest) {
  ThreadExecutor main("main");
  PublishSubject<int> input;
  Observable<int> shared = input.asObservable().shareReplay(1);
  std::vector<int> throttled;  // touched only on main
  std::promise<void> gotLast;
  Disposable d = shared.throttle(5ms, main).subscribe([&](const int& v) {
    throttled.push_back(v);
    if (v == 999) gotLast.set_value();
  });
  main.post([&] {
    for (int v = 0; v < 1000; ++v) input.onNext(v);
  });
  gotLast.get_future().wait();
  waitForIdle(main);
  // However the values fell into windows, the first passes, the order holds and the last
  // one is never lost.
  ASSERT_FALSE(throttled.empty());
  EXPECT_EQ(throttled.front(), 0);
  EXPECT_EQ(throttled.back(), 999);
  for (std::size_t k = 1; k < throttled.size(); ++k) EXPECT_LT(throttled[k - 1], throttled[k]);
}

// An observer running on another thread when its subscription is disposed has ended before the
// dispose returns: whatever it reaches may end as soon as the subscription is gone. Here it hands
// the element to an executor, as the runner's thread hands a status to a window's or an editor's
// line, and that executor ends right after the dispose; the observer is held up in between for
// as long as a loaded machine could hold it.
TEST(SubjectsAcrossThreads, ADisposeReturnsOnlyOnceTheDeliveryUnderWayOnAnotherThreadHasEnded) {
  BehaviorSubject<int> status(0);
  auto receiver = std::make_unique<ThreadExecutor>("receiver");
  Executor* line = receiver.get();
  std::atomic<bool> delivering{false}, receiverGone{false}, wentOnAfterTheEnd{false};
  Disposable observed = status.asObservable().subscribe([&, line](const int& v) {
    if (v == 0) return;
    delivering = true;
    for (int k = 0; k < 200 && !receiverGone; ++k) std::this_thread::sleep_for(1ms);
    wentOnAfterTheEnd = receiverGone.load();
    line->post([] {});
  });
  std::thread runner([&] { status.onNext(1); });
  while (!delivering) std::this_thread::yield();
  observed.dispose();
  receiver.reset();
  receiverGone = true;
  runner.join();
  EXPECT_FALSE(wentOnAfterTheEnd) << "the observer ran on after the dispose had returned and the receiver had ended";
}

}  // namespace KernelThreadTests
