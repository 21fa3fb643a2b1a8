/*
 * Builds captioned controls: a row of checkable push buttons acting as one segmented control, and
 * a line edit that shrinks its font until its text fits. The captioned wrappers use no layout
 * object; their resizeEvent calls one shared function that places caption and control. In the
 * segmented control the QButtonGroup is the record of the segments, with ids running from 0
 * without gaps, and a change of their number, image or width runs placeSegments() again. In the
 * text field a change of text, width or full font runs fitText(), which starts again from the full
 * font.
 */
#include "ZVCore/UI/LabeledViews.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <vector>

#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

void initLabeledLayout(ZVLabel& caption, QWidget& control) {
  caption.setFont(systemFont(13, true));
  setContentHuggingPriority(&control, Qt::Vertical, 250);
}

void layoutLabeledView(QWidget& wrapper, ZVLabel& caption, QWidget& control) {
  // A missing text and an empty one both count as no caption. In a wrapper 60 high, a caption
  // takes 0 to 17 and the control gets 39 px from 21 down; without one the control gets 56 px from
  // 4 down. A wrapper lower than the offset gives the control height 0, not a negative one.
  const int captionHeight = caption.text() && !caption.text()->empty() ? 17 : 0;
  caption.setGeometry(0, 0, wrapper.width(), captionHeight);
  const int top = captionHeight + 4;
  control.setGeometry(0, top, wrapper.width(), std::max(0, wrapper.height() - top));
}

// ---- ZVSegmentedControl ----

ZVSegmentedControl::ZVSegmentedControl(const std::optional<QVariantList>& items, QWidget* parent)
    : QWidget(parent), group_(new QButtonGroup(this)) {
  group_->setExclusive(true);
  // A user's choice sends the action; a selection set from code does not.
  QObject::connect(group_, &QButtonGroup::idClicked, this, [self = QPointer<ZVSegmentedControl>(this)](int id) {
    if (!self) return;
    // Stored before the action goes out, so a receiver that asks selectedSegment() already gets
    // the segment just clicked.
    self->lastClicked_ = id;
    if (!self->action_.empty()) ActionDispatch::sendAction(self->action_, self->target_, self.data(), self.data());
  });
  // One item of another type is enough to leave the control without segments, since typeId() is
  // compared exactly and nothing is converted. A missing list ends the same way, which also keeps
  // the loop below from dereferencing it.
  bool allStrings = items.has_value();
  if (items) {
    for (const QVariant& item : *items) allStrings = allStrings && item.typeId() == QMetaType::QString;
  }
  if (!allStrings) return;
  for (const QVariant& item : *items) addSegment(item.toString());
}

namespace {

constexpr const char* fullLabelProperty = "zvSegmentLabel";

QString fullLabel(const QAbstractButton& button) { return button.property(fullLabelProperty).toString(); }

// What a button leaves around its text or image, as the style draws it, and a little air.
int contentsMargin(const QPushButton& button) {
  // The style is asked about a probe 400 px wide instead of the button's own rectangle, because a
  // button not yet placed has no useful width. If the style leaves 388 px inside, the margin is 12
  // + 4 = 16.
  QStyleOptionButton option;
  option.initFrom(&button);
  option.rect = QRect(0, 0, 400, std::max(button.height(), 20));
  const QRect inside = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
  return option.rect.width() - inside.width() + 4;
}

}  // namespace

// The new id is the count before the button joins, so ids stay 0 to count - 1, which
// placeSegments() relies on when it fetches buttons by index. The explicit show() is needed
// because a child added to a widget already on screen stays hidden otherwise.
void ZVSegmentedControl::addSegment(const QString& title) {
  auto* button = new QPushButton(title, this);
  button->setProperty(fullLabelProperty, title);
  button->setCheckable(true);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  group_->addButton(button, segmentCount());
  button->show();
  updateGeometry();
  placeSegments();
}

QSize ZVSegmentedControl::sizeHint() const {
  QSize size(0, 0);
  for (QAbstractButton* button : group_->buttons()) {
    // Clamping the hint to the button's minimum and maximum makes a segment of fixed width count
    // with exactly that width.
    const QSize hint = button->sizeHint().expandedTo(button->minimumSize()).boundedTo(button->maximumSize());
    size = QSize(size.width() + hint.width(), std::max(size.height(), hint.height()));
  }
  return size;
}

