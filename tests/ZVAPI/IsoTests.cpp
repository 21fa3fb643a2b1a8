/*
 * Checks two-way conversions between numbers, and between numbers and display text, where forward
 * produces the shown value and backward reads it again. Small conversions are chained into larger
 * ones, and backward undoes the steps in reverse. Failed lookups are reported through marker
 * values rather than exceptions: "?" for text and noMatch for numbers. The last test covers the
 * adapter that turns parsed floats into ints for controls, with -9999 as its failure result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "ZVAPI/Vocabulary/Iso.h"

// Names of this file stay its own where test files are compiled together.
namespace IsoTests {

using namespace zv;

using NumberIso = Iso<float, float>;
using TextIso = Iso<float, std::string>;

TEST(Iso, CompositionRunsForwardLeftFirstAndBackwardRightFirst) {
  // Forward is 3 * 2 + 1 = 7 and backward (7 - 1) / 2 = 3. The swapped order below gives (3 + 1) *
  // 2 = 8, so the two chains cannot be confused.
  const auto f = NumberIso::m(2) >> NumberIso::a(1);
  EXPECT_EQ(f.forward(3), 7);
  EXPECT_EQ(f.backward(7), 3);
  const auto g = pipe(NumberIso::a(1), NumberIso::m(2));
  EXPECT_EQ(g.forward(3), 8);
  EXPECT_EQ(g.backward(8), 3);

  // Either nesting computes the same values.
  const auto left = (NumberIso::m(3) >> NumberIso::a(-1)) >> TextIso::str("%g!");
  const auto right = NumberIso::m(3) >> (NumberIso::a(-1) >> TextIso::str("%g!"));
  for (float x : {0.0f, 1.5f, -4.0f}) EXPECT_EQ(left.forward(x), right.forward(x));
  EXPECT_EQ(left.forward(2), "5!");
  EXPECT_EQ(left.backward("5!"), 2);
  EXPECT_EQ(right.backward("5!"), 2);

  // A copy keeps working after the original is gone.
  TextIso copy;
  {
    // The chain dies at the closing brace, so the copy must hold both steps itself and not refer
    // to this local.
    auto chain = NumberIso::d(4) >> TextIso::str("%g");
    copy = chain;
  }
  EXPECT_EQ(copy.forward(10), "2.5");
  EXPECT_EQ(copy.backward("2.5"), 10);
}

TEST(Iso, NumberConstructors) {
  EXPECT_EQ(NumberIso::d(4).forward(10), 2.5f);
  EXPECT_EQ(NumberIso::d(4).backward(2.5f), 10);
  // Compared with a tolerance, because exp and log both round and need not return the exact float.
  EXPECT_FLOAT_EQ(NumberIso::ln().forward(std::exp(2.0f)), 2.0f);
  EXPECT_FLOAT_EQ(NumberIso::ln().backward(2.0f), std::exp(2.0f));
  EXPECT_FLOAT_EQ(NumberIso::exp().forward(1.0f), std::exp(1.0f));
  EXPECT_FLOAT_EQ(NumberIso::exp().backward(std::exp(1.0f)), 1.0f);
  // The two constants are built once and shared, also when first asked for from two threads.
  const NumberIso* fromThread = nullptr;
  std::thread t([&] { fromThread = &NumberIso::exp(); });
  const NumberIso* here = &NumberIso::exp();
  // The join must come before fromThread is read; it orders the other thread's write before the
  // comparison.
  t.join();
  EXPECT_EQ(fromThread, here);
  EXPECT_EQ(&NumberIso::ln(), &NumberIso::ln());

  // Integer offsets, as value packings use them, saturate instead of overflowing.
  const auto offset = Iso<int, int>::a(-2);
  EXPECT_EQ(offset.forward(5), 3);
  EXPECT_EQ(offset.backward(3), 5);
  EXPECT_EQ(offset.forward(INT32_MIN), INT32_MIN);
  EXPECT_EQ(offset.backward(INT32_MAX), INT32_MAX);
}

TEST(Iso, Rounding) {
  struct Case {
    NumberIso iso;
    float in, out;
  };
  // The argument counts decimal places, and a negative one rounds left of the point: -1 takes 15
  // to 20. Halves go away from zero, so -2.5 becomes -3, while floor goes down, so -0.5 becomes
  // -1. The float 1.005f lies slightly below 1.005, yet times 100 in float arithmetic it lands on
  // 100.5 and so gives 1.01; scaling in double would give 1.
  const Case cases[] = {
      {NumberIso::round(0), 2.5f, 3.0f},   {NumberIso::round(0), -2.5f, -3.0f}, {NumberIso::round(1), 0.06f, 0.1f},
      {NumberIso::round(1), 2.345f, 2.3f}, {NumberIso::round(-1), 15.0f, 20.0f}, {NumberIso::round(2), 1.005f, 1.01f},
      {NumberIso::floor(0), -0.5f, -1.0f}, {NumberIso::floor(0), 2.9f, 2.0f},    {NumberIso::floor(1), 2.39f, 2.3f},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.iso.forward(c.in), c.out) << c.in;
    // Rounding cannot be undone, so backward hands its input through unchanged.
    EXPECT_EQ(c.iso.backward(c.in), c.in) << c.in;
  }
}

TEST(Iso, FormattedNumbers) {
  const auto db = TextIso::str("%g dB");
  EXPECT_EQ(db.forward(-3), "-3 dB");
  EXPECT_EQ(db.forward(0.25f), "0.25 dB");
  EXPECT_EQ(db.backward("-3 dB"), -3);
  EXPECT_EQ(db.backward("12.5 dB"), 12.5f);
  // With str, text that does not begin with a number reads as 0, not noMatch. That holds for "Wave
  // 3" too, although the format put the number there.
  EXPECT_EQ(db.backward("dB"), 0);
  EXPECT_EQ(TextIso::str("Wave %g").backward("Wave 3"), 0);
  EXPECT_EQ(TextIso::str("%g%% W>S").forward(40), "40% W>S");
  EXPECT_EQ(TextIso::str("Fixed").forward(40), "Fixed");
  // 2.25 is an exact tie in binary, and printf formatting resolves it to the even digit, unlike
  // the round conversion, which goes away from zero.
  EXPECT_EQ(TextIso::str("%.1f").forward(2.25f), "2.2");
}

TEST(Iso, UnitText) {
  const auto ms = TextIso::unitFormat("ms");
  EXPECT_EQ(ms.forward(250), "250ms");
  EXPECT_EQ(ms.forward(1.5f), "1.5ms");
  struct Case {
    const char* text;
    float value;
  };
  // The unit may be absent, in another case or set off by whitespace, and text after it is
  // ignored. The number must come first: a leading space or a bare unit gives noMatch. A split
  // unit such as "250 m s" also fails, and "inf" does not count as a number.
  const Case msCases[] = {{"250ms", 250},  {"250 MS", 250},     {"250 ms extra", 250}, {"250", 250},
                          {"ms", noMatch}, {" 250", noMatch},   {"12.5ms", 12.5f},      {"x 5ms", 0},
                          {"5.ms", 5},     {"5\tms", 5},        {"-2ms", -2},           {"250 m s", noMatch},
                          {"1e3", 1000},   {"inf", noMatch},    {"", noMatch}};
  for (const auto& c : msCases) EXPECT_EQ(ms.backward(c.text), c.value) << c.text;

  const auto db = TextIso::unitFormat(" dB");
  EXPECT_EQ(db.forward(-3.5f), "-3.5 dB");
  EXPECT_EQ(db.backward("-3.5 dB"), -3.5f);
  // The space belongs to this unit, so "-3.5dB" does not match, while a bare "7" still reads
  // without any unit.
  EXPECT_EQ(db.backward("-3.5dB"), noMatch);
  EXPECT_EQ(db.backward("abc"), noMatch);
  EXPECT_EQ(db.backward("7"), 7);

  // The unit is plain text: characters that mean something in patterns neither break the
  // match nor change it.
  const auto paren = TextIso::unitFormat("(");
  EXPECT_EQ(paren.forward(2), "2(");
  EXPECT_EQ(paren.backward("2("), 2);
  const auto plus = TextIso::unitFormat("s+");
  EXPECT_EQ(plus.backward("5s+"), 5);
  // Taken as a pattern, "s+" would accept both "5s" and "5ss"; as plain text it needs the plus
  // sign itself.
  EXPECT_EQ(plus.backward("5s"), noMatch);
  EXPECT_EQ(plus.backward("5ss"), noMatch);
  const auto dot = TextIso::unitFormat(".");
  EXPECT_EQ(dot.backward("5x"), noMatch);
  EXPECT_EQ(dot.backward("5 ."), 5);

  // Letter case is compared beyond ASCII.
  const auto micro = TextIso::unitFormat("\xC3\x89t");  // "Ét"
  EXPECT_EQ(micro.forward(3), "3\xC3\x89t");
  EXPECT_EQ(micro.backward("3 \xC3\xA9T"), 3);
}

TEST(Iso, NoteNamesWithOctaves) {
  // The given name is the note for value 0. Value 60 is five octaves up, so the octave is -2 + 5 =
  // 3 and the text C3. Below zero the octave rounds down: -1 is B-3.
  const auto c2 = TextIso::noteName("C-2");
  struct Case {
    float value;
    const char* text;
  };
  const Case forward[] = {{0, "C-2"}, {60, "C3"}, {61, "C#3"}, {11, "B-2"}, {12, "C-1"}, {127, "G8"}, {-1, "B-3"}};
  for (const auto& c : forward) EXPECT_EQ(c2.forward(c.value), c.text) << c.value;
  // A missing octave counts as 0, so "C" is (0 + 2) * 12 = 24. "Db3" reads as D in octave 0, 24 +
  // 2 = 26, and an unknown letter such as X lands on 24 like C. Empty text alone in this list
  // gives noMatch.
  const Case backward[] = {{60, "c3"}, {60, "C3"}, {24, "C"},   {26, "Db3"}, {61, "C#3"}, {0, "C-2"},
                           {62, "d3"}, {24, "X"},  {25, "c#"}, {-12, "C-3"}, {noMatch, ""}};
  for (const auto& c : backward) EXPECT_EQ(c2.backward(c.text), c.value) << c.text;

  const auto a1 = TextIso::noteName("A-1");
  EXPECT_EQ(a1.forward(0), "A-1");
  // The octave number changes at C, not at the base note: three steps up from A-1 is already C0.
  EXPECT_EQ(a1.forward(3), "C0");
  EXPECT_EQ(a1.forward(99), "C8");
  EXPECT_EQ(a1.backward("C8"), 99);
  EXPECT_EQ(TextIso::noteName("C-1").forward(61), "C#4");

  // Numbers with no integer part, and results beyond 64 bits, select nothing.
  EXPECT_EQ(c2.forward(std::numeric_limits<float>::quiet_NaN()), "?");
  EXPECT_EQ(c2.forward(1e30f), "?");
  // This octave still fits in 64 bits, but twelve times it does not, which gives noMatch. The
  // longer number on the next line does not fit at all and takes the path for an unreadable
  // octave.
  EXPECT_EQ(c2.backward("C9223372036854775807"), noMatch);
  EXPECT_EQ(c2.backward("C99999999999999999999"), 24);  // an octave that does not read is 0
  EXPECT_EQ(c2.pvm().parse("C9223372036854775807"), -9999);
  EXPECT_EQ(c2.pvm().parse("C3"), 60);
}

TEST(Iso, NoteNamesWithoutOctaves) {
  const auto c = TextIso::noteName("C", false);
  EXPECT_EQ(c.forward(13), "C#");
  // The remainder must be brought back into 0 to 11, since % in C++ gives -1 for -1.
  EXPECT_EQ(c.forward(-1), "B");
  EXPECT_EQ(c.backward("C#"), 1);
  EXPECT_EQ(c.backward("c#"), 0);
  const auto d = TextIso::noteName("D", false);
  EXPECT_EQ(d.forward(0), "D");
  // Backward does not wrap: C lies two semitones below the base D and stays -2 rather than 10.
  EXPECT_EQ(d.backward("C"), -2);
}

TEST(Iso, OptionLists) {
  const auto onOff = TextIso::options({"Off", "On"});
  EXPECT_EQ(onOff.forward(1), "On");
  // The fraction is dropped, not rounded, so 1.9 still picks entry 1.
  EXPECT_EQ(onOff.forward(1.9f), "On");
  EXPECT_EQ(onOff.forward(2), "?");
  EXPECT_EQ(onOff.forward(-1), "?");
  EXPECT_EQ(onOff.forward(std::numeric_limits<float>::infinity()), "?");
  EXPECT_EQ(onOff.backward("on"), 1);
  EXPECT_EQ(onOff.backward("maybe"), noMatch);

  // The second argument is the value of the first entry, so 129 picks index 1.
  const auto high = TextIso::options({"A", "B", "b"}, 128);
  EXPECT_EQ(high.forward(129), "B");
  EXPECT_EQ(high.backward("a"), 128);
  EXPECT_EQ(high.backward("b"), 129);  // the first equal entry wins
  EXPECT_EQ(TextIso::options({"A"}, 32768).forward(32768), "A");
  // The difference here is far below what 32 bits hold; it must not wrap round to a valid index.
  EXPECT_EQ(TextIso::options({"A"}, INT32_MAX).forward(-9.2e18f), "?");

  // Forward takes an index and backward returns one. Index 3 is past the three entries, and 3 is
  // not among their values, so both give noMatch.
  const auto numbers = Iso<float, float>::options({0.5f, 1, 2});
  EXPECT_EQ(numbers.forward(2), 2);
  EXPECT_EQ(numbers.forward(3), noMatch);
  EXPECT_EQ(numbers.backward(1), 1);
  EXPECT_EQ(numbers.backward(3), noMatch);
}

TEST(Iso, MisoComparableValues) {
  EXPECT_TRUE(misoEquals<std::string>("OFF", "off"));
  EXPECT_TRUE(misoEquals<std::string>("\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9"));  // ÉTÉ, été
  EXPECT_TRUE(misoEquals<std::string>("\xD0\x96", "\xD0\xB6"));                    // Ж, ж
  EXPECT_FALSE(misoEquals<std::string>("On", "Off"));
  EXPECT_TRUE(misoEquals(2.0f, 2.0f));
  // Numbers are compared exactly, with no tolerance, unlike text, where case is ignored.
  EXPECT_FALSE(misoEquals(2.0f, 2.0001f));
  EXPECT_EQ(outOfRange<std::string>(), "?");
  EXPECT_EQ(outOfRange<float>(), -9999.0f);
}

TEST(Iso, ControlAdapter) {
  const auto pvm = TextIso::unitFormat("ms").pvm();
  EXPECT_EQ(pvm.format(250), "250ms");
  struct Case {
    const char* text;
    int value;
  };
  // Parsing rounds halves away from zero, so 12.5 gives 13 and -12.5 gives -13. The limits follow
  // from float: 2147483520 is the largest float below 2 to the 31st, while 2147483648 is one past
  // the largest int and fails. The lowest int is a power of two, so it passes exactly.
  const Case cases[] = {{"12.5ms", 13},  {"12.4", 12},       {"-12.5ms", -13}, {"nonsense", -9999},
                        {"1e30", -9999}, {"1e39ms", -9999},  {"2147483520", 2147483520},
                        {"-2147483648", INT32_MIN}, {"2147483648", -9999}};
  for (const auto& c : cases) EXPECT_EQ(pvm.parse(c.text), c.value) << c.text;
  // A backward mapping that yields NaN gives no match too.
  const TextIso nan{[](const float&) { return std::string("x"); },
                    [](const std::string&) { return std::numeric_limits<float>::quiet_NaN(); }};
  // NaN must be caught before the conversion to int, which is undefined for it.
  EXPECT_EQ(nan.pvm().parse("x"), -9999);
}

}  // namespace IsoTests
