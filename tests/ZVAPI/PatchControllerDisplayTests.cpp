/*
 * Draws envelope and level-scaling displays into lists of path commands and compares them as text.
 * A Display takes values keyed by path and returns commands in coordinates based on the unit
 * square. The helpers commands and draw flatten the nested command variants, so a whole shape
 * reads as one list. Further tests look into the layers of a Flex display, the conversion of raw
 * curve numbers, and the maps that scale a value and name the key it is displayed under.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "ZVAPI/Pages/PatchControllerDisplay.h"
#include "ZVAPI/Vocabulary/NumberFormat.h"
#include "ZVAPI/Vocabulary/Overloaded.h"

// Names of this file stay its own where test files are compiled together.
namespace PatchControllerDisplayTests {

using namespace zv;
using namespace zv::sp;
using Display = PatchControllerDisplay;
using Curve = Display::LevelScalingCurve;
using Strings = std::vector<std::string>;

namespace {

// Rounding residue near zero becomes 0, and so does a negative zero, which "%g" would write as -0.
std::string num(double x) { return formatNumber("%g", std::abs(x) < 1e-12 ? 0.0 : x); }
std::string point(DisplayPoint p) { return num(p.x) + " " + num(p.y); }

// Path commands as short texts: "M x y", "L x y", "C x y / c1 / c2", "A S sx sy, T tx ty".
Strings commands(const std::vector<Display::PathCommand>& list) {
  Strings out;
  for (const auto& c : list) {
    out.push_back(std::visit(
        Overloaded{
            [](const Display::PathCommand::Move& m) { return "M " + point(m.to); },
            [](const Display::PathCommand::AddLine& l) { return "L " + point(l.to); },
            [](const Display::PathCommand::AddCurve& c) { return "C " + point(c.to) + " / " + point(c.controlPoint1) + " / " + point(c.controlPoint2); },
            [](const Display::PathCommand::AddWeightedCurve& w) { return "W " + point(w.to) + " " + num(w.weight); },
            [](const Display::PathCommand::Apply& a) {
              std::string s = "A";
              for (const auto& t : a.commands) {
                s += std::visit(Overloaded{
                                    [](const Display::AffineTransformCommand::ScaledBy& b) { return " S " + num(b.x) + " " + num(b.y); },
                                    [](const Display::AffineTransformCommand::TranslatedBy& b) {
                                      return " T " + num(b.x) + " " + num(b.y);
                                    },
                                },
                                t.kind);
              }
              return s;
            },
        },
        c.kind));
  }
  return out;
}

Strings draw(const Display& display, const DisplayValues& values = {}) { return commands(display.commands(values)); }

}  // namespace

TEST(PatchControllerDisplay, FixedSegmentEnvelopes) {
  // With no values the times and the sustain level are 0, yet the sustain segment keeps its width
  // of 0.25.
  EXPECT_EQ(draw(Display::adsrEnv()), (Strings{"M 0 0", "L 0 1", "L 0 0", "L 0.25 0", "L 0.25 0"}));
  // Four segments of 0.25: at 1, attack, decay and release fill theirs, and the sustain line holds
  // its level from 0.5 to 0.75.
  EXPECT_EQ(draw(Display::adsrEnv(), {{{attack}, 1}, {{decay}, 1}, {{sustain}, 0.5}, {{release}, 1}}),
            (Strings{"M 0 0", "L 0.25 1", "L 0.5 0.5", "L 0.75 0.5", "L 1 0"}));
  const DisplayValues all{{{attack}, 1}, {{hold}, 1}, {{delay}, 1}, {{decay}, 1}, {{sustain}, 0.5}, {{release}, 1}};
  // One map serves both five-segment shapes: the first uses hold and ignores delay, the second
  // does the reverse.
  EXPECT_EQ(draw(Display::ahdsrEnv(), all), (Strings{"M 0 0", "L 0.2 1", "L 0.4 1", "L 0.6 0.5", "L 0.8 0.5", "L 1 0"}));
  EXPECT_EQ(draw(Display::dadsrEnv(), all), (Strings{"M 0 0", "L 0.2 0", "L 0.4 1", "L 0.6 0.5", "L 0.8 0.5", "L 1 0"}));
  EXPECT_EQ(draw(Display::ahdsrEnv()), (Strings{"M 0 0", "L 0 1", "L 0 1", "L 0 0", "L 0.2 0", "L 0.2 0"}));

  // Values that are no numbers read as their defaults.
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(draw(Display::adsrEnv(), {{{attack}, nan}, {{decay}, inf}, {{sustain}, -inf}}), draw(Display::adsrEnv()));
}

TEST(PatchControllerDisplay, RateLevelEnvelopes) {
  const DisplayValues values{{{rate, i(0)}, 0.5}, {{level, i(0)}, 1},   {{rate, i(1)}, 0},   {{level, i(1)}, 0.5},
                             {{rate, i(2)}, 1},   {{level, i(2)}, 0.5}, {{rate, i(3)}, 0.5}, {{level, i(3)}, 0},
                             {{start, level}, 0.25}};
  // Sustain at point 2: five segments of 0.2, the level held one segment after point 2.
  EXPECT_EQ(draw(Display::rateLevelEnv(4, 2, false), values),
            (Strings{"M -0.05 -0.05", "L 0 0.25", "L 0.1 1", "L 0.3 0.5", "L 0.3 0.5", "L 0.5 0.5", "L 0.6 0", "L 1 0", "L 1.05 -0.05"}));
  // Sustain beyond the points: four segments of 0.25, no hold.
  for (int sustain : {4, 9}) {
    // Rates 0.5, 0, 1 and 0.5 take 0.125, 0.25, 0 and 0.125 of the width, so the last point is at
    // 0.5.
    EXPECT_EQ(draw(Display::rateLevelEnv(4, sustain, false), values),
              (Strings{"M -0.05 -0.05", "L 0 0.25", "L 0.125 1", "L 0.375 0.5", "L 0.375 0.5", "L 0.5 0", "L 1 0", "L 1.05 -0.05"}));
  }
  // No sustain: five segments, no hold; the closing line covers the rest.
  EXPECT_EQ(draw(Display::rateLevelEnv(4, -1, false), values),
            (Strings{"M -0.05 -0.05", "L 0 0.25", "L 0.1 1", "L 0.3 0.5", "L 0.3 0.5", "L 0.4 0", "L 1 0", "L 1.05 -0.05"}));
  // No points: start, across, down. A gain scales every level; an absent gain is 1.
  EXPECT_EQ(draw(Display::rateLevelEnv(0, 0, false), {{{start, level}, 0.5}, {{gain}, 0.5}}),
            (Strings{"M -0.05 -0.05", "L 0 0.25", "L 1 0.25", "L 1.05 -0.05"}));
  EXPECT_EQ(draw(Display::rateLevelEnv(0, -1, false), {{{start, level}, 0.5}}),
            (Strings{"M -0.05 -0.05", "L 0 0.5", "L 1 0.5", "L 1.05 -0.05"}));
  // A negative count draws as none.
  EXPECT_EQ(draw(Display::rateLevelEnv(-3, 0, false)), draw(Display::rateLevelEnv(0, 0, false)));

  // Times advance by their own value.
  EXPECT_EQ(draw(Display::timeLevelEnv(2, 0, false), {{{sp::time, i(0)}, 1}, {{level, i(0)}, 1}, {{sp::time, i(1)}, 0.5}}),
            (Strings{"M -0.05 -0.05", "L 0 0", "L 0.333333 1", "L 0.666667 1", "L 0.833333 0", "L 1 0", "L 1.05 -0.05"}));
}

TEST(PatchControllerDisplay, BipolarEnvelopesScaleIntoTheSquare) {
  for (const auto& display : {Display::rateLevelEnv(2, 0, true), Display::timeLevelEnv(2, 0, true)}) {
    const auto drawn = display.commands({});
    const auto plain = draw(display);
    ASSERT_EQ(plain.back(), "A S 1 0.5 T 0 1");
    // Exactly one transform, after the closing line.
    EXPECT_EQ(plain[plain.size() - 2], "L 1.05 -0.05");
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(), [](const std::string& s) { return s[0] == 'A'; }), 1);
    // Listed as scale, then translate, the steps act on a point in the opposite order: y becomes
    // (y + 1) * 0.5, which maps -1..1 to 0..1. Acting as listed they would give y * 0.5 + 1 and
    // send 1 to 1.5.
    const auto t = Display::AffineTransform::of(drawn.back().get<Display::PathCommand::Apply>()->commands);
    EXPECT_EQ(t.apply({0.3, -1}), (DisplayPoint{0.3, 0}));
    EXPECT_EQ(t.apply({0.3, 0}), (DisplayPoint{0.3, 0.5}));
    EXPECT_EQ(t.apply({0.3, 1}), (DisplayPoint{0.3, 1}));
  }
  EXPECT_NE(draw(Display::rateLevelEnv(2, 0, false)).back()[0], 'A');
}

TEST(PatchControllerDisplay, LevelScalingLayers) {
  const auto display = Display::levelScaling();
  const auto* flex = display.get<Display::Flex>();
  ASSERT_TRUE(flex);
  ASSERT_EQ(flex->layers.size(), 3u);
  // tie makes a tuple of references, so the names refer to the display's own layers. Their order
  // is part of what is tested: centre line, break line, curve.
  const auto& [centre, breakLayer, curve] = std::tie(flex->layers[0], flex->layers[1], flex->layers[2]);
  EXPECT_EQ(centre.key, (SynthPath{x}));
  EXPECT_EQ(centre.stroke, Display::Color::label);
  EXPECT_FALSE(centre.fill);
  EXPECT_EQ(centre.lineWidth, 1);
  EXPECT_EQ(centre.dashPattern, (std::vector<double>{2, 3}));
  EXPECT_EQ(commands(centre.fn({})), (Strings{"M 0 0.5", "L 1 0.5"}));
  EXPECT_EQ(breakLayer.key, (SynthPath{y}));
  EXPECT_EQ(breakLayer.stroke, Display::Color::label);
  EXPECT_EQ(breakLayer.lineWidth, 1);
  EXPECT_FALSE(breakLayer.dashPattern);
  EXPECT_EQ(commands(breakLayer.fn({{{sp::brk, pt}, 0.3}})), (Strings{"M 0.3 0", "L 0.3 1"}));
  EXPECT_EQ(curve.key, (SynthPath{level}));
  EXPECT_EQ(curve.stroke, Display::Color::value);
  EXPECT_FALSE(curve.fill);
  EXPECT_EQ(curve.lineWidth, 3);
  EXPECT_FALSE(curve.dashPattern);

  // A structured binding cannot be captured by clang 14.
  auto scaling = [&, &curveLayer = flex->layers[2]](double leftCurve, double rightCurve) {
    // Both sides start at the break, here 0.5, and at half height. The depths stay at 1 on the
    // left and 0.5 on the right, so differences between calls come from the curve numbers alone.
    return commands(curveLayer.fn({{{sp::brk, pt}, 0.5},
                              {{sp::left, sp::curve}, leftCurve},
                              {{sp::left, depth}, 1},
                              {{sp::right, sp::curve}, rightCurve},
                              {{sp::right, depth}, 0.5}}));
  };
  // The end lies half the depth away from the middle. Kind 0 is a line down, so the left ends at
  // 0.5 - 1 * 0.5 = 0; kind 3 is a line up, so the right ends at 0.5 + 0.5 * 0.5 = 0.75.
  EXPECT_EQ(scaling(0, 3), (Strings{"M 0.5 0.5", "L 0 0", "M 0.5 0.5", "L 1 0.75"}));
  EXPECT_EQ(scaling(3, 0), (Strings{"M 0.5 0.5", "L 0 1", "M 0.5 0.5", "L 1 0.25"}));
  // Kinds 1 and 2 are the curved forms of down and up. Both control points coincide, three
  // quarters of the way from the break to the edge and still at half height: 0.5 - 0.75 * 0.5 =
  // 0.125 on the left, 0.875 on the right.
  EXPECT_EQ(scaling(2, 1), (Strings{"M 0.5 0.5", "C 0 1 / 0.125 0.5 / 0.125 0.5", "M 0.5 0.5", "C 1 0.25 / 0.875 0.5 / 0.875 0.5"}));
  // Curve values are truncated; unknown kinds and values that are no numbers draw negative linear.
  EXPECT_EQ(scaling(1.7, 2.9), scaling(1, 2));
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double odd : {7.0, -1.0, nan, inf, -inf, 1e300}) EXPECT_EQ(scaling(odd, odd), scaling(0, 0)) << odd;
  // Every layer together, in order.
  EXPECT_EQ(draw(display).size(), 2u + 2u + 4u);
}

TEST(PatchControllerDisplay, LevelScalingCurveKinds) {
  // The raw numbers 0 to 3 are the enumerator values themselves, so reordering the enumerators
  // would change what a raw number draws.
  for (int raw = 0; raw < 4; ++raw) EXPECT_EQ(static_cast<int>(*Display::levelScalingCurve(raw)), raw);
  EXPECT_FALSE(Display::levelScalingCurve(4));
  EXPECT_FALSE(Display::levelScalingCurve(-1));
  EXPECT_EQ(Display::levelScalingCurve(1.7), Curve::negativeExponential);
  // The fraction is dropped toward zero before the range counts, so -0.5 becomes 0 and is accepted
  // while -1 is not.
  EXPECT_EQ(Display::levelScalingCurve(-0.5), Curve::negativeLinear);
  EXPECT_FALSE(Display::levelScalingCurve(std::numeric_limits<double>::quiet_NaN()));
  // 1e20 does not fit an int; it gives no curve, as NaN does.
  EXPECT_FALSE(Display::levelScalingCurve(1e20));
}

TEST(PatchControllerDisplay, DisplayMaps) {
  using Map = PatchControllerDisplayMap;
  EXPECT_DOUBLE_EQ(Map::ident({level}).map(42), 42);
  // The second argument is the display key, absent here, and the third is the maximum: 99 / 99
  // gives 1.
  EXPECT_DOUBLE_EQ(Map::unit({level}, std::nullopt, 99).map(99), 1);
  EXPECT_DOUBLE_EQ(Map::unit({level}, std::nullopt, 99).map(0), 0);
  EXPECT_DOUBLE_EQ(Map::constant({gain}, 0.7).map(5), 0.7);

  // Prefixing keeps the display key: the old destination, else the old path.
  const auto moved = Map::unit({attack}, std::nullopt, 127).srcPrefix({env, i(0)});
  ASSERT_TRUE(moved.get<Map::Src>());
  EXPECT_EQ(moved.get<Map::Src>()->path, (SynthPath{env, i(0), attack}));
  EXPECT_EQ(moved.get<Map::Src>()->dest, (SynthPath{attack}));
  EXPECT_DOUBLE_EQ(moved.map(127), 1);
  // The key x was given here, so the prefix changes the source path alone.
  const auto kept = Map::ident({attack}, SynthPath{x}).srcPrefix({env});
  EXPECT_EQ(kept.get<Map::Src>()->path, (SynthPath{env, attack}));
  EXPECT_EQ(kept.displayKey(), (SynthPath{x}));
  const auto fixed = Map::constant({gain}, 2).srcPrefix({env});
  // A constant reads no source value, and its path is left without the prefix.
  EXPECT_EQ(fixed.get<Map::Const>()->path, (SynthPath{gain}));

  const auto joined = PatchControllerDisplayMaps{Map::ident({x})} << PatchControllerDisplayMaps{Map::ident({y}), Map::constant({z}, 1)};
  ASSERT_EQ(joined.size(), 3u);
  EXPECT_EQ(joined[0].displayKey(), (SynthPath{x}));
  EXPECT_EQ(joined[2].displayKey(), (SynthPath{z}));
}

}  // namespace PatchControllerDisplayTests