QSize ZVSegmentedControl::minimumSizeHint() const {
  QSize size(0, 0);
  for (QAbstractButton* button : group_->buttons()) {
    // An equal minimum and maximum marks a segment of fixed width. The button's own minimum hint
    // knows nothing of that width, so it is asked of the flexible segments alone.
    const bool fixed = button->minimumWidth() == button->maximumWidth();
    const QSize least = fixed ? button->minimumSize() : button->minimumSizeHint();
    size = QSize(size.width() + least.width(), std::max(size.height(), least.height()));
  }
  return size;
}

void ZVSegmentedControl::resizeEvent(QResizeEvent*) { placeSegments(); }

// Takes the fixed widths off the room, then shares the rest among the flexible segments by raising
// the narrow or capping the wide, and finally sets geometry and text from left to right. It
// measures the label kept in the property, not the button's text, so a label shortened earlier
// comes back whole when the room grows.
void ZVSegmentedControl::placeSegments() {
  const int count = segmentCount();
  if (count == 0) return;
  std::vector<QPushButton*> buttons;
  std::vector<int> widths(static_cast<std::size_t>(count), 0);
  std::vector<int> flexible;
  int room = width();
  for (int k = 0; k < count; ++k) {
    auto* button = static_cast<QPushButton*>(group_->button(k));
    buttons.push_back(button);
    if (button->minimumWidth() == button->maximumWidth()) {
      widths[k] = button->minimumWidth();
      room -= widths[k];
      continue;
    }
    const QString label = fullLabel(*button);
    // An image counts only where the segment has no label.
    const int content = label.isEmpty() && !button->icon().isNull() ? button->iconSize().width()
                                                                    : button->fontMetrics().horizontalAdvance(label);
    widths[k] = content + contentsMargin(*button);
    flexible.push_back(k);
  }
  // Fixed widths can exceed the control; the flexible segments then share a room of 0 rather than
  // a negative one.
  room = std::max(room, 0);
  int needed = 0;
  for (int k : flexible) needed += widths[k];
  std::vector<int> order = flexible;
  if (needed <= room) {
    // A level that every narrower segment is raised to, the wider keeping their width.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return widths[a] > widths[b]; });
    double rest = room;
    std::size_t left = order.size();
    for (int k : order) {
      if (widths[k] <= rest / static_cast<double>(left)) break;
      rest -= widths[k];
      --left;
    }
    // Nothing is left only when there are no flexible segments: as the needs fit the room, the
    // last segment tested is within what remains. The check avoids a division by zero.
    const double level = left ? rest / static_cast<double>(left) : 0;
    for (int k : flexible) widths[k] = std::max(widths[k], static_cast<int>(level));
  } else {
    // A cap that every wider segment is lowered to, the narrower keeping their width.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return widths[a] < widths[b]; });
    double rest = room;
    std::size_t left = order.size();
    for (int k : order) {
      if (widths[k] > rest / static_cast<double>(left)) break;
      rest -= widths[k];
      --left;
    }
    const double cap = left ? rest / static_cast<double>(left) : 0;
    for (int k : flexible) widths[k] = std::min(widths[k], static_cast<int>(cap));
  }
  // The pixels rounding left over go to the first flexible segments.
  int used = 0;
  for (int w : widths) used += w;
  // Truncation loses less than one pixel per segment, so one round is enough: three equal segments
  // in 100 px get 33 each, and the first gets the missing pixel. If fixed widths already fill or
  // overrun the control, nothing is added.
  for (std::size_t j = 0; j < flexible.size() && used < width(); ++j, ++used) ++widths[flexible[j]];
  int x = 0;
  for (int k = 0; k < count; ++k) {
    QPushButton* button = buttons[k];
    button->setGeometry(x, 0, widths[k], height());
    x += widths[k];
    const QString label = fullLabel(*button);
    if (label.isEmpty()) continue;
    // The same margin is taken off here as was added when measuring, so a segment that got the
    // width it needs shows its whole label.
    const QString shown = button->fontMetrics().elidedText(label, Qt::ElideRight, std::max(0, widths[k] - contentsMargin(*button)));
    if (button->text() != shown) button->setText(shown);
  }
}

// Segments go from the end, so the remaining ids still run from 0 without gaps. A negative count
// empties the control.
void ZVSegmentedControl::setSegmentCount(int count) {
  while (segmentCount() > std::max(count, 0)) {
    auto* button = group_->button(segmentCount() - 1);
    group_->removeButton(button);
    delete button;
  }
  while (segmentCount() < count) addSegment(QString());
  // A click on a dropped segment is forgotten: after a click on 4, a count of 3 puts this back to
  // -1.
  if (lastClicked_ >= segmentCount()) lastClicked_ = -1;
  updateGeometry();
  placeSegments();
}

