#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"
#include "ZVAPI/Vocabulary/SynthPathItem.h"

// Drawings on a page, described in the unit square: x from 0 (left) to 1 (right), y from 0
// (bottom) to 1 (top). Points outside the square are drawn outside the display's bounds.

namespace zv {

struct DisplayPoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const DisplayPoint&, const DisplayPoint&) = default;
};

/// A display's current values by key; a key never set is absent.
using DisplayValues = SynthPathMap<double>;

struct PatchControllerDisplayLayer;

struct PatchControllerDisplay {
  /// A colour role of the control's theme.
  enum class Color { value, label };

  struct AffineTransformCommand {
    struct ScaledBy {
      double x, y;
    };
    struct TranslatedBy {
      double x, y;
    };
    using Kind = std::variant<ScaledBy, TranslatedBy>;
    Kind kind;

    AffineTransformCommand(Kind kind);
    ZV_OUT_OF_LINE_MEMBERS(AffineTransformCommand);
    static AffineTransformCommand scaledBy(double x, double y);
    static AffineTransformCommand translatedBy(double x, double y);
  };

  /// x' = a·x + c·y + tx, y' = b·x + d·y + ty.
  struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    /// Composes the commands in order, each acting on points before the transform so far
    /// (so the last command is applied to a point first).
    static AffineTransform of(const std::vector<AffineTransformCommand>& commands);
    DisplayPoint apply(DisplayPoint p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };

  struct PathCommand {
    struct Move {
      DisplayPoint to;
    };
    struct AddLine {
      DisplayPoint to;
    };
    struct AddCurve {
      DisplayPoint to, controlPoint1, controlPoint2;
    };
    struct AddWeightedCurve {
      DisplayPoint to;
      double weight;
    };
    /// Transforms everything drawn before it.
    struct Apply {
      std::vector<AffineTransformCommand> commands;
    };
    using Kind = std::variant<Move, AddLine, AddCurve, AddWeightedCurve, Apply>;
    Kind kind;

    PathCommand(Kind kind);
    ZV_OUT_OF_LINE_MEMBERS(PathCommand);

    static PathCommand move(DisplayPoint to);
    static PathCommand addLine(DisplayPoint to);
    static PathCommand addCurve(DisplayPoint to, DisplayPoint controlPoint1, DisplayPoint controlPoint2);
    static PathCommand addWeightedCurve(DisplayPoint to, double weight);
    static PathCommand apply(std::vector<AffineTransformCommand> commands);

    template <class T>
    const T* get() const {
      return std::get_if<T>(&kind);
    }
  };

  using PathFn = std::function<std::vector<PathCommand>(const DisplayValues&)>;

  /// The kinds of a keyboard level-scaling curve.
  enum class LevelScalingCurve { negativeLinear = 0, negativeExponential = 1, positiveExponential = 2, positiveLinear = 3 };
  static std::optional<LevelScalingCurve> levelScalingCurve(int rawValue);
  /// A display value read as a curve kind: truncated to a whole number; absent when it is not
  /// finite or names no kind.
  static std::optional<LevelScalingCurve> levelScalingCurve(double value);

  /// One path, drawn by the envelope display.
  struct Env {
    PathFn fn;
  };
  /// Several layers, each with its own colours and line style.
  struct Flex {
    std::vector<PatchControllerDisplayLayer> layers;
  };
  std::variant<Env, Flex> kind;

  static PatchControllerDisplay env(PathFn fn);
  static PatchControllerDisplay flex(std::vector<PatchControllerDisplayLayer> layers);

  // Ready-made displays. Values that are absent or not finite read as their defaults.

  /// Attack, decay, sustain, release; segments scaled by 0.25, the sustain held 0.25 wide.
  static PatchControllerDisplay adsrEnv();
  /// With a hold at full level after the attack; segments scaled by 0.2.
  static PatchControllerDisplay ahdsrEnv();
  /// With a delay before the attack; segments scaled by 0.2.
  static PatchControllerDisplay dadsrEnv();
  /// `pointCount` rate/level points (a negative count draws none); after point `sustain` the
  /// level is held one segment wide. `bipolar` draws levels -1...1 over the full height.
  static PatchControllerDisplay rateLevelEnv(int pointCount, int sustain, bool bipolar);
  /// The same with times in place of rates.
  static PatchControllerDisplay timeLevelEnv(int pointCount, int sustain, bool bipolar);
  /// The centre line, the break point and the scaling curve, as three layers.
  static PatchControllerDisplay levelScaling();

  /// The commands of an `env` display, or of every layer of a `flex` one in turn.
  std::vector<PathCommand> commands(const DisplayValues& values) const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

/// One layer of a layered display.
struct PatchControllerDisplayLayer {
  /// Names the layer; the layers of one display need different keys.
  SynthPath key;
  PatchControllerDisplay::Color stroke = PatchControllerDisplay::Color::value;
  std::optional<PatchControllerDisplay::Color> fill;
  double lineWidth = 1;
  /// Solid when absent.
  std::optional<std::vector<double>> dashPattern;
  PatchControllerDisplay::PathFn fn;

  static PatchControllerDisplayLayer l(SynthPath key, PatchControllerDisplay::Color stroke,
                                       std::optional<PatchControllerDisplay::Color> fill, double lineWidth,
                                       std::optional<std::vector<double>> dashPattern, PatchControllerDisplay::PathFn fn) {
    return {std::move(key), stroke, fill, lineWidth, std::move(dashPattern), std::move(fn)};
  }
};


/// Which parameter value feeds which display value, and how.
struct PatchControllerDisplayMap {
  /// Watches the parameter at `path` (relative to the page's prefix) and writes its function
  /// of the value to the display key `dest`, or `path` when absent.
  struct Src {
    SynthPath path;
    std::optional<SynthPath> dest;
    std::function<double(double)> fn;
  };
  /// A constant display value.
  struct Const {
    SynthPath path;
    double value;
  };
  using Kind = std::variant<Src, Const>;
  Kind kind;

  PatchControllerDisplayMap(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerDisplayMap);

  static PatchControllerDisplayMap src(SynthPath path, std::optional<SynthPath> dest, std::function<double(double)> fn);
  static PatchControllerDisplayMap constant(SynthPath path, double value);
  static PatchControllerDisplayMap ident(SynthPath path, std::optional<SynthPath> dest = std::nullopt);
  /// Divides by `max`: a 0...max parameter shows as 0...1.
  static PatchControllerDisplayMap unit(SynthPath path, std::optional<SynthPath> dest, double max);

  /// The display value for a parameter value; a constant ignores it.
  double map(double value) const;
  /// The map with its parameter path under `prefix`, writing the same display key as before.
  PatchControllerDisplayMap srcPrefix(const SynthPath& prefix) const;
  /// The display key the map writes.
  const SynthPath& displayKey() const;

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }
};

using PatchControllerDisplayMaps = std::vector<PatchControllerDisplayMap>;

/// The first list followed by the second.
PatchControllerDisplayMaps operator<<(PatchControllerDisplayMaps a, const PatchControllerDisplayMaps& b);

}  // namespace zv
