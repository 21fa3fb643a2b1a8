#include <gtest/gtest.h>

#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace RandomTests {

using namespace zv;

TEST(Random, InjectedSourceIsUsedAndRestored) {
  {
    ScopedRandomSource fixed([](std::uint32_t upper) { return upper - 1; });
    EXPECT_EQ(randomUniform(10), 9u);
    EXPECT_EQ(randomUniform(0), 0u);
  }
  for (int k = 0; k < 100; ++k) EXPECT_LT(randomUniform(3), 3u);
  // A source that breaks the bound is still kept inside it.
  ScopedRandomSource wild([](std::uint32_t) { return 1000u; });
  EXPECT_LT(randomUniform(7), 7u);
}

}  // namespace RandomTests
