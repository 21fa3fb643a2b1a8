/*
 * Checks both forms of zv::isDark, one weighing the appearance preference against the system's
 * state and one judging a platform appearance alone, then that RxColorManager's dark and light
 * palettes are recognised as the appearances they stand for.
 */
#include <gtest/gtest.h>

#include <QPalette>

#include "ZVCore/Modules/ZVAppearance.h"
#include "ZVCore/UI/RxColorManager.h"

namespace AppearanceTests {

using zv::PlatformAppearance;
using zv::ZVAppearance;

TEST(Appearance, ThePreferenceDecidesUnlessItFollowsTheSystem) {
  struct Case {
    ZVAppearance preference;
    bool systemIsDark;
    bool dark;
  };
  // Each preference meets both system states: system repeats the flag, while light on a dark
  // system must still give false and dark on a light one true.
  for (const auto& c : {Case{ZVAppearance::system, false, false}, Case{ZVAppearance::system, true, true},
                        Case{ZVAppearance::light, true, false}, Case{ZVAppearance::light, false, false},
                        Case{ZVAppearance::dark, false, true}, Case{ZVAppearance::dark, true, true}}) {
    EXPECT_EQ(zv::isDark(c.preference, c.systemIsDark), c.dark) << zv::rawValue(c.preference) << " on a dark system: " << c.systemIsDark;
  }
}

TEST(Appearance, OnlyTheDarkPlatformAppearancesAreDark) {
  EXPECT_FALSE(zv::isDark(PlatformAppearance::none));
  EXPECT_FALSE(zv::isDark(PlatformAppearance::light));
  // High contrast does not decide the answer: each high-contrast appearance must agree with its
  // plain counterpart.
  EXPECT_TRUE(zv::isDark(PlatformAppearance::dark));
  EXPECT_FALSE(zv::isDark(PlatformAppearance::highContrastLight));
  EXPECT_TRUE(zv::isDark(PlatformAppearance::highContrastDark));

  // The palette tells which: none without one.
  const QPalette dark = zv::RxColorManager::darkPalette();
  const QPalette light = zv::RxColorManager::lightPalette();
  // A null palette yields none, which the first check above counts as not dark.
  EXPECT_EQ(zv::RxColorManager::platformAppearance(nullptr), PlatformAppearance::none);
  EXPECT_EQ(zv::RxColorManager::platformAppearance(&dark), PlatformAppearance::dark);
  EXPECT_EQ(zv::RxColorManager::platformAppearance(&light), PlatformAppearance::light);
}

}  // namespace AppearanceTests
