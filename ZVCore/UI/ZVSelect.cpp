#include "ZVCore/UI/ZVSelect.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <algorithm>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

void OptionsControl::setFormatter(const std::function<std::string(int)>& formatter, int lower, int upper) {
  OptionsMap map;
  for (long long v = lower; v <= upper; ++v) map[static_cast<int>(v)] = formatter(static_cast<int>(v));
  setOptions(map);
}

int steppedValue(const std::vector<int>& sortedValues, int value, int step) {
  const auto it = std::find(sortedValues.begin(), sortedValues.end(), value);
  if (it == sortedValues.end()) return 0;
  const long long n = static_cast<long long>(sortedValues.size());
  const long long i = it - sortedValues.begin();
  return sortedValues[static_cast<std::size_t>(((i + step) % n + n) % n)];
}

std::string optionText(const OptionsMap& options, int value) {
  auto it = options.find(value);
  return it != options.end() ? it->second : std::to_string(value) + " (?)";
}

// ---- ZVBaseDropdown ----

namespace {

/// The application's style, but a menu taller than its screen scrolls.
class ScrollingMenuStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override {
    if (hint == SH_Menu_Scrollable) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

/// A notch of the wheel scrolls a menu by as many lines as it scrolls any list; the menu alone
/// moves one.
class WheelLines : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Wheel && !replaying_) {
      replaying_ = true;
      for (int line = 1; line < QApplication::wheelScrollLines(); ++line) QApplication::sendEvent(watched, event);
      replaying_ = false;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  bool replaying_ = false;
};

// A menu taller than the screen otherwise lays its items out in columns side by side: a list of
// hundreds of options (six hundred numbered riffs) runs past the screen's right edge, and the
// options there cannot be chosen. One column that scrolls reaches every option.
void scrollWhenTall(QMenu* menu) {
  static QPointer<QStyle> style;
  if (!style) {
    style = new ScrollingMenuStyle;
    style->setParent(qApp);
  }
  menu->setStyle(style);
  menu->installEventFilter(new WheelLines(menu));
}

}  // namespace

ZVBaseDropdown::ZVBaseDropdown(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent), optionsMenu_(new QMenu("Options", this)) {
  optionsMenu_->setFont(systemFont(13));
  scrollWhenTall(optionsMenu_);
  setWantsGridWidth(3);
}

ZVBaseDropdown::~ZVBaseDropdown() = default;

void ZVBaseDropdown::setOptions(const OptionsMap& options) {
  if (options == options_) return;
  options_ = options;
  sortedOptionKeys_.clear();
  sortedValues_.clear();
  for (const auto& [v, text] : options_) {
    sortedValues_.push_back(v);
    sortedOptionKeys_.push_back(text);
  }
  // A page holds hundreds of dropdowns, some of a thousand options, and few are ever opened:
  // the items wait until the menu is asked for, unless it is open now.
  menuStale_ = true;
  if (optionsMenu_->isVisible()) rebuildMenu();
  updatePopupButton();
  updateAccessibility();
}

QMenu* ZVBaseDropdown::optionsMenu() const {
  // Making the items changes the menu, not what the dropdown shows.
  if (menuStale_) const_cast<ZVBaseDropdown*>(this)->rebuildMenu();
  return optionsMenu_;
}

void ZVBaseDropdown::rebuildMenu() {
  menuStale_ = false;
  optionsMenu_->clear();
  ++menuRebuilds_;
  addOptionsMenuItems();
}

void ZVBaseDropdown::setValue(int v) {
  ZVLabeledControl::setValue(v);
  updatePopupButton();
  updateAccessibility();
  update();
}

void ZVBaseDropdown::selectValue(int v) {
  const int before = value();
  setValue(v);
  sendChange(value() != before);
}

void ZVBaseDropdown::menuItemSelected(int position) {
  if (position < 0 || position >= static_cast<int>(sortedOptionKeys_.size())) return;
  // By position: options that share a text still give their own value.
  selectValue(sortedValues_[static_cast<std::size_t>(position)]);
}

