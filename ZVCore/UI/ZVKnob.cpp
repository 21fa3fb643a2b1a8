#include "ZVCore/UI/ZVKnob.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <map>

#include "ZVCore/UI/Animation.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabel.h"

namespace zv {

namespace {

constexpr double startDegrees = 126;
constexpr double sweepDegrees = 288;

// A range of zero width has no fractions: its arc or bar stays empty.
std::pair<double, double> fractions(int value, int minimum, int maximum, int displayOffset) {
  const double range = maximum - minimum;
  if (range == 0) return {0, 0};
  return {(-displayOffset - minimum) / range, (value - minimum) / range};
}

}  // namespace

QPointF knobRingPoint(QPointF center, double radius, double fraction) {
  const double a = (startDegrees + sweepDegrees * fraction) * M_PI / 180;
  return {center.x() + radius * std::cos(a), center.y() + radius * std::sin(a)};
}

void strokeRing(QPainter& painter, QPointF center, double radius, RingStroke stroke, double width) {
  const double s = std::clamp(stroke.start, 0.0, 1.0), e = std::clamp(stroke.end, 0.0, 1.0);
  if (e <= s || radius <= 0) return;
  QPainterPath path;
  const QRectF box(center.x() - radius, center.y() - radius, 2 * radius, 2 * radius);
  // Qt counts angles anticlockwise on screen; the ring runs clockwise.
  path.arcMoveTo(box, -(startDegrees + sweepDegrees * s));
  path.arcTo(box, -(startDegrees + sweepDegrees * s), -sweepDegrees * (e - s));
  QPen pen(painter.pen().color(), width, Qt::SolidLine, Qt::RoundCap);
  painter.strokePath(path, pen);
}

namespace {

/// The height of the capital letters of the value's font at a size, measured once per size.
double capHeight(double size) {
  thread_local std::map<double, double> measured;
  const auto it = measured.find(size);
  if (it != measured.end()) return it->second;
  return measured.emplace(size, QFontMetricsF(systemFont(size)).capHeight()).first->second;
}

}  // namespace

// ---- ZVKnob ----

ZVKnob::ZVKnob(const std::optional<std::string>& label, QWidget* parent) : ZVDragControl(label, parent) {
  // The ring holds a value of two short lines ("80%" over "S>P") at a size that reads.
  textField()->setMaximumLineCount(2);
  ZVKnob::updateValuePath();
}

void ZVKnob::updateValueDisplay() {
  ZVDragControl::updateValueDisplay();
  updateValuePath();
}

void ZVKnob::updateValuePath() {
  const auto [zero, at] = fractions(value(), minimumValue(), maximumValue(), displayOffset());
  target_ = {std::min(zero, at), std::max(zero, at)};
  if (animation_) animation_->stop();
  if (isDraggingValue() || !animationsEnabled() || !isVisible()) {
    shown_ = target_;
    update();
    return;
  }
  // From where the arc is drawn now, so a second change continues without a jump.
  auto* animation = new QVariantAnimation(this);
  animation_ = animation;
  animation->setDuration(100);
  animation->setStartValue(QPointF(shown_.start, shown_.end));
  animation->setEndValue(QPointF(target_.start, target_.end));
  QPointer<ZVKnob> self(this);
  QObject::connect(animation, &QVariantAnimation::valueChanged, this, [self](const QVariant& v) {
    if (!self) return;
    const QPointF p = v.toPointF();
    self->shown_ = {p.x(), p.y()};
    self->update();
  });
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZVKnob::layoutSubviews() {
  ZVDragControl::layoutSubviews();
  const double label = preferredLabelHeight(), w = width(), h = height();
  // A page of a few controls gives each a large cell: the knob keeps its kind's size inside it
  // rather than growing with the window, just under its label.
  const double diameter = std::min({1.1 * (h - label), w, kindDiameter});
  knobCenter_ = QPointF(w / 2, label + 0.55 * controlAreaHeight());
  knobRadius_ = (diameter - knobStrokeWidth_) / 2;
  // The value stays clear of the ring: a line of it no wider than the ring's inside where its
  // letters reach, so a value too wide for it shrinks or wraps rather than crossing the arc.
  const double inside = knobRadius_ - knobStrokeWidth_ / 2;
  const double cap = capHeight(textField()->maxFontSize());
  const auto chord = [inside](double reach) { return 2 * std::sqrt(std::max(0.0, inside * inside - reach * reach)); };
  const double fieldWidth = knobRadius_ < 10 ? w : chord(cap / 2) + 4;
  // Two lines reach further from the centre, each half a line above or below it.
  if (knobRadius_ >= 10) textField()->setWrappedWidth(chord((wrappedLineHeight(textField()->maxFontSize()) + cap) / 2));
  else textField()->setWrappedWidth(std::nullopt);
  double fieldHeight = textField()->font().pixelSize() + 11;
  // Tall enough inside the ring for a value that wraps; centred as one line would be.
  if (knobRadius_ >= 10) fieldHeight = std::max(fieldHeight, std::min(2 * (knobRadius_ - knobStrokeWidth_), 2 * wrappedLineHeight(13)));
  // About the ring's centre: a value of two lines keeps both inside it only there.
  const QPointF c = knobCenter_;
  textField()->setGeometry(QRectF(c.x() - fieldWidth / 2, c.y() - fieldHeight / 2, fieldWidth, fieldHeight).toRect());
  updateValuePath();
}

bool ZVKnob::valueInsideRing() const {
  const ScalingTextField* field = textField();
  if (ringHidden() || !field || field->text().isEmpty()) return true;
  const double inside = knobRadius_ - knobStrokeWidth_ / 2;
  const QFontMetricsF metrics(field->font());
  const auto& lines = field->lines();
  const double n = static_cast<double>(std::max<std::size_t>(lines.size(), 1));
  const QRectF box = field->geometry();
  const double step = n > 1 ? wrappedLineHeight(field->font().pixelSize()) : box.height();
  const double top = box.center().y() - step * n / 2;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Letters stand about their cap height about the middle of their line.
    const double middle = top + step * (static_cast<double>(k) + 0.5) - knobCenter_.y();
    const double reach = std::abs(middle) + metrics.capHeight() / 2;
    if (reach >= inside) return false;
    if (metrics.horizontalAdvance(lines[k]) > 2 * std::sqrt(inside * inside - reach * reach)) return false;
  }
  return true;
}

void ZVKnob::paintControl(QPainter& painter) {
  if (ringHidden()) return;
  painter.setPen(toQColor(valueBackgroundColor()));
  strokeRing(painter, knobCenter_, knobRadius_, {0, 1}, knobStrokeWidth_ - 1);
  painter.setPen(toQColor(activeValueColor()));
  strokeRing(painter, knobCenter_, knobRadius_, shown_, knobStrokeWidth_);
}

// ---- ZVFullSlider ----

ZVFullSlider::ZVFullSlider(const std::optional<std::string>& label, QWidget* parent) : ZVDragControl(label, parent) {
  ZVFullSlider::updateColors();
}

void ZVFullSlider::updateValueDisplay() {
  ZVDragControl::updateValueDisplay();
  updateValuePath();
}

void ZVFullSlider::updateValuePath() {
  const double w = width(), h = height();
  const auto [z, v] = fractions(value(), minimumValue(), maximumValue(), displayOffset());
  bar_ = QRectF(0, h * (1 - std::max(z, v)), w, h * std::abs(v - z));
  update();
}

void ZVFullSlider::updateColors() {
  ZVDragControl::updateColors();
  setControlBackgroundColor(activeValueBackgroundColor());
}

void ZVFullSlider::layoutSubviews() {
  ZVDragControl::layoutSubviews();
  textField()->setGeometry(0, static_cast<int>(preferredLabelHeight()), width(), 18);
  updateValuePath();
}

QSize ZVFullSlider::sizeHint() const { return {24, ZVDragControl::sizeHint().height()}; }

void ZVFullSlider::paintControl(QPainter& painter) {
  if (bar_.height() <= 0) return;
  QPainterPath path;
  path.addRoundedRect(bar_, 2, 2);
  painter.fillPath(path, toQColor(activeValueColor()));
}

}  // namespace zv
