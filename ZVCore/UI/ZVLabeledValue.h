#pragma once

#include <QPointF>

#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

/// A read-only number under a label.
class ZVLabeledValue : public ZVLabeledControl {
 public:
  explicit ZVLabeledValue(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  ZVLabel* valueLabel() const { return valueLabel_; }
  QPointF knobCenter() const { return knobCenter_; }
  const std::string& textValue() const { return textValue_; }
  void setTextValue(const std::string& text);
  QPointF valueLabelCenter() const { return {knobCenter_.x(), knobCenter_.y() - 1}; }
  /// The value label's frame as laid out, before rounding to whole pixels.
  QRectF valueLabelFrame() const { return valueFrame_; }

  using ZVLabeledControl::setValue;
  void setValue(int value) override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  std::string accessibleValueText() const override { return textValue_; }

 private:
  ZVLabel* valueLabel_;
  QPointF knobCenter_;
  std::string textValue_;
  QRectF valueFrame_;
};

}  // namespace zv