QAction* ZVBaseDropdown::positioningItem() const {
  auto it = options_.find(value());
  if (it == options_.end()) return nullptr;
  for (QAction* item : optionsMenu()->actions()) {
    if (item->text().toStdString() == it->second) return item;
  }
  return nullptr;
}

void ZVBaseDropdown::showMenu() {
  const auto frame = valueLayerFrame();
  if (!isEnabled() || !frame) return;
  optionsMenu()->popup(mapToGlobal(frame->topLeft().toPoint()), positioningItem());
}

QAction* ZVBaseDropdown::addMenuItem(const std::string& title) {
  QAction* item = optionsMenu_->addAction(QString::fromStdString(title));
  const int position = static_cast<int>(optionsMenu_->actions().size()) - 1;
  QPointer<ZVBaseDropdown> self(this);
  QObject::connect(item, &QAction::triggered, this, [self, position] {
    if (self) self->menuItemSelected(position);
  });
  return item;
}

QSize ZVBaseDropdown::sizeHint() const { return {45, label() && !label()->empty() ? 48 : 31}; }

void ZVBaseDropdown::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) return;
  ZVLabeledControl::mousePressEvent(event);
  if (isControlInteraction(event->position())) showMenu();
}

void ZVBaseDropdown::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: showMenu(); return;
    case Qt::Key_Down:
    case Qt::Key_Right: selectValue(nextValue()); return;
    case Qt::Key_Up:
    case Qt::Key_Left: selectValue(prevValue()); return;
    default: ZVLabeledControl::keyPressEvent(event);
  }
}

std::string ZVBaseDropdown::accessibleValueText() const { return optionText(options_, value()); }

// ---- ZVSelect ----

ZVSelect::ZVSelect(const std::optional<std::string>& label, QWidget* parent) : ZVBaseDropdown(label, parent) {
  valueLabelLayer_.alignment = Qt::AlignHCenter;
  valueLabelLayer_.cornerRadius = 3;
  valueLabelLayer_.adjustsFontSizeToFitWidth = true;
  valueLabelLayer_.maximumLineCount = 2;
  valueLabelLayer_.setFont(systemFont(13));
  ZVSelect::updateColors();
  ZVSelect::updatePopupButton();
}

void ZVSelect::addOptionsMenuItems() {
  for (const std::string& text : sortedOptionKeys()) addMenuItem(text);
}

void ZVSelect::updatePopupButton() {
  valueLabelLayer_.string = optionText(options(), value());
  valueLabelLayer_.adjustFontSizeIfNeeded();
  update();
}

void ZVSelect::updateColors() {
  ZVBaseDropdown::updateColors();
  valueLabelLayer_.foregroundColor = activeLabelColor();
  valueLabelLayer_.backgroundColor = valueBackgroundColor();
  update();
}

void ZVSelect::layoutSubviews() {
  ZVBaseDropdown::layoutSubviews();
  // In a tall cell the value stays just under the label, level with the knobs beside it.
  const double label = preferredLabelHeight(), area = controlAreaHeight();
  const double line = std::min(23.0, area);
  valueLabelLayer_.setFrame(QRectF(0, label + (area - line) / 2, width(), line));
}

void ZVSelect::paintControl(QPainter& painter) {
  valueLabelLayer_.contentsScale = latestScaleFactor();
  valueLabelLayer_.paint(painter);
}

// ---- ControlClickGestureRecognizer ----

ControlClickGestureRecognizer::ControlClickGestureRecognizer(QWidget* view, std::function<void(QPoint)> handler)
    : QObject(view), handler_(std::move(handler)) {
  view->installEventFilter(this);
}

bool ControlClickGestureRecognizer::shouldAttempt(const QEvent* event) {
  if (event->type() != QEvent::MouseButtonPress) return false;
  const auto* mouse = static_cast<const QMouseEvent*>(event);
  return mouse->button() == Qt::LeftButton && mouse->modifiers().testFlag(Qt::ControlModifier);
}

bool ControlClickGestureRecognizer::eventFilter(QObject* watched, QEvent* event) {
  if (!shouldAttempt(event)) return QObject::eventFilter(watched, event);
  if (handler_) handler_(static_cast<QMouseEvent*>(event)->position().toPoint());
  return true;
}

}  // namespace zv
