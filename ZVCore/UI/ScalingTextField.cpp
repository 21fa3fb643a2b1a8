#include "ZVCore/UI/ScalingTextField.h"

#include <QFontMetricsF>

namespace zv {

ScalingTextField::ScalingTextField(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setAlignment(Qt::AlignCenter);
  setTextMargins(0, 0, 0, 0);
}

void ScalingTextField::setMaxFontSize(double size) {
  maxFontSize_ = size;
  adjustFontSizeIfNeeded();
}

void ScalingTextField::setAdjustsFontSizeToFitWidth(bool on) {
  adjusts_ = on;
  adjustFontSizeIfNeeded();
}

void ScalingTextField::setMinimumScaleFactor(double factor) {
  minimumScaleFactor_ = factor;
  adjustFontSizeIfNeeded();
}

void ScalingTextField::setStringValue(const QString& value) {
  if (value != text()) setText(value);
  adjustFontSizeIfNeeded();
}

void ScalingTextField::adjustFontSizeIfNeeded() {
  if (!adjusts_ || text().isNull()) return;
  // Room for the margins of the field.
  const double available = width() - 10;
  if (available <= 0) return;
  const int smallest = static_cast<int>(minimumScaleFactor_ * maxFontSize_);
  const int first = static_cast<int>(maxFontSize_);
  int taken = first;
  if (smallest < first) {
    QFont sized = font();
    for (int size = first;; --size) {
      if (size <= smallest) {
        taken = smallest;  // the smallest size is taken without measuring
        break;
      }
      sized.setPixelSize(size);
      if (QFontMetricsF(sized).horizontalAdvance(text()) <= available) {
        taken = size;
        break;
      }
    }
  }
  if (font().pixelSize() == taken) return;
  QFont next = font();
  next.setPixelSize(std::max(1, taken));
  setFont(next);
  ++fontReplacements_;
}

void ScalingTextField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  adjustFontSizeIfNeeded();
}

}  // namespace zv
