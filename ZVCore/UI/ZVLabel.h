#pragma once

#include <QFont>
#include <QRectF>
#include <QWidget>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

/// The smallest pixel size at which text of a nominal size still reads: three quarters of it,
/// rounded up, never above the nominal size.
int readableFontSize(double nominalSize);

/// The distance from one line of wrapped text to the next at a pixel size.
double wrappedLineHeight(double size);

/// Text fitted to a width on at most a number of lines, each line whole.
struct FittedText {
  int size = 13;
  std::vector<QString> lines;
  /// Whether every line is at most the width at that size.
  bool fits = true;
  /// The width of the letters in percent, below 100 for a word too long to read otherwise.
  int stretch = 100;
};

/// The narrowest letters a text is drawn in to keep a readable size.
inline constexpr int minimumStretch = 70;

/// One line at the size `fittedFontSize` gives; with no lines allowed, always so. Otherwise,
/// while that size is not readable: with more than one line allowed, the text broken after a
/// blank, "/", "-", "+" or an arrow into two lines, when that draws it larger (the largest size
/// from the nominal one down to the smallest at which both lines fit); and when neither keeps
/// the text readable, the text on one line, or the same two lines, at the readable size in
/// letters narrowed as far as `minimumStretch`; the smaller size otherwise.
/// Two lines take no more than `height`.
FittedText fitText(const QFont& font, const QString& text, double width, double minimumScaleFactor, int maximumLines,
                   double height = std::numeric_limits<double>::infinity());

/// The font a fitted text is drawn in: the face of `font` at the size and letter width.
QFont drawnFont(const QFont& font, double size, int stretch);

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
  /// 0, as unless set: the text fits by its size alone. 1: it also keeps a readable size in
  /// narrower letters. More: a text too wide to read on one line may take that many lines, as
  /// far as the height holds them.
  int maximumLineCount() const { return maximumLineCount_; }
  void setMaximumLineCount(int count);
  /// The lines drawn, in order: the text as one line unless it was wrapped.
  const std::vector<QString>& lines() const { return lines_; }
  /// The font the lines are drawn in.
  QFont drawnFont() const { return zv::drawnFont(font_, usedSize_, stretch_); }
  Qt::Alignment textAlignment() const { return alignment_; }
  void setTextAlignment(Qt::Alignment alignment);
  const std::optional<std::string>& text() const { return text_; }
  void setText(const std::optional<std::string>& text);
  /// The colour it was given; until then the text colour of the window's appearance, so that a
  /// caption no page colours reads in the dark as in the light.
  Rgba textColor() const;
  void setTextColor(const Rgba& color);
  double yOffset() const { return yOffset_; }
  /// The pixel size the text draws in.
  double usedFontSize() const { return usedSize_; }
  /// Whether the text is drawn whole at a size that reads (see `readableFontSize`); a label
  /// with nothing to say reads.
  bool reads() const;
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
  int maximumLineCount_ = 0;
  std::vector<QString> lines_;
  int stretch_ = 100;
  std::optional<std::string> text_;
  std::optional<Rgba> textColor_;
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
  /// As for `ZVLabel`: 0 fits by size alone; 1 and more keep the text readable, wrapping
  /// onto as many lines as the frame's height holds.
  int maximumLineCount = 0;
  std::vector<QString> lines;
  /// The string `lines` were fitted for.
  std::string linesFor;
  int stretch = 100;
  /// The font the lines are drawn in.
  QFont drawnFont() const { return zv::drawnFont(font, usedFontSize, linesFor == string ? stretch : 100); }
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
