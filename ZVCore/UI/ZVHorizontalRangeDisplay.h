#pragma once

#include <QPointF>

#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

/// A sub-range of the control's range as a thick bar with round ends on a thinner track.
class ZVHorizontalRangeDisplay : public ZVBaseRangeControl {
 public:
  explicit ZVHorizontalRangeDisplay(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  int lowerValue() const { return lowerValue_; }
  void setLowerValue(int value);
  int upperValue() const { return upperValue_; }
  void setUpperValue(int value);
  double strokeWidth() const { return strokeWidth_; }
  /// The line widths stay as set up; the track length follows at the next layout.
  void setStrokeWidth(double width) { strokeWidth_ = width; }
  double valueRadius() const { return valueRadius_; }
  QPointF valueCenter() const { return valueCenter_; }
  /// The bar as fractions of the track from its left end.
  double strokeStart() const { return strokeStart_; }
  double strokeEnd() const { return strokeEnd_; }

  void updateRange();
  void updateValueDisplay() override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;

 private:
  int lowerValue_ = 0, upperValue_ = 0;
  double strokeWidth_ = 5;
  double barWidth_ = 5;
  double valueRadius_ = 3;
  QPointF valueCenter_;
  double strokeStart_ = 0, strokeEnd_ = 0;
};

}  // namespace zv
