/*
 * Tests builders that turn a list into a map by calling a function on each element and merging the
 * results. Elements are taken in order, so a later one replaces an earlier one under the same key,
 * and an exception from the function reaches the caller.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ZVAPI/Parameters/CollectionBuilders.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Names of this file stay its own where test files are compiled together.
namespace CollectionBuildersTests {

using namespace zv;
using namespace zv::sp;

TEST(CollectionBuilders, LaterElementsWin) {
  const std::vector<int> xs{1, 2};
  EXPECT_EQ(dict(xs, [](int x) { return std::map<std::string, int>{{"k", x}}; }), (std::map<std::string, int>{{"k", 2}}));
  EXPECT_EQ(dictionary(xs, [](int x) { return std::map<int, int>{{x, x * 10}}; }), (std::map<int, int>{{1, 10}, {2, 20}}));
  const std::vector<std::pair<SynthPath, int>> pairs{{{voice}, 1}, {{bank}, 2}, {{voice}, 3}};
  const auto byPath = dict(pairs, [](const auto& p) { return SynthPathMap<int>{{p.first, p.second}}; });
  EXPECT_EQ(byPath.at({voice}), 3);
  // This form passes the map in to be written directly: 1 % 2 stores 1 under key 1, and 2 % 2
  // stores 2 under key 0.
  EXPECT_EQ((dict<std::map<int, int>>(xs, [](std::map<int, int>& m, int x) { m[x % 2] = x; })), (std::map<int, int>{{0, 2}, {1, 1}}));
  // An element that yields nullopt adds nothing; if all do, the map is empty.
  EXPECT_TRUE(compactDict(xs, [](int) -> std::optional<std::map<int, int>> { return std::nullopt; }).empty());
  EXPECT_EQ(compactDict(xs, [](int x) -> std::optional<std::map<int, int>> {
              if (x == 1) return std::nullopt;
              return std::map<int, int>{{x, x}};
            }),
            (std::map<int, int>{{2, 2}}));
  EXPECT_TRUE(dict(std::vector<int>{}, [](int x) { return std::map<int, int>{{x, x}}; }).empty());
}

TEST(CollectionBuilders, AFailureStopsTheWork) {
  int calls = 0;
  const std::vector<int> xs{1, 2, 3};
  EXPECT_THROW(dict(xs,
                    [&](int x) {
                      ++calls;
                      if (x == 2) throw std::runtime_error("no");
                      return std::map<int, int>{{x, x}};
                    }),
               std::runtime_error);
  // Elements 1 and 2 were visited; the throw at 2 keeps 3 from being tried.
  EXPECT_EQ(calls, 2);
}

}  // namespace CollectionBuildersTests
