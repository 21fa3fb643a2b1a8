#pragma once

#include <QPointF>

#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

class ScalingTextField;

/// Typed text as a whole decimal integer (spaces around it allowed), whatever the locale.
bool readTypedInteger(const std::string& text, long long& number);

/// A number changed by dragging up and down, by the wheel, by the arrow keys or by typing;
/// every change sends the action. The base of the knobs and the full slider.
class ZVDragControl : public ZVBaseRangeControl {
 public:
  explicit ZVDragControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);
  ~ZVDragControl() override;

  ScalingTextField* textField() const { return textField_; }
  ScalingTextField* valueLabel() const { return textField_; }
  double pixelsPerUnit() const { return pixelsPerUnit_; }
  void setPixelsPerUnit(double p) { pixelsPerUnit_ = p; }
  /// The drag per step with Shift held.
  double finePixelsPerUnit() const;
  bool mouseMoved() const { return mouseMoved_; }
  bool isDraggingValue() const { return isDraggingValue_; }
  bool isEditingText() const { return editing_; }

  void setMinimumValue(int value) override;
  void setMaximumValue(int value) override;
  void updateValueDisplay() override;
  void updateColors() override;
  void layoutSubviews() override;

  virtual void updateValueLabel();
  /// The one road of user input: limits the value to the range, stores it, sends the action
  /// (also when the value stays as it was).
  void valueChange(int value);
  virtual int draggableValue() const { return value(); }
  virtual void applyValueDelta(int delta) { valueChange(draggableValue() + delta); }
  virtual bool isAtRail(int direction) const;
  void beginTextEntry();
  /// Leaves typing as it began: the value stays, and nothing is sent.
  void cancelTextEntry();

 protected:
  /// The end of typing; answers whether the typed text was taken.
  virtual bool controlTextDidEndEditing(const std::string& text);
  /// Up and Down (with Shift) while typing.
  virtual void stepWhileTyping(int delta) { valueChange(value() + delta); }
  /// Return while typing: the entry ends.
  virtual void returnWhileTyping();
  void endTextEntry();

  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void accumulate(double units);
  void recenterIfNeeded(QPointF globalPoint);
  /// False where the window system refuses to move the pointer.
  bool warp(QPointF globalPoint);
  /// Whether the event belongs to the clicks that opened the number for typing (the rest of a
  /// double or triple click on it), which leave its selection as it is.
  bool takeOpeningClick(const QMouseEvent& event);
  void setOpeningClicks(bool on);

  ScalingTextField* textField_;
  double pixelsPerUnit_ = 2.0;
  bool mouseMoved_ = false;
  bool isDraggingValue_ = false;
  QPointF dragAnchor_;
  QPointF lastLocation_;
  double accumulatedUnits_ = 0;
  bool warpPending_ = false;
  bool suppressScrollGesture_ = false;
  double lastDragEndTime_ = -1e9;
  bool editing_ = false;
  quint64 pressTime_ = 0;
  // The clicks that opened the number for typing, while more of them may follow.
  bool openingClicks_ = false;
  bool openingButtonHeld_ = false;
  quint64 openingClickTime_ = 0;
  QPointF openingClickAt_;
};

}  // namespace zv
