#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ZVAPI/Parameters/Parm.h"

namespace zv {

struct PatchControllerPanelItem;

// ---- Record form of panel items ----
//
// Pages hold panel items by the thousand. Written as constexpr records they cost almost
// nothing to compile; the runtime items are built from them at first use.

/// A `basic` panel item as literal data. An empty label, path or id is absent; a negative
/// width is none.
struct PanelItemRecord {
  enum class Kind : std::uint8_t {
    knob, checkbox, switsch, select, fullSlider, drag, value, modeKnob, grid, imgSelect, label, spacer, button
  };
  Kind kind = Kind::knob;
  std::string_view label;
  PathRecord path;
  PathRecord id;
  double width = -1;
  /// Columns of a grid, modes of a mode knob.
  int count = 0;
  ZVTextAlignment align = ZVTextAlignment::center;
  double size = 0;
  bool bold = false;
  double w = 0, h = 0;
  /// Negative: the default spacing.
  double spacing = -1;
  std::span<const std::string_view> images;

  PatchControllerPanelItem item() const;
  static std::vector<PatchControllerPanelItem> items(std::span<const PanelItemRecord> records);
};

}  // namespace zv
