// Pieces of the FB-01 voice page that stand on their own.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Fixtures/DecimalCommaLocale.h"
#include "Omberly/FB01/FB01Pages.h"

// Names of this file stay its own where test files are compiled together.
namespace FB01VoicePageTests {

TEST(FB01VoicePage, RatioText) {
  struct Case {
    int coarse, fine;
    std::string shown;
  };
  const Case cases[] = {
      {1, 0, "1.00"}, {0, 0, "0.50"}, {2, 3, "3.46"}, {15, 1, "21.15"}, {0, 2, "0.79"},
      // A fine value past the table leaves the coarse ratio as it is.
      {3, 4, "3.00"}, {0, 7, "0.50"},
  };
  for (const auto& c : cases) EXPECT_EQ(Omberly::FB01::Voice::ratioText(c.coarse, c.fine), c.shown) << c.coarse << "/" << c.fine;

  // A decimal-comma locale must not reach the label.
  zv::testing::DecimalCommaLocale locale;
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  ASSERT_EQ(std::string(probe), "1,5") << "no decimal-comma locale (localedef " << locale.localedefResult() << ")";
  EXPECT_EQ(Omberly::FB01::Voice::ratioText(2, 3), "3.46");
}

}  // namespace FB01VoicePageTests
