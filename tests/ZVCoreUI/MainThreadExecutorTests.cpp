#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <functional>
#include <thread>

#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"

// Names of this file stay its own where test files are compiled together.
namespace MainThreadExecutorTests {

using namespace zv;
using namespace std::chrono_literals;

namespace {

// Runs the event loop until the condition holds (or two seconds pass).
bool spinUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

}  // namespace

TEST(MainThreadExecutor, RunsTasksFromTheEventLoopInDueOrder) {
  MainThreadExecutor main;
  EXPECT_FALSE(main.isCurrent());  // the test itself is no task of the executor
  std::vector<int> ran;
  main.postAfter(300ms, [&ran] { ran.push_back(3); });
  main.post([&ran, &main] {
    EXPECT_TRUE(main.isCurrent());
    ran.push_back(1);
  });
  main.post([&ran] { ran.push_back(2); });
  Disposable cancelled = main.schedule(10ms, [&ran] { ran.push_back(99); });
  EXPECT_TRUE(ran.empty());  // nothing runs inside post
  cancelled.dispose();
  ASSERT_TRUE(spinUntil([&ran] { return ran.size() == 3; }));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

  // From another thread: the task runs on the main thread.
  std::atomic<bool> onMain{false};
  std::atomic<bool> done{false};
  QThread* mainThread = QThread::currentThread();
  std::thread poster([&main, &onMain, &done, mainThread] {
    EXPECT_FALSE(main.isCurrent());
    main.post([&onMain, &done, mainThread] {
      onMain = QThread::currentThread() == mainThread;
      done = true;
    });
  });
  poster.join();
  ASSERT_TRUE(spinUntil([&done] { return done.load(); }));
  EXPECT_TRUE(onMain);

  // A repeating task runs until its handle goes.
  int ticks = 0;
  Disposable repeating = main.scheduleRepeating(5ms, [&ticks] { ++ticks; });
  ASSERT_TRUE(spinUntil([&ticks] { return ticks >= 3; }));
  repeating.dispose();
  const int after = ticks;
  int later = 0;
  main.postAfter(20ms, [&later] { later = 1; });
  ASSERT_TRUE(spinUntil([&later] { return later == 1; }));
  EXPECT_EQ(ticks, after);
}

}  // namespace MainThreadExecutorTests
