#pragma once

#include <QPainterPath>

#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

/// The kinds of a keyboard level-scaling curve, by their codes.
enum class DXLevelScalingCurve { negativeLinear = 0, negativeExponential = 1, positiveExponential = 2, positiveLinear = 3 };

/// An FM operator's keyboard level scaling: the break point, its level as a dashed line, and
/// the curve on each side.
class DXLevelScalingControl : public ZVLabeledControl {
 public:
  explicit DXLevelScalingControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  int breakpoint() const { return breakpoint_; }
  void setBreakpoint(int value);
  int leftDepth() const { return leftDepth_; }
  void setLeftDepth(int value);
  int rightDepth() const { return rightDepth_; }
  void setRightDepth(int value);
  int leftCurve() const { return leftCurve_; }
  void setLeftCurve(int code);
  int rightCurve() const { return rightCurve_; }
  void setRightCurve(int code);
  double breakX() const { return breakX_; }
  double breakY() const { return breakY_; }

  const QPainterPath& xPath() const { return xPath_; }
  const QPainterPath& yPath() const { return yPath_; }
  const QPainterPath& graphPath() const { return graphPath_; }

  void updateXPath();
  void updateYPath();
  void updateGraphPath();
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;

 private:
  QPainterPath xPath_, yPath_, graphPath_;
  double breakX_ = 0, breakY_ = 0;
  int breakpoint_ = 0, leftDepth_ = 0, rightDepth_ = 0, leftCurve_ = 0, rightCurve_ = 0;
};

}  // namespace zv
