#pragma once

#include <QPainterPath>

#include "ZVCore/UI/ZVSelect.h"

namespace zv {

/// Every option at once, as a grid of cells with the value's cell inverted; a press previews,
/// the release chooses and sends the action.
class ZVGridSelectControl : public ZVLabeledControl, public OptionsControl {
 public:
  explicit ZVGridSelectControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  struct Cell {
    QRectF background;
    QRectF textFrame;
    std::string text;
    Rgba textColor;
    std::optional<Rgba> backgroundColor;
  };

  int columnCount() const { return columnCount_; }
  void setColumnCount(int count);
  int rowCount() const;
  double fontSize() const { return fontSize_; }
  void setFontSize(double size);
  const OptionsMap& options() const override { return options_; }
  void setOptions(const OptionsMap& options) override;
  const std::vector<std::string>& sortedOptionKeys() const { return sortedOptionKeys_; }
  const std::vector<Cell>& cells() const { return cells_; }
  int cellRebuilds() const { return cellRebuilds_; }
  double gridHeight() const;
  QSizeF optionLabelSize() const;
  QRectF gridFrame() const { return gridFrame_; }
  const QPainterPath& gridPath() const { return gridPath_; }
  std::optional<int> selectedLabelIndex() const { return selected_; }
  void setSelectedLabelIndex(std::optional<int> index);
  void updateSelectedLabel();
  /// Whatever opaque background lies behind the control, nearest first; else the value
  /// background colour.
  Rgba resolveKnockoutColor() const;
  const std::optional<Rgba>& appliedKnockoutColor() const { return knockout_; }
  /// Previews the cell under the point.
  void checkTouch(QPointF point);

  using ZVLabeledControl::setValue;
  void setValue(int value) override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  std::vector<Cell>& mutableCells() { return cells_; }
  void setAppliedKnockoutColor(const Rgba& color) { knockout_ = color; }
  /// The border colour of the grid (none: no border drawn) and the colour of its lines.
  std::optional<Rgba> gridBorderColor_;
  Rgba gridLineColor_;
  std::optional<Rgba> outerBorderColor_;
  void paintControl(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  std::string accessibleValueText() const override { return optionText(options_, value()); }

 private:
  int columnCount_ = 4;
  double fontSize_ = 13;
  OptionsMap options_;
  std::vector<std::string> sortedOptionKeys_;
  std::vector<int> sortedValues_;
  std::vector<Cell> cells_;
  int cellRebuilds_ = 0;
  std::optional<Rgba> knockout_;
  std::optional<int> selected_;
  QRectF gridFrame_;
  QPainterPath gridPath_;
  bool pressed_ = false;
};

/// A grid of notes coloured like the keys of a piano octave.
class RURONoteSelectControl : public ZVGridSelectControl {
 public:
  using ZVGridSelectControl::ZVGridSelectControl;
  void updateColors() override;
};

/// A caption above a grid select, one item of a row.
class LabeledGridSelectControl : public QWidget, public ShorthandLayoutItem {
 public:
  explicit LabeledGridSelectControl(const std::optional<std::string>& label, QWidget* parent = nullptr);
  double wantsGridWidth() const override { return wantsGridWidth_; }
  void setWantsGridWidth(double width) override { wantsGridWidth_ = width; }
  ZVGridSelectControl* gridControl() const { return gridControl_; }
  ZVLabel* label() const { return label_; }
  QWidget* labeledView() const { return gridControl_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  double wantsGridWidth_ = 4;
  ZVLabel* label_;
  ZVGridSelectControl* gridControl_;
};

}  // namespace zv