// Clicks are recorded in both modes, so after a switch to selectAny, selectedSegment() can name a
// segment clicked under selectOne.
void ZVSegmentedControl::setTracking(Tracking tracking) {
  tracking_ = tracking;
  group_->setExclusive(tracking == Tracking::selectOne);
}

bool ZVSegmentedControl::isSelected(int segment) const {
  auto* button = group_->button(segment);
  return button && button->isChecked();
}

void ZVSegmentedControl::setSelected(bool selected, int segment) {
  // Under selectOne the exclusive group refuses to uncheck its checked button, so passing false
  // for it has no effect; selecting another segment clears it.
  if (auto* button = group_->button(segment)) button->setChecked(selected);
}

void ZVSegmentedControl::setImage(const QIcon& image, int segment) {
  if (auto* button = group_->button(segment)) {
    button->setIcon(image);
    // The first size the icon offers is used, or 16 x 16 when it lists none, with each side capped
    // by itself: 64 x 64 gives a box of 32 x 20.
    const QSize natural = image.availableSizes().isEmpty() ? QSize(16, 16) : image.availableSizes().front();
    button->setIconSize(natural.boundedTo(QSize(32, 20)));
    updateGeometry();
    placeSegments();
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
  // A fixed width sets minimum and maximum alike, which is how placeSegments() recognises it.
  if (auto* button = group_->button(segment)) button->setFixedWidth(width);
  updateGeometry();
  placeSegments();
}

int ZVSegmentedControl::segmentWidth(int segment) const {
  auto* button = group_->button(segment);
  // A flexible segment answers 0, as its minimum width was not set.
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
  // As with a real click, a disabled button ignores this and no action is sent.
  if (auto* button = group_->button(segment)) button->click();
}

int ZVSegmentedControl::segmentCount() const { return static_cast<int>(group_->buttons().size()); }
int ZVSegmentedControl::selectedSegment() const {
  // Under selectAny the last click may have switched its segment off, so isSelected() tells the
  // state and this tells where the click was. Under selectOne the group answers -1 when nothing is
  // checked.
  return tracking_ == Tracking::selectAny ? lastClicked_ : group_->checkedId();
}
void ZVSegmentedControl::setSelectedSegment(int segment) {
  if (auto* button = group_->button(segment)) button->setChecked(true);
}
QString ZVSegmentedControl::label(int segment) const {
  auto* button = group_->button(segment);
  return button ? fullLabel(*button) : QString();
}

// ---- LabeledSegmentedControl ----

LabeledSegmentedControl::LabeledSegmentedControl(const std::optional<std::string>& label,
                                                 const std::optional<QVariantList>& items, QWidget* parent)
    : QWidget(parent), label_(new ZVLabel(this)), segmentedControl_(new ZVSegmentedControl(items, this)) {
  label_->setText(label);
  setContentHuggingPriority(segmentedControl_, Qt::Horizontal, 250);
  setContentCompressionResistancePriority(segmentedControl_, Qt::Horizontal, 500);
  // Without segments this finds no button and leaves nothing selected.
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
  // A field 100 px wide with text margins of 4 and 4 leaves 100 - 8 - 4 - 1 = 87 px before the
  // overhangs. Bearings are negative where letters reach past their box, hence the changed sign.
  const QFontMetrics metrics(font);
  const QMargins margins = field.textMargins();
  const int room = field.width() - margins.left() - margins.right() - 2 * 2 - 1 - std::max(0, -metrics.minLeftBearing()) -
                   std::max(0, -metrics.minRightBearing());
  return metrics.horizontalAdvance(field.text()) <= room;
}

}  // namespace

bool VCenteredTextField::overflows() const { return !fitsIn(*this, font()); }

// Tries sizes downward from the full font, not from the current one, so a text that gets shorter
// grows back. From 17 it goes down to 8 at most, half rounded down, and stays at that last size if
// nothing fits. Until setFullFont() has been called it does nothing.
void VCenteredTextField::fitText() {
  if (!fullFont_) return;
  // A QFont holds its size in pixels or in points and answers -1 for the pixel size when set in
  // points, so the unit found here is used for the steps too.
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
  // fitText() leaves the cursor alone while the field has focus, so a long text returns to its
  // beginning here, when the user leaves.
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
  // The weight has to be set before setFullFont(), which keeps its own copy and measures the text
  // with it.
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
