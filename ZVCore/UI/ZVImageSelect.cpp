#include "ZVCore/UI/ZVImageSelect.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>
#include <vector>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ZVImageSelect::ZVImageSelect(const std::optional<std::string>& label, QWidget* parent) : ZVBaseDropdown(label, parent) {
  setWantsGridWidth(4);
  QPointer<ZVImageSelect> self(this);
  QObject::connect(optionsMenu(), &QMenu::hovered, this, [self](QAction* item) {
    if (self) self->willHighlight(item);
  });
  QObject::connect(optionsMenu(), &QMenu::aboutToHide, this, [self] {
    if (self) self->willHighlight(nullptr);
  });
  ZVImageSelect::updateColors();
}

ZVImageSelect::ZVImageSelect(const std::optional<std::string>& label, QSizeF imageSize, double imageSpacing, QWidget* parent)
    : ZVImageSelect(label, parent) {
  imageSize_ = imageSize;
  imageSpacing_ = imageSpacing;
}

namespace {

std::vector<ZVImageSelect::ImageSource>& imageSources() {
  static std::vector<ZVImageSelect::ImageSource> sources;
  return sources;
}

// Pictures are drawn as templates, in a colour wherever they are opaque. One without an alpha
// channel is opaque everywhere and would draw as a solid block: its darkness stands for its
// coverage instead, so dark strokes on a light ground show as strokes.
QImage templateOf(const QImage& image) {
  if (image.isNull() || image.hasAlphaChannel()) return image;
  const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
  QImage out(grey.size(), QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    const uchar* from = grey.constScanLine(y);
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) to[x] = qRgba(0, 0, 0, 255 - from[x]);
  }
  return out;
}

}  // namespace

void ZVImageSelect::addImageSource(ImageSource source) {
  if (source) imageSources().push_back(std::move(source));
}

QImage ZVImageSelect::img(const std::string& text) const {
  // The text is the file's name as it stands: no extension is added.
  const QString path = imageBaseURL_ ? QString::fromStdString(*imageBaseURL_) + "/" + QString::fromStdString(text)
                                     : ":/images/" + QString::fromStdString(text);
  QImage image;
  if (QFile::exists(path)) {
    image.load(path);
    return image;
  }
  // Option texts name the instruments' drawings as vector files ("tx81z-wave-1.pdf"); the
  // libraries carry them as PNG pictures of the same name.
  const std::string_view name(text);
  const auto dot = name.rfind('.');
  const std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  for (const auto& source : imageSources()) {
    if (const auto bytes = source(stem, "png")) {
      if (image.loadFromData(bytes->data(), static_cast<int>(bytes->size()), "PNG")) return image;
    }
  }
  return image;
}

std::vector<ZVImageDropdownMenuView*> ZVImageSelect::itemViews() const {
  std::vector<ZVImageDropdownMenuView*> views;
  for (QAction* item : optionsMenu()->actions()) {
    if (auto* action = qobject_cast<QWidgetAction*>(item)) views.push_back(static_cast<ZVImageDropdownMenuView*>(action->defaultWidget()));
  }
  return views;
}

void ZVImageSelect::willHighlight(QAction* item) {
  if (highlighted_) highlighted_->setHighlighted(false);
  highlighted_ = nullptr;
  if (auto* action = qobject_cast<QWidgetAction*>(item)) {
    if (auto* view = dynamic_cast<ZVImageDropdownMenuView*>(action->defaultWidget())) {
      highlighted_ = view;
      view->setHighlighted(true);
    }
  }
}

void ZVImageSelect::addOptionsMenuItems() {
  const int first = static_cast<int>(optionsMenu()->actions().size());
  int position = first;
  for (const std::string& text : sortedOptionKeys()) {
    auto* action = new QWidgetAction(optionsMenu());
    action->setText(QString::fromStdString(text));
    auto* view = new ZVImageDropdownMenuView(optionsMenu());
    view->setFixedSize(imageSize_.toSize());
    view->setTemplateImage(img(text));
    action->setDefaultWidget(view);
    QPointer<ZVImageSelect> self(this);
    QObject::connect(action, &QAction::triggered, this, [self, position] {
      if (self) self->menuItemSelected(position);
    });
    optionsMenu()->addAction(action);
    ++position;
  }
}

void ZVImageSelect::updatePopupButton() {
  auto it = options().find(value());
  // A value that is not an option leaves the last picture on show.
  if (it != options().end()) valueImage_ = filled(templateOf(img(it->second)), activeLabelColor());
  update();
}

void ZVImageSelect::updateColors() {
  ZVBaseDropdown::updateColors();
  if (!valueImage_.isNull()) valueImage_ = filled(valueImage_, activeLabelColor());
  updatePopupButton();
}

void ZVImageSelect::layoutSubviews() {
  ZVBaseDropdown::layoutSubviews();
  const double label = preferredLabelHeight();
  valueFrame_ = QRectF(0, label + 2, width(), height() - label - 4);
}

void ZVImageSelect::paintControl(QPainter& painter) {
  QPainterPath box;
  box.addRoundedRect(valueFrame_, 3, 3);
  painter.fillPath(box, toQColor(activeValueBackgroundColor()));
  if (valueImage_.isNull() || valueFrame_.isEmpty()) return;
  // Scaled to fit, its aspect kept, in the middle.
  QSizeF size = QSizeF(valueImage_.size()).scaled(valueFrame_.size(), Qt::KeepAspectRatio);
  QRectF target(QPointF(), size);
  target.moveCenter(valueFrame_.center());
  painter.setClipPath(box);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(target, valueImage_);
  painter.setClipping(false);
}

// ---- ZVImageDropdownMenuView ----

ZVImageDropdownMenuView::ZVImageDropdownMenuView(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(false);
  // A move with no button held reaches a widget only while it tracks the mouse: this one takes
  // it and passes it on to the menu, which then highlights the picture under the pointer.
  setMouseTracking(true);
}

void ZVImageDropdownMenuView::mouseMoveEvent(QMouseEvent* event) { event->ignore(); }

void ZVImageDropdownMenuView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  setBackgroundColor(this, highlighted ? std::optional<Rgba>(fromQColor(palette().color(QPalette::Highlight))) : std::nullopt);
}

void ZVImageDropdownMenuView::setTemplateImage(const QImage& image) {
  image_ = image;
  // A template picture takes the menu's text colour.
  if (image.isNull()) {
    setPixmap(QPixmap());
    return;
  }
  const QImage tinted = filled(templateOf(image), fromQColor(palette().color(QPalette::WindowText)));
  setPixmap(QPixmap::fromImage(tinted.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ZVImageDropdownMenuView::mousePressEvent(QMouseEvent* event) { event->ignore(); }

void ZVImageDropdownMenuView::mouseReleaseEvent(QMouseEvent* event) {
  // The menu chooses, as it does for a text item: on the release of a press made in the menu,
  // or of one dragged into it from the control. The release that ends the click which opened
  // the menu lands on the picture that appeared under the pointer, and chooses nothing.
  event->ignore();
}

}  // namespace zv
