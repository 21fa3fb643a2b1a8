/*
 * Checks how a Span yields its range, display offset, option names and random values, and how the
 * Parms builders repeat and renumber lists of parameters. The builders take a list, or a function
 * that returns one per block, and give back a new list with changed paths or shifted b and p
 * numbers. An absent stride, or an absent number in the source, leaves the number as it was.
 * Random draws come from a counting source set up by the test, so their results are fixed.
 */
#include <gtest/gtest.h>

#include <set>

#include "ZVAPI/Parameters/Parm.h"
#include "ZVAPI/Vocabulary/Miso.h"
#include "ZVAPI/Vocabulary/Random.h"

// Names of this file stay its own where test files are compiled together.
namespace ParmTests {

using namespace zv;
using namespace zv::sp;
using Span = Parm::Span;

TEST(ParmSpan, RangesOffsetsAndOptions) {
  EXPECT_EQ(Span::max(31, 1).range(), (IntRange{0, 31}));
  EXPECT_EQ(Span::max(31, 1).dispOff(), 1);
  EXPECT_EQ(Span::rng(std::nullopt, 3).range(), (IntRange{0, 127}));
  EXPECT_EQ(Span::rng(std::nullopt, 3).dispOff(), 3);
  const auto sparse = Span::options({{5, "a"}, {9, "b"}, {2, "c"}});
  EXPECT_EQ(sparse.range(), (IntRange{2, 9}));
  EXPECT_EQ(sparse.dispOff(), 0);
  EXPECT_EQ(Span::options({}).range(), (IntRange{0, 0}));

  EXPECT_EQ(Span::opts({"Off", "On"}).options(), (OptionMap{{0, "Off"}, {1, "On"}}));
  EXPECT_EQ(optionsWithOffset({"Off", "On"}, 1), (OptionMap{{1, "Off"}, {2, "On"}}));
  // The offset goes into the text and the keys still start at 0, unlike optionsWithOffset above.
  EXPECT_EQ(Span::makeNumberedOptions({"Off", "On"}, 1), (OptionMap{{0, "1: Off"}, {1, "2: On"}}));
  EXPECT_TRUE(Span::max(3).options().empty());
  EXPECT_TRUE(Span::isoF(Miso::m(2), 3).options().empty());

  // Records the arguments, to show that the converter runs once per value from 0 to the maximum,
  // in ascending order.
  std::vector<float> seen;
  const Iso<float, std::string> spy{[&](const float& x) {
                                      seen.push_back(x);
                                      return "v" + std::to_string(static_cast<int>(x));
                                    },
                                    [](const std::string&) { return 0.0f; }};
  EXPECT_EQ(Span::isoS(spy, 2).options(), (OptionMap{{0, "v0"}, {1, "v1"}, {2, "v2"}}));
  EXPECT_EQ(seen, (std::vector<float>{0.0f, 1.0f, 2.0f}));

  int calls = 0;
  const auto fmt = Span::formatter([&](int i) { return std::to_string(++calls) + ":" + std::to_string(i); }, 2);
  EXPECT_EQ(fmt.options(), (OptionMap{{0, "1:0"}, {1, "2:1"}, {2, "3:2"}}));

  EXPECT_EQ(Span::noteName(60), "C4");
  EXPECT_EQ(Span::noteName(0), "C-1");
  EXPECT_EQ(Span::noteName(61), "C#4");
  // The octave is the note number divided by 12, less 1: 127 is 10 * 12 + 7, so G in octave 9.
  EXPECT_EQ(Span::noteName(127), "G9");
}

TEST(ParmSpan, RandomizeDrawsFromTheSpan) {
  std::uint32_t next = 0;
  // Answers 0, 1, 2 and so on, modulo the bound asked for, so a run of draws walks through the
  // choices in turn.
  ScopedRandomSource counting([&](std::uint32_t upper) { return next++ % upper; });
  const auto sparse = Span::options({{5, "a"}, {9, "b"}, {2, "c"}});
  std::set<int> values;
  // Six draws reach 2, 5 and 9 and nothing between: the choice is among the option keys, not over
  // the range 2 to 9.
  for (int k = 0; k < 6; ++k) values.insert(sparse.randomize());
  EXPECT_EQ(values, (std::set<int>{2, 5, 9}));

  next = 0;
  const auto range = Span::rng(IntRange{-2, 1});
  std::vector<int> drawn;
  for (int k = 0; k < 4; ++k) drawn.push_back(range.randomize());
  EXPECT_EQ(drawn, (std::vector<int>{-2, -1, 0, 1}));
  EXPECT_EQ(Span::options({}).randomize(), 0);
  // Empty options draw nothing from the source, so the counter still stands at 4 from the loop
  // above. This range has 2^32 values, a count that does not fit the 32-bit bound.
  EXPECT_EQ(Span::rng(IntRange{INT32_MIN, INT32_MAX}).randomize(), INT32_MIN + 4);
}

TEST(ParmLists, StrideBuilders) {
  const Parms one{Parm::make("Level", {level}, 1, 7)};
  // Block k gets b = 1 + 3 + 10 * k and p = 7 + 100 * k: 4 and 7, then 14 and 107.
  const auto blocks = Parms::prefix({op}, Repeat{.count = 2, .bx = 10, .px = 100, .bo = 3}, one);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].path, (SynthPath{op, i(0), level}));
  EXPECT_EQ(blocks[0].b, 4);
  EXPECT_EQ(blocks[0].p, 7);
  EXPECT_EQ(blocks[1].path, (SynthPath{op, i(1), level}));
  EXPECT_EQ(blocks[1].b, 14);
  EXPECT_EQ(blocks[1].p, 107);

  // Absent indexes and numbers stay absent through every stride.
  const Parms bare{Parm{.path = {rate}}};
  for (const auto& parm : Parms::prefix({op}, Repeat{.count = 3, .bx = 5, .px = 9, .bo = 1, .po = 2}, bare)) {
    EXPECT_FALSE(parm.b);
    EXPECT_FALSE(parm.p);
  }
  EXPECT_TRUE(Parms::prefix({op}, Repeat{.count = 0, .bx = 1}, one).empty());

  // The block function runs once per block, in order.
  std::vector<int> calls;
  const auto ops = Parms::prefix({op}, Repeat{.count = 6, .bx = 21}, [&](int k) {
    calls.push_back(k);
    Parms list;
    for (int b = 0; b < 21; ++b) list.push_back(Parm::make(std::nullopt, {level, i(b)}, b));
    return list;
  });
  EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(ops.size(), 126u);
  // b is 20 within the last block, plus 5 strides of 21.
  EXPECT_EQ(ops.back().b, 125);
  EXPECT_EQ(ops.back().path, (SynthPath{op, i(5), level, i(20)}));

  const auto suffixed = Parms::suffix({sustain}, Repeat{.count = 2, .bx = 4, .px = 1}, [&](int) { return one; });
  // The suffix goes after the block index, which itself follows the original path.
  EXPECT_EQ(suffixed[1].path, (SynthPath{level, i(1), sustain}));
  EXPECT_EQ(suffixed[1].b, 5);
  EXPECT_EQ(suffixed[1].p, 8);

  const auto both = Parms::prefixes({{amp}, {filter}}, 10, std::nullopt, one);
  EXPECT_EQ(both[1].path, (SynthPath{filter, level}));
  EXPECT_EQ(both[1].b, 11);
  EXPECT_EQ(both[1].p, 7);

  const Parms three{Parm::make(std::nullopt, {attack}, 0, 50), Parm::make(std::nullopt, {decay}, 0, 51),
                    Parm::make(std::nullopt, {release}, 0, 52)};
  const auto numbered = Parms::inc(10, std::nullopt, 2, three);
  // b comes out as 10, 12, 14; p has no start value and stays.
  EXPECT_EQ(numbered[0].b, 10);
  EXPECT_EQ(numbered[2].b, 14);
  EXPECT_EQ(numbered[2].p, 52);

  const auto shifted = Parms::offset(5, std::nullopt, one);
  EXPECT_EQ(shifted[0].b, 6);
  EXPECT_EQ(shifted[0].p, 7);
  EXPECT_EQ(Parms::prefix({voice}, 1, 1, one)[0].p, 8);

  // Joining keeps both entries with the same path, but the lookup map has room for one and keeps
  // the later.
  const Parms twice = one << Parms{Parm::make("Later", {level}, 9)};
  EXPECT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice.parms().at({level}).label, "Later");
  EXPECT_EQ(twice.paths(), (std::vector<SynthPath>{{level}, {level}}));
}

}  // namespace ParmTests
