#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ZVAPI/Vocabulary/OutOfLineMembers.h"

namespace zv {

/// A layout key with its size weight along a chain: sizes in one chain are in the ratio of
/// their weights.
using LayoutKeyWeight = std::pair<std::string, double>;

/// How a page's keyed views (panels, child pages, items) sit relative to each other and to
/// the page: chains of views with size weights, in the manner of a visual layout format.
struct PatchControllerConstraint {
  enum class FormatOption { alignAllTop, alignAllLeading, alignAllBottom, alignAllTrailing };
  enum class Attribute { trailing, bottom, leading, top };

  struct GridRow {
    std::vector<LayoutKeyWeight> row;
    double height = 1;
  };
  /// Rows stacked top to bottom; row heights in the ratio of their height weights.
  struct Grid {
    std::vector<GridRow> rows;
  };
  /// A horizontal chain pinned to the leading and trailing edges.
  struct Row {
    std::vector<LayoutKeyWeight> items;
    std::vector<FormatOption> opts;
    std::optional<double> spacing;
    std::optional<bool> margin;
  };
  /// A vertical chain pinned to the top and bottom.
  struct Col {
    std::vector<LayoutKeyWeight> items;
    std::vector<FormatOption> opts;
    std::optional<double> spacing;
    std::optional<bool> margin;
  };
  /// A vertical chain pinned to top and bottom in which `fixed` is `height` points tall.
  struct ColFixed {
    std::vector<std::string> keys;
    std::string fixed;
    double height;
    std::vector<FormatOption> opts;
    std::optional<double> spacing;
  };
  /// A horizontal chain whose ends other constraints decide.
  struct RowPart {
    std::vector<LayoutKeyWeight> items;
    std::vector<FormatOption> opts;
    std::optional<double> spacing;
  };
  /// A vertical chain whose ends other constraints decide.
  struct ColPart {
    std::vector<LayoutKeyWeight> items;
    std::vector<FormatOption> opts;
    std::optional<double> spacing;
  };
  /// The views share the same position of one edge.
  struct Eq {
    std::vector<std::string> keys;
    Attribute attribute;
  };

  using Kind = std::variant<Grid, Row, Col, ColFixed, RowPart, ColPart, Eq>;
  Kind kind;

  PatchControllerConstraint(Kind kind);
  ZV_OUT_OF_LINE_MEMBERS(PatchControllerConstraint);

  static PatchControllerConstraint grid(std::vector<GridRow> rows);
  static PatchControllerConstraint row(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts = {},
                                       std::optional<double> spacing = std::nullopt, std::optional<bool> margin = std::nullopt);
  static PatchControllerConstraint col(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts = {},
                                       std::optional<double> spacing = std::nullopt, std::optional<bool> margin = std::nullopt);
  static PatchControllerConstraint colFixed(std::vector<std::string> keys, std::string fixed, double height,
                                            std::vector<FormatOption> opts = {}, std::optional<double> spacing = std::nullopt);
  static PatchControllerConstraint rowPart(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts = {},
                                           std::optional<double> spacing = std::nullopt);
  static PatchControllerConstraint colPart(std::vector<LayoutKeyWeight> items, std::vector<FormatOption> opts = {},
                                           std::optional<double> spacing = std::nullopt);
  static PatchControllerConstraint eq(std::vector<std::string> keys, Attribute attribute);

  /// Every row with height weight 1.
  static PatchControllerConstraint simpleGrid(const std::vector<std::vector<LayoutKeyWeight>>& rows);
  /// One row of `count` keys "<prefix>0", "<prefix>1", ..., each with width weight 1.
  static PatchControllerConstraint oneRowGrid(int count, const std::string& keyPrefix);

  template <class T>
  const T* get() const {
    return std::get_if<T>(&kind);
  }

  // ---- What a constraint asks of the layout ----

  /// The layout metric between neighbouring views and, when asked for, against the edges.
  static constexpr double standardSpacing = 4;
  static constexpr int requiredPriority = 1000;
  static constexpr int fixedHeightPriority = 750;

  /// One rule for the layout engine.
  struct Rule {
    enum class Axis { horizontal, vertical };
    /// Views in order along an axis, `spacing` apart; pinned chains also keep `pinMargin`
    /// (absent: not pinned) from both container edges.
    struct Chain {
      Axis axis;
      std::vector<std::string> keys;
      double spacing;
      std::optional<double> pinMargin;
      std::vector<FormatOption> opts;
    };
    /// size(key) = size(other) × multiplier along the axis.
    struct Proportion {
      Axis axis;
      std::string key;
      std::string other;
      double multiplier;
      int priority;
    };
    /// size(key) = size along the axis.
    struct Size {
      Axis axis;
      std::string key;
      double size;
      int priority;
    };
    /// The views' edges line up.
    struct EqualEdges {
      std::vector<std::string> keys;
      Attribute attribute;
      int priority;
    };
    using Kind = std::variant<Chain, Proportion, Size, EqualEdges>;
    Kind kind;

    Rule(Kind kind);
    ZV_OUT_OF_LINE_MEMBERS(Rule);

    template <class T>
    const T* get() const {
      return std::get_if<T>(&kind);
    }
  };

  /// The rules that realise this constraint, in order.
  std::vector<Rule> rules() const;
};

}  // namespace zv
