/*
 * Fits short texts into narrow cells and draws them, for a widget and for a layer painted inside
 * another control. A fit yields a size, one or two lines and a letter stretch; it tries a smaller
 * size first, then a line break, then narrower letters. Changing the font or the box leads to a
 * new fit where fitting is on, and then to a new vertical offset, which depends on the fitted size
 * and line count. Painting uses the stored results and never fits again. Fits are cached per
 * thread, since each one measures the text many times.
 */
#include "ZVCore/UI/ZVLabel.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <unordered_map>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

QFont systemFont(double pixelSize, bool bold) {
  QFont font = QApplication::font();
  // A pixel size must be above zero, so anything that rounds to less becomes 1.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  font.setBold(bold);
  return font;
}

int fittedFontSize(const QFont& font, const QString& text, double width, double minimumScaleFactor) {
  // A font set up in points reports a pixel size of -1; its point size then serves as the nominal
  // size.
  const double nominal = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
  const int first = static_cast<int>(nominal);
  // With a nominal 13 and a factor of 0.5 the sizes tried run from 13 down to 6.
  const int smallest = static_cast<int>(nominal * minimumScaleFactor);
  if (smallest > first) return first;
  QFont sized = font;
  for (int size = first; size >= smallest && size > 0; --size) {
    sized.setPixelSize(size);
    if (QFontMetricsF(sized).horizontalAdvance(text) <= width) return size;
  }
  // Nothing fitted: the smallest size comes back although the text is still too wide, so a caller
  // that needs to know must measure again, as fitTextAnew does.
  return std::max(1, smallest);
}

double textYOffset(double nominalSize, double usedSize, double height) {
  // Shrunk text moves down by the pixels it lost, on top of centring a line of the nominal size
  // plus 2. Nominal 13 drawn at 10 in a height of 20 gives 3 + 2.5 = 5.5.
  return nominalSize - usedSize + (height - (nominalSize + 2)) * 0.5;
}

int readableFontSize(double nominalSize) {
  const int nominal = static_cast<int>(nominalSize);
  // Three quarters of the nominal size, rounded up, is the least that counts as readable: 13 gives
  // 10.
  return std::min(nominal, static_cast<int>(std::ceil(nominalSize * 0.75)));
}

double wrappedLineHeight(double size) { return std::ceil(size * 1.1); }

namespace {

double nominalSize(const QFont& font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

double advance(const QFont& font, int size, const QString& text) {
  QFont sized = font;
  sized.setPixelSize(std::max(1, size));
  return QFontMetricsF(sized).horizontalAdvance(text);
}

bool breaksAfter(QChar c) { return c == '/' || c == '-' || c == '+' || c == QChar(0x2192) || c == QChar(0x2190); }

/// How many lines a box of this height holds for text of that nominal size: wrapping is only
/// ever a way to keep text readable.
int linesHeld(int maximumLines, double nominal, double height) {
  // Limits of 0 and 1 pass through unchanged, because fitTextAnew treats 0 differently: it then
  // neither breaks nor narrows the text.
  if (maximumLines < 2) return maximumLines;
  // Nominal 12 is readable at 9, with a line height of 10, so a box 20 high holds two lines and
  // one of 19 holds one.
  const int held = static_cast<int>(height / wrappedLineHeight(readableFontSize(nominal)));
  return std::clamp(held, 1, maximumLines);
}

/// The top of a block of lines in a box of height H: one line as a text layer places it, more
/// lines centred.
double blockYOffset(double nominal, double used, double height, std::size_t lines) {
  if (lines <= 1) return textYOffset(nominal, used, height);
  // The result is negative when the lines are taller than the box, so they stick out evenly: two
  // lines at size 13 take 30, and in a height of 24 start at -3.
  return (height - static_cast<double>(lines) * wrappedLineHeight(used)) * 0.5;
}

void drawLine(QPainter& painter, const QRectF& frame, const QFont& font, double size, Qt::Alignment alignment, const QString& text,
              const Rgba& color, int stretch = 100) {
  painter.setFont(drawnFont(font, size, stretch));
  painter.setPen(toQColor(color));
  // The line starts at the top of its frame, as a text layer draws it; the frame is already
  // placed, so an owner's vertical alignment would move the line a second time.
  const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
  painter.drawText(frame, static_cast<int>(horizontal | Qt::AlignTop | Qt::TextSingleLine), text);
}

void drawLines(QPainter& painter, const QRectF& frame, const QFont& font, double size, Qt::Alignment alignment,
               const std::vector<QString>& lines, const Rgba& color, int stretch) {
  const double step = lines.size() > 1 ? wrappedLineHeight(size) : 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const QRectF line(frame.left(), frame.top() + step * static_cast<double>(k), frame.width(), std::max(step, frame.height()));
    drawLine(painter, line, font, size, alignment, lines[k], color, stretch);
  }
}

}  // namespace

