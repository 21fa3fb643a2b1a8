#include "ZVCore/UI/ScalingTextField.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ZVCore/UI/ZVLabel.h"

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

void ScalingTextField::setMaximumLineCount(int count) {
  maximumLineCount_ = std::max(0, count);
  adjustFontSizeIfNeeded();
}

void ScalingTextField::setStringValue(const QString& value) {
  if (value != text()) setText(value);
  adjustFontSizeIfNeeded();
}

void ScalingTextField::showValue(const QString& value, bool typing) {
  if (!typing) {
    setStringValue(value);
    return;
  }
  // An undo from the field itself changes the value while typing is open.
  if (isUndoAvailable() || value == text()) return;
  setStringValue(value);
  selectAll();
}

void ScalingTextField::setWrappedWidth(std::optional<double> width) { wrappedWidth_ = width; }

void ScalingTextField::adjustFontSizeIfNeeded() {
  lines_ = {text()};
  if (!adjusts_ || text().isNull()) return;
  // Room for the margins of the field.
  const double available = width() - 10;
  if (available <= 0) return;
  const int smallest = static_cast<int>(minimumScaleFactor_ * maxFontSize_);
  const int first = static_cast<int>(maxFontSize_);
  int taken = first;
  if (smallest < first) {
    QFont sized = font();
    sized.setStretch(QFont::AnyStretch);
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
  int stretch = 100;
  if (maximumLineCount_ > 0 && taken < readableFontSize(maxFontSize_)) {
    // A value too wide for its field keeps a size that reads: on two lines where the field is
    // tall enough and only shows it, else in narrower letters.
    QFont nominal = font();
    nominal.setPixelSize(first);
    nominal.setStretch(QFont::AnyStretch);
    const int lines = isReadOnly() ? maximumLineCount_ : 1;
    const int held = lines < 2 ? lines : std::clamp(static_cast<int>(height() / wrappedLineHeight(readableFontSize(first))), 1, lines);
    // The room the line edit itself leaves its text: a margin of 2 on either side.
    const double room = width() - 4;
    FittedText fitted = fitText(nominal, text(), room, minimumScaleFactor_, held, height());
    if (fitted.fits && fitted.lines.size() > 1 && wrappedWidth_) {
      // Wrapped lines keep to the narrower room the field's shape leaves them; where they
      // cannot, the value stays on one line in narrower letters.
      const QFontMetricsF drawn(drawnFont(nominal, fitted.size, fitted.stretch));
      const bool wide = std::any_of(fitted.lines.begin(), fitted.lines.end(),
                                    [&](const QString& line) { return drawn.horizontalAdvance(line) > *wrappedWidth_; });
      if (wide) {
        const FittedText narrow = fitText(nominal, text(), *wrappedWidth_, minimumScaleFactor_, held, height());
        fitted = narrow.fits ? narrow : fitText(nominal, text(), room, minimumScaleFactor_, 1, height());
      }
    }
    if (fitted.fits) {
      taken = fitted.size;
      stretch = fitted.stretch;
      lines_ = fitted.lines;
    }
  }
  const int shownStretch = font().stretch() > 0 ? font().stretch() : 100;
  if (font().pixelSize() == taken && shownStretch == stretch) {
    update();
    return;
  }
  QFont next = font();
  next.setPixelSize(std::max(1, taken));
  next.setStretch(stretch == 100 ? QFont::AnyStretch : stretch);
  setFont(next);
  ++fontReplacements_;
}

void ScalingTextField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  adjustFontSizeIfNeeded();
}

void ScalingTextField::paintEvent(QPaintEvent* event) {
  // A line edit draws one line; a wrapped value is drawn here until it is typed into.
  if (lines_.size() < 2 || !isReadOnly()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::Text));
  const double step = wrappedLineHeight(font().pixelSize());
  const double top = (height() - step * static_cast<double>(lines_.size())) / 2;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const QRectF line(0, top + step * static_cast<double>(k), width(), step);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, lines_[k]);
  }
}

}  // namespace zv
