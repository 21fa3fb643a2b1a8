#include "ZVCore/UI/LabeledViews.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <algorithm>

#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

void initLabeledLayout(ZVLabel& caption, QWidget& control) {
  caption.setFont(systemFont(13, true));
  setContentHuggingPriority(&control, Qt::Vertical, 250);
}

void layoutLabeledView(QWidget& wrapper, ZVLabel& caption, QWidget& control) {
  const int captionHeight = caption.text() && !caption.text()->empty() ? 17 : 0;
  caption.setGeometry(0, 0, wrapper.width(), captionHeight);
  const int top = captionHeight + 4;
  control.setGeometry(0, top, wrapper.width(), std::max(0, wrapper.height() - top));
}

// ---- ZVSegmentedControl ----

ZVSegmentedControl::ZVSegmentedControl(const std::optional<QVariantList>& items, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  group_->setExclusive(true);
  // A user's choice sends the action; a selection set from code does not.
  QObject::connect(group_, &QButtonGroup::idClicked, this, [self = QPointer<ZVSegmentedControl>(this)](int id) {
    if (!self) return;
    self->lastClicked_ = id;
    if (!self->action_.empty()) ActionDispatch::sendAction(self->action_, self->target_, self.data(), self.data());
  });
  bool allStrings = items.has_value();
  if (items) {
    for (const QVariant& item : *items) allStrings = allStrings && item.typeId() == QMetaType::QString;
  }
  if (!allStrings) return;
  for (const QVariant& item : *items) addSegment(item.toString());
}

void ZVSegmentedControl::addSegment(const QString& title) {
  auto* button = new QPushButton(title, this);
  button->setCheckable(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  group_->addButton(button, segmentCount());
  layout()->addWidget(button);
}

void ZVSegmentedControl::setSegmentCount(int count) {
  while (segmentCount() > std::max(count, 0)) {
    auto* button = group_->button(segmentCount() - 1);
    group_->removeButton(button);
    delete button;
  }
  while (segmentCount() < count) addSegment(QString());
  if (lastClicked_ >= segmentCount()) lastClicked_ = -1;
}

void ZVSegmentedControl::setTracking(Tracking tracking) {
  tracking_ = tracking;
  group_->setExclusive(tracking == Tracking::selectOne);
}

bool ZVSegmentedControl::isSelected(int segment) const {
  auto* button = group_->button(segment);
  return button && button->isChecked();
}

void ZVSegmentedControl::setSelected(bool selected, int segment) {
  if (auto* button = group_->button(segment)) button->setChecked(selected);
}

void ZVSegmentedControl::setImage(const QIcon& image, int segment) {
  if (auto* button = group_->button(segment)) {
    button->setIcon(image);
    const QSize natural = image.availableSizes().isEmpty() ? QSize(16, 16) : image.availableSizes().front();
    button->setIconSize(natural.boundedTo(QSize(32, 20)));
  }
}

QIcon ZVSegmentedControl::image(int segment) const {
  auto* button = group_->button(segment);
  return button ? button->icon() : QIcon();
}

void ZVSegmentedControl::setSegmentToolTip(const QString& toolTip, int segment) {
  if (auto* button = group_->button(segment)) {
    button->setToolTip(toolTip);
    button->setAccessibleName(toolTip);
  }
}

QString ZVSegmentedControl::segmentToolTip(int segment) const {
  auto* button = group_->button(segment);
  return button ? button->toolTip() : QString();
}

void ZVSegmentedControl::setSegmentWidth(int width, int segment) {
  if (auto* button = group_->button(segment)) button->setFixedWidth(width);
}

int ZVSegmentedControl::segmentWidth(int segment) const {
  auto* button = group_->button(segment);
  return button ? button->minimumWidth() : 0;
}

void ZVSegmentedControl::setSegmentEnabled(int segment, bool enabled) {
  if (auto* button = group_->button(segment)) button->setEnabled(enabled);
}

bool ZVSegmentedControl::isSegmentEnabled(int segment) const {
  auto* button = group_->button(segment);
  return button && button->isEnabled();
}

void ZVSegmentedControl::clickSegment(int segment) {
  if (auto* button = group_->button(segment)) button->click();
}

int ZVSegmentedControl::segmentCount() const { return static_cast<int>(group_->buttons().size()); }
int ZVSegmentedControl::selectedSegment() const {
  return tracking_ == Tracking::selectAny ? lastClicked_ : group_->checkedId();
}
void ZVSegmentedControl::setSelectedSegment(int segment) {
  if (auto* button = group_->button(segment)) button->setChecked(true);
}
QString ZVSegmentedControl::label(int segment) const {
  auto* button = group_->button(segment);
  return button ? button->text() : QString();
}

// ---- LabeledSegmentedControl ----

LabeledSegmentedControl::LabeledSegmentedControl(const std::optional<std::string>& label,
                                                 const std::optional<QVariantList>& items, QWidget* parent)
    : QWidget(parent), label_(new ZVLabel(this)), segmentedControl_(new ZVSegmentedControl(items, this)) {
  label_->setText(label);
  setContentHuggingPriority(segmentedControl_, Qt::Horizontal, 250);
  setContentCompressionResistancePriority(segmentedControl_, Qt::Horizontal, 500);
  segmentedControl_->setSelectedSegment(0);
  initLabeledLayout(*label_, *segmentedControl_);
}

void LabeledSegmentedControl::resizeEvent(QResizeEvent*) { layoutLabeledView(*this, *label_, *segmentedControl_); }

// ---- LabeledTextField ----

VCenteredTextField::VCenteredTextField(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setTextMargins(4, 0, 4, 0);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QObject::connect(this, &QLineEdit::textChanged, this, [this] { fitText(); });
}

void VCenteredTextField::setFullFont(const QFont& font) {
  fullFont_ = font;
  setFont(font);
  fitText();
}

namespace {

// Whether a line edit shows the text whole in that font: its text margins, the 2 px it keeps
// at each side, a pixel for the cursor and the letters' overhangs leave the rest for the text.
bool fitsIn(const QLineEdit& field, const QFont& font) {
  const QFontMetrics metrics(font);
  const QMargins margins = field.textMargins();
  const int room = field.width() - margins.left() - margins.right() - 2 * 2 - 1 - std::max(0, -metrics.minLeftBearing()) -
                   std::max(0, -metrics.minRightBearing());
  return metrics.horizontalAdvance(field.text()) <= room;
}

}  // namespace

bool VCenteredTextField::overflows() const { return !fitsIn(*this, font()); }

void VCenteredTextField::fitText() {
  if (!fullFont_) return;
  const bool pixels = fullFont_->pixelSize() > 0;
  const int full = pixels ? fullFont_->pixelSize() : fullFont_->pointSize();
  QFont fitted = *fullFont_;
  // Measured only once laid out: a field still without its width keeps its full font.
  if (width() > 0 && full > 0) {
    for (int size = full; size >= std::max(1, full / 2); --size) {
      pixels ? fitted.setPixelSize(size) : fitted.setPointSize(size);
      if (fitsIn(*this, fitted)) break;
    }
  }
  if (fitted != font()) setFont(fitted);
  // A line edit keeps its cursor in view, at the end of a text just set: a text still too wide
  // would show its end, not its beginning.
  if (!hasFocus() && overflows()) setCursorPosition(0);
}

void VCenteredTextField::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  fitText();
}

