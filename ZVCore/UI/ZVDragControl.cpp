#include "ZVCore/UI/ZVDragControl.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QWheelEvent>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

bool readTypedInteger(const std::string& text, long long& n) {
  std::size_t from = text.find_first_not_of(" \t");
  std::size_t to = text.find_last_not_of(" \t");
  if (from == std::string::npos) return false;
  const char* first = text.data() + from;
  const char* last = text.data() + to + 1;
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, n);
  return error == std::errc() && end == last;
}

ZVDragControl::ZVDragControl(const std::optional<std::string>& label, QWidget* parent)
    : ZVBaseRangeControl(label, parent), textField_(new ScalingTextField(this)) {
  textField_->setReadOnly(true);
  textField_->setFocusPolicy(Qt::NoFocus);
  textField_->setAttribute(Qt::WA_TransparentForMouseEvents);
  textField_->setFont(systemFont(13));
  // A value keeps a size that reads, as labels do.
  textField_->setMaximumLineCount(1);
  textField_->setStyleSheet("background: transparent;");
  textField_->installEventFilter(this);
  QObject::connect(textField_, &QLineEdit::editingFinished, this, [this] { endTextEntry(); });
  ZVDragControl::updateColors();
  ZVDragControl::updateValueLabel();
}

ZVDragControl::~ZVDragControl() {
  // The field, the control's focus proxy while it opens, loses the focus as the bases take the
  // control apart: what it then signals must not reach a control that is no longer one.
  QObject::disconnect(textField_, nullptr, this, nullptr);
  setFocusProxy(nullptr);
}

namespace {

// A whole sweep takes about 200 px of drag whatever the range (a 0-1023 value too: a pixel
// then moves it by five), and a small range no more than 10 px a step.
double dragPixelsPerUnit(int range) { return std::min(200.0 / (range >= 2 ? range : 1), 10.0); }

}  // namespace

void ZVDragControl::setMinimumValue(int v) {
  ZVBaseRangeControl::setMinimumValue(v);
  pixelsPerUnit_ = dragPixelsPerUnit(maximumValue() - minimumValue());
}

void ZVDragControl::setMaximumValue(int v) {
  ZVBaseRangeControl::setMaximumValue(v);
  pixelsPerUnit_ = dragPixelsPerUnit(maximumValue() - minimumValue());
}

double ZVDragControl::finePixelsPerUnit() const {
  // With Shift a quarter of the speed, and never less than a pixel a step, so every value of a
  // wide range can be reached.
  return std::max(4 * pixelsPerUnit_, 1.0);
}

void ZVDragControl::updateValueDisplay() {
  ZVBaseRangeControl::updateValueDisplay();
  updateValueLabel();
}

void ZVDragControl::updateValueLabel() { textField_->showValue(QString::fromStdString(valueText()), editing_); }

void ZVDragControl::updateColors() {
  ZVBaseRangeControl::updateColors();
  QPalette palette = textField_->palette();
  palette.setColor(QPalette::Text, toQColor(activeLabelColor()));
  palette.setColor(QPalette::Base, Qt::transparent);
  textField_->setPalette(palette);
}

void ZVDragControl::layoutSubviews() {
  ZVBaseRangeControl::layoutSubviews();
  const double label = preferredLabelHeight();
  textField_->setGeometry(0, static_cast<int>(label), width(), static_cast<int>(controlAreaHeight()));
}

void ZVDragControl::valueChange(int v) {
  const int before = value();
  setValue(std::clamp(v, minimumValue(), maximumValue()));
  sendChange(value() != before);
}

bool ZVDragControl::isAtRail(int direction) const {
  return direction < 1 ? value() <= minimumValue() : value() >= maximumValue();
}

void ZVDragControl::accumulate(double units) {
  if (!std::isfinite(units)) return;
  accumulatedUnits_ += units;
  // Sums of fractional steps fall a hair short of a whole one (200 px of 200/1023 px a step):
  // that hair is not a lost step.
  const double whole = std::trunc(accumulatedUnits_ + std::copysign(1e-9, accumulatedUnits_));
  if (whole == 0) return;
  accumulatedUnits_ -= whole;
  mouseMoved_ = true;
  applyValueDelta(static_cast<int>(whole));
  // Movement past a bound is not stored up.
  if (isAtRail(whole > 0 ? 1 : -1)) accumulatedUnits_ = 0;
}

void ZVDragControl::recenterIfNeeded(QPointF globalPoint) {
  QScreen* screen = this->screen();
  if (!window() || !screen) return;
  const QRectF area = QRectF(screen->geometry()).adjusted(80, 80, -80, -80);
  if (area.contains(globalPoint)) return;
  if (warp(dragAnchor_)) lastLocation_ = dragAnchor_;
}

