// The envelope drawings of the SY77/TG77 pages and the display maps that feed them.

#include <cmath>
#include <limits>
#include <numbers>

#include "Omberly/TG77/TG77Pages.h"
#include "Omberly/TG77/TG77Voice.h"
#include "ZVAPI/Trusses/SinglePatchTruss.h"

namespace Omberly::TG77 {

using namespace zv;
using namespace zv::sp;

namespace {

using Display = PatchControllerDisplay;
using PathCommand = Display::PathCommand;
using Transform = Display::AffineTransformCommand;
using DisplayMap = PatchControllerDisplayMap;

// Used when no sustain point is given. As long as it is not below the number of points, no point
// index equals it, so no plateau is drawn, no room is reserved for one and the sustain layer gets
// no line.
constexpr int noSustain = 1000;

std::optional<double> valueOf(const DisplayValues& values, const SynthPath& key) {
  const auto it = values.find(key);
  return it == values.end() ? std::nullopt : std::optional<double>(it->second);
}

double valueOr(const DisplayValues& values, const SynthPath& key, double fallback) { return valueOf(values, key).value_or(fallback); }

/// A display value that must be a whole number; one that is no number at all, or beyond
/// what an int holds, counts as absent rather than being converted.
std::optional<int> wholeValue(const DisplayValues& values, const SynthPath& key) {
  const auto v = valueOf(values, key);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  // The fraction is dropped before the range test, and the test comes before the cast because
  // casting a double beyond int's range is undefined. 2147483647.5 truncates to the largest int
  // and is kept; 2147483648 counts as absent.
  const double t = std::trunc(*v);
  if (t < static_cast<double>(std::numeric_limits<int>::min()) || t > static_cast<double>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  return static_cast<int>(t);
}

/// What one drawing of an envelope is made from.
struct Prm {
  int totalPoints = 0;
  int sustain = noSustain;
  // The drawing's x axis runs from 0 to 1, and this is one segment's share of it. Hold time,
  // plateaus and rate-driven segments are all scaled by it.
  double segWidth = 0;
  double gain = 1;
  double yScale = 1;
  double holdTime = 0;
  double startLevel = 0;
  // A copy rather than a reference, because amp() overwrites some entries before the commands are
  // made.
  DisplayValues values;
  int pointCount = 0;
  int releaseCount = 0;
  bool bipolar = false;

  static Prm common(int pointCount, bool bipolar, int releaseCount, const DisplayValues& values) {
    Prm p;
    p.totalPoints = pointCount + releaseCount;
    p.sustain = wholeValue(values, {sp::sustain}).value_or(noSustain);
    // A sustain point inside the envelope adds one segment of room for its plateau. Four points,
    // one release point and sustain 3 make 4 + 1 + 1 = 6 segments, so each is 1/6 wide; without a
    // sustain they are 1/5 wide. The test on the next line keeps an envelope without points from
    // dividing by zero.
    const int segments = p.totalPoints + (p.sustain < p.totalPoints ? 1 : 0);
    p.segWidth = segments > 0 ? 1.0 / segments : 1.0;
    p.gain = valueOr(values, {level}, 1.0);
    p.yScale = p.gain;
    p.values = values;
    p.pointCount = pointCount;
    p.releaseCount = releaseCount;
    p.bipolar = bipolar;
    return p;
  }

  static Prm env(int pointCount, bool bipolar, int releaseCount, const DisplayValues& values) {
    Prm p = common(pointCount, bipolar, releaseCount, values);
    p.holdTime = valueOr(values, {hold, sp::time}, 0);
    p.startLevel = valueOr(values, {start, level}, 0);
    return p;
  }

  // Unlike env(), this reads neither a hold time nor a start level from the display values: point
  // 0 is set to full level, and the mode decides whether the drawing rises to it from zero or
  // begins there.
  static Prm amp(int pointCount, bool bipolar, int releaseCount, const DisplayValues& values) {
    Prm p = common(pointCount, bipolar, releaseCount, values);
    const int mode = wholeValue(values, {sp::mode}).value_or(0);
    p.values[{level, i(0)}] = 1.0;
    if (mode == 1) {
      // In mode 1 the first rate serves as the hold time, so it has to be read before the next
      // line replaces it. With start level and point 0 both at 1.0, the first segment has no width
      // and the hold alone is seen before point 1.
      p.holdTime = valueOr(values, {rate, i(0)}, 0);
      p.values[{rate, i(0)}] = 1.0;
      p.startLevel = 1.0;
    }
    return p;
  }

  /// How far a segment from level `from` to `to` reaches at the rate stored under `rateKey`.
  double advance(double from, double to, const SynthPath& rateKey) const {
    const auto r = valueOf(values, rateKey);
    // The rate is turned into the slope of the segment, 0 to 1 spanning 0 to 90 degrees. At 0.5
    // the tangent is 1, so a change of one full level takes exactly one segment width, and half a
    // level takes half of one. The limits keep the tangent away from zero, which would divide by
    // zero, and away from the pole at 90 degrees. A missing rate is drawn as the slowest one.
    double angle = 0.0001 * std::numbers::pi / 2;
    if (r) angle = (*r >= 0.999 ? 0.999 : std::max(*r, 0.0001)) * std::numbers::pi / 2;
    return std::abs(to - from) / std::tan(angle) * segWidth;
  }

  static PathCommand bipolarTransform() { return PathCommand::apply({Transform::scaledBy(1.0, 0.5), Transform::translatedBy(0.0, 1.0)}); }

  // Builds the outline by walking the points with a running x and the previous level l, since a
  // segment's width depends on the level it starts from. sustainCommands() repeats the walk over
  // the key-on points, so a change to the stepping here has to be made there too.
  std::vector<PathCommand> envCommands() const {
    std::vector<PathCommand> out;
    double l = startLevel * gain;
    // The outline starts and ends 0.05 outside the 0 to 1 range, which puts its two lower corners
    // beyond the edges of the drawing.
    out.push_back(PathCommand::move({-0.05, -0.05}));
    out.push_back(PathCommand::addLine({0, yScale * l}));
    double x = holdTime * segWidth;
    double y = yScale * l;
    out.push_back(PathCommand::addLine({x, y}));
    for (int n = 0; n < pointCount; ++n) {
      const double next = valueOr(values, {level, i(n)}, 0) * gain;
      x += advance(l, next, {rate, i(n)});
      y = yScale * next;
      out.push_back(PathCommand::addLine({x, y}));
      l = next;
    }
    // A sustain on the last key-on point holds its level for one segment, the one common() made
    // room for, so that the release starts after it.
    if (sustain == pointCount - 1) {
      x += segWidth;
      out.push_back(PathCommand::addLine({x, y}));
    }
    for (int n = 0; n < releaseCount; ++n) {
      const double next = valueOr(values, {release, level, i(n)}, 0) * gain;
      x += advance(l, next, {release, rate, i(n)});
      y = yScale * next;
      out.push_back(PathCommand::addLine({x, y}));
      l = next;
      if (n == sustain) {
        x += segWidth;
        out.push_back(PathCommand::addLine({x, y}));
      }
    }
    // The last level is carried on to the right edge before the outline drops away.
    out.push_back(PathCommand::addLine({1.0, y}));
    out.push_back(PathCommand::addLine({1.05, -0.05}));
    if (bipolar) out.push_back(bipolarTransform());
    return out;
  }

  // Makes only the part from the sustain point onward. With four points and sustain 2 it moves to
  // point 2 and draws a line to point 3; with sustain 3 it moves to point 3 and draws the plateau
  // after the loop.
  std::vector<PathCommand> sustainCommands() const {
    std::vector<PathCommand> out;
    double l = startLevel * gain;
    double x = holdTime * segWidth;
    double y = yScale * l;
    for (int n = 0; n < pointCount; ++n) {
      const double next = valueOr(values, {level, i(n)}, 0) * gain;
      x += advance(l, next, {rate, i(n)});
      y = yScale * next;
      if (n == sustain) {
        out.push_back(PathCommand::move({x, y}));
      } else if (n > sustain) {
        out.push_back(PathCommand::addLine({x, y}));
      }
      l = next;
    }
    if (sustain == pointCount - 1) out.push_back(PathCommand::addLine({x + segWidth, y}));
    // The same transform as on the outline, so that this line stays on top of it.
    if (bipolar) out.push_back(bipolarTransform());
    return out;
  }
};

using PrmInit = Prm (*)(int, bool, int, const DisplayValues&);

// Both layers derive their own Prm from the same values through the same init, which is what keeps
// the thick sustain line aligned with the outline beneath it. The arguments are captured by value
// because the layers run long after this call has returned.
Display envDisplay(PrmInit init, int pointCount, bool bipolar, int releaseCount) {
  return Display::flex({
      PatchControllerDisplayLayer::l({env}, Display::Color::value, Display::Color::value, 1.0, std::nullopt,
                                     [=](const DisplayValues& v) { return init(pointCount, bipolar, releaseCount, v).envCommands(); }),
      PatchControllerDisplayLayer::l({sp::sustain}, Display::Color::value, std::nullopt, 3.0, std::nullopt,
                                     [=](const DisplayValues& v) { return init(pointCount, bipolar, releaseCount, v).sustainCommands(); }),
  });
}

}  // namespace

Display tg77Env(int pointCount, bool bipolar, int releaseCount) { return envDisplay(&Prm::env, pointCount, bipolar, releaseCount); }

Display tg77AmpEnv(int pointCount, bool bipolar, int releaseCount) { return envDisplay(&Prm::amp, pointCount, bipolar, releaseCount); }

// Maps 0 to 63 onto 1/64 to 1: 0 gives 0.015625, 31 gives 0.5 and 63 gives 1. Adding one first
// keeps the slowest rate above zero.
double displayRate(double x) { return (x + 1.0) * 0.015625; }

// The offset is the stored value drawn as zero. With offset 0, 63 gives 1; with offset 64, 127
// gives 1 and 1 gives -1, the range a bipolar envelope needs.
double displayLevel(double x, double offset) { return (x - offset) / 63; }

std::vector<DisplayMap> envPointMaps(int n, double levelOffset) {
  return {DisplayMap::src({rate, i(n)}, std::nullopt, &displayRate),
          DisplayMap::src({level, i(n)}, std::nullopt, [levelOffset](double x) { return displayLevel(x, levelOffset); })};
}

std::vector<DisplayMap> releasePointMaps(int n, double levelOffset) {
  return {DisplayMap::src({release, rate, i(n)}, std::nullopt, &displayRate),
          DisplayMap::src({release, level, i(n)}, std::nullopt, [levelOffset](double x) { return displayLevel(x, levelOffset); })};
}

// Collects the keys from element 0 alone and strips the leading element, index and kind, so the
// results can be put behind the prefix of another element. The size test comes first because the
// comparison needs three items.
std::vector<SynthPath> elementParmPaths(SynthPathItem kind) {
  const SynthPath head{element, i(0), kind};
  std::vector<SynthPath> out;
  for (const auto& [path, parm] : voicePatchTruss()->parms) {
    if (path.size() >= 3 && path.prefix(2) == head) out.push_back(path.subpath(3));
  }
  return out;
}

// Counts from 1 on screen while n counts from 0: n = 0 with prefix "L" gives "L1".
std::string numberedLabel(int n, const std::string& prefix) { return prefix + std::to_string(n + 1); }

PatchControllerPanelItem levelScalingKnob(int n, const std::string& prefix, SynthPathItem item) {
  return PatchControllerPanelItem::knob(numberedLabel(n, prefix), SynthPath{level, scale, item, i(n)});
}

}  // namespace Omberly::TG77
