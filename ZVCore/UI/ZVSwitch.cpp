/*
 * Shows the current option's text above a centred row of dots and moves through the options by
 * click or key, wrapping round at both ends. The options map fixes the order; the sorted texts,
 * the values and the dots are rebuilt from it together, so one index fits all three. The selection
 * is nothing but the base class's value: label text, highlighted dot and index are derived from
 * it, and so have to be refreshed after each change of value or options.
 */
#include "ZVCore/UI/ZVSwitch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ZVSwitch::ZVSwitch(const std::optional<std::string>& label, QWidget* parent) : ZVLabeledControl(label, parent) {
  valueLabelLayer_.alignment = Qt::AlignHCenter;
  valueLabelLayer_.cornerRadius = 3;
  valueLabelLayer_.adjustsFontSizeToFitWidth = true;
  // As a select's value: a long option reads whole on two lines rather than shrink.
  valueLabelLayer_.maximumLineCount = 2;
  valueLabelLayer_.setFont(systemFont(13));
  // The qualified names spell out which overrides run while the object is still being built; with
  // no dots yet, only the label takes colours.
  ZVSwitch::updateValueLabel();
  ZVSwitch::updateColors();
}

void ZVSwitch::setOptions(const OptionsMap& options) {
  // An equal map leaves the dots and their rebuild count untouched.
  if (options == options_) return;
  options_ = options;
  sortedOptionKeys_.clear();
  sortedValues_.clear();
  for (const auto& [v, text] : options_) {
    sortedValues_.push_back(v);
    sortedOptionKeys_.push_back(text);
  }
  // Fresh dots have neither place nor colour: the layout requested below sets their centres, and
  // updateColors() has to come after this resize to fill them.
  dots_.assign(sortedValues_.size(), Dot{});
  ++dotRebuilds_;
  setNeedsLayout();
  updateValueLabel();
  updateColors();
  updateAccessibility();
}

std::optional<int> ZVSwitch::selectedOptionIndex() const {
  // The value's own position, so options that share a text are told apart.
  const auto it = std::find(sortedValues_.begin(), sortedValues_.end(), value());
  if (it == sortedValues_.end()) return std::nullopt;
  return static_cast<int>(it - sortedValues_.begin());
}

void ZVSwitch::setDotRadius(double r) {
  dotRadius_ = r;
  setNeedsLayout();
}

void ZVSwitch::updateValueLabel() {
  valueLabelLayer_.string = optionText(options_, value());
  valueLabelLayer_.adjustFontSizeIfNeeded();
  update();
}

int ZVSwitch::nextValue() const {
  const int n = static_cast<int>(sortedValues_.size());
  if (n == 0) return 0;
  // From a value that is not an option, forward goes to the first option.
  const auto p = selectedOptionIndex();
  // With three options, index 2 gives (2 + 1) % 3 = 0, back to the first.
  return sortedValues_[static_cast<std::size_t>(p ? (*p + 1) % n : 0)];
}

int ZVSwitch::prevValue() const {
  const auto p = selectedOptionIndex();
  if (!p) return 0;
  const int n = static_cast<int>(sortedValues_.size());
  // Adding n keeps the dividend from going negative: index 0 of three gives (0 + 3 - 1) % 3 = 2.
  // An empty list has no index and has returned already, so n is at least 1.
  return sortedValues_[static_cast<std::size_t>((*p + n - 1) % n)];
}

void ZVSwitch::setValue(int v) {
  // The base has to take the value first, since the three updates read it back through value().
  ZVLabeledControl::setValue(v);
  updateValueLabel();
  updateColors();
  updateAccessibility();
}

void ZVSwitch::updateColors() {
  ZVLabeledControl::updateColors();
  valueLabelLayer_.foregroundColor = activeLabelColor();
  valueLabelLayer_.backgroundColor = activeValueBackgroundColor();
  const auto p = selectedOptionIndex();
  const std::optional<Rgba> background = controlBackgroundColor();
  for (std::size_t i = 0; i < dots_.size(); ++i) {
    dots_[i].stroke = background;
    // When the value matches no option, p is empty and no dot is highlighted.
    dots_[i].fill = p && static_cast<std::size_t>(*p) == i ? activeValueColor() : activeValueBackgroundColor();
  }
  update();
}

void ZVSwitch::layoutSubviews() {
  ZVLabeledControl::layoutSubviews();
  const double h = height(), w = width(), label = preferredLabelHeight();
  // In a tall cell the text and its dots stay just under the label, as a knob beside it does.
  const double area = controlAreaHeight();
  const double line = std::min(23.0, area);
  valueLabelLayer_.setFrame(QRectF(0, label + (area - line) / 2, w, line));
  const double r = dotRadius_, s = dotSpacing_;
  const double n = static_cast<double>(dots_.size());
  // n dots and n - 1 gaps are centred, then r leads from the row's left edge to the first centre.
  // For w = 100, r = 3, s = 3 and four dots the row is 33 wide and the first centre lies at 36.5,
  // the next at 45.5.
  double x = (w - ((2 * r + s) * n - s)) / 2 + r;
  for (Dot& dot : dots_) {
    dot.center = QPointF(x, std::min(h, label + area) - r);
    x += 2 * r + s;
  }
  update();
}

void ZVSwitch::paintControl(QPainter& painter) {
  valueLabelLayer_.paint(painter);
  for (const Dot& dot : dots_) {
    painter.setBrush(toQColor(dot.fill));
    painter.setPen(dot.stroke ? QPen(toQColor(*dot.stroke), 1) : QPen(Qt::NoPen));
    painter.drawEllipse(dot.center, dotRadius_, dotRadius_);
  }
}

void ZVSwitch::step(int next) {
  const int before = value();
  setValue(next);
  // Stepping may land on the same value, as with a single option, and sendChange() is then told
  // that nothing changed.
  sendChange(value() != before);
}

void ZVSwitch::mousePressEvent(QMouseEvent* event) {
  if (!isEnabled()) return;
  ZVLabeledControl::mousePressEvent(event);
  if (isControlInteraction(event->position())) step(nextValue());
}

void ZVSwitch::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter: step(nextValue()); return;
    case Qt::Key_Down:
    case Qt::Key_Left: step(prevValue()); return;
    default: ZVLabeledControl::keyPressEvent(event);
  }
}

}  // namespace zv
