#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

enum class LayoutAttribute { left, right, top, bottom, leading, trailing, width, height, centerX, centerY, notAnAttribute };
enum class LayoutRelation { lessOrEqual, equal, greaterOrEqual };

/// Options of a visual format: line up an edge of every view it names.
enum FormatOptions : unsigned {
  noFormatOptions = 0,
  alignAllLeft = 1u << 0,
  alignAllRight = 1u << 1,
  alignAllTop = 1u << 2,
  alignAllBottom = 1u << 3,
  alignAllLeading = 1u << 4,
  alignAllTrailing = 1u << 5,
  alignAllCenterX = 1u << 6,
  alignAllCenterY = 1u << 7,
};

/// first.attribute relation multiplier × second.attribute + constant, by view key. The empty
/// key is the container; a constraint without a second item relates to the constant alone.
struct KeyedConstraint {
  std::string firstKey;
  LayoutAttribute firstAttribute = LayoutAttribute::notAnAttribute;
  LayoutRelation relation = LayoutRelation::equal;
  std::optional<std::string> secondKey;
  LayoutAttribute secondAttribute = LayoutAttribute::notAnAttribute;
  double multiplier = 1;
  double constant = 0;
  int priority = 1000;
};

/// The gap "-" stands for, between views and against the container's edges.
inline constexpr double standardLayoutSpacing = 8;

struct VisualFormatResult {
  std::vector<KeyedConstraint> constraints;
  /// Empty when the format was read; otherwise nothing was made.
  std::string error;
};

/// Reads a visual layout format ("|-[a(60)]-s1-[b(==a)]-|", "V:|-<=4-[oct]-<=4-|") over the
/// views whose keys `isView` accepts, with named metrics.
VisualFormatResult parseVisualFormat(std::string_view format, unsigned options, const std::map<std::string, double>& metrics,
                                     const std::vector<std::string>& viewKeys);

}  // namespace zv
