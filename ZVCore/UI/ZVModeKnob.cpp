/*
 * Draws extra amounts as rings inside a knob's arc and routes input to the amount that mode_
 * selects. When mode_ is below 1 or has no ring, typing, stepping and rail checks fall back to
 * ZVKnob; otherwise edits end in setModeValue, which clamps, refreshes text and strokes, and sends
 * the change. Values arriving by SynthPath skip that clamp. Strokes start at the main value's
 * place, so updateValuePath recomputes every ring together.
 */
#include "ZVCore/UI/ZVModeKnob.h"

#include <QPainter>
#include <algorithm>

#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ZVModeKnob::ZVModeKnob(int modeCount, QWidget* parent) : ZVKnob("", parent), modeCount_(std::max(1, modeCount)) {
  // Keys run from 1 to modeCount_ - 1, as mode 0 is the knob's own value. Offsets step by 3: rings
  // 1, 2 and 3 get 1, 4 and 7.
  for (int k = 1; k < modeCount_; ++k) {
    ModeInfo info;
    info.strokeOff = 3.0 * (k - 1) + 1;
    modeInfos_[k] = info;
  }
  // The base constructor ran before the rings existed, so their first strokes are computed here.
  ZVModeKnob::updateColors();
  ZVModeKnob::updateValuePath();
}

// Makes no rings and leaves modeCount_ at 1, so edits go to the base knob.
ZVModeKnob::ZVModeKnob(const std::optional<std::string>& label, QWidget* parent) : ZVKnob(label, parent) {}

ZVModeKnob::ModeInfo* ZVModeKnob::ring(int mode) {
  auto it = modeInfos_.find(mode);
  return it == modeInfos_.end() ? nullptr : &it->second;
}

const ZVModeKnob::ModeInfo* ZVModeKnob::ring(int mode) const {
  auto it = modeInfos_.find(mode);
  return it == modeInfos_.end() ? nullptr : &it->second;
}

double ZVModeKnob::ringRadius(int mode) const {
  const ModeInfo* info = ring(mode);
  // A larger strokeOff means a smaller ring: knob radius 30, stroke width 3 and offset 4 give 23.
  // An unknown mode gives 0.
  return info ? knobRadius() - (knobStrokeWidth() + info->strokeOff) : 0;
}

void ZVModeKnob::setRange(int lower, int upper, int dispZero, int forMode) {
  if (ModeInfo* info = ring(forMode)) {
    info->lower = lower;
    info->upper = upper;
    info->dispZero = dispZero;
  }
}

int ZVModeKnob::valueForMode(int mode) const {
  if (mode < 1) return value();
  const ModeInfo* info = ring(mode);
  return info ? info->value : 0;
}

void ZVModeKnob::apply(const ColorGuide& colorGuide, int level) {
  colorGuide_ = colorGuide;
  level_ = level;
  // A guide without colours has none to give; the rings keep theirs.
  if (colorGuide.colorCount() > 0) {
    for (auto& [k, info] : modeInfos_) {
      // Colours repeat once the guide runs out: with 3 colours and level 1, rings 1, 2 and 3 take
      // colours 2, 0 and 1.
      info.color = colorGuide.tintColor((k + level) % colorGuide.colorCount());
      info.disabled = disabledColor(info.color);
    }
  }
  updateColors();
}

void ZVModeKnob::setColor(const Rgba& color, int forMode) {
  ModeInfo* info = ring(forMode);
  if (!info) return;
  info->color = color;
  info->disabled = disabledColor(color);
  updateColors();
}

Rgba ZVModeKnob::colorForMode(int mode) const {
  if (mode < 1) return activeLabelColor();
  const ModeInfo* info = ring(mode);
  if (!info) return {0, 0, 1, 1};
  return isEnabled() ? info->color : info->disabled;
}

void ZVModeKnob::setMode(int mode) {
  // Stored unchecked and set first, because updateValueLabel() reads mode_ to choose which amount
  // to show.
  mode_ = mode;
  const Rgba color = colorForMode(mode_);
  QPalette palette = textField()->palette();
  palette.setColor(QPalette::Text, toQColor(color));
  textField()->setPalette(palette);
  labelView()->setTextColor(color);
  updateValueLabel();
}

void ZVModeKnob::setModeValue(int amount) {
  ModeInfo* info = mode_ < 1 ? nullptr : ring(mode_);
  if (!info) return;
  const int before = info->value;
  // std::clamp needs lower <= upper, which setRange does not check.
  info->value = std::clamp(amount, info->lower, info->upper);
  updateValueLabel();
  updateValuePath();
  sendChange(info->value != before);
}

