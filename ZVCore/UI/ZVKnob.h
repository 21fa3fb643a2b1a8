#pragma once

#include <QPointF>
#include <QPointer>
#include <QRectF>

#include "ZVCore/UI/ZVDragControl.h"

class QPainter;
class QVariantAnimation;

namespace zv {

/// An arc of the knob's ring, as fractions of its length from the lower-left end.
struct RingStroke {
  double start = 0;
  double end = 0;
};

/// The ring of a knob: 288° from the lower left over the top to the lower right, fraction f at
/// 126° + 288° × f in the control's coordinates (y down).
QPointF knobRingPoint(QPointF center, double radius, double fraction);
/// Strokes the part of a ring between two fractions (limited to the ring); nothing when empty.
void strokeRing(QPainter& painter, QPointF center, double radius, RingStroke stroke, double width);

/// The rotary control: the value as an arc from the display zero, the number in the middle.
class ZVKnob : public ZVDragControl {
 public:
  explicit ZVKnob(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  /// The largest outer diameter a knob is drawn at, however large its cell.
  static constexpr double kindDiameter = 64;

  double knobStrokeWidth() const { return knobStrokeWidth_; }
  void setKnobStrokeWidth(double w) { knobStrokeWidth_ = w; }
  double knobRadius() const { return knobRadius_; }
  QPointF knobCenter() const { return knobCenter_; }
  bool ringHidden() const { return knobRadius_ < 10; }
  /// Whether the value shown lies inside the ring, clear of the arc: every line of it no wider
  /// than the inside of the ring where the line's letters reach furthest from the centre. A
  /// knob too small for its ring shows the value alone, which is then inside.
  bool valueInsideRing() const;
  /// The arc as the value asks for it (not limited to 0…1), and as drawn now.
  RingStroke valueStroke() const { return target_; }
  RingStroke shownStroke() const { return shown_; }

  virtual void updateValuePath();
  void updateValueDisplay() override;
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;

 private:
  double knobStrokeWidth_ = 3;
  double knobRadius_ = 3;
  QPointF knobCenter_;
  RingStroke target_, shown_;
  QPointer<QVariantAnimation> animation_;
};

/// A knob under another name, for descriptions that ask for a vertical slider.
class ZVVertSlider : public ZVKnob {
 public:
  using ZVKnob::ZVKnob;
};

/// A full-width bar rising or falling from the display zero, behind the label and the number.
class ZVFullSlider : public ZVDragControl {
 public:
  explicit ZVFullSlider(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  QRectF barFrame() const { return bar_; }
  void updateValuePath();
  void updateValueDisplay() override;
  void updateColors() override;
  void layoutSubviews() override;
  QSize sizeHint() const override;

 protected:
  void paintControl(QPainter& painter) override;

 private:
  QRectF bar_;
};

}  // namespace zv
