#pragma once

#include <optional>

#include <QPainterPath>
#include <QPointF>

#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

/// An on/off control: a rounded square under the label, with an X while on. Click, Space,
/// Return or Enter toggles it and sends the action.
class ZVCheckbox : public ZVLabeledControl {
 public:
  explicit ZVCheckbox(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  /// The largest side a box is drawn at, however large its cell.
  static constexpr double kindSide = 40;

  bool checked() const { return checked_; }
  void setChecked(bool checked);
  double boxStrokeWidth() const { return boxStrokeWidth_; }
  std::optional<double> boxSize() const { return boxSize_; }
  std::optional<QPointF> boxCenter() const { return boxCenter_; }
  const QPainterPath& boxPath() const { return boxPath_; }
  const QPainterPath& checkPath() const { return checkPath_; }
  bool boxHidden() const { return boxHidden_; }
  double checkOpacity() const { return checked_ ? 1 : 0; }

  using ZVLabeledControl::setValue;
  int value() const override { return checked_ ? 1 : 0; }
  void setValue(int value) override { setChecked(value != 0); }
  void updateCheck() { update(); }
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void toggle();

  bool checked_ = false;
  double boxStrokeWidth_ = 3;
  std::optional<double> boxSize_;
  std::optional<QPointF> boxCenter_;
  QPainterPath boxPath_, checkPath_;
  bool boxHidden_ = false;
};

}  // namespace zv
