/*
 * Builds envelope and scaling-curve drawings as path commands in the unit square, and the maps
 * that turn parameter values into the display values those drawings read. A ready-made display
 * holds functions that commands() runs with the values of the moment, so a closure keeps just its
 * settings. The drawings read values through one helper that replaces absent or non-finite ones
 * but does not clamp, so an out-of-range value moves points outside the square. Maps and drawings
 * meet only in the display keys, which must agree on both sides.
 */
#include "ZVAPI/Pages/PatchControllerDisplay.h"

#include <cmath>
#include <limits>

#include "ZVAPI/Vocabulary/Overloaded.h"

namespace zv {

using Display = PatchControllerDisplay;
using Cmd = Display::PathCommand;
using namespace zv::sp;

// ---- Transforms ----

Display::AffineTransform Display::AffineTransform::of(const std::vector<AffineTransformCommand>& commands) {
  // Starts from the identity, so an empty list leaves points where they are.
  AffineTransform t;
  for (const auto& command : commands) {
    std::visit(Overloaded{
                   [&](const AffineTransformCommand::ScaledBy& s) {
                     // The x scale multiplies the column (a, b) and the y scale the column (c, d).
                     // tx and ty stay as they are, because the scaling acts on points before the
                     // translation gathered so far.
                     t.a *= s.x;
                     t.b *= s.x;
                     t.c *= s.y;
                     t.d *= s.y;
                   },
                   [&](const AffineTransformCommand::TranslatedBy& m) {
                     // The offset goes through the linear part built so far: after scaledBy(1,
                     // 0.5), translatedBy(0, 1) adds 0.5 to ty, not 1.
                     t.tx += t.a * m.x + t.c * m.y;
                     t.ty += t.b * m.x + t.d * m.y;
                   },
               },
               command.kind);
  }
  return t;
}

// ---- Level-scaling curve kinds ----

std::optional<Display::LevelScalingCurve> Display::levelScalingCurve(int rawValue) {
  // The cast below does no checking of its own, so these bounds must follow the enum if a kind is
  // added.
  if (rawValue < 0 || rawValue > 3) return std::nullopt;
  return static_cast<LevelScalingCurve>(rawValue);
}

std::optional<Display::LevelScalingCurve> Display::levelScalingCurve(double value) {
  // Converting a value beyond every int is undefined; such a value names no kind anyway.
  if (!std::isfinite(value)) return std::nullopt;
  // Truncation goes towards zero, so 2.9 reads as kind 2.
  const double whole = std::trunc(value);
  if (whole < std::numeric_limits<int>::min() || whole > std::numeric_limits<int>::max()) return std::nullopt;
  return levelScalingCurve(static_cast<int>(whole));
}

// ---- Ready-made displays ----

namespace {

// A display value, or the default when it is absent or not a number a shape can use.
double v(const DisplayValues& values, const SynthPath& key, double fallback = 0) {
  auto it = values.find(key);
  if (it == values.end() || !std::isfinite(it->second)) return fallback;
  return it->second;
}

Cmd move(double x, double y) { return Cmd::move({x, y}); }
Cmd line(double x, double y) { return Cmd::addLine({x, y}); }

// Walks the points from left to right with the pen at (x, y). Segments share the unit width
// equally, so rates or times within 0...1 keep the points within x = 1. Four points with sustain 2
// make five segments of 0.2, and a time of 0.5 then advances x by 0.1.
std::vector<Cmd> levelEnv(const DisplayValues& values, int pointCount, int sustain, bool bipolar, bool byTime) {
  const int n = std::max(pointCount, 0);
  // The qualified name is needed: the local constant already hides sp::gain in its own
  // initialiser. An absent gain leaves levels unscaled.
  const double gain = v(values, {sp::gain}, 1);
  const double start = v(values, {sp::start, level}) * gain;
  // The hold takes a segment of its own. A sustain at or past the point count adds none, and the
  // loop never meets it.
  const int segments = sustain < n ? n + 1 : n;
  const double width = segments > 0 ? 1.0 / segments : 0;

  // The path begins left of the square and ends right of it, so the strokes that leave and rejoin
  // the base fall outside.
  std::vector<Cmd> out{move(-0.05, -0.05), line(0, start)};
  double x = 0, y = start;
  for (int k = 0; k < n; ++k) {
    // A rate is a speed: 1 takes no width and 0 a whole segment. An absent value therefore gives a
    // full segment for a rate but none for a time.
    x += (byTime ? v(values, {sp::time, i(k)}) : 1 - v(values, {rate, i(k)})) * width;
    y = v(values, {level, i(k)}) * gain;
    out.push_back(line(x, y));
    // The hold comes after the point's own line, moving x on while y stays.
    if (k == sustain) {
      x += width;
      out.push_back(line(x, y));
    }
  }
  // Carries the last level to the right edge. With no points this is a flat line at the start
  // level.
  out.push_back(line(1, y));
  out.push_back(line(1.05, -0.05));
  if (bipolar) {
    // Must come last, since it transforms only what precedes it. It maps y to 0.5 * y + 0.5, so
    // levels -1, 0 and 1 land at 0, 0.5 and 1.
    out.push_back(Cmd::apply({Display::AffineTransformCommand::scaledBy(1, 0.5), Display::AffineTransformCommand::translatedBy(0, 1)}));
  }
  return out;
}

// Draws two halves outwards from the break point at mid height, each with its own kind and depth.
std::vector<Cmd> scalingCurve(const DisplayValues& values) {
  using Curve = Display::LevelScalingCurve;
  const double b = v(values, {sp::brk, pt});
  auto curve = [&](const SynthPath& key) {
    // A value that names no kind falls back to the same kind as an absent one, which reads as 0.
    return Display::levelScalingCurve(v(values, key)).value_or(Curve::negativeLinear);
  };
  auto isNegative = [](Curve c) { return c == Curve::negativeLinear || c == Curve::negativeExponential; };
  auto isLinear = [](Curve c) { return c == Curve::negativeLinear || c == Curve::positiveLinear; };

  const Curve left = curve({sp::left, sp::curve}), right = curve({sp::right, sp::curve});
  const double dL = v(values, {sp::left, depth}), dR = v(values, {sp::right, depth});
  // Depth is the distance from the centre line: 0 ends at 0.5 for either sign, while 0.5 ends at
  // 0.25 for a negative kind and 0.75 for a positive one.
  const double yL = isNegative(left) ? (1 - dL) * 0.5 : (1 + dL) * 0.5;
  const double yR = isNegative(right) ? (1 - dR) * 0.5 : (1 + dR) * 0.5;

  std::vector<Cmd> out{move(b, 0.5)};
  if (isLinear(left)) {
    out.push_back(line(0, yL));
  } else {
    // Both control points sit at mid height, a quarter of the way from the left edge to the break
    // point (x = 0.1 for b = 0.4). The curve so leaves the break point level and bends near the
    // edge.
    out.push_back(Cmd::addCurve({0, yL}, {0.25 * b, 0.5}, {0.25 * b, 0.5}));
  }
  // Returns to the break point; otherwise the right half would start from the left half's end.
  out.push_back(move(b, 0.5));
  // Mirrors the left side, three quarters of the way from the break point to the right edge: 0.85
  // for b = 0.4.
  const double cx = (1 - b) * 0.75 + b;
  if (isLinear(right)) {
    out.push_back(line(1, yR));
  } else {
    out.push_back(Cmd::addCurve({1, yR}, {cx, 0.5}, {cx, 0.5}));
  }
  return out;
}

}  // namespace

Display Display::adsrEnv() {
  return env([](const DisplayValues& values) {
    constexpr double f = 0.25;
    // Times become widths and are scaled by f; the sustain is a height and is not. With every time
    // at 1, the four widths of 0.25 end exactly at x = 1.
    const double a = f * v(values, {attack}), d = f * v(values, {decay}), s = v(values, {sustain}), r = f * v(values, {release});
    return std::vector<Cmd>{move(0, 0), line(a, 1), line(a + d, s), line(a + d + f, s), line(a + d + f + r, 0)};
  });
}

Display Display::ahdsrEnv() {
  return env([](const DisplayValues& values) {
    constexpr double f = 0.2;
    // Five widths share the square here, the held sustain included, hence the smaller factor.
    const double a = f * v(values, {attack}), h = f * v(values, {hold}), d = f * v(values, {decay}), s = v(values, {sustain}),
                 r = f * v(values, {release});
    return std::vector<Cmd>{move(0, 0),           line(a, 1),
                            line(a + h, 1),       line(a + h + d, s),
                            line(a + h + d + f, s), line(a + h + d + f + r, 0)};
  });
}

Display Display::dadsrEnv() {
  return env([](const DisplayValues& values) {
    constexpr double f = 0.2;
    const double l = f * v(values, {delay}), a = f * v(values, {attack}), d = f * v(values, {decay}), s = v(values, {sustain}),
                 r = f * v(values, {release});
    // The second point keeps the path on the base line until the delay has passed.
    return std::vector<Cmd>{move(0, 0),           line(l, 0),
                            line(l + a, 1),       line(l + a + d, s),
                            line(l + a + d + f, s), line(l + a + d + f + r, 0)};
  });
}

Display Display::rateLevelEnv(int pointCount, int sustain, bool bipolar) {
  // Captured by value, because the closure runs after this call has returned.
  return env([=](const DisplayValues& values) { return levelEnv(values, pointCount, sustain, bipolar, false); });
}

Display Display::timeLevelEnv(int pointCount, int sustain, bool bipolar) {
  return env([=](const DisplayValues& values) { return levelEnv(values, pointCount, sustain, bipolar, true); });
}

Display Display::levelScaling() {
  // Built field by field: no optional is moved in empty (GCC 12 warns about those).
  std::vector<PatchControllerDisplayLayer> layers(3);
  layers[0].key = {x};
  layers[0].stroke = Color::label;
  layers[0].lineWidth = 1;
  layers[0].dashPattern = std::vector<double>{2, 3};
  layers[0].fn = [](const DisplayValues&) { return std::vector<Cmd>{move(0, 0.5), line(1, 0.5)}; };
  layers[1].key = {y};
  layers[1].stroke = Color::label;
  layers[1].lineWidth = 1;
  layers[1].fn = [](const DisplayValues& values) {
    // Reads the same key as scalingCurve, so the vertical line passes through the point where the
    // two halves meet.
    const double b = v(values, {sp::brk, pt});
    return std::vector<Cmd>{move(b, 0), line(b, 1)};
  };
  layers[2].key = {level};
  layers[2].stroke = Color::value;
  layers[2].lineWidth = 3;
  layers[2].fn = scalingCurve;
  return flex(std::move(layers));
}

// A display or layer without a function contributes no commands. For a layered display the result
// carries no colours or line styles; those stay in the layers.
std::vector<Cmd> Display::commands(const DisplayValues& values) const {
  if (const auto* e = get<Env>()) return e->fn ? e->fn(values) : std::vector<Cmd>{};
  std::vector<Cmd> out;
  // The pointer needs no test: a kind that is not Env can only be Flex. A third alternative would
  // need its own branch.
  for (const auto& layer : get<Flex>()->layers) {
    if (!layer.fn) continue;
    auto part = layer.fn(values);
    out.insert(out.end(), part.begin(), part.end());
  }
  return out;
}

// ---- Display maps ----

PatchControllerDisplayMap PatchControllerDisplayMap::ident(SynthPath path, std::optional<SynthPath> dest) {
  return src(std::move(path), std::move(dest), [](double x) { return x; });
}

PatchControllerDisplayMap PatchControllerDisplayMap::unit(SynthPath path, std::optional<SynthPath> dest, double max) {
  return src(std::move(path), std::move(dest), [max](double x) { return x / max; });
}

double PatchControllerDisplayMap::map(double value) const {
  // A source without a function passes the value through.
  if (const auto* s = get<Src>()) return s->fn ? s->fn(value) : value;
  return get<Const>()->value;
}

PatchControllerDisplayMap PatchControllerDisplayMap::srcPrefix(const SynthPath& prefix) const {
  const auto* s = get<Src>();
  if (!s) return *this;
  // The old path becomes the explicit destination when none was set; otherwise the prefix would
  // change the display key too. Applied twice, the later prefix goes in front and the key still
  // holds.
  return src(prefix + s->path, s->dest ? *s->dest : s->path, s->fn);
}

// The reference points into this map, so it must not outlive it.
const SynthPath& PatchControllerDisplayMap::displayKey() const {
  if (const auto* s = get<Src>()) return s->dest ? *s->dest : s->path;
  return get<Const>()->path;
}

// The left list is a copy of its own, so appending a list to itself reads from an unchanged
// original.
PatchControllerDisplayMaps operator<<(PatchControllerDisplayMaps a, const PatchControllerDisplayMaps& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// ---- Defined here, so that the files using these types do not instantiate their variants ----

PatchControllerDisplayMap::PatchControllerDisplayMap(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerDisplayMap, PatchControllerDisplayMap, kind);

PatchControllerDisplay::PathCommand::PathCommand(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerDisplay::PathCommand, PathCommand, kind);

PatchControllerDisplay::AffineTransformCommand::AffineTransformCommand(Kind k) : kind(std::move(k)) {}
ZV_DEFAULT_OUT_OF_LINE_MEMBERS(PatchControllerDisplay::AffineTransformCommand, AffineTransformCommand, kind);

// The braced returns of these factories rely on the Kind constructors not being explicit.
PatchControllerDisplay::AffineTransformCommand PatchControllerDisplay::AffineTransformCommand::scaledBy(double x, double y) {
  return {ScaledBy{x, y}};
}

PatchControllerDisplay::AffineTransformCommand PatchControllerDisplay::AffineTransformCommand::translatedBy(double x, double y) {
  return {TranslatedBy{x, y}};
}

PatchControllerDisplay::PathCommand PatchControllerDisplay::PathCommand::move(DisplayPoint to) { return {Move{to}}; }

PatchControllerDisplay::PathCommand PatchControllerDisplay::PathCommand::addLine(DisplayPoint to) { return {AddLine{to}}; }

PatchControllerDisplay::PathCommand PatchControllerDisplay::PathCommand::addCurve(DisplayPoint to, DisplayPoint controlPoint1,
                                                                                  DisplayPoint controlPoint2) {
  return {AddCurve{to, controlPoint1, controlPoint2}};
}

PatchControllerDisplay::PathCommand PatchControllerDisplay::PathCommand::addWeightedCurve(DisplayPoint to, double weight) {
  return {AddWeightedCurve{to, weight}};
}

PatchControllerDisplay::PathCommand PatchControllerDisplay::PathCommand::apply(std::vector<AffineTransformCommand> commands) {
  return {Apply{std::move(commands)}};
}

PatchControllerDisplayMap PatchControllerDisplayMap::src(SynthPath path, std::optional<SynthPath> dest, std::function<double(double)> fn) {
  return {Src{std::move(path), std::move(dest), std::move(fn)}};
}

PatchControllerDisplayMap PatchControllerDisplayMap::constant(SynthPath path, double value) { return {Const{std::move(path), value}}; }

PatchControllerDisplay PatchControllerDisplay::env(PathFn fn) { return {Env{std::move(fn)}}; }

PatchControllerDisplay PatchControllerDisplay::flex(std::vector<PatchControllerDisplayLayer> layers) { return {Flex{std::move(layers)}}; }

}  // namespace zv