void VCenteredTextField::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (overflows()) setCursorPosition(0);
}

LabeledTextField::LabeledTextField(const std::optional<std::string>& label, QWidget* parent)
    : QWidget(parent), label_(new ZVLabel(this)), textField_(new VCenteredTextField(this)) {
  label_->setText(label);
  configureTextField();
  initLabeledLayout(*label_, *textField_);
}

void LabeledTextField::configureTextField() {
  textField_->setReadOnly(false);
  setCornerRadius(textField_, 4);
  QFont font = systemFont(17);
  font.setWeight(QFont::ExtraBold);
  textField_->setFullFont(font);
  setContentHuggingPriority(textField_, Qt::Horizontal, 250);
  setContentHuggingPriority(textField_, Qt::Vertical, 250);
}

void LabeledTextField::resizeEvent(QResizeEvent*) { layoutLabeledView(*this, *label_, *textField_); }

// ---- LabelItem and SpacerItem ----

LabelItem::LabelItem(const std::optional<std::string>& text, double gridWidth, Qt::Alignment textAlignment, QWidget* parent)
    : ZVLabel(parent), wantsGridWidth_(gridWidth) {
  setFont(systemFont(13, true));
  // A caption has its cell's height: a long one wraps rather than shrink out of reading.
  setMaximumLineCount(2);
  setText(text);
  setTextAlignment(textAlignment);
}

SpacerItem::SpacerItem(const std::optional<std::string>&, double gridWidth, QWidget* parent)
    : QWidget(parent), wantsGridWidth_(gridWidth) {
  setBackgroundColor(this, Rgba::clear());
}

}  // namespace zv