namespace {

FittedText fitTextAnew(const QFont& font, const QString& text, double width, double minimumScaleFactor, int maximumLines, double height) {
  const double nominal = nominalSize(font);
  FittedText one;
  one.size = fittedFontSize(font, text, width, minimumScaleFactor);
  one.lines = {text};
  one.fits = advance(font, one.size, text) <= width;
  // One line wins outright only if it fits at a readable size; otherwise the other ways are
  // weighed against it.
  if (maximumLines < 1 || (one.fits && one.size >= readableFontSize(nominal))) return one;

  const int first = static_cast<int>(nominal);
  // Kept between 1 and the nominal size, so a scale factor above 1 cannot leave the loop below
  // without a size to try.
  const int smallest = std::max(1, std::min(first, static_cast<int>(nominal * minimumScaleFactor)));
  std::optional<FittedText> best;
  double bestWidest = 0;
  // Each possible break is tried, but only one break per text: the result has at most two lines,
  // however many are allowed.
  for (qsizetype k = 0; maximumLines > 1 && k < text.size(); ++k) {
    QString a, b;
    if (text[k] == ' ') {
      a = text.left(k);
      b = text.mid(k + 1);
    } else if (breaksAfter(text[k])) {
      // A breaking sign stays at the end of the first line, so "A/B" becomes "A/" and "B", while a
      // space is dropped.
      a = text.left(k + 1);
      b = text.mid(k + 1);
    } else {
      continue;
    }
    a = a.trimmed();
    b = b.trimmed();
    if (a.isEmpty() || b.isEmpty()) continue;
    // This stands for a break that fits at no size: smallest size, not fitting.
    FittedText two{smallest, {a, b}, false};
    for (int size = first; size >= smallest; --size) {
      // Sizes whose two lines are too tall are passed over, except the smallest, which is tried on
      // width alone.
      if (2 * wrappedLineHeight(size) > height && size > smallest) continue;
      if (std::max(advance(font, size, a), advance(font, size, b)) <= width) {
        two.size = size;
        two.fits = true;
        break;
      }
    }
    const double widest = std::max(advance(font, two.size, a), advance(font, two.size, b));
    // A break that fits beats one that does not, then the larger size wins, then the narrower
    // widest line, which favours the most even break.
    const bool better = !best || (two.fits && !best->fits) ||
                        (two.fits == best->fits && (two.size > best->size || (two.size == best->size && widest < bestWidest)));
    if (better) {
      best = two;
      bestWidest = widest;
    }
  }
  FittedText chosen = one;
  // Two lines must gain something, a fit or a larger size; on a tie the text stays on one line.
  if (best && ((best->fits && !one.fits) || (best->fits == one.fits && best->size > one.size))) chosen = *best;
  if (chosen.fits && chosen.size >= readableFontSize(nominal)) return chosen;

  // A word too long for its cell even then keeps a readable size in narrower letters.
  const int readable = readableFontSize(nominal);
  // The whole text on one line is tried first, then the break chosen above. Stretch falls in steps
  // of 5 from 95, so the first that fits is the least narrowing.
  for (const auto& lines : {std::vector<QString>{text}, chosen.lines}) {
    for (int stretch = 95; stretch >= minimumStretch; stretch -= 5) {
      QFont narrow = font;
      narrow.setStretch(stretch);
      double widest = 0;
      for (const QString& line : lines) widest = std::max(widest, advance(narrow, readable, line));
      if (widest <= width) return FittedText{readable, lines, true, stretch};
    }
  }
  // The best found may still be too wide or too small to read; its fits flag and size tell.
  return chosen;
}

// Holds every input of fitTextAnew. An input added there must join this key and its hash, or a
// cached fit for other conditions would be returned.
struct FitKey {
  QString font;
  QString text;
  double width;
  double minimumScaleFactor;
  int maximumLines;
  double height;
  bool operator==(const FitKey&) const = default;
};

struct FitKeyHash {
  std::size_t operator()(const FitKey& k) const {
    std::size_t h = qHash(k.font);
    for (const std::size_t part :
         {static_cast<std::size_t>(qHash(k.text)), std::hash<double>{}(k.width), std::hash<double>{}(k.minimumScaleFactor),
          std::hash<int>{}(k.maximumLines), std::hash<double>{}(k.height)}) {
      // The multiplication makes the order of the parts count, so swapping width and height
      // normally gives another hash.
      h = h * 31 + part;
    }
    return h;
  }
};

}  // namespace

