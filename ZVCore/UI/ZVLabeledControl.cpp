/*
 * Gives the page controls their shared behaviour: mouse routing, label layout, colours, focus
 * marks, the learn overlay and an integer value held inside a range. A resize runs layoutSubviews,
 * which fits the label first, because the room left for the control and its hit area follow from
 * the label's height. Painting runs in two passes: paintEvent lets a subclass draw through
 * paintControl, and a child widget stacked on top calls back into paintOverlay. Setters store
 * their state and then refresh whatever depends on it, so the overlay needs its own update
 * whenever focus, colours or learn state change. Range setters store the new bound before they
 * correct the value.
 */
#include "ZVCore/UI/ZVLabeledControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>


#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

namespace {

const Rgba blue{0, 0, 1, 1};

// The focus marks and the learn overlay lie above the label and every text field of the
// control, so they are drawn by a child of their own that never takes the mouse.
class ControlOverlay : public QWidget {
 public:
  explicit ControlOverlay(ZVLabeledControl* control) : QWidget(control), control_(control) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    control_->paintOverlay(painter);
  }

 private:
  // Not owned: the control is this widget's parent and deletes it, so the pointer holds as long as
  // the overlay does.
  ZVLabeledControl* control_;
};

}  // namespace

// ---- ZVBaseControl ----

ZVBaseControl::ZVBaseControl(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  setSizePolicy(policy);
  setContentHuggingPriority(this, Qt::Horizontal, 250);
  setContentHuggingPriority(this, Qt::Vertical, 250);
  setContentCompressionResistancePriority(this, Qt::Horizontal, 500);
  setContentCompressionResistancePriority(this, Qt::Vertical, 500);
}

// Lays out at once instead of waiting for the event loop, so a layoutSubviews override that called
// this would recurse.
void ZVBaseControl::setNeedsLayout() {
  layoutSubviews();
  update();
}

bool ZVBaseControl::sendAction() { return ActionDispatch::sendAction(action_, target_, this, this); }

void ZVBaseControl::sendChange(bool changed) {
  if (changed || action_ == "doCommand:") sendAction();
}

void ZVBaseControl::resizeEvent(QResizeEvent*) { layoutSubviews(); }

// Meant for presses and double clicks. A move event reports no button of its own, which would
// count as a menu click here.
bool ZVBaseControl::isMenuClick(const QMouseEvent& event) {
  return event.button() != Qt::LeftButton || event.modifiers().testFlag(Qt::ControlModifier);
}

bool ZVBaseControl::event(QEvent* event) {
  // A right click, or a Control-click standing in for one, asks for the menu of the section the
  // control sits in: no control kind takes it as an edit, and it goes on to the section, which
  // opens its menu where the page gives one. The moves and the release of that button go the
  // same way, so that a control never sees half a click; a left drag under way keeps its own.
  auto* mouse = dynamic_cast<QMouseEvent*>(event);
  if (!mouse) return QWidget::event(event);
  bool passes = false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (isMenuClick(*mouse)) {
        menuButton_ = mouse->button();
        passes = true;
      } else if (!(mouse->buttons() & menuButton_)) {
        // The release of an earlier menu click went to the menu it opened.
        menuButton_ = Qt::NoButton;
      }
      break;
    case QEvent::MouseButtonRelease:
      // Compares with the remembered button instead of asking isMenuClick again, so a
      // Control-click whose Control key is let go before the button still passes its release on.
      passes = menuButton_ != Qt::NoButton && mouse->button() == menuButton_;
      if (passes) menuButton_ = Qt::NoButton;
      break;
    case QEvent::MouseMove:
      // With the right button remembered, moves pass only while the left one is up, which leaves a
      // left drag with the control. After a Control-click the remembered button is the left one
      // itself, so its moves pass.
      passes = menuButton_ != Qt::NoButton && (mouse->buttons() & menuButton_) &&
               (menuButton_ == Qt::LeftButton || !(mouse->buttons() & Qt::LeftButton));
      break;
    default: break;
  }
  if (!passes) return QWidget::event(event);
  // An ignored mouse event is offered by Qt to the parent widget, which is how the click reaches
  // the section.
  event->ignore();
  return false;
}

// ---- ZVLabeledControl ----

