/*
 * Checks lookups from an int to an optional result and back from a result to the set of closed
 * input ranges that give it. An input outside the table gives nullopt forward, and a value that
 * nothing yields gives an empty set backward. Combining two lookups pairs their forward results
 * and keeps, backward, just the inputs both agree on.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Vocabulary/FuzzyMiso.h"

// Names of this file stay its own where test files are compiled together.
namespace FuzzyMisoTests {

using namespace zv;

namespace {
using Ranges = std::set<ClosedRange<int>>;
using Check = FuzzyMiso::SwitcherCheck<int, int>;
using Pair = std::pair<std::optional<int>, std::optional<int>>;
}  // namespace

TEST(FuzzyMiso, TestMappingBothWays) {
  const auto t = FuzzyMiso::test();
  const std::pair<int, Pair> forward[] = {
      {0, {0, 0}}, {1, {1, 0}}, {3, {2, 1}}, {4, {2, 2}}, {5, {3, 0}}, {7, {3, 2}}, {100, {3, 95}},
      {101, {std::nullopt, std::nullopt}}, {-1, {std::nullopt, std::nullopt}}};
  for (const auto& [x, pair] : forward) EXPECT_EQ(t.forward(x), pair) << x;

  // From 5 up, the second value is the input less 5, so going back adds 5: 2 gives 7 and 95 gives
  // 100. 96 would give 101, past the table's last input, so that set is empty.
  EXPECT_EQ(t.backward(3, 2), (Ranges{{7, 7}}));
  EXPECT_EQ(t.backward(1, 0), (Ranges{{1, 1}}));
  EXPECT_EQ(t.backward(0, 0), (Ranges{{0, 0}}));
  EXPECT_EQ(t.backward(2, 1), (Ranges{{3, 3}}));
  EXPECT_EQ(t.backward(3, 95), (Ranges{{100, 100}}));
  EXPECT_EQ(t.backward(3, 96), Ranges{});
  EXPECT_EQ(t.backward(2, 5), Ranges{});
  // Every input leads back to itself.
  for (int x = 0; x <= 100; ++x) {
    const auto [b, c] = t.forward(x);
    // Stops here on an empty half, since dereferencing an empty optional below is undefined.
    ASSERT_TRUE(b && c);
    EXPECT_EQ(t.backward(*b, *c), (Ranges{{x, x}})) << x;
  }
  // Parameter values at the ends of int cannot overflow the offsets.
  EXPECT_EQ(t.backward(3, INT32_MAX), Ranges{});
  EXPECT_EQ(t.backward(2, INT32_MIN), Ranges{});
}

TEST(FuzzyMiso, SwitcherCollectsEveryMatchAndTheDefault) {
  const auto s = FuzzyMiso::switcher<int, int>({Check::int_(0, 5), Check::rangeValue({10, 20}, 5)});
  EXPECT_EQ(s.backward(5), (Ranges{{0, 0}, {10, 20}}));
  EXPECT_EQ(s.backward(6), Ranges{});
  EXPECT_EQ(s.forward(15), 5);
  // 5 is a result here, not an input that a check covers.
  EXPECT_EQ(s.forward(5), std::nullopt);

  // The second switcher answers inputs the first list does not match, so 50 falls through to 6.
  // Backward joins the ranges of both.
  const auto withDefault = FuzzyMiso::switcher<int, int>(
      {Check::int_(0, 5)}, FuzzyMiso::switcher<int, int>({Check::rangeValue({30, 40}, 5), Check::int_(50, 6)}));
  EXPECT_EQ(withDefault.backward(5), (Ranges{{0, 0}, {30, 40}}));
  EXPECT_EQ(withDefault.forward(0), 5);
  EXPECT_EQ(withDefault.forward(50), 6);
  EXPECT_EQ(withDefault.forward(60), std::nullopt);
}

TEST(FuzzyMiso, CombineIntersectsTheBackwardSets) {
  const auto f = FuzzyMiso::switcher<int, int>({Check::rangeValue({1, 5}, 1)});
  const auto touching = FuzzyMiso::switcher<int, int>({Check::rangeValue({5, 9}, 2)});
  const auto apart = FuzzyMiso::switcher<int, int>({Check::rangeValue({6, 9}, 2)});
  // Both ends of a range belong to it, so 1 to 5 and 5 to 9 share the single input 5.
  EXPECT_EQ(FuzzyMiso::combine(f, touching).backward(1, 2), (Ranges{{5, 5}}));
  EXPECT_EQ(FuzzyMiso::combine(f, apart).backward(1, 2), Ranges{});
  const auto wide = FuzzyMiso::switcher<int, int>({Check::rangeValue({0, 3}, 7), Check::rangeValue({4, 100}, 7)});
  // Each pair of ranges is cut separately: 1 to 5 with 0 to 3 leaves 1 to 3, and with 4 to 100
  // leaves 4 to 5. The neighbours are not merged into 1 to 5.
  EXPECT_EQ(FuzzyMiso::combine(f, wide).backward(1, 7), (Ranges{{1, 3}, {4, 5}}));
  EXPECT_EQ(FuzzyMiso::combine(f, wide).forward(4), (Pair{1, 7}));
}

}  // namespace FuzzyMisoTests