bool ZVDragControl::warp(QPointF globalPoint) {
  if (!window() || !screen()) return false;
  const QPoint target = globalPoint.toPoint();
  QCursor::setPos(screen(), target);
  // Where the window system refuses to move the pointer, dragging goes on without it.
  if (QCursor::pos(screen()) != target) return false;
  warpPending_ = true;
  return true;
}

void ZVDragControl::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) return;
  // Only the primary button drags: the secondary one is for a menu, and a press of it that no
  // menu takes must leave the value as it was.
  if (event->button() != Qt::LeftButton) {
    if (!isDraggingValue_) ZVBaseRangeControl::mousePressEvent(event);
    event->ignore();
    return;
  }
  if (takeOpeningClick(*event)) {
    event->accept();
    return;
  }
  ZVBaseRangeControl::mousePressEvent(event);
  if (!isControlInteraction(event->position())) return;
  if (editing_) endTextEntry();
  pressTime_ = event->timestamp();
  mouseMoved_ = false;
  accumulatedUnits_ = 0;
  warpPending_ = false;
  dragAnchor_ = event->globalPosition();
  lastLocation_ = dragAnchor_;
  setCursor(Qt::BlankCursor);
  isDraggingValue_ = true;
  setTracking(true);
  suppressScrollGesture_ = true;
}

void ZVDragControl::mouseMoveEvent(QMouseEvent* event) {
  if (!isEnabled() || !isDraggingValue_) return;
  if (warpPending_) {
    warpPending_ = false;
    lastLocation_ = dragAnchor_;
    return;
  }
  const QPointF location = event->globalPosition();
  // Up raises the value.
  const double dy = lastLocation_.y() - location.y();
  lastLocation_ = location;
  if (std::abs(dy) >= 200) return;
  const bool fine = event->modifiers().testFlag(Qt::ShiftModifier);
  accumulate(dy / (fine ? finePixelsPerUnit() : pixelsPerUnit_));
  recenterIfNeeded(location);
}

void ZVDragControl::mouseReleaseEvent(QMouseEvent* event) {
  if (takeOpeningClick(*event) || !isDraggingValue_ || event->button() != Qt::LeftButton) return;
  isDraggingValue_ = false;
  setTracking(false);
  lastDragEndTime_ = event->timestamp() / 1000.0;
  warp(dragAnchor_);
  warpPending_ = false;
  unsetCursor();
  const QPointF anchor = mapFromGlobal(dragAnchor_);
  if (isEnabled() && textField_->geometry().contains(anchor.toPoint()) && !mouseMoved_ && !valueMap()) {
    beginTextEntry();
    setOpeningClicks(true);
    openingClickTime_ = pressTime_;
    openingClickAt_ = dragAnchor_;
  }
  if (!isDraggingValue_) updateValueDisplay();
}

void ZVDragControl::mouseDoubleClickEvent(QMouseEvent* event) {
  // The second click of the one that opened the number lands here where it misses the field;
  // as a press it would commit the number and open it anew.
  if (takeOpeningClick(*event)) {
    event->accept();
    return;
  }
  ZVBaseRangeControl::mouseDoubleClickEvent(event);
}

bool ZVDragControl::takeOpeningClick(const QMouseEvent& event) {
  if (!editing_ || !openingClicks_) return false;
  switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // A double click is the window system's word that this is the click after the opening
      // one. A plain press counts where it would make one: as soon after and as near to the
      // last of the clicks as a double click's second (the third of a triple click, say).
      const QStyleHints* hints = QGuiApplication::styleHints();
      const QPointF d = event.globalPosition() - openingClickAt_;
      const bool near = std::abs(d.x()) <= hints->mouseDoubleClickDistance() && std::abs(d.y()) <= hints->mouseDoubleClickDistance();
      const bool soon = event.timestamp() >= openingClickTime_ &&
                        event.timestamp() - openingClickTime_ <= static_cast<quint64>(hints->mouseDoubleClickInterval());
      const bool opening = event.type() == QEvent::MouseButtonDblClick || (near && soon);
      if (event.button() != Qt::LeftButton || !opening) {
        // A click of its own: from here on the field takes clicks as any text field does.
        setOpeningClicks(false);
        return false;
      }
      openingClickTime_ = event.timestamp();
      openingClickAt_ = event.globalPosition();
      openingButtonHeld_ = true;
      return true;
    }
    case QEvent::MouseButtonRelease:
      if (!openingButtonHeld_ || event.button() != Qt::LeftButton) return false;
      openingButtonHeld_ = false;
      return true;
    case QEvent::MouseMove: return openingButtonHeld_;
    default: return false;
  }
}

void ZVDragControl::setOpeningClicks(bool on) {
  if (!on && !openingClicks_) return;
  openingClicks_ = on;
  openingButtonHeld_ = false;
  // One of them that lands beside the field, on the control, gives the control the focus before
  // the control sees the click, which would end the typing; through the proxy the focus stays
  // in the field. A click of the control's own ends this first, and its focus the typing.
  setFocusProxy(on ? textField_ : nullptr);
}

