/*
 * Checks that the size, data and fetch checks of a bundle give one answer for a length, however
 * the bundle was made, and that a data check can be built from a size check or from a function on
 * the bytes.
 */
#include <gtest/gtest.h>

#include "ZVAPI/Trusses/ValidBundle.h"

// Names of this file stay its own where test files are compiled together.
namespace ValidBundleTests {

using namespace zv;

namespace {
// Whether all three checks of a bundle agree on a length, and what they say.
std::optional<bool> accepts(const ValidBundle& v, int n) {
  const bool a = v.validSize.check(n);
  const bool b = v.validData.check(Bytes(static_cast<std::size_t>(n), 0));
  const bool c = v.completeFetch.check(Bytes(static_cast<std::size_t>(n), 0));
  // An empty optional equals neither true nor false, so a disagreement fails whichever answer a
  // test expects.
  if (a != b || b != c) return std::nullopt;
  return a;
}
}  // namespace

TEST(ValidBundle, Constructors) {
  const auto exact = ValidBundle::size(155);
  EXPECT_EQ(accepts(exact, 155), true);
  EXPECT_EQ(accepts(exact, 154), false);
  EXPECT_EQ(accepts(exact, 156), false);

  const auto two = ValidBundle::sizes({4104, 4096});
  EXPECT_EQ(accepts(two, 4104), true);
  EXPECT_EQ(accepts(two, 4096), true);
  EXPECT_EQ(accepts(two, 4100), false);
  // An empty list takes no length at all, not even 0.
  EXPECT_EQ(accepts(ValidBundle::sizes({}), 0), false);

  EXPECT_EQ(accepts(ValidBundle::const_(false), 0), false);
  EXPECT_EQ(accepts(ValidBundle::const_(true), 12345), true);

  const auto tens = ValidBundle::sizeFn([](int n) { return n % 10 == 0; });
  EXPECT_EQ(accepts(tens, 20), true);
  EXPECT_EQ(accepts(tens, 30), true);
  EXPECT_EQ(accepts(tens, 31), false);
}

TEST(ValidBundle, DataChecksFromSizeChecks) {
  const auto fromSize = ValidDataFn::withValidSize(ValidSizeFn::size(8));
  ASSERT_TRUE(std::holds_alternative<ValidDataFn::Size>(fromSize.kind));
  EXPECT_EQ(std::get<ValidDataFn::Size>(fromSize.kind).size, 8);
  // Starts at -1, which no buffer length can be, so the 5 seen later proves the size function was
  // called with the byte count.
  int asked = -1;
  const auto fromFn = ValidDataFn::withValidSize(ValidSizeFn::fn([&](int n) {
    asked = n;
    return true;
  }));
  EXPECT_TRUE(fromFn.check(Bytes(5, 0)));
  EXPECT_EQ(asked, 5);
  EXPECT_TRUE(ValidDataFn::fn([](const Bytes& b) { return !b.empty() && b[0] == 0xF0; }).check({0xF0}));
}

}  // namespace ValidBundleTests