ZVLabeledControl::ZVLabeledControl(const std::optional<std::string>& label, QWidget* parent)
    : ZVBaseControl(parent),
      labelView_(new ZVLabel(this)),
      labelColor_(blue.tinted(0.2)),
      valueColor_(blue),
      valueBackgroundColor_(blue.darkened(0.2)),
      disabledLabelColor_(blue),
      disabledValueColor_(blue),
      disabledValueBackgroundColor_(blue) {
  setFocusPolicy(Qt::StrongFocus);
  labelView_->setFont(systemFont(13));
  labelView_->setTextAlignment(Qt::AlignHCenter);
  labelView_->setAdjustsFontSizeToFitWidth(true);
  labelView_->setMinimumScaleFactor(0.5);
  overlay_ = new ControlOverlay(this);
  // The first colouring, from the defaults; subclasses colour their own parts when they set
  // themselves up.
  ZVLabeledControl::updateColors();
  label_ = label;
  labelView_->setText(label_ ? label_ : std::optional<std::string>(""));
  // During construction the virtual call reaches this class's accessibleValueText, so the
  // description starts as "0"; a range control's own text arrives with its first
  // updateValueDisplay.
  updateAccessibility();
}

ZVLabeledControl::~ZVLabeledControl() = default;

void ZVLabeledControl::setLabel(const std::optional<std::string>& label) {
  label_ = label;
  labelView_->setText(label_ ? label_ : std::optional<std::string>(""));
  updateAccessibility();
  // The size hint differs between an empty and a filled label, so the parent layout has to ask
  // again before this control places its own parts.
  updateGeometry();
  setNeedsLayout();
}

void ZVLabeledControl::setLabelColor(const Rgba& color) {
  labelColor_ = color;
  // Replaces any disabled colour set by hand, so setDisabledLabelColor has to come after this
  // call. The value and value background setters work the same way.
  disabledLabelColor_ = createDisabledLabelColor(color);
  updateColors();
}

Rgba ZVLabeledControl::createDisabledLabelColor(const Rgba& color) const { return color.grayscaled().darkened(0.5); }

void ZVLabeledControl::setValueColor(const Rgba& color) {
  valueColor_ = color;
  disabledValueColor_ = disabledColor(color);
  updateColors();
}

void ZVLabeledControl::setValueBackgroundColor(const Rgba& color) {
  valueBackgroundColor_ = color;
  disabledValueBackgroundColor_ = disabledColor(color.tinted(0.1));
  updateColors();
}

std::optional<Rgba> ZVLabeledControl::controlBackgroundColor() const { return backgroundColor(this); }

void ZVLabeledControl::setControlBackgroundColor(const std::optional<Rgba>& color) {
  const auto previous = backgroundColor(this);
  setBackgroundColor(this, color);
  if (previous != color) updateColors();
}

void ZVLabeledControl::updateColors() {
  labelView_->setTextColor(activeLabelColor());
  update();
  if (overlay_) overlay_->update();
}

void ZVLabeledControl::colorItem(const ColorGuide& colorGuide, int level, bool clearBackground) {
  setLabelColor(colorGuide.textColor(level));
  setValueColor(colorGuide.ctrlValueColor(level));
  setControlBackgroundColor(clearBackground ? Rgba::clear() : colorGuide.panelBackgroundColor(level));
  setValueBackgroundColor(colorGuide.ctrlValueBackgroundColor(level));
}

// Relies on the line count of the last layoutSubviews. A one-line label takes 17 on a control 48
// high and 13 on one 35 high or lower; an empty label takes nothing.
double ZVLabeledControl::preferredLabelHeight() const {
  if (!label_ || label_->empty()) return 0;
  if (labelLineCount_ > 1) return static_cast<double>(labelLineCount_) * wrappedLineHeight(13);
  return height() <= labelShrinkHeight ? 13 : 17;
}

void ZVLabeledControl::layoutSubviews() {
  ZVBaseControl::layoutSubviews();
  const QFont font = systemFont(height() <= labelShrinkHeight ? 11 : 13, bold_);
  // A label too wide to read on one line takes a second one where the control has the height
  // to give it; the control itself moves down by that line.
  const int allowed = label_ && !label_->empty() && height() >= labelWrapHeight ? 2 : 1;
  // The lines are counted here, before the label view gets its geometry, because
  // preferredLabelHeight turns this count into the height set below. The limit of two wrapped
  // lines is the same height that a count of 2 yields.
  labelLineCount_ = allowed > 1
                        ? static_cast<int>(
                              fitText(font, QString::fromStdString(*label_), width(), 0.5, allowed, 2 * wrappedLineHeight(13)).lines.size())
                        : 1;
  labelView_->setMaximumLineCount(allowed);
  labelView_->setFont(font);
  labelView_->setGeometry(0, 0, width(), static_cast<int>(preferredLabelHeight()));
  overlay_->setGeometry(rect());
  // Children created since the last layout lie above the overlay until it is raised again.
  overlay_->raise();
  updateFocusLayer();
  if (learnLabelLayer_) learnLabelLayer_->setFrame(QRectF(2, height() * 0.5 - 11, width() - 4, 22));
}