void ZVDragControl::wheelEvent(QWheelEvent* event) {
  event->accept();
  if (!isEnabled() || event->phase() == Qt::ScrollMomentum) return;
  const bool recent = event->timestamp() / 1000.0 - lastDragEndTime_ < 0.3;
  if (event->phase() != Qt::NoScrollPhase) {
    if (event->phase() == Qt::ScrollBegin) {
      suppressScrollGesture_ = recent || isDraggingValue_;
      accumulatedUnits_ = 0;
    }
    if (suppressScrollGesture_) return;
  } else if (isDraggingValue_ || recent) {
    return;
  }
  const bool fine = event->modifiers().testFlag(Qt::ShiftModifier);
  const bool precise = !event->pixelDelta().isNull();
  // Some systems turn a vertical wheel with Shift into a horizontal one.
  auto pick = [](QPointF d) { return d.y() != 0 ? d.y() : d.x(); };
  double delta = precise ? pick(event->pixelDelta()) : pick(event->angleDelta()) / 120.0;
  if (event->inverted()) delta = -delta;
  if (precise) accumulate(delta / (fine ? finePixelsPerUnit() : pixelsPerUnit_));
  else accumulate(delta * (fine ? 0.25 : 1.0));
}

void ZVDragControl::keyPressEvent(QKeyEvent* event) {
  const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
  switch (event->key()) {
    case Qt::Key_Up: valueChange(value() + (shift ? 10 : 1)); return;
    case Qt::Key_Down: valueChange(value() - (shift ? 10 : 1)); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!mouseMoved_ && !valueMap()) beginTextEntry();
      return;
    default: ZVBaseRangeControl::keyPressEvent(event);
  }
}

void ZVDragControl::beginTextEntry() {
  editing_ = true;
  setOpeningClicks(false);
  textField_->setReadOnly(false);
  textField_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  textField_->setFocusPolicy(Qt::StrongFocus);
  textField_->setFocus(Qt::OtherFocusReason);
  textField_->selectAll();
}

void ZVDragControl::endTextEntry() {
  if (!editing_) return;
  editing_ = false;
  setOpeningClicks(false);
  const std::string typed = textField_->text().toStdString();
  textField_->setReadOnly(true);
  textField_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  textField_->setFocusPolicy(Qt::NoFocus);
  textField_->deselect();
  if (!controlTextDidEndEditing(typed)) updateValueLabel();
}

void ZVDragControl::cancelTextEntry() {
  if (!editing_) return;
  // Nothing typed is taken and nothing is sent: the field's loss of the focus below ends no entry.
  editing_ = false;
  setOpeningClicks(false);
  textField_->setReadOnly(true);
  textField_->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  textField_->setFocusPolicy(Qt::NoFocus);
  textField_->deselect();
  updateValueLabel();
  if (window()) setFocus(Qt::OtherFocusReason);
}

bool ZVDragControl::controlTextDidEndEditing(const std::string& text) {
  long long typed = 0;
  bool read = false;
  if (valueParser()) {
    if (auto v = valueParser()(text)) {
      typed = *v;
      read = true;
    }
  } else if (readTypedInteger(text, typed)) {
    typed -= displayOffset();
    read = true;
  }
  // Text that reads as no number is refused: the old text comes back and nothing is sent.
  if (!read) return false;
  valueChange(static_cast<int>(std::clamp<long long>(typed, minimumValue(), maximumValue())));
  return true;
}

void ZVDragControl::returnWhileTyping() {
  endTextEntry();
  if (window()) setFocus(Qt::OtherFocusReason);
}

bool ZVDragControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == textField_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseMove:
        // Seen by the field, the rest of the opening clicks would select a word of the number
        // or place the caret in it, and typing would replace only that.
        if (takeOpeningClick(*static_cast<QMouseEvent*>(event))) {
          event->accept();
          return true;
        }
        break;
      // Once typing has begun, clicks are the user's editing of the text.
      case QEvent::KeyPress: setOpeningClicks(false); break;
      default: break;
    }
  }
  if (watched == textField_ && editing_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers().testFlag(Qt::ShiftModifier);
    switch (key->key()) {
      case Qt::Key_Up: stepWhileTyping(shift ? 10 : 1); return true;
      case Qt::Key_Down: stepWhileTyping(shift ? -10 : -1); return true;
      case Qt::Key_Return:
      case Qt::Key_Enter: returnWhileTyping(); return true;
      case Qt::Key_Escape: cancelTextEntry(); return true;
      default: break;
    }
  }
  return ZVBaseRangeControl::eventFilter(watched, event);
}

}  // namespace zv
