/*
 * Checks that Queue gives back integers in the order they went in, while the slots of dequeued
 * elements stay allotted until a compaction drops them. Expected contents are half-open ranges,
 * compared with what the iterators yield.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ZVCore/Midi/Queue.h"

// Names of this file stay its own where test files are compiled together.
namespace QueueTests {

using namespace zv;

namespace {

Queue<int> filled(int n) {
  Queue<int> queue;
  for (int k = 0; k < n; ++k) queue.enqueue(k);
  return queue;
}

// Reads through the iterators without dequeuing, so a check leaves the queue as it was; slots
// already dequeued must not show up here.
std::vector<int> contents(const Queue<int>& queue) { return std::vector<int>(queue.begin(), queue.end()); }

std::vector<int> range(int from, int to) {
  std::vector<int> out;
  for (int k = from; k < to; ++k) out.push_back(k);
  return out;
}

}  // namespace

TEST(Queue, EmptyQueueHasNothingToGive) {
  Queue<int> queue;
  EXPECT_TRUE(queue.isEmpty());
  EXPECT_EQ(queue.dequeue(), std::nullopt);
  EXPECT_EQ(queue.front(), nullptr);
  queue.enqueue(7);
  EXPECT_EQ(queue.dequeue(), 7);
  EXPECT_EQ(queue.dequeue(), std::nullopt);
  EXPECT_TRUE(queue.isEmpty());
}

TEST(Queue, CompactsOnlyPastFiftySlotsWithMoreThanAQuarterDequeued) {
  Queue<int> queue = filled(51);
  for (int k = 0; k < 12; ++k) ASSERT_EQ(queue.dequeue(), k);
  EXPECT_EQ(queue.slotCount(), 51u) << "12/51 is under a quarter";
  // The thirteenth dequeue itself compacts: 13 * 4 = 52 exceeds 51, where 12 * 4 = 48 did not,
  // leaving 51 - 13 = 38 slots.
  EXPECT_EQ(queue.dequeue(), 12);
  EXPECT_EQ(queue.slotCount(), 38u) << "13/51 is over a quarter";
  EXPECT_EQ(queue.count(), 38u);
  ASSERT_NE(queue.front(), nullptr);
  EXPECT_EQ(*queue.front(), 13);
  EXPECT_EQ(contents(queue), range(13, 51));
  // Order holds across the compaction.
  queue.enqueue(51);
  for (int k = 13; k <= 51; ++k) ASSERT_EQ(queue.dequeue(), k);
  EXPECT_TRUE(queue.isEmpty());
}

TEST(Queue, FiftySlotsAreNeverCompacted) {
  Queue<int> queue = filled(50);
  // 49 of 50 is far over a quarter, so only the size condition can be holding compaction back.
  for (int k = 0; k < 49; ++k) ASSERT_EQ(queue.dequeue(), k);
  EXPECT_EQ(queue.slotCount(), 50u);
  EXPECT_EQ(queue.count(), 1u);
  ASSERT_NE(queue.front(), nullptr);
  EXPECT_EQ(*queue.front(), 49);
}

TEST(Queue, CopiesAreIndependent) {
  Queue<int> original = filled(3);
  Queue<int> copy = original;
  // Changes both ends of the copy, so a shared read position or shared storage would show in the
  // original.
  EXPECT_EQ(copy.dequeue(), 0);
  copy.enqueue(9);
  EXPECT_EQ(contents(original), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(contents(copy), (std::vector<int>{1, 2, 9}));
}

}  // namespace QueueTests
