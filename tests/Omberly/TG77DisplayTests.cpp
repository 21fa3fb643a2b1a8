#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <vector>

#include "Omberly/TG77/TG77Pages.h"
#include "ZVAPI/Pages/PatchControllerDisplay.h"

// Names of this file stay its own where test files are compiled together.
namespace TG77DisplayTests {

using namespace zv;
using namespace zv::sp;
using namespace Omberly::TG77;
using Display = PatchControllerDisplay;
using Cmd = Display::PathCommand;

namespace {

std::vector<Cmd> layer(const Display& display, std::size_t k, const DisplayValues& values) {
  const auto* flex = display.get<Display::Flex>();
  EXPECT_NE(flex, nullptr);
  if (!flex || flex->layers.size() <= k) return {};
  return flex->layers[k].fn(values);
}
std::vector<Cmd> outline(const Display& d, const DisplayValues& v) { return layer(d, 0, v); }
std::vector<Cmd> marker(const Display& d, const DisplayValues& v) { return layer(d, 1, v); }

/// Where a move or line command goes; nothing for a transform.
std::optional<DisplayPoint> pointOf(const Cmd& c) {
  if (const auto* m = c.get<Cmd::Move>()) return m->to;
  if (const auto* l = c.get<Cmd::AddLine>()) return l->to;
  return std::nullopt;
}

void expectPoint(const Cmd& c, double x, double y, bool move = false) {
  const auto p = pointOf(c);
  ASSERT_TRUE(p);
  EXPECT_EQ(c.get<Cmd::Move>() != nullptr, move);
  EXPECT_NEAR(p->x, x, 1e-9);
  EXPECT_NEAR(p->y, y, 1e-9);
}

/// Sloped segments as steep as a rate of 1 makes them, so points keep near their x.
DisplayValues steepLevels(const std::vector<double>& levels, const std::vector<double>& releases) {
  DisplayValues v;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    v[{level, i(static_cast<int>(k))}] = levels[k];
    v[{rate, i(static_cast<int>(k))}] = 1.0;
  }
  for (std::size_t k = 0; k < releases.size(); ++k) {
    v[{release, level, i(static_cast<int>(k))}] = releases[k];
    v[{release, rate, i(static_cast<int>(k))}] = 1.0;
  }
  return v;
}

}  // namespace

TEST(TG77EnvDisplay, LayersAndEmptyValues) {
  const Display d = tg77Env(4, false, 2);
  const auto* flex = d.get<Display::Flex>();
  ASSERT_NE(flex, nullptr);
  ASSERT_EQ(flex->layers.size(), 2u);
  EXPECT_EQ(flex->layers[0].key, SynthPath{env});
  EXPECT_EQ(flex->layers[0].fill, Display::Color::value);
  EXPECT_EQ(flex->layers[0].lineWidth, 1.0);
  EXPECT_EQ(flex->layers[1].key, SynthPath{sustain});
  EXPECT_FALSE(flex->layers[1].fill);
  EXPECT_EQ(flex->layers[1].lineWidth, 3.0);

  const auto cmds = outline(d, {});
  // Start, hold, four points and two release points, all at the origin; then the end.
  ASSERT_EQ(cmds.size(), 11u);
  expectPoint(cmds[0], -0.05, -0.05, true);
  for (std::size_t k = 1; k <= 8; ++k) expectPoint(cmds[k], 0, 0);
  expectPoint(cmds[9], 1.0, 0);
  expectPoint(cmds[10], 1.05, -0.05);
  EXPECT_TRUE(marker(d, {}).empty());
}

