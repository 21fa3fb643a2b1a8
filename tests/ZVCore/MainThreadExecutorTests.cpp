#include <gtest/gtest.h>

#include <QEventLoop>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Kernel/Qt/MainThreadExecutor.h"

// Names of this file stay its own where test files are compiled together.
namespace MainThreadExecutorTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

// Real time and a real event loop: this is the executor that connects the two.
TEST(MainThreadExecutor, RunsTasksInTheEventLoopInTheOrderOfTheirTimes) {
  testApplication();
  ConsoleCapture console;
  MainThreadExecutor main("main");
  std::mutex mutex;
  std::vector<std::string> order;
  std::vector<bool> current;
  auto note = [&](std::string what) {
    std::lock_guard lock(mutex);
    order.push_back(std::move(what));
    current.push_back(main.isCurrent());
  };
  QEventLoop loop;
  TimePoint lateRan{};

  // Posted first: starting a thread can take longer on a busy machine than the timed tasks'
  // delays. Those are far enough apart that a pause between two posts does not reorder them.
  std::thread other([&] { main.post([&] { note("from another thread"); }); });
  other.join();
  const TimePoint posted = main.now();
  main.postAfter(300ms, [&] {
    lateRan = main.now();
    note("late");
    loop.quit();
  });
  Disposable cancelled = main.schedule(50ms, [&] { note("cancelled"); });
  main.postAfter(100ms, [&] { note("soon"); });
  main.post([&] { throw std::runtime_error("broken task"); });
  main.post([&] { note("now"); });
  cancelled.dispose();
  EXPECT_FALSE(main.isCurrent());
  loop.exec();

  EXPECT_EQ(order, (std::vector<std::string>{"from another thread", "now", "soon", "late"}));
  EXPECT_EQ(current, std::vector<bool>(4, true));
  EXPECT_GE(lateRan - posted, 300ms);
  EXPECT_EQ(console.lines(), std::vector<std::string>{"Uncaught error on executor main: broken task"});
}

TEST(MainThreadExecutor, DropsWhatIsLeftWhenDestroyed) {
  testApplication();
  std::atomic<int> ran{0};
  {
    MainThreadExecutor main("main");
    main.post([&] { ++ran; });
    main.postAfter(1ms, [&] { ++ran; });
  }
  MainThreadExecutor next("next");
  QEventLoop loop;
  next.postAfter(20ms, [&] { loop.quit(); });
  loop.exec();
  EXPECT_EQ(ran.load(), 0);
}

}  // namespace

}  // namespace MainThreadExecutorTests
