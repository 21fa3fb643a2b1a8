/*
 * Draws a box with an X and flips it by mouse or key. layoutSubviews computes the shapes from the
 * control's size and paintControl only strokes them, so a change of state needs a repaint but no
 * layout. Only toggle sends the action; setChecked changes the state silently.
 */
#include "ZVCore/UI/ZVCheckbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ZVCheckbox::ZVCheckbox(const std::optional<std::string>& label, QWidget* parent) : ZVLabeledControl(label, parent) {}

void ZVCheckbox::setChecked(bool checked) {
  checked_ = checked;
  updateAccessibility();
  updateCheck();
}

void ZVCheckbox::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  const double label = preferredLabelHeight(), w = width(), h = height();
  // As a knob does, a box in a page's large cell keeps its kind's size, just under its label,
  // level with the knobs beside it.
  const QPointF c(w / 2, label + controlAreaHeight() / 2);
  // Half the side, less the stroke so the outline fits: a large cell gives (40 - 3) / 2 = 18.5.
  const double size = (std::min({h - label, w, kindSide}) - boxStrokeWidth_) / 2;
  boxCenter_ = c;
  boxSize_ = size;
  boxPath_ = QPainterPath();
  boxPath_.addRoundedRect(QRectF(c.x() - size, c.y() - size, 2 * size, 2 * size), 3, 3);
  boxHidden_ = size < 10;
  // In a small cell the box is dropped and the X takes all the room: 20 px give 8.5 both ways,
  // while 18.5 gives an X of 11.1.
  const double k = size < 10 ? size : 0.6 * size;
  checkPath_ = QPainterPath();
  checkPath_.moveTo(c.x() - k, c.y() - k);
  checkPath_.lineTo(c.x() + k, c.y() + k);
  checkPath_.moveTo(c.x() + k, c.y() - k);
  checkPath_.lineTo(c.x() - k, c.y() + k);
  update();
}

void ZVCheckbox::paintControl(QPainter& painter) {
  if (!boxHidden_) painter.strokePath(boxPath_, QPen(toQColor(valueBackgroundColor()), boxStrokeWidth_ - 1));
  if (checked_) {
    painter.strokePath(checkPath_, QPen(toQColor(activeValueColor()), boxStrokeWidth_, Qt::SolidLine, Qt::RoundCap));
  }
}

void ZVCheckbox::toggle() {
  setChecked(!checked_);
  sendAction();
}

void ZVCheckbox::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) return;
  ZVLabeledControl::mousePressEvent(event);
  if (isControlInteraction(event->position()) && isEnabled()) toggle();
}

void ZVCheckbox::keyPressEvent(QKeyEvent* event) {
  const bool space = event->text() == " ";
  if (space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (isEnabled()) toggle();
    // The key is used up even while disabled and does not reach the base class.
    return;
  }
  ZVLabeledControl::keyPressEvent(event);
}

}  // namespace zv
