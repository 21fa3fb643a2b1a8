/*
 * Number formatting, number reading and the Miso conversions run while the C locale writes
 * decimals with a comma, and they must still use a point. The test first proves that snprintf
 * itself is affected, then checks the plain number functions, and last the conversions in both
 * directions.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#include "Fixtures/DecimalCommaLocale.h"
#include "ZVAPI/Vocabulary/Bytes.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace DecimalCommaLocaleTests {

using namespace zv;
using zv::testing::DecimalCommaLocale;

TEST(DecimalCommaLocale, NumbersAreFormattedAndReadTheSame) {
  DecimalCommaLocale locale;
  // The locale must really be in force, or this test would prove nothing.
  ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "localedef exit status " << locale.localedefResult();
  char probe[32];
  std::snprintf(probe, sizeof probe, "%g", 1.5);
  ASSERT_STREQ(probe, "1,5");

  EXPECT_EQ(formatNumber("%g", 1.5), "1.5");
  EXPECT_EQ(formatNumber("%.2f", 3.14159), "3.14");
  EXPECT_EQ(formatNumber("%e", 1234.5), "1.234500e+03");
  EXPECT_EQ(formatInteger("%02d", 5), "05");
  EXPECT_EQ(zPad(7, 3), "007");
  EXPECT_EQ(scanNumberPrefix("12.5 dB"), 12.5f);
  // The comma ends the scan, so 12 is kept; parseNumber below takes the whole text or nothing and
  // gives nullopt for "0,25".
  EXPECT_EQ(scanNumberPrefix("12,5 dB"), 12.0f);
  EXPECT_EQ(parseNumber("0.25"), 0.25f);
  EXPECT_EQ(parseNumber("0,25"), std::nullopt);

  const auto db = Miso::m(0.5f) >> Miso::str("%g dB");
  EXPECT_EQ(db.forward(3), "1.5 dB");
  EXPECT_EQ(db.backward("1.5 dB"), 3);
  const auto ms = Miso::unitFormat("ms").pvm();
  EXPECT_EQ(ms.format(250), "250ms");
  // Parsing gives a whole number, so 12.5 rounds up to 13.
  EXPECT_EQ(ms.parse("12.5ms"), 13);
  const auto time = Miso::msSec(1);
  EXPECT_EQ(time.forward(1500), "1.5s");
  EXPECT_NEAR(time.backward("0.5s"), 500, 0.001f);
  EXPECT_EQ(Miso::hzKhz(1).forward(2500), "2.5kHz");
  EXPECT_EQ(Miso::round(1).forward(0.06f), 0.1f);
  // Matching ignores case outside ASCII as well: C3 84 and C3 A4 are the two cases of one UTF-8
  // letter.
  EXPECT_EQ(Miso::options({"\xC3\x84" "rger"}).backward("\xC3\xA4RGER"), 0);  // Ärger
}

}  // namespace DecimalCommaLocaleTests
