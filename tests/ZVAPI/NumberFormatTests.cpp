/*
 * Checks how numbers become text and how text becomes numbers, against expected results. A format
 * and a value go through formatNumber or formatInteger, and the string is compared with a literal
 * or with what snprintf writes for the same format. In the other direction one text goes both to
 * scanNumberPrefix, which accepts trailing text, and to parseNumber, which wants the whole text to
 * be a number. The comparison with snprintf needs the "C" numeric locale, so that test asserts it
 * first.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "ZVAPI/Vocabulary/NumberFormat.h"

// Names of this file stay its own where test files are compiled together.
namespace NumberFormatTests {

using namespace zv;

TEST(NumberFormat, PrintfConversions) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  // Rounding works on the stored binary value: 2.25 is exact, so "%.1f" meets a tie and goes to
  // the even digit, 2.2, while -0.005 is stored slightly further from zero and gives -0.01.
  // Integer conversions drop the fraction toward zero, and 1e30 is held at the largest 64-bit
  // integer.
  const Case cases[] = {
      {"%g", 250, "250"},
      {"%g", 1.5, "1.5"},
      {"%g", 0.1f, "0.1"},
      {"%g", 1234567, "1.23457e+06"},
      {"%g", 0.00001, "1e-05"},
      {"%g", -0.0, "-0"},
      {"Wave %g", 3, "Wave 3"},
      {"%g dB", -3.5, "-3.5 dB"},
      {"%g%% W>S", 50, "50% W>S"},
      {"CC%g", 74, "CC74"},
      {"No conversion 100%%", 7, "No conversion 100%"},
      {"%.1f", 2.25, "2.2"},
      {"%.2f", -0.005, "-0.01"},
      {"%f", 1.5, "1.500000"},
      {"%5.1f|", 3.14159, "  3.1|"},
      {"%-6.2f|", 3.14159, "3.14  |"},
      {"%+g", 3, "+3"},
      {"% g", 3, " 3"},
      {"%08.3f", -3.5, "-003.500"},
      {"%.3e", 12345.678, "1.235e+04"},
      {"%E", 0.5, "5.000000E-01"},
      {"%G", 1e-10, "1E-10"},
      {"%.0g", 26, "3e+01"},
      {"%#g", 1, "1.00000"},
      {"%#g", 999999.5, "1.00000e+06"},
      {"%.10g", 1.0 / 3, "0.3333333333"},
      {"%a", 1.5, "0x1.8p+0"},
      {"%02d", 5, "05"},
      {"%d", 7.9, "7"},
      {"%d", -7.9, "-7"},
      {"%5d|", 42, "   42|"},
      {"%-5d|", 42, "42   |"},
      {"%.3d", 7, "007"},
      {"%x", 255, "ff"},
      {"%#X", 255, "0XFF"},
      {"%o", 8, "10"},
      {"%hhd", 200, "-56"},
      {"%g", std::numeric_limits<double>::infinity(), "inf"},
      {"%05g", -std::numeric_limits<double>::infinity(), " -inf"},
      {"%d", std::nan(""), "0"},
      {"%d", 1e30, "9223372036854775807"},
      // What this formatter cannot do stays as written.
      {"%@ and %s", 1, "%@ and %s"},
      {"%*d", 1, "%*d"},
      {"50%", 1, "50%"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.format, c.value), c.text) << c.format;
  EXPECT_EQ(formatInteger("%02hhX", 0x1AB), "AB");
  EXPECT_EQ(formatInteger("%d", INT64_MIN), "-9223372036854775808");
  // The argument is 64 bits wide, so -1 read as unsigned is 2^64 - 1.
  EXPECT_EQ(formatInteger("%u", -1), "18446744073709551615");
  EXPECT_EQ(formatInteger("%g", 3), "3");
}

// The process runs in the "C" locale unless a test changes it, so the C library's own
// formatter is a reference for every conversion both support.
TEST(NumberFormat, AgreesWithTheCLibraryInTheCLocale) {
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  const char* formats[] = {"%g", "%.3g", "%.12g", "%f", "%.0f", "%.3f", "%10.4f", "%-10.2e|", "%+e", "%G",
                           "%E", "%08.2f", "% .1f", "%#.0f", "%#.0e", "%#.3g", "%d", "%5d", "%-5d|", "%+d", "%.4d", "%x", "%#o", "%X"};
  const double values[] = {0.0, -0.0, 1.0, -1.5, 0.1, 2.5, 3.5, 1e-7, 123456.789, 1e15, -9999, 0.000123456,
                           999999.5, 1e300, 5e-324};
  for (const char* f : formats) {
    for (double v : values) {
      // The conversion letter is last, or last but one when the format ends in '|': "%-5d|" has
      // length 5, so index 3 gives 'd'.
      const std::string conv(1, f[std::strlen(f) - (f[std::strlen(f) - 1] == '|' ? 2 : 1)]);
      const bool integer = std::string("dxXo").find(conv) != std::string::npos;
      // 1e15 and 1e300 do not fit an int, and the casts below would be undefined for them.
      if (integer && std::fabs(v) > 1e9) continue;
      // "%f" of 1e300 takes 301 digits before the point.
      char buf[512];
      // snprintf cannot convert its arguments, so the double is cast to the type the conversion
      // reads; formatNumber gets the double itself.
      if (integer && (conv == "d")) std::snprintf(buf, sizeof buf, f, static_cast<int>(v));
      else if (integer) std::snprintf(buf, sizeof buf, f, static_cast<unsigned>(static_cast<int>(v)) & 0xFFFFFFFFu);
      else std::snprintf(buf, sizeof buf, f, v);
      if (integer && v < 0 && conv != "d") continue;  // 32-bit unsigned patterns differ from 64-bit ones
      EXPECT_EQ(formatNumber(f, v), buf) << f << " of " << v;
    }
  }
}

TEST(NumberFormat, ScanningAPrefixAndAWholeText) {
  struct Case {
    const char* text;
    std::optional<float> prefix;
    std::optional<float> whole;
  };
  // An exponent without digits is left unread, so "1e+" scans as 1 but fails as a whole text.
  // Leading white space is skipped for the prefix and rejected for the whole, as the no-break
  // space before 7 shows; that literal is in two parts because the hex escape would take the 7 as
  // a further digit. Magnitudes out of range still count as numbers: too large gives infinity, too
  // small gives 0.
  const Case cases[] = {
      {"12.5", 12.5f, 12.5f},
      {"12.5 dB", 12.5f, std::nullopt},
      {"  \t\n-3 dB", -3.0f, std::nullopt},
      {"\xC2\xA0" "7", 7.0f, std::nullopt},  // no-break space is white space
      {"+4", 4.0f, 4.0f},
      {".5", 0.5f, 0.5f},
      {"5.", 5.0f, 5.0f},
      {"1e3x", 1000.0f, std::nullopt},
      {"1e", 1.0f, std::nullopt},
      {"1e+", 1.0f, std::nullopt},
      {"2E-2", 0.02f, 0.02f},
      {"0.06", 0.06f, 0.06f},
      {"Wave 3", std::nullopt, std::nullopt},
      {"dB", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {".", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"0x10", 0.0f, std::nullopt},
      {"1,5", 1.0f, std::nullopt},
      {"1e39", std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity()},
      {"-1e999999999999", -std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()},
      {"1e-50", 0.0f, 0.0f},
      {"0.0000000000000000000000000000000000000000000000000001", 0.0f, 0.0f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scanNumberPrefix(c.text), c.prefix) << c.text;
    EXPECT_EQ(parseNumber(c.text), c.whole) << c.text;
  }
}

}  // namespace NumberFormatTests
