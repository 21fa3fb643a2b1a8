/*
 * Checks number mappings that run both ways: forward turns a stored value into the shown number or
 * text, backward finds the value again. Mappings chain with >>, so forward runs the links from
 * left to right and backward from right to left. Where no answer exists, table, curve and switcher
 * mappings give -9999 for numbers, while letters and text switchers show a question mark.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ZVAPI/Vocabulary/Miso.h"

// Names of this file stay its own where test files are compiled together.
namespace MisoTests {

using namespace zv;

namespace {
// NaN fails every ordered comparison, so a check such as x < low lets it through; the mappings
// below must still turn it away.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
}

TEST(Miso, ScalingChainsAndCurves) {
  // 7 * 0.5 = 3.5 is floored to 3. Backward cannot restore the lost fraction and gives 3 / 0.5 =
  // 6.
  const auto half = Miso::m(0.5f) >> Miso::floor(0);
  EXPECT_EQ(half.forward(7), 3);
  EXPECT_EQ(half.backward(3), 6);

  const auto db = Miso::m(2) >> Miso::a(1) >> Miso::str("%g dB");
  EXPECT_EQ(db.forward(3), "7 dB");
  EXPECT_EQ(db.backward("7 dB"), 3);

  EXPECT_EQ(Miso::pow(2).forward(3), 8);
  EXPECT_FLOAT_EQ(Miso::pow(2).backward(8), 3);

  EXPECT_EQ(Miso::unitLerp({10, 20}).forward(0.5f), 15);
  EXPECT_EQ(Miso::unitLerp({10, 20}).backward(15), 0.5f);
  EXPECT_EQ(Miso::unitize({10, 20}).forward(15), 0.5f);
  EXPECT_EQ(Miso::unitize({10, 20}).backward(0.5f), 15);
  EXPECT_EQ(Miso::lerp({0, 127}, {0, 100}).forward(127), 100);
  EXPECT_EQ(Miso::lerp(127, {0, 100}).forward(127), 100);
  EXPECT_EQ(Miso::lerp(127, {0, 100}).forward(0), 0);
  // 80 lies halfway from 64 to 96, so the result lies halfway from 1 to 1.25.
  EXPECT_FLOAT_EQ(Miso::lerp({64, 96}, {1, 1.25f}).forward(80), 1.125f);
  EXPECT_FLOAT_EQ(Miso::lerp({64, 96}, {1, 1.25f}).backward(1.125f), 80);

  const auto expon = Miso::exponReg(2, 0.5f, 1);
  EXPECT_FLOAT_EQ(expon.forward(2), 1 + 2 * std::exp(1.0f));
  EXPECT_FLOAT_EQ(expon.backward(1 + 2 * std::exp(1.0f)), 2);
  EXPECT_FLOAT_EQ(Miso::ln().forward(std::exp(3.0f)), 3);
  EXPECT_FLOAT_EQ(Miso::exp().backward(std::exp(3.0f)), 3);

  EXPECT_EQ(Miso::quadReg(1, 0, 0).forward(3), 9);
  EXPECT_EQ(Miso::quadReg(1, 0, 0).backward(9), 3);
  // The equation has two roots, 3 and -3; the last argument picks the lower one here.
  EXPECT_EQ(Miso::quadReg(1, 0, 0, true).backward(9), -3);
  EXPECT_EQ(Miso::quadReg(2, 3, 1).forward(2), 15);
  EXPECT_EQ(Miso::quadReg(2, 3, 1).backward(15), 2);
  EXPECT_TRUE(std::isnan(Miso::quadReg(1, 0, 0).backward(-1)));  // no real root
}

TEST(Miso, Letter) {
  const auto letter = Miso::letter();
  EXPECT_EQ(letter.forward(65), "A");
  EXPECT_EQ(letter.forward(65.7f), "A");
  EXPECT_EQ(letter.forward(233), "\xC3\xA9");  // é
  EXPECT_EQ(letter.backward("A"), 65);
  // Only the first letter counts, and é takes two bytes in UTF-8, so reading one byte would give
  // 195.
  EXPECT_EQ(letter.backward("\xC3\xA9t\xC3\xA9"), 233);
  EXPECT_EQ(letter.backward(""), 0);
  // Outside one byte's codes there is no letter to show.
  EXPECT_EQ(letter.forward(256), "?");
  EXPECT_EQ(letter.forward(-1), "?");
  EXPECT_EQ(letter.forward(notANumber), "?");
}

TEST(Miso, LookupTable) {
  const auto lookup = Miso::lookupFunction({1, 2, 4, 8});
  EXPECT_EQ(lookup.forward(2), 4);
  EXPECT_EQ(lookup.forward(4), -9999);
  EXPECT_EQ(lookup.forward(-1), -9999);
  EXPECT_EQ(lookup.forward(notANumber), -9999);
  // Backward gives the position of the nearest entry, and values past the ends go to the first or
  // last. Halfway values do not all go one way: 3, between 2 and 4, gives the lower position 1,
  // while 6, between 4 and 8, gives the upper position 3.
  const std::pair<float, float> backward[] = {{5, 2},  {3, 1},   {6, 3}, {100, 3}, {-5, 0},  {1, 0},
                                               {8, 3}, {4, 2},   {2, 1}, {1.4f, 0}, {1.6f, 1}, {notANumber, -9999}};
  for (auto [y, position] : backward) EXPECT_EQ(lookup.backward(y), position) << y;

  const auto shifted = Miso::lookupFunction({10, 20, 30}, 5);
  EXPECT_EQ(shifted.forward(6), 20);
  EXPECT_EQ(shifted.forward(4), -9999);
  // 29 is nearest to 30 at index 2, and the offset of 5 makes that 7.
  EXPECT_EQ(shifted.backward(29), 7);
  // Tables that the search cannot split still answer.
  EXPECT_EQ(Miso::lookupFunction({7}).backward(7), 0);
  EXPECT_EQ(Miso::lookupFunction({7}).backward(100), 0);
  EXPECT_EQ(Miso::lookupFunction({}).backward(1), -9999);
  EXPECT_EQ(Miso::lookupFunction({}).forward(0), -9999);
}

TEST(Miso, PiecewiseCurve) {
  const auto curve = Miso::piecewise({{0, 0}, {10, 100}, {20, 110}});
  // Between points the line is straight: 15 is halfway from 10 to 20, so y is halfway from 100 to
  // 110. Outside the points there is no answer.
  const std::pair<float, float> forward[] = {{5, 50}, {10, 100}, {15, 105}, {25, -9999}, {-1, -9999}, {0, 0}};
  for (auto [x, y] : forward) EXPECT_FLOAT_EQ(curve.forward(x), y) << x;
  EXPECT_FLOAT_EQ(curve.backward(105), 15);
  EXPECT_FLOAT_EQ(curve.backward(50), 5);
  EXPECT_EQ(curve.backward(200), -9999);
  // Fewer than two points: both directions return the input.
  EXPECT_EQ(Miso::piecewise({{1, 2}}).forward(7), 7);
  EXPECT_EQ(Miso::piecewise({}).backward(7), 7);
  // A falling x never matches rather than misreading.
  EXPECT_EQ(Miso::piecewise({{10, 0}, {0, 100}}).forward(5), -9999);
}

TEST(Miso, Switchers) {
  using Check = Miso::SwitcherCheck<std::string>;
  const auto s = Miso::switcher<std::string>({Check::int_(0, "Off"), Check::rangeString({1, 5}, "Low")});
  EXPECT_EQ(s.forward(0), "Off");
  EXPECT_EQ(s.forward(0.5f), "Off");
  EXPECT_EQ(s.forward(3), "Low");
  EXPECT_EQ(s.forward(9), "?");
  EXPECT_EQ(s.forward(notANumber), "?");
  EXPECT_EQ(s.forward(std::numeric_limits<float>::infinity()), "?");
  // Text is matched without regard to case, and a range gives back its lower bound, as Low alone
  // does not tell 1 from 5.
  EXPECT_EQ(s.backward("low"), 1);
  EXPECT_EQ(s.backward("off"), 0);
  EXPECT_EQ(s.backward("high"), -9999);

  // 0 is Off, then notes from A0 upward.
  const auto note = Miso::switcher({Check::int_(0, "Off")}, Miso::a(-1) >> Miso::noteName("A0"));
  EXPECT_EQ(note.forward(0), "Off");
  EXPECT_EQ(note.forward(1), "A0");
  // 4 - 1 = 3 semitones above A0 is C1; octave numbers change at C and not at A.
  EXPECT_EQ(note.forward(4), "C1");
  EXPECT_EQ(note.backward("off"), 0);
  EXPECT_EQ(note.backward("C1"), 4);

  // A range check counts backward only when its mapping lands inside its range.
  const auto signedUnits = Miso::switcher<std::string>(
      {Check::range({-127, -1}, Miso::m(-1) >> Miso::unitFormat("sw")), Check::int_(0, "0"),
       Check::range({1, 127}, Miso::unitFormat("sq"))});
  EXPECT_EQ(signedUnits.forward(-64), "64sw");
  EXPECT_EQ(signedUnits.forward(64), "64sq");
  EXPECT_EQ(signedUnits.backward("64sw"), -64);
  EXPECT_EQ(signedUnits.backward("64sq"), 64);
  EXPECT_EQ(signedUnits.backward("0"), 0);
  // The text parses to 500, which lies outside 1 to 127, so the check refuses it.
  EXPECT_EQ(signedUnits.backward("500sq"), -9999);

  using NumberCheck = Miso::SwitcherCheck<float>;
  const auto numbers = Miso::switcher({NumberCheck::int_(3, 30)}, Miso::m(2));
  EXPECT_EQ(numbers.forward(3), 30);
  EXPECT_EQ(numbers.forward(4), 8);
  EXPECT_EQ(numbers.backward(30), 3);
  EXPECT_EQ(numbers.backward(8), 4);
}

TEST(Miso, OptionsAndNotes) {
  const auto opts = Miso::options({"Saw", "Square"}, 1);
  EXPECT_EQ(opts.forward(2), "Square");
  EXPECT_EQ(opts.backward("SAW"), 1);
  EXPECT_EQ(Miso::options(std::vector<float>{5, 6}).backward(6), 1);
  // C-2 names value 0, so 60 is five octaves higher, at C3.
  EXPECT_EQ(Miso::noteName("C-2").forward(60), "C3");
  EXPECT_EQ(Miso::noteName("C", false).forward(2), "D");
}

TEST(Miso, TimesAndFrequencies) {
  const auto ms = Miso::msSec(1);
  struct Forward {
    float value;
    const char* text;
  };
  // The unit changes at 1000. The argument of msSec limits the decimals, and zeros at the end are
  // dropped, so 1000 shows as 1s and 12.34 as 12.3ms.
  const Forward msForward[] = {{250, "250ms"}, {999, "999ms"}, {1000, "1s"}, {1500, "1.5s"}, {0, "0ms"}, {12.34f, "12.3ms"}};
  for (const auto& c : msForward) EXPECT_EQ(ms.forward(c.value), c.text) << c.value;
  EXPECT_EQ(Miso::msSec(0).forward(999), "999ms");
  EXPECT_EQ(Miso::msSec(0).forward(1000), "1s");
  EXPECT_EQ(Miso::msSec(2).forward(1234), "1.23s");

  const auto hz = Miso::hzKhz(1);
  EXPECT_EQ(hz.forward(440), "440Hz");
  EXPECT_EQ(hz.forward(2500), "2.5kHz");

  struct Backward {
    const char* text;
    float value;
  };
  // Case and a space before the unit are ignored, but a space before the number makes the text
  // unreadable.
  const Backward msBackward[] = {
      {"250ms", 250}, {"250", 250}, {"999ms", 999}, {"250 MS", 250}, {"0.5s", 500}, {"2s", 2000}, {"1s", 1000},
      // A bare number is in milliseconds whatever its size, and so is a text that says ms.
      {"1500", 1500}, {"1500ms", 1500}, {"-5", -5},
      {"abc", -9999}, {"", -9999}, {" 250", -9999}};
  for (const auto& c : msBackward) EXPECT_NEAR(ms.backward(c.text), c.value, 0.001f) << c.text;
  EXPECT_NEAR(hz.backward("2.5kHz"), 2500, 0.001f);
  EXPECT_NEAR(hz.backward("2.5 khz"), 2500, 0.001f);
  EXPECT_EQ(hz.backward("440hz"), 440);
  EXPECT_EQ(hz.backward("12000"), 12000);
  EXPECT_EQ(hz.backward("12000 Hz"), 12000);
  EXPECT_EQ(hz.backward("loud"), -9999);
  EXPECT_EQ(ms.pvm().parse("1.5s"), 1500);
  EXPECT_EQ(ms.pvm().parse("1500"), 1500);
}

}  // namespace MisoTests
