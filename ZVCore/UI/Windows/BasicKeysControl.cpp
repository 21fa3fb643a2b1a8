#include "ZVCore/UI/Windows/BasicKeysControl.h"

#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

BasicKeysControl::BasicKeysControl(QWidget* parent) : QWidget(parent) {}

int BasicKeysControl::keyCount() const {
  return std::max(0, static_cast<int>(width() / keyPitch));
}

void BasicKeysControl::setInactiveColor(std::optional<Rgba> color) {
  inactiveColor_ = std::move(color);
  for (auto& key : keys_) key.color = inactiveColor_;
  update();
}

void BasicKeysControl::noteOnForIndex(int index) {
  if (index < 0 || index >= static_cast<int>(keys_.size())) return;
  auto& key = keys_[static_cast<std::size_t>(index)];
  // The mouse and the computer keyboard may both reach one key: it sounds once until ended.
  if (key.held) return;
  key.held = true;
  key.color = activeColor_;
  update();
  if (delegate_) delegate_->keyOn(index);
}

void BasicKeysControl::noteOffForIndex(int index) {
  if (!isHeld(index)) return;
  auto& key = keys_[static_cast<std::size_t>(index)];
  key.held = false;
  key.color = inactiveColor_;
  update();
  if (delegate_) delegate_->keyOff(index);
}

bool BasicKeysControl::isHeld(int index) const {
  return index >= 0 && index < static_cast<int>(keys_.size()) && keys_[static_cast<std::size_t>(index)].held;
}

void BasicKeysControl::releaseAll() {
  for (int k = 0; k < static_cast<int>(keys_.size()); ++k) noteOffForIndex(k);
  oldIndex_ = -1;
}

void BasicKeysControl::doLayout() {
  const auto n = static_cast<std::size_t>(keyCount());
  // A key that narrowing takes away is ended first: nothing could end it after.
  for (std::size_t k = n; k < keys_.size(); ++k) noteOffForIndex(static_cast<int>(k));
  while (keys_.size() < n) keys_.push_back(Key{.color = inactiveColor_});
  keys_.resize(n);
  for (std::size_t i = 0; i < keys_.size(); ++i)
    keys_[i].frame = QRectF(keyPitch * static_cast<double>(i), 0, keyWidth, height());
  update();
}

void BasicKeysControl::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  doLayout();
}

void BasicKeysControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const auto& key : keys_)
    if (key.color) painter.fillRect(key.frame, toQColor(*key.color));
}

int BasicKeysControl::indexAt(double x) const {
  return static_cast<int>(std::trunc(x / keyPitch));
}

void BasicKeysControl::mousePressEvent(QMouseEvent* event) {
  const int k = indexAt(event->position().x());
  noteOnForIndex(k);
  oldIndex_ = k;
}

void BasicKeysControl::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  const int k = indexAt(event->position().x());
  if (k < 0 || k == oldIndex_) return;
  if (oldIndex_ >= 0) noteOffForIndex(oldIndex_);
  noteOnForIndex(k);
  oldIndex_ = k;
}

// The key played last is the one held: ending the key under the pointer instead would leave
// a note hanging when the pointer is released outside the row.
void BasicKeysControl::mouseReleaseEvent(QMouseEvent*) {
  if (oldIndex_ >= 0) noteOffForIndex(oldIndex_);
  oldIndex_ = -1;
}

}  // namespace zv