// A control 48 high with a one-line label leaves 48 - 17 = 31; one 120 high would leave 103 and is
// held to 72. A control lower than its label gives 0, not a negative height.
double ZVLabeledControl::controlAreaHeight() const { return std::clamp(height() - preferredLabelHeight(), 0.0, kindAreaHeight); }

QSize ZVLabeledControl::sizeHint() const { return {30, label_ && !label_->empty() ? 48 : 31}; }

bool ZVLabeledControl::isControlInteraction(QPointF position) const {
  if (midiLearnOn_) return false;
  return position.y() > preferredLabelHeight();
}

// Builds four separate corner marks, each curve with both control points at its corner. The inset
// of 0.5 centres the one-pixel pen on a pixel row. Without focus the path is left as it was, so
// focusInEvent must set focusShown_ before calling this.
void ZVLabeledControl::updateFocusLayer() {
  if (!focusShown_) return;
  const double w = width(), h = height(), d = 0.5, r = radius;
  QPainterPath path;
  path.moveTo(d, r);
  path.cubicTo(d, d, d, d, r, d);
  path.moveTo(w - r, d);
  path.cubicTo(w - d, d, w - d, d, w - d, r);
  path.moveTo(w - d, h - r);
  path.cubicTo(w - d, h - d, w - d, h - d, w - r, h - d);
  path.moveTo(r, h - d);
  path.cubicTo(d, h - d, d, h - d, d, h - r);
  focusPath_ = path;
  overlay_->update();
}

void ZVLabeledControl::setLatestScaleFactor(double scale) {
  latestScaleFactor_ = scale;
  if (learnLabelLayer_) learnLabelLayer_->contentsScale = scale;
}

void ZVLabeledControl::setMidiCtrl(const std::optional<MidiControl>& ctrl) {
  midiCtrl_ = ctrl;
  updateLearnMode();
}

void ZVLabeledControl::setMidiLearnOn(bool on) {
  midiLearnOn_ = on;
  updateColors();
  updateLearnMode();
}

void ZVLabeledControl::bindToMidiControl(const MidiControl& ctrl) {
  // Stored before the action goes out, so a receiver that asks this control for midiCtrl already
  // finds the new binding.
  setMidiCtrl(ctrl);
  if (qApp) ActionDispatch::sendAction("bindToMidiControl:", nullptr, this, this);
}

// Leaving learn mode only clears the two flags; the tag layer is kept and reused, so
// learnLayersCreated never passes 1. Without a binding the tint shows alone.
void ZVLabeledControl::updateLearnMode() {
  if (!midiLearnOn_) {
    learnTintShown_ = false;
    learnTagShown_ = false;
    overlay_->update();
    return;
  }
  if (!learnLabelLayer_) {
    ++learnLayersCreated_;
    ZVAutoTextLayer tag;
    tag.font = systemFont(12, true);
    tag.usedFontSize = 12;
    tag.contentsScale = latestScaleFactor_;
    tag.alignment = Qt::AlignHCenter;
    tag.cornerRadius = 4;
    tag.borderWidth = 1;
    learnLabelLayer_ = tag;
    learnLabelLayer_->setFrame(QRectF(2, height() * 0.5 - 11, width() - 4, 22));
  }
  learnTint_ = activeLabelColor();
  learnLabelLayer_->foregroundColor = activeLabelColor();
  learnLabelLayer_->backgroundColor = activeValueBackgroundColor();
  learnLabelLayer_->borderColor = activeValueColor();
  learnTintShown_ = true;
  if (midiCtrl_) {
    learnLabelLayer_->string = midiCtrl_->displayName();
    // Has to follow the new string, since the fitted lines and letter width belong to the string
    // they were made for.
    learnLabelLayer_->adjustFontSizeIfNeeded();
    learnTagShown_ = true;
  } else {
    learnTagShown_ = false;
  }
  overlay_->raise();
  overlay_->update();
}

void ZVLabeledControl::paintOverlay(QPainter& painter) {
  painter.setRenderHint(QPainter::Antialiasing);
  if (focusShown_) {
    QColor color = toQColor(activeLabelColor());
    color.setAlphaF(color.alphaF() * 0.5);
    painter.strokePath(focusPath_, QPen(color, 1));
  }
  if (learnTintShown_ && learnTint_) {
    QColor tint = toQColor(*learnTint_);
    tint.setAlphaF(tint.alphaF() * 0.4);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(box, tint);
  }
  // The flag is set only after the layer exists, so the dereference holds. Drawn last, the tag
  // stays readable over the tint.
  if (learnTagShown_) learnLabelLayer_->paint(painter);
}

void ZVLabeledControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The device really painted on: a render into a picture of another scale goes there.
  const QPaintDevice* device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
  const double scale = device ? device->devicePixelRatioF() : 1;
  if (scale != latestScaleFactor_) setLatestScaleFactor(scale);
  painter.setRenderHint(QPainter::Antialiasing);
  paintControl(painter);
}

void ZVLabeledControl::changeEvent(QEvent* event) {
  ZVBaseControl::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) {
    updateColors();
    // The tint and the tag hold copies of the active colours, so a switch between enabled and
    // disabled has to take them anew.
    if (midiLearnOn_) updateLearnMode();
  }
}

void ZVLabeledControl::focusInEvent(QFocusEvent* event) {
  ZVBaseControl::focusInEvent(event);
  focusLayerCreated_ = true;
  focusShown_ = true;
  updateFocusLayer();
}

void ZVLabeledControl::focusOutEvent(QFocusEvent* event) {
  ZVBaseControl::focusOutEvent(event);
  focusShown_ = false;
  overlay_->update();
}

void ZVLabeledControl::keyPressEvent(QKeyEvent* event) {
  // The key is used up only when someone took the action; otherwise it goes on to the base class
  // like any other key.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && sendAction()) return;
  ZVBaseControl::keyPressEvent(event);
}

void ZVLabeledControl::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) return;
  setFocus(Qt::MouseFocusReason);
  event->accept();
}

void ZVLabeledControl::updateAccessibility() {
  setAccessibleName(QString::fromStdString(label_.value_or("")));
  setAccessibleDescription(QString::fromStdString(accessibleValueText()));
}

// ---- ZVBaseRangeControl ----

ZVBaseRangeControl::ZVBaseRangeControl(const std::optional<std::string>& label, QWidget* parent)
    : ZVLabeledControl(label, parent) {}

// Raises the maximum along with the minimum when they would cross. From 0 to 127 with value 5, a
// minimum of 200 first makes both bounds 200, then moves the value to 200. In between,
// updateValueDisplay runs with the value still at 5, so overrides must bear a value outside the
// range.
void ZVBaseRangeControl::setMinimumValue(int m) {
  minimumValue_ = m;
  if (maximumValue_ < m) setMaximumValue(m);
  if (value() < m) setValue(m);
  else updateValueDisplay();
}

void ZVBaseRangeControl::setMaximumValue(int m) {
  maximumValue_ = m;
  if (m < minimumValue_) setMinimumValue(m);
  if (value() > m) setValue(m);
  else updateValueDisplay();
}

void ZVBaseRangeControl::setDisplayOffset(int offset) {
  displayOffset_ = offset;
  updateValueDisplay();
}

void ZVBaseRangeControl::setValueMap(const std::optional<std::vector<std::string>>& map) {
  valueMap_ = map;
  updateValueDisplay();
}

void ZVBaseRangeControl::setValueFormatter(ValueFormatter formatter) {
  valueFormatter_ = std::move(formatter);
  updateValueDisplay();
}

// Refuses a value outside the range instead of clamping it: at 64 in 0 to 127, setting 200 leaves
// 64. The value is stored first and then put back through a second call, which ends only because
// the previous value lies in the range; the setters of the bounds have to keep it so.
void ZVBaseRangeControl::setValue(int v) {
  const int previous = value();
  ZVLabeledControl::setValue(v);
  if (v < minimumValue_ || v > maximumValue_) setValue(previous);
  else updateValueDisplay();
}

void ZVBaseRangeControl::updateValueDisplay() { updateAccessibility(); }

std::string ZVBaseRangeControl::valueText(int value) const {
  if (valueFormatter_) return valueFormatter_(value);
  // The map is indexed from the minimum: with a minimum of -1, value 0 shows the second entry.
  // Values beyond the map fall back to the number, and only that number gets the display offset.
  // The wider type keeps the subtraction from overflowing.
  const long long index = static_cast<long long>(value) - minimumValue_;
  if (valueMap_ && index >= 0 && index < static_cast<long long>(valueMap_->size())) return (*valueMap_)[index];
  return std::to_string(static_cast<long long>(value) + displayOffset_);
}

// Starts at the path's current position, so the caller moves there first. From (0, 10) to (20, 0),
// weight 0 puts the first control point at (0, 0), weight 1 at (20, 10), and weight 0.5 at (10,
// 5), which gives a straight line.
void addCurve(QPainterPath& path, QPointF to, double w) {
  const QPointF from = path.currentPosition();
  path.cubicTo(QPointF(from.x() + (to.x() - from.x()) * w, to.y() + (from.y() - to.y()) * w), to, to);
}

}  // namespace zv
