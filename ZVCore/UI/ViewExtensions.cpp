/*
 * Appearance helpers for Qt widgets, with functions for clipboard data, window raising, line
 * breaking and timed completions. Background, corner radius and border live in dynamic properties
 * on the widget itself, so a plain widget can carry them without a subclass. The setters write
 * those properties and request a repaint; ZVLayerView's paint handler reads them back through the
 * matching getters. Other widgets get their background through the palette instead, and button
 * titles take their colour that way too.
 */
#include "ZVCore/UI/ViewExtensions.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QTextBoundaryFinder>
#include <QVariant>
#include <chrono>
#include <cmath>

#include "ZVCore/Kernel/Executor.h"
#include "ZVCore/UI/Animation.h"

namespace zv {

QColor toQColor(const Rgba& c) {
  return QColor::fromRgbF(static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a));
}

Rgba fromQColor(const QColor& c) { return {c.redF(), c.greenF(), c.blueF(), c.alphaF()}; }

// Fills the whole canvas with the colour, then cuts it down to the image's coverage. A null image
// is returned as it came, since no painter can open on a canvas of no size.
QImage filled(const QImage& image, const Rgba& color) {
  if (image.isNull()) return image;
  QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(toQColor(color));
  QPainter painter(&out);
  // DestinationIn keeps what is already painted and multiplies it by the alpha of what is drawn:
  // an opaque colour under a pixel of alpha 128 ends at alpha 128, and the image's own colours
  // drop out.
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.drawImage(0, 0, image);
  return out;
}

namespace {

constexpr const char* backgroundProperty = "zvBackgroundColor";
constexpr const char* radiusProperty = "zvCornerRadius";
constexpr const char* borderColorProperty = "zvBorderColor";
constexpr const char* borderWidthProperty = "zvBorderWidth";
constexpr const char* titleColorProperty = "zvTitleColor";

// An empty variant makes setProperty remove a dynamic property, so no colour leaves nothing
// behind.
QVariant variantOf(const std::optional<Rgba>& color) {
  return color ? QVariant::fromValue(QColor(toQColor(*color))) : QVariant();
}

// Colours are stored at full precision beside the QColor used for painting.
void storeColor(QWidget* view, const char* name, const std::optional<Rgba>& color) {
  view->setProperty(name, variantOf(color));
  const std::string exact = std::string(name) + "Exact";
  view->setProperty(exact.c_str(), color ? QVariant(QList<QVariant>{color->r, color->g, color->b, color->a}) : QVariant());
}

QColor paintedBelowOpaque(QColor color) {
  if (color.alpha() == 255) color.setAlpha(254);
  return color;
}

// Reads the list that storeColor wrote, in the order red, green, blue, alpha. A missing property
// means no colour was set, which differs from a fully transparent one.
std::optional<Rgba> readColor(const QWidget* view, const char* name) {
  const std::string exact = std::string(name) + "Exact";
  const QVariant v = view->property(exact.c_str());
  if (!v.isValid()) return std::nullopt;
  const QList<QVariant> c = v.toList();
  return Rgba{c[0].toDouble(), c[1].toDouble(), c[2].toDouble(), c[3].toDouble()};
}

}  // namespace

ZVLayerView::ZVLayerView(QWidget* parent) : QWidget(parent) {}

void ZVLayerView::paintEvent(QPaintEvent*) {
  const auto background = backgroundColor(this);
  const auto border = zv::borderColor(this);
  const double width = borderWidth(this);
  if (!background && !(border && width > 0)) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A pen straddles its path, so the path moves in by half the border: at width 2 it lies 1 inside
  // the edge and the stroke covers 0 to 2, unclipped.
  const double inset = border ? width / 2 : 0;
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius(this), cornerRadius(this));
  if (background) painter.fillPath(path, toQColor(*background));
  if (border && width > 0) painter.strokePath(path, QPen(toQColor(*border), width));
}

void setBackgroundColor(QWidget* view, const std::optional<Rgba>& color) {
  storeColor(view, backgroundProperty, color);
  if (!dynamic_cast<ZVLayerView*>(view)) {
    QPalette palette = view->palette();
    // An opaque fill makes the toolkit skip painting what lies beneath the view, even where a
    // dimmed ancestor then draws the view translucently: dimmed controls came out as dark
    // boxes. A fill one step short of opaque looks the same and keeps what lies beneath.
    if (color) palette.setColor(QPalette::Window, paintedBelowOpaque(toQColor(*color)));
    view->setPalette(palette);
    // Clearing the colour leaves the palette entry as it was; turning the automatic fill off is
    // what stops it being painted.
    view->setAutoFillBackground(color.has_value());
  }
  view->update();
}

std::optional<Rgba> backgroundColor(const QWidget* view) { return readColor(view, backgroundProperty); }

