/*
 * Declares an integer list editor whose state falls into three groups: the values with their range
 * and visible count, the transforms and paths derived from them, and the record of the drag in
 * progress. Setters refresh the derived group themselves, while the drawing helpers change only
 * the values and leave the redraw to beginEdit and dragEdit.
 */
#pragma once

#include <QPainterPath>
#include <QTransform>
#include <optional>
#include <utility>
#include <vector>

#include "ZVAPI/Vocabulary/ClosedRange.h"
#include "ZVCore/UI/ZVLabeledControl.h"

class QMouseEvent;

namespace zv {

/// Edits a list of integers by drawing over a step graph of them; sends its action once per
/// press and release.
class ZVArrayControl : public ZVLabeledControl {
 public:
  // The numbers are the raw values modeFromRaw accepts, so a new mode must also raise its upper
  // bound.
  enum class Mode { pen = 0, line = 1, smooth = 2, randomize = 3, shiftX = 4, shiftY = 5, scaleY = 6 };
  static std::optional<Mode> modeFromRaw(int raw);
  /// (index, value)
  using DataSet = std::pair<int, int>;

  explicit ZVArrayControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  Mode mode() const { return mode_; }
  // Read anew on every press and move. The start points of line, shift and scale are set only by a
  // press in their own mode, so change it between drags.
  void setMode(Mode mode) { mode_ = mode; }
  int count() const { return static_cast<int>(values_.size()); }
  /// All values become 0 and all are shown.
  void setCount(int count);
  int visibleCount() const { return visibleCount_; }
  /// Limited to 0…count.
  void setVisibleCount(int count);
  ClosedRange<int> range() const { return range_; }
  void setRange(ClosedRange<int> range);
  const ValueFormatter& valueFormatter() const { return valueFormatter_; }
  void setValueFormatter(ValueFormatter formatter);
  const std::vector<int>& values() const { return values_; }
  /// 0 beyond the count.
  int operator[](int index) const;
  /// Ignored beyond the count; not limited to the range.
  void setValueAt(int index, int value);

  using ZVLabeledControl::setValue;
  /// `active` sets how many values are shown.
  void setValue(int value, const SynthPath& path) override;

  void updateRangeLabels();
  void updateTransforms();
  void updateGridPath();
  void updateArrayPath();
  DataSet dataSet(QPointF point) const;
  // Needs a valid visible index, as do drawLine and smoothValues; dataSet supplies one when at
  // least one value is shown.
  void drawPen(int index, int value);
  void drawLine(int index, int value);
  void smoothValues(int index);
  void scaleValues(double y);
  void beginEdit(QPointF point);
  void dragEdit(QPointF point);
  void endEdit();

  const QPainterPath& gridPath() const { return gridPath_; }
  const QPainterPath& arrayPath() const { return arrayPath_; }
  const QTransform& toViewTransform() const { return toView_; }
  ZVLabel* minLabel() const { return minLabel_; }
  ZVLabel* maxLabel() const { return maxLabel_; }
  ZVLabel* editLabel() const { return editLabel_; }

  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void showEditValue(int value, QPointF point);
  std::string text(int value) const;
  int limited(double value) const;

  std::vector<int> values_;
  Mode mode_ = Mode::pen;
  // Stays within 0 and count(); values beyond it are kept but neither drawn nor edited by the
  // mouse.
  int visibleCount_ = 0;
  ClosedRange<int> range_{0, 127};
  ValueFormatter valueFormatter_;
  QPainterPath gridPath_, arrayPath_;
  ZVLabel* maxLabel_;
  ZVLabel* minLabel_;
  ZVLabel* editLabel_;
  QTransform toView_, fromView_;
  std::optional<Rgba> gridColor_;
  // The point handled by the previous press or move.
  DataSet lastDataSet_{0, 0};
  // All values as they were at the press; line, shift and scale recompute from it on each move.
  std::vector<int> undoValues_;
  DataSet lineStartDataSet_{0, 0};
  // Holds an index in shiftX and a value in shiftY.
  int shiftStart_ = 0;
  double scaleStart_ = 0;
  bool editing_ = false;
};

}  // namespace zv
