#include "ZVCore/UI/ZVLabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

QFont systemFont(double pixelSize, bool bold) {
  QFont font = QApplication::font();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setBold(bold);
  return font;
}

int fittedFontSize(const QFont& font, const QString& text, double width, double minimumScaleFactor) {
  const double nominal = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
  const int first = static_cast<int>(nominal);
  const int smallest = static_cast<int>(nominal * minimumScaleFactor);
  if (smallest > first) return first;
  QFont sized = font;
  for (int size = first; size >= smallest && size > 0; --size) {
    sized.setPixelSize(size);
    if (QFontMetricsF(sized).horizontalAdvance(text) <= width) return size;
  }
  return std::max(1, smallest);
}

double textYOffset(double nominalSize, double usedSize, double height) {
  return nominalSize - usedSize + (height - (nominalSize + 2)) * 0.5;
}

namespace {

double nominalSize(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

void drawLine(QPainter& painter, const QRectF& frame, const QFont& font, double size, Qt::Alignment alignment,
              const QString& text, const Rgba& color) {
  QFont used = font;
  used.setPixelSize(std::max(1, static_cast<int>(size)));
  painter.setFont(used);
  painter.setPen(toQColor(color));
  // The line starts at the top of its frame, as a text layer draws it.
  painter.drawText(frame, static_cast<int>(alignment | Qt::AlignTop | Qt::TextSingleLine), text);
}

}  // namespace

// ---- ZVLabel ----

ZVLabel::ZVLabel(QWidget* parent) : QWidget(parent), font_(systemFont(13)) {
  usedSize_ = nominalSize(font_);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZVLabel::setFont(const QFont& font) {
  font_ = font;
  usedSize_ = nominalSize(font_);
  adjustFontSizeIfNeeded();
  if (!adjusts_) updateYOffset();
  updateGeometry();
  update();
}

void ZVLabel::setAdjustsFontSizeToFitWidth(bool on) {
  adjusts_ = on;
  adjustFontSizeIfNeeded();
}

void ZVLabel::setMinimumScaleFactor(double factor) {
  minimumScaleFactor_ = factor;
  adjustFontSizeIfNeeded();
}

void ZVLabel::setTextAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void ZVLabel::setText(const std::optional<std::string>& text) {
  text_ = text;
  adjustFontSizeIfNeeded();
  update();
}

void ZVLabel::setTextColor(const Rgba& color) {
  textColor_ = color;
  update();
}

void ZVLabel::updateYOffset() {
  yOffset_ = textYOffset(nominalSize(font_), usedSize_, height());
  const double dy = std::round(yOffset_);
  // On device pixels, as the backing store draws them.
  const double scale = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1;
  auto snap = [scale](double v) { return std::round(v * scale) / scale; };
  const QRectF r(0, dy, width(), height());
  textFrame_ = QRectF(QPointF(snap(r.left()), snap(r.top())), QPointF(snap(r.right()), snap(r.bottom())));
  update();
}

void ZVLabel::adjustFontSizeIfNeeded() {
  if (!adjusts_ || !text_) return;
  usedSize_ = fittedFontSize(font_, QString::fromStdString(*text_), width(), minimumScaleFactor_);
  updateYOffset();
}

QSize ZVLabel::sizeHint() const { return {-1, static_cast<int>(std::ceil(nominalSize(font_)))}; }

void ZVLabel::resizeEvent(QResizeEvent*) {
  if (adjusts_) adjustFontSizeIfNeeded();
  else updateYOffset();
}

void ZVLabel::paintEvent(QPaintEvent*) {
  if (!text_ || text_->empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  drawLine(painter, textFrame_, font_, usedSize_, alignment_, QString::fromStdString(*text_), textColor_);
}

// ---- ZVAutoTextLayer ----

void ZVAutoTextLayer::setFont(const QFont& f) {
  font = f;
  usedFontSize = nominalSize(font);
  if (adjustsFontSizeToFitWidth) adjustFontSizeIfNeeded();
  else updateYOffset();
}

void ZVAutoTextLayer::setFrame(const QRectF& r) {
  frame = r;
  if (adjustsFontSizeToFitWidth) adjustFontSizeIfNeeded();
  else updateYOffset();
}

void ZVAutoTextLayer::updateYOffset() { yOffset = textYOffset(nominalSize(font), usedFontSize, frame.height()); }

void ZVAutoTextLayer::adjustFontSizeIfNeeded() {
  if (!adjustsFontSizeToFitWidth) return;
  usedFontSize = fittedFontSize(font, QString::fromStdString(string), frame.width(), minimumScaleFactor);
  updateYOffset();
}

void ZVAutoTextLayer::paint(QPainter& painter) const {
  if (hidden || frame.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  const double inset = borderWidth / 2;
  box.addRoundedRect(frame.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
  if (backgroundColor) painter.fillPath(box, toQColor(*backgroundColor));
  painter.setClipPath(box);
  if (foregroundColor) {
    drawLine(painter, frame.translated(0, std::round(yOffset)), font, usedFontSize, alignment, QString::fromStdString(string),
             *foregroundColor);
  }
  painter.setClipping(false);
  if (borderColor && borderWidth > 0) painter.strokePath(box, QPen(toQColor(*borderColor), borderWidth));
  painter.restore();
}

}  // namespace zv