FittedText fitText(const QFont& font, const QString& text, double width, double minimumScaleFactor, int maximumLines, double height) {
  // The same few texts are fitted into the same cells over and over (a value shown again, a
  // control laid out anew, every page of a kind), and one fit measures the text many times.
  thread_local std::unordered_map<FitKey, FittedText, FitKeyHash> fitted;
  FitKey key{font.key(), text, width, minimumScaleFactor, maximumLines, height};
  if (const auto it = fitted.find(key); it != fitted.end()) return it->second;
  // The whole cache is dropped at the limit, which bounds its memory; results are returned by
  // value, so none held by a caller is lost.
  if (fitted.size() >= 8192) fitted.clear();
  return fitted.emplace(std::move(key), fitTextAnew(font, text, width, minimumScaleFactor, maximumLines, height)).first->second;
}

QFont drawnFont(const QFont& font, double size, int stretch) {
  QFont used = font;
  used.setPixelSize(std::max(1, static_cast<int>(size)));
  // At 100 the font keeps whatever stretch it already had.
  if (stretch != 100) used.setStretch(stretch);
  return used;
}

// ---- ZVLabel ----

ZVLabel::ZVLabel(QWidget* parent) : QWidget(parent), font_(systemFont(13)) {
  usedSize_ = nominalSize(font_);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ZVLabel::setFont(const QFont& font) {
  font_ = font;
  // Starts again from the nominal size, since a label that does not adjust has no fit to replace
  // the size used for the old font.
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

void ZVLabel::setMaximumLineCount(int count) {
  // A count of 0 means a single line that may shrink but is never narrowed.
  maximumLineCount_ = std::max(0, count);
  adjustFontSizeIfNeeded();
}

void ZVLabel::setTextAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void ZVLabel::setText(const std::optional<std::string>& text) {
  text_ = text;
  // The unbroken text and normal stretch are put in place first, because the fit below returns
  // early when adjusting is off.
  lines_ = {QString::fromStdString(text_.value_or(""))};
  stretch_ = 100;
  adjustFontSizeIfNeeded();
  update();
}

// The application's palette, not the widget's: a panel that set a palette of its own keeps a
// copy of the appearance it was made in.
Rgba ZVLabel::textColor() const { return textColor_ ? *textColor_ : fromQColor(QApplication::palette().color(QPalette::WindowText)); }

void ZVLabel::setTextColor(const Rgba& color) {
  textColor_ = color;
  update();
}

void ZVLabel::updateYOffset() {
  yOffset_ = blockYOffset(nominalSize(font_), usedSize_, height(), lines_.size());
  const double dy = std::round(yOffset_);
  // On device pixels, as the backing store draws them.
  const double scale = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1;
  auto snap = [scale](double v) { return std::round(v * scale) / scale; };
  const QRectF r(0, dy, width(), height());
  // Both corners are snapped separately: at a scale of 1.5 an edge at 5 is device pixel 7.5, which
  // goes to 8 and so to 5.33.
  textFrame_ = QRectF(QPointF(snap(r.left()), snap(r.top())), QPointF(snap(r.right()), snap(r.bottom())));
  update();
}

void ZVLabel::adjustFontSizeIfNeeded() {
  if (!adjusts_ || !text_) return;
  const FittedText fitted = fitText(font_, QString::fromStdString(*text_), width(), minimumScaleFactor_,
                                    linesHeld(maximumLineCount_, nominalSize(font_), height()), height());
  usedSize_ = fitted.size;
  lines_ = fitted.lines;
  stretch_ = fitted.stretch;
  updateYOffset();
}

bool ZVLabel::reads() const {
  if (!text_ || text_->empty()) return true;
  if (usedSize_ < readableFontSize(nominalSize(font_))) return false;
  const QFontMetricsF metrics(drawnFont());
  const auto lines = lines_.empty() ? std::vector<QString>{QString::fromStdString(*text_)} : lines_;
  // The small allowance absorbs rounding in the measured widths.
  return std::all_of(lines.begin(), lines.end(), [&](const QString& line) { return metrics.horizontalAdvance(line) <= width() + 0.01; });
}

// No preferred width is given, and the height follows the nominal size, so shrinking a text does
// not change the layout around it.
QSize ZVLabel::sizeHint() const { return {-1, static_cast<int>(std::ceil(nominalSize(font_)))}; }

void ZVLabel::resizeEvent(QResizeEvent*) {
  // Either way the offset is computed anew, as it depends on the height.
  if (adjusts_) adjustFontSizeIfNeeded();
  else updateYOffset();
}

void ZVLabel::paintEvent(QPaintEvent*) {
  if (!text_ || text_->empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (lines_.size() > 1) {
    drawLines(painter, textFrame_, font_, usedSize_, alignment_, lines_, textColor(), stretch_);
  } else {
    drawLine(painter, textFrame_, font_, usedSize_, alignment_, QString::fromStdString(*text_), textColor(), stretch_);
  }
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

void ZVAutoTextLayer::updateYOffset() {
  // Lines fitted for another string count as one, matching what paint draws in that case.
  yOffset = blockYOffset(nominalSize(font), usedFontSize, frame.height(), linesFor == string ? lines.size() : 1);
}

void ZVAutoTextLayer::adjustFontSizeIfNeeded() {
  if (!adjustsFontSizeToFitWidth) return;
  const FittedText fitted = fitText(font, QString::fromStdString(string), frame.width(), minimumScaleFactor,
                                    linesHeld(maximumLineCount, nominalSize(font), frame.height()), frame.height());
  usedFontSize = fitted.size;
  lines = fitted.lines;
  stretch = fitted.stretch;
  // Must be set before updateYOffset, which compares it with the string; otherwise two fresh lines
  // would be placed as if they were one.
  linesFor = string;
  updateYOffset();
}

void ZVAutoTextLayer::paint(QPainter& painter) const {
  if (hidden || frame.isEmpty()) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath box;
  // A stroke lies half on each side of its path, so a border of 2 is drawn on a box inset by 1 and
  // stays inside the frame.
  const double inset = borderWidth / 2;
  box.addRoundedRect(frame.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
  if (backgroundColor) painter.fillPath(box, toQColor(*backgroundColor));
  painter.setClipPath(box);
  if (foregroundColor) {
    const QString text = QString::fromStdString(string);
    // Lines fitted for an earlier string are not this one's.
    if (lines.size() > 1 && linesFor == string) {
      drawLines(painter, frame.translated(0, std::round(yOffset)), font, usedFontSize, alignment, lines, *foregroundColor, stretch);
    } else {
      drawLine(painter, frame.translated(0, std::round(yOffset)), font, usedFontSize, alignment, text, *foregroundColor,
               linesFor == string ? stretch : 100);
    }
  }
  // The clip for the text ends here, or it would cut off the outer half of the border.
  painter.setClipping(false);
  if (borderColor && borderWidth > 0) painter.strokePath(box, QPen(toQColor(*borderColor), borderWidth));
  painter.restore();
}

}  // namespace zv
