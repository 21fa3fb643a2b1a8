/*
 * Turns a lower and an upper value into a bar between two fractions of a horizontal track. A
 * change of value or layout ends in updateRange, which stores the fractions and asks for a
 * repaint. Painting reads only those fractions and the track geometry that layoutSubviews stored,
 * so the geometry has to be set before the bar can land in the right place.
 */
#include "ZVCore/UI/ZVHorizontalRangeDisplay.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ZVHorizontalRangeDisplay::ZVHorizontalRangeDisplay(const std::optional<std::string>& label, QWidget* parent)
    : ZVBaseRangeControl(label, parent) {
  barWidth_ = strokeWidth_;
}

void ZVHorizontalRangeDisplay::setLowerValue(int value) {
  lowerValue_ = value;
  updateValueDisplay();
}

void ZVHorizontalRangeDisplay::setUpperValue(int value) {
  upperValue_ = value;
  updateValueDisplay();
}

void ZVHorizontalRangeDisplay::updateValueDisplay() {
  ZVBaseRangeControl::updateValueDisplay();
  updateRange();
}

void ZVHorizontalRangeDisplay::updateRange() {
  const double span = maximumValue() - minimumValue();
  if (span <= 0) {
    strokeStart_ = strokeEnd_ = 0;
    update();
    return;
  }
  // The display offset shifts both ends alike.
  const double zero = minimumValue() + displayOffset();
  const double a = (lowerValue_ - zero) / span;
  double b = (upperValue_ - zero) / span;
  // Equal values still give a bar of some length: at 40 in a range of 0 to 100 without offset it
  // runs from 0.4 to 0.405.
  if (a == b) b += 0.005;
  // Sorting lets the two values be set in either order, even when the lower one passes the upper
  // for a moment.
  strokeStart_ = std::min(a, b);
  strokeEnd_ = std::max(a, b);
  update();
}

void ZVHorizontalRangeDisplay::updateColors() { ZVBaseRangeControl::updateColors(); }

void ZVHorizontalRangeDisplay::layoutSubviews() {
  ZVBaseRangeControl::layoutSubviews();
  const double L = preferredLabelHeight();
  valueCenter_ = QPointF(width() * 0.5, L + (height() - L) * 0.5);
  // Half a stroke is left free at each end for the round caps: a width of 105 with a stroke of 5
  // gives a radius of 50, a track from 2.5 to 102.5.
  valueRadius_ = (width() - strokeWidth_) * 0.5;
  updateRange();
}

void ZVHorizontalRangeDisplay::paintControl(QPainter& painter) {
  const double left = valueCenter_.x() - valueRadius_, length = 2 * valueRadius_, y = valueCenter_.y();
  // The track keeps its colour when the control is disabled.
  painter.setPen(QPen(toQColor(valueBackgroundColor()), barWidth_ - 1, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(left, y), QPointF(left + length, y));
  const double s = std::clamp(strokeStart_, 0.0, 1.0), e = std::clamp(strokeEnd_, 0.0, 1.0);
  if (e < s) return;
  painter.setPen(QPen(toQColor(activeValueColor()), barWidth_, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(left + s * length, y), QPointF(left + e * length, y));
}

}  // namespace zv
