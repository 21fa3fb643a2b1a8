// The microDrell as a module: its program slot names.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Drell/Microdrell/Microdrell.h"

// Names of this file stay its own where test files are compiled together.
namespace MicrodrellModuleTests {

TEST(MicrodrellModule, SlotNamesRunA11ToB88) {
  const std::vector<std::pair<int, std::string>> cases{{0, "A11"},  {7, "A18"},   {8, "A21"},  {63, "A88"},
                                                       {64, "B11"}, {100, "B55"}, {127, "B88"}};
  for (const auto& [slot, name] : cases) EXPECT_EQ(Drell::Microdrell::userSlotName(slot), name) << slot;
  std::set<std::string> names;
  for (int slot = 0; slot < 128; ++slot) names.insert(Drell::Microdrell::userSlotName(slot));
  EXPECT_EQ(names.size(), 128u);
}

}  // namespace MicrodrellModuleTests
