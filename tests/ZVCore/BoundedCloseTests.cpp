// A close given a bounded time, on real threads and short real times: it is waited for while its
// parts keep closing, however long they take together, and no longer than its patience once they
// stop.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ZVCore/Kernel/BoundedClose.h"

namespace BoundedCloseTests {

using namespace std::chrono_literals;
using zv::BoundedClose;

namespace {

std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

}  // namespace

TEST(BoundedClose, IsWaitedForWhileItsPartsKeepClosing) {
  // Eight parts of 40 ms: 320 ms in all, over twice the patience, each a third of it.
  BoundedClose close(120ms);
  int closed = 0;
  const auto start = std::chrono::steady_clock::now();
  const bool ended = close.run([&] {
    for (int k = 0; k < 8; ++k) {
      std::this_thread::sleep_for(40ms);
      ++closed;
      BoundedClose::partClosed();
    }
  });
  EXPECT_TRUE(ended) << "a close whose parts kept closing was given up after " << since(start).count() << " ms";
  EXPECT_EQ(closed, 8);
  EXPECT_TRUE(close.ended());
}

TEST(BoundedClose, HoldsNoLongerThanItsPatienceOnceItsPartsStopClosing) {
  struct Case {
    const char* name;
    int partsBefore;
  };
  for (const Case& c : {Case{"nothing closes", 0}, Case{"two parts close, then nothing", 2}}) {
    SCOPED_TRACE(c.name);
    std::mutex mutex;
    std::condition_variable answered;
    bool answers = false;
    std::atomic<bool> partTold{false};
    BoundedClose close(150ms);
    const auto start = std::chrono::steady_clock::now();
    const bool ended = close.run([&] {
      for (int k = 0; k < c.partsBefore; ++k) {
        std::this_thread::sleep_for(50ms);
        BoundedClose::partClosed();
      }
      partTold = true;
      // A system that no longer answers, until the test lets it.
      std::unique_lock lock(mutex);
      answered.wait(lock, [&] { return answers; });
    });
    const auto took = since(start);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(partTold);
    EXPECT_FALSE(close.ended());
    EXPECT_GE(took, std::chrono::milliseconds(150 + 50 * c.partsBefore));
    EXPECT_LT(took, std::chrono::milliseconds(150 + 50 * c.partsBefore + 400)) << "the close was held past its patience";
    {
      std::lock_guard lock(mutex);
      answers = true;
    }
    answered.notify_all();
    // Its end waits for the close, which now ends.
  }
}

}  // namespace BoundedCloseTests
