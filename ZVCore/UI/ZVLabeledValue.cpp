/*
 * Shows a control's integer, or a text set directly, in a centred label whose font may shrink to
 * half size, and keeps that label's colour and frame in step with the base control.
 */
#include "ZVCore/UI/ZVLabeledValue.h"

#include <cmath>

namespace zv {

ZVLabeledValue::ZVLabeledValue(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent), valueLabel_(new ZVLabel(this)) {
  valueLabel_->setFont(systemFont(13));
  valueLabel_->setTextAlignment(Qt::AlignHCenter);
  valueLabel_->setAdjustsFontSizeToFitWidth(true);
  valueLabel_->setMinimumScaleFactor(0.5);
  valueLabel_->setText(textValue_);
  // Named with its class because a virtual call made in a constructor reaches no override further
  // down.
  ZVLabeledValue::updateColors();
}

void ZVLabeledValue::setTextValue(const std::string& text) {
  textValue_ = text;
  valueLabel_->setText(text);
  updateAccessibility();
}

void ZVLabeledValue::setValue(int v) {
  ZVLabeledControl::setValue(v);
  setTextValue(std::to_string(v));
}

void ZVLabeledValue::updateColors() {
  ZVLabeledControl::updateColors();
  valueLabel_->setTextColor(activeLabelColor());
}

void ZVLabeledValue::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  const double label = preferredLabelHeight(), w = width();
  const double area = controlAreaHeight();
  // With a label height of 20 and an area of 40, y is 20 + 22 = 42; valueLabelCenter() gives 41,
  // so the frame runs from 21 to 61.
  knobCenter_ = QPointF(w * 0.5, label + area * 0.5 * 1.1);
  const QPointF c = valueLabelCenter();
  valueFrame_ = QRectF(c.x() - w / 2, c.y() - area / 2, w, area);
  valueLabel_->setGeometry(static_cast<int>(std::lround(valueFrame_.x())), static_cast<int>(std::lround(valueFrame_.y())),
                           static_cast<int>(std::lround(valueFrame_.width())), static_cast<int>(std::lround(valueFrame_.height())));
}

}  // namespace zv
