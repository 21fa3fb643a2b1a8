/*
 * Draws a level-scaling graph from a break point plus a depth and a curve code for each side. The
 * setters store a value and rebuild the paths that depend on it, while layoutSubviews() recomputes
 * the break position from the current size and rebuilds all three. Painting only strokes the
 * stored paths, so a change shows once its path has been rebuilt.
 */
#include "ZVCore/UI/DXLevelScalingControl.h"

#include <QPainter>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

DXLevelScalingControl::DXLevelScalingControl(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent) {
  setCornerRadius(this, 2);
  DXLevelScalingControl::updateColors();
}

void DXLevelScalingControl::setBreakpoint(int value) {
  breakpoint_ = value;
  // Maps 0 to 99 onto the width: 33 in a control 300 wide gives x = 100.
  breakX_ = width() * (breakpoint_ / 99.0);
  updateYPath();
  updateGraphPath();
}

void DXLevelScalingControl::setLeftDepth(int value) {
  leftDepth_ = value;
  updateGraphPath();
}

void DXLevelScalingControl::setRightDepth(int value) {
  rightDepth_ = value;
  updateGraphPath();
}

void DXLevelScalingControl::setLeftCurve(int code) {
  leftCurve_ = code;
  updateGraphPath();
}

void DXLevelScalingControl::setRightCurve(int code) {
  rightCurve_ = code;
  updateGraphPath();
}

void DXLevelScalingControl::updateXPath() {
  xPath_ = {};
  xPath_.moveTo(0, breakY_);
  xPath_.lineTo(width(), breakY_);
  update();
}

void DXLevelScalingControl::updateYPath() {
  yPath_ = {};
  yPath_.moveTo(breakX_, 0);
  yPath_.lineTo(breakX_, height());
  update();
}

void DXLevelScalingControl::updateGraphPath() {
  const double bX = breakX_, bY = breakY_, W = width();
  QPainterPath path;
  auto side = [&](int code, int depth, double edgeX, double controlX) {
    path.moveTo(bX, bY);
    const double d = depth / 99.0;
    // With breakY_ at half the height, depth 99 (d = 1) reaches the bottom edge going down and the
    // top edge going up; depth 0 stays level.
    const QPointF down(edgeX, bY * (1 + d)), up(edgeX, bY * (1 - d)), control(controlX, bY);
    switch (code) {
      case 0: path.lineTo(down); break;
      case 1: path.cubicTo(control, control, down); break;
      case 2: path.cubicTo(control, control, up); break;
      case 3: path.lineTo(up); break;
      // An unknown code leaves only the moveTo, so that side shows no line.
      default: break;
    }
  };
  // The control point lies three quarters of the way to the edge, so a curve leaves the break
  // point flat and bends late. With a width of 300 and bX = 100 the controls are at 25 and 250.
  side(leftCurve_, leftDepth_, 0, bX * 0.25);
  side(rightCurve_, rightDepth_, W, bX + (W - bX) * 0.75);
  graphPath_ = path;
  update();
}

void DXLevelScalingControl::updateColors() {
  ZVLabeledControl::updateColors();
  setControlBackgroundColor(activeValueBackgroundColor());
}

void DXLevelScalingControl::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  breakX_ = breakpoint_ * width() / 99.0;
  breakY_ = height() * 0.5;
  updateXPath();
  updateYPath();
  updateGraphPath();
}

void DXLevelScalingControl::paintControl(QPainter& painter) {
  painter.setClipRect(rect());
  const QColor label = toQColor(activeLabelColor());
  QPen dashed(label, 1, Qt::SolidLine, Qt::FlatCap);
  // Replaces the solid style; dashes count in pen widths, here 2 px drawn and 3 px left open.
  dashed.setDashPattern({2, 3});
  painter.strokePath(xPath_, dashed);
  painter.strokePath(yPath_, QPen(label, 1, Qt::SolidLine, Qt::FlatCap));
  painter.strokePath(graphPath_, QPen(toQColor(activeValueColor()), 3, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
}

}  // namespace zv