TEST(TG77EnvDisplay, SustainPoints) {
  const Display d = tg77Env(4, false, 2);
  DisplayValues v = steepLevels({0.9, 0.5, 0.7, 0.4}, {0.2, 0.0});
  v[{sustain}] = 3;
  auto cmds = outline(d, v);
  // The sustain after the last point holds its level one segment of 1/7 wide.
  ASSERT_EQ(cmds.size(), 12u);
  const auto p3 = pointOf(cmds[6]);
  ASSERT_TRUE(p3);
  expectPoint(cmds[7], p3->x + 1.0 / 7, 0.4);
  auto mark = marker(d, v);
  ASSERT_EQ(mark.size(), 2u);
  expectPoint(mark[0], p3->x, 0.4, true);
  expectPoint(mark[1], p3->x + 1.0 / 7, 0.4);

  v[{sustain}] = 0;
  cmds = outline(d, v);
  ASSERT_EQ(cmds.size(), 12u);
  // No hold after point 3: the release starts at once, and release point 0 is held.
  const auto r0 = pointOf(cmds[7]);
  ASSERT_TRUE(r0);
  EXPECT_NEAR(r0->y, 0.2, 1e-12);
  expectPoint(cmds[8], r0->x + 1.0 / 7, 0.2);
  mark = marker(d, v);
  ASSERT_EQ(mark.size(), 4u);
  EXPECT_NE(mark[0].get<Cmd::Move>(), nullptr);
  for (std::size_t k = 0; k < 4; ++k) {
    const auto drawn = pointOf(cmds[3 + k]);
    ASSERT_TRUE(drawn);
    expectPoint(mark[k], drawn->x, drawn->y, k == 0);
  }

  // A sustain that is no number counts as none rather than being converted.
  for (double odd : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
    v[{sustain}] = odd;
    EXPECT_EQ(outline(d, v).size(), 11u);
    EXPECT_TRUE(marker(d, v).empty());
  }
}

TEST(TG77EnvDisplay, RateAngles) {
  const Display d = tg77Env(1, false, 0);
  DisplayValues v{{{level, i(0)}, 1.0}, {{rate, i(0)}, 1.0}};
  auto x = pointOf(outline(d, v)[3])->x;
  EXPECT_NEAR(x, 1.0 / std::tan(0.999 * std::numbers::pi / 2), 1e-12);
  v[{rate, i(0)}] = 0.5;
  x = pointOf(outline(d, v)[3])->x;
  EXPECT_NEAR(x, 1.0 / std::tan(0.5 * std::numbers::pi / 2), 1e-12);
  v.erase({rate, i(0)});
  x = pointOf(outline(d, v)[3])->x;
  EXPECT_NEAR(x, 1.0 / std::tan(0.0001 * std::numbers::pi / 2), 1e-6);
  v[{rate, i(0)}] = 0;
  EXPECT_NEAR(pointOf(outline(d, v)[3])->x, x, 1e-6);
}

TEST(TG77EnvDisplay, HoldStartGainAndBipolar) {
  const Display d = tg77Env(2, false, 0);
  DisplayValues v = steepLevels({0.8, 0.4}, {});
  v[{level}] = 0.5;
  v[{start, level}] = 0.6;
  v[{hold, sp::time}] = 1.5;
  auto cmds = outline(d, v);
  // Each level drawn at level × gain × yScale: a quarter of it at gain 0.5.
  expectPoint(cmds[1], 0, 0.15);
  expectPoint(cmds[2], 1.5 * 0.5, 0.15);
  EXPECT_NEAR(pointOf(cmds[3])->y, 0.2, 1e-12);
  EXPECT_NEAR(pointOf(cmds[4])->y, 0.1, 1e-12);

  const auto bipolar = outline(tg77Env(2, true, 0), v);
  const auto* last = bipolar.back().get<Cmd::Apply>();
  ASSERT_NE(last, nullptr);
  ASSERT_EQ(last->commands.size(), 2u);
  const auto* scale = std::get_if<Display::AffineTransformCommand::ScaledBy>(&last->commands[0].kind);
  const auto* move = std::get_if<Display::AffineTransformCommand::TranslatedBy>(&last->commands[1].kind);
  ASSERT_TRUE(scale && move);
  EXPECT_EQ(scale->x, 1.0);
  EXPECT_EQ(scale->y, 0.5);
  EXPECT_EQ(move->x, 0.0);
  EXPECT_EQ(move->y, 1.0);
  // A level of 0 lands in the middle of the height.
  EXPECT_NEAR(Display::AffineTransform::of(last->commands).apply({0.3, 0}).y, 0.5, 1e-12);
}