void setCornerRadius(QWidget* view, double radius) {
  view->setProperty(radiusProperty, radius);
  view->update();
}
// A property never set converts to 0, so an untouched view has square corners.
double cornerRadius(const QWidget* view) { return view->property(radiusProperty).toDouble(); }

void setBorderColor(QWidget* view, const std::optional<Rgba>& color) {
  storeColor(view, borderColorProperty, color);
  view->update();
}
std::optional<Rgba> borderColor(const QWidget* view) { return readColor(view, borderColorProperty); }

void setBorderWidth(QWidget* view, double width) {
  view->setProperty(borderWidthProperty, width);
  view->update();
}
double borderWidth(const QWidget* view) { return view->property(borderWidthProperty).toDouble(); }

// The floating-point rectangle gives the true midpoint: a width of 100 from 0 yields 50, where the
// integer one yields 49.
QPointF center(const QWidget* view) { return QRectF(view->geometry()).center(); }

void setCenter(QWidget* view, QPointF c) {
  const QSize size = view->size();
  view->move(static_cast<int>(std::lround(c.x() - size.width() / 2.0)), static_cast<int>(std::lround(c.y() - size.height() / 2.0)));
}

void setTitleColor(QAbstractButton* button, const std::optional<Rgba>& color) {
  // No colour leaves the present title colour in place rather than resetting it.
  if (!color) return;
  storeColor(button, titleColorProperty, color);
  QPalette palette = button->palette();
  palette.setColor(QPalette::ButtonText, toQColor(*color));
  button->setPalette(palette);
}

std::optional<Rgba> titleColor(const QAbstractButton* button) {
  if (button->text().isEmpty()) return std::nullopt;
  return readColor(button, titleColorProperty);
}

void setTitleKeepingColor(QAbstractButton* button, const QString& title) {
  // Read before the text changes, because titleColor reports none for a button whose text is
  // empty.
  const auto color = titleColor(button);
  button->setText(title);
  if (color) setTitleColor(button, color);
}

void showWindowInFront(QWidget* window) {
  if (!window) return;
  // A minimised window counts as shown, so show() alone leaves it where it is: only leaving the
  // state has the window system map it again.
  if (window->isMinimized()) window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  window->show();
  window->raise();
  window->activateWindow();
}

// Marks are gathered by index into the original text and applied in a second pass, so inserted
// joiners cannot shift later matches.
QString keptWhole(const QString& text, const std::vector<QString>& names) {
  std::vector<bool> joinBefore(static_cast<std::size_t>(text.size()), false);
  std::vector<bool> noBreakSpace(static_cast<std::size_t>(text.size()), false);
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
  for (const QString& whole : names) {
    if (whole.isEmpty()) continue;
    // Searching on from the next character also finds overlapping matches: "aa" in "aaa" is found
    // at 0 and 1.
    for (qsizetype from = text.indexOf(whole); from >= 0; from = text.indexOf(whole, from + 1)) {
      // Starts after the name's first character, leaving the line free to break just before the
      // name.
      for (qsizetype k = from + 1; k < from + whole.size(); ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (text[k] == u' ') noBreakSpace[at] = true;
        breaks.setPosition(k);
        // A break after a space needs no joiner, as that space becomes a no-break one.
        if (text[k - 1] != u' ' && breaks.isAtBoundary()) joinBefore[at] = true;
      }
    }
  }
  QString out;
  for (qsizetype k = 0; k < text.size(); ++k) {
    const auto at = static_cast<std::size_t>(k);
    if (joinBefore[at]) out += QChar(0x2060);
    out += noBreakSpace[at] ? QChar(QChar::Nbsp) : text[k];
  }
  return out;
}

void setProgress(QProgressBar* bar, double fraction) {
  bar->setRange(0, 100);
  // Rounds to the nearest whole step, 0.456 giving 46. The bar ignores values outside its range,
  // so 1.2 leaves it where it stood.
  bar->setValue(static_cast<int>(std::lround(fraction * 100)));
}

void animate(Executor& executor, double duration, const std::function<void()>& animations,
             const std::function<void(bool)>& completion) {
  if (animations) animations();
  if (!completion) return;
  if (!animationsEnabled() || duration <= 0) {
    // Here the completion runs before animate returns, so callers must be ready for it at once.
    completion(true);
    return;
  }
  // The completion is captured by copy, since the caller's function may be gone when the executor
  // runs it.
  executor.postAfter(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(duration)), [completion] { completion(true); });
}

std::optional<QByteArray> pasteboardData(const std::string& typeName) {
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  const QString type = QString::fromStdString(typeName);
  if (!mime || !mime->hasFormat(type)) return std::nullopt;
  return mime->data(type);
}

void setPasteboardData(const QByteArray& data, const std::string& typeName) {
  auto* mime = new QMimeData;
  mime->setData(QString::fromStdString(typeName), data);
  // The clipboard takes ownership of the object, which must not be deleted here.
  QGuiApplication::clipboard()->setMimeData(mime);
}

}  // namespace zv
