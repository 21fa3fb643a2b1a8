#pragma once

#include <optional>
#include <string>

#include <QFont>
#include <QRectF>
#include <QWidget>

#include "ZVCore/UI/Color.h"

class QPainter;

namespace zv {

/// The application's font family at a pixel size ("N pt" of the controls), optionally bold.
QFont systemFont(double pixelSize, bool bold = false);

/// The largest whole pixel size, from the font's size down to its size × factor, at which the
/// text fits the width on one line; the smallest size when none does.
int fittedFontSize(const QFont& font, const QString& text, double width, double minimumScaleFactor);

/// How far a line of text moves down inside a box of height H: the nominal size P, the size S
/// in use. Rounded halves go away from zero.
double textYOffset(double nominalSize, double usedSize, double height);

/// One line of text that can shrink its font to its width.
class ZVLabel : public QWidget {
 public:
  explicit ZVLabel(QWidget* parent = nullptr);

  const QFont& font() const { return font_; }
  void setFont(const QFont& font);
  bool adjustsFontSizeToFitWidth() const { return adjusts_; }
  void setAdjustsFontSizeToFitWidth(bool on);
  double minimumScaleFactor() const { return minimumScaleFactor_; }
  void setMinimumScaleFactor(double factor);
  Qt::Alignment textAlignment() const { return alignment_; }
  void setTextAlignment(Qt::Alignment alignment);
  const std::optional<std::string>& text() const { return text_; }
  void setText(const std::optional<std::string>& text);
  const Rgba& textColor() const { return textColor_; }
  void setTextColor(const Rgba& color);
  double yOffset() const { return yOffset_; }
  /// The pixel size the text draws in.
  double usedFontSize() const { return usedSize_; }
  /// Where the line of text is drawn: the bounds moved by the offset, on device pixels.
  QRectF textFrame() const { return textFrame_; }

  void updateYOffset();
  void adjustFontSizeIfNeeded();
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont font_;
  bool adjusts_ = false;
  double minimumScaleFactor_ = 0.5;
  std::optional<std::string> text_;
  Rgba textColor_ = Rgba::black();
  Qt::Alignment alignment_ = Qt::AlignLeft;
  double yOffset_ = 0;
  double usedSize_ = 13;
  QRectF textFrame_;
};

/// A line of text drawn by the control that owns it (learn tags, values of selects and
/// switches), with its own box, background and border.
struct ZVAutoTextLayer {
  QRectF frame;
  std::string string;
  QFont font = systemFont(13);
  double usedFontSize = 13;
  double minimumScaleFactor = 0.5;
  bool adjustsFontSizeToFitWidth = true;
  Qt::Alignment alignment = Qt::AlignLeft;
  std::optional<Rgba> foregroundColor;
  std::optional<Rgba> backgroundColor;
  std::optional<Rgba> borderColor;
  double borderWidth = 0;
  double cornerRadius = 0;
  double contentsScale = 1;
  double yOffset = 0;
  bool hidden = false;

  void setFont(const QFont& f);
  void setFrame(const QRectF& r);
  void updateYOffset();
  void adjustFontSizeIfNeeded();
  void paint(QPainter& painter) const;
};

}  // namespace zv