TEST(TG77AmpEnvDisplay, FirstLevelAndHoldMode) {
  const Display d = tg77AmpEnv(4, false, 1);
  DisplayValues v = steepLevels({0.1, 0.5, 0.7, 0.3}, {0.0});
  v[{sustain}] = 2;
  v[{sp::mode}] = 1;
  v[{rate, i(0)}] = 0.25;
  auto cmds = outline(d, v);
  // Starts at full level and holds it 0.25 segment widths (1/6 each), then point 0 at full.
  expectPoint(cmds[1], 0, 1);
  expectPoint(cmds[2], 0.25 / 6, 1);
  expectPoint(cmds[3], 0.25 / 6, 1);

  v[{sp::mode}] = 0;
  cmds = outline(d, v);
  expectPoint(cmds[1], 0, 0);
  expectPoint(cmds[2], 0, 0);
  // Rises from 0 to full at the slope of rate 0.
  expectPoint(cmds[3], 1.0 / std::tan(0.25 * std::numbers::pi / 2) / 6, 1);

  // Nothing known: the rise to full takes the slowest slope, far past the right edge.
  cmds = outline(d, {});
  EXPECT_EQ(pointOf(cmds[3])->y, 1.0);
  EXPECT_GT(pointOf(cmds[3])->x, 100.0);
  // A mode that is no number counts as none.
  v[{sp::mode}] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(pointOf(outline(d, v)[1])->y, 0.0);
  // The start level of other envelopes means nothing here.
  v[{start, level}] = 0.5;
  EXPECT_EQ(pointOf(outline(d, v)[1])->y, 0.0);
}

TEST(TG77DisplayMaps, RatesLevelsAndPointMaps) {
  EXPECT_DOUBLE_EQ(displayRate(0), 1.0 / 64);
  EXPECT_DOUBLE_EQ(displayRate(63), 1.0);
  EXPECT_DOUBLE_EQ(displayLevel(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(displayLevel(63, 0), 1.0);
  EXPECT_DOUBLE_EQ(displayLevel(64, 64), 0.0);
  EXPECT_DOUBLE_EQ(displayLevel(127, 64), 1.0);
  EXPECT_DOUBLE_EQ(displayLevel(0, 64), -64.0 / 63);

  const auto maps = envPointMaps(2, 64);
  ASSERT_EQ(maps.size(), 2u);
  EXPECT_EQ(maps[0].displayKey(), (SynthPath{rate, i(2)}));
  EXPECT_DOUBLE_EQ(maps[0].map(63), 1.0);
  EXPECT_EQ(maps[1].displayKey(), (SynthPath{level, i(2)}));
  EXPECT_DOUBLE_EQ(maps[1].map(0), -64.0 / 63);
  const auto releases = releasePointMaps(1, 0);
  ASSERT_EQ(releases.size(), 2u);
  EXPECT_EQ(releases[0].displayKey(), (SynthPath{release, rate, i(1)}));
  EXPECT_EQ(releases[1].displayKey(), (SynthPath{release, level, i(1)}));
  EXPECT_DOUBLE_EQ(releases[1].map(63), 1.0);
}

TEST(TG77DisplayMaps, ElementParmPaths) {
  const auto wavePaths = elementParmPaths(wave);
  EXPECT_EQ(wavePaths.size(), 98u);
  const std::set<SynthPath> waves(wavePaths.begin(), wavePaths.end());
  for (const SynthPath& p : {SynthPath{src}, SynthPath{wave}, SynthPath{freq, sp::mode}, SynthPath{fixed, note},
                             SynthPath{pitch, env, level, i(-1)}, SynthPath{pitch, env, rate, i(0)}, SynthPath{lfo, i(0), wave},
                             SynthPath{amp, env, sp::mode}, SynthPath{filter, i(1), cutoff}}) {
    EXPECT_TRUE(waves.count(p)) << p.stringPath();
  }
  const auto fmPaths = elementParmPaths(fm);
  EXPECT_EQ(fmPaths.size(), 348u);
  const std::set<SynthPath> fms(fmPaths.begin(), fmPaths.end());
  EXPECT_TRUE(fms.count({op, i(5), level}));
  EXPECT_TRUE(fms.count({common, algo}));
  for (const auto& p : wavePaths) {
    EXPECT_NE(p.front(), element) << p.stringPath();
    EXPECT_NE(p.front(), op) << p.stringPath();
  }
  for (const auto& p : fmPaths) EXPECT_NE(p.front(), element) << p.stringPath();
  EXPECT_TRUE(elementParmPaths(volume).empty());
}

}  // namespace TG77DisplayTests