void ZVModeKnob::setValue(int v, const SynthPath& path) {
  // Accepts two shapes: the mode word alone selects the mode, and the word plus an index stores
  // that ring's amount. Other paths, and indexes without a ring, are ignored.
  if (path.empty() || path[0] != SynthPathItem(SynthPathWord::mode)) return;
  if (path.size() == 1) {
    setMode(v);
  } else if (path.size() == 2) {
    const auto k = path.i(1);
    if (!k) return;
    if (ModeInfo* info = ring(static_cast<int>(*k))) {
      // As the patch has it: only the user's input is limited.
      info->value = v;
      updateValuePath();
    }
  }
}

std::optional<std::map<SynthPath, int>> ZVModeKnob::extraValues() const {
  std::map<SynthPath, int> values;
  for (const auto& [k, info] : modeInfos_) values[SynthPath({SynthPathWord::mode, SynthPathItem::i(k)})] = info.value;
  return values;
}

void ZVModeKnob::colorItem(const ColorGuide& colorGuide, int level, bool clearBackground) {
  ZVKnob::colorItem(colorGuide, level, clearBackground);
  apply(colorGuide, level);
}

void ZVModeKnob::updateValueLabel() {
  const ModeInfo* info = mode_ < 1 ? nullptr : ring(mode_);
  if (!info) {
    ZVKnob::updateValueLabel();
    return;
  }
  // The text is relative to dispZero: a stored 74 with dispZero 64 reads 10. Typed text is
  // converted back in controlTextDidEndEditing.
  textField()->showValue(QString::number(info->value - info->dispZero), isEditingText());
}

int ZVModeKnob::draggableValue() const {
  if (mode_ < 1) return ZVKnob::draggableValue();
  const ModeInfo* info = ring(mode_);
  return info ? info->value : 0;
}

void ZVModeKnob::applyValueDelta(int delta) {
  if (mode_ < 1 || !ring(mode_)) {
    ZVKnob::applyValueDelta(delta);
    return;
  }
  setModeValue(draggableValue() + delta);
}

bool ZVModeKnob::isAtRail(int direction) const {
  const ModeInfo* info = mode_ < 1 ? nullptr : ring(mode_);
  if (!info) return ZVKnob::isAtRail(direction);
  // A direction of 0 or less tests the lower end, a positive one the upper.
  return direction < 1 ? info->lower >= info->value : info->value >= info->upper;
}

void ZVModeKnob::updateValuePath() {
  ZVKnob::updateValuePath();
  const double range = maximumValue() - minimumValue();
  const double m = range == 0 ? 0 : (value() - minimumValue()) / range;
  for (auto& [k, info] : modeInfos_) {
    const double half = (info.upper - info.lower) / 2.0;
    // The amount is scaled by half the ring's range and added to the main position m. For -127 to
    // 127, dispZero 0, m 0.5 and value -32, e is about 0.25, so the stroke runs from 0.25 to 0.5.
    // A zero-width range leaves it empty.
    const double e = std::clamp(half == 0 ? m : (info.value - info.dispZero) / half + m, 0.0, 1.0);
    info.stroke = {std::min(m, e), std::max(m, e)};
  }
  update();
}

void ZVModeKnob::updateColors() {
  ZVKnob::updateColors();
  update();
}

void ZVModeKnob::layoutSubviews() {
  ZVKnob::layoutSubviews();
  // At a knob radius of exactly 10 the rings still show.
  for (auto& [k, info] : modeInfos_) info.hidden = knobRadius() < 10;
  updateValuePath();
}

bool ZVModeKnob::controlTextDidEndEditing(const std::string& text) {
  if (mode_ < 1 || !ring(mode_)) return ZVKnob::controlTextDidEndEditing(text);
  long long typed = 0;
  if (!readTypedInteger(text, typed)) return false;
  // Limited while still a long long, so the narrowing to int below cannot overflow; setModeValue
  // then applies the ring's own range.
  const long long amount = std::clamp<long long>(typed + ring(mode_)->dispZero, -1000000, 1000000);
  setModeValue(static_cast<int>(amount));
  return true;
}

void ZVModeKnob::stepWhileTyping(int delta) {
  if (mode_ < 1 || !ring(mode_)) {
    ZVKnob::stepWhileTyping(delta);
    return;
  }
  setModeValue(ring(mode_)->value + delta);
}

void ZVModeKnob::returnWhileTyping() {
  if (mode_ < 1 || !ring(mode_)) {
    ZVKnob::returnWhileTyping();
    return;
  }
  endTextEntry();
  // The window takes the focus, which ends the entry.
  if (QWidget* w = window()) w->setFocus(Qt::OtherFocusReason);
}

void ZVModeKnob::paintControl(QPainter& painter) {
  ZVKnob::paintControl(painter);
  for (const auto& [k, info] : modeInfos_) {
    if (info.hidden) continue;
    // colorForMode picks the disabled shade when the control is off, so no colour is stored per
    // state change.
    painter.setPen(toQColor(colorForMode(k)));
    strokeRing(painter, knobCenter(), ringRadius(k), info.stroke, info.w);
  }
}

}  // namespace zv
