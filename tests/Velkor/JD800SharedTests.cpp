#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "Velkor/JD800Shared.h"
#include "ZVAPI/Parameters/Parm.h"

// Names of this file stay its own where test files are compiled together.
namespace JD800SharedTests {

TEST(JD800Shared, OptionMapsKeepTheListsOrderFromZeroAndLFOsCountFromOne) {
  constexpr std::array<std::string_view, 3> texts{"Off", "On", "Off"};
  EXPECT_EQ(Velkor::jd800MakeOptions(texts), (zv::OptionMap{{0, "Off"}, {1, "On"}, {2, "Off"}})) << "repeated texts keep their own values";
  EXPECT_TRUE(Velkor::jd800MakeOptions({}).empty());
  EXPECT_EQ(Velkor::jd800LFOName(0), "LFO 1");
  EXPECT_EQ(Velkor::jd800LFOName(1), "LFO 2");
}

}  // namespace JD800SharedTests
