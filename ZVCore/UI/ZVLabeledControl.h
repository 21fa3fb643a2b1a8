#pragma once

#include <QPainterPath>
#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ZVAPI/Vocabulary/SynthPathItem.h"
#include "ZVCore/Midi/MidiControl.h"
#include "ZVCore/UI/Color.h"
#include "ZVCore/UI/RxColorManager.h"
#include "ZVCore/UI/ShorthandLayout.h"
#include "ZVCore/UI/ZVLabel.h"

class QPainter;
class QMouseEvent;

namespace zv {

class ActionResponder;

/// The root of the page controls: flipped coordinates (a widget's own), one layout hook run on
/// every resize, and a target and action like any control.
class ZVBaseControl : public QWidget {
 public:
  explicit ZVBaseControl(QWidget* parent = nullptr);

  bool isTracking() const { return isTracking_; }
  void setTracking(bool tracking) { isTracking_ = tracking; }
  /// Every subclass puts its geometry here and runs its base's version first.
  virtual void layoutSubviews() {}
  void setNeedsLayout();

  /// The action goes to the target when there is one, else along the chain of responders
  /// from this control. "controlChange:" unless changed.
  ActionResponder* target() const { return target_; }
  void setTarget(ActionResponder* target) { target_ = target; }
  const std::string& action() const { return action_; }
  void setAction(std::string action) { action_ = std::move(action); }
  /// Answers whether someone took the action.
  bool sendAction();
  /// The action of a user's change, sent when it changed the value: a knob pushed past its end,
  /// or the option it shows chosen again, is no edit the instrument should hear again. A control
  /// that runs a command runs it on every choice.
  void sendChange(bool changed);

  /// A press of the secondary button, or of the primary one with Control held: a click for a
  /// menu, never an edit.
  static bool isMenuClick(const QMouseEvent& event);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  bool isTracking_ = false;
  /// The button of a menu click that is down: its moves and release go past the control as
  /// its press did.
  Qt::MouseButton menuButton_ = Qt::NoButton;
  ActionResponder* target_ = nullptr;
  std::string action_ = "controlChange:";
};

/// What every page control shares: the label line on top, an integer value, label and value
/// colours with disabled variants, focus marks, Return and Tab, and the MIDI-learn overlay.
class ZVLabeledControl : public ZVBaseControl, public ShorthandLayoutItem, public ColorableItem {
 public:
  explicit ZVLabeledControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);
  ~ZVLabeledControl() override;

  const std::optional<std::string>& label() const { return label_; }
  virtual void setLabel(const std::optional<std::string>& label);
  ZVLabel* labelView() const { return labelView_; }

  // ---- Colours ----
  const Rgba& labelColor() const { return labelColor_; }
  void setLabelColor(const Rgba& color);
  const Rgba& valueColor() const { return valueColor_; }
  virtual void setValueColor(const Rgba& color);
  const Rgba& valueBackgroundColor() const { return valueBackgroundColor_; }
  void setValueBackgroundColor(const Rgba& color);
  const Rgba& disabledLabelColor() const { return disabledLabelColor_; }
  void setDisabledLabelColor(const Rgba& color) { disabledLabelColor_ = color; }
  const Rgba& disabledValueColor() const { return disabledValueColor_; }
  void setDisabledValueColor(const Rgba& color) { disabledValueColor_ = color; }
  const Rgba& disabledValueBackgroundColor() const { return disabledValueBackgroundColor_; }
  void setDisabledValueBackgroundColor(const Rgba& color) { disabledValueBackgroundColor_ = color; }
  virtual Rgba createDisabledLabelColor(const Rgba& color) const;
  static Rgba disabledColor(const Rgba& color) { return color.grayscaled(); }
  bool useEnabledColors() const { return isEnabled(); }
  Rgba activeLabelColor() const { return useEnabledColors() ? labelColor_ : disabledLabelColor_; }
  Rgba activeValueColor() const { return useEnabledColors() ? valueColor_ : disabledValueColor_; }
  Rgba activeValueBackgroundColor() const { return useEnabledColors() ? valueBackgroundColor_ : disabledValueBackgroundColor_; }
  /// The control's own background; a change recolours the control.
  std::optional<Rgba> controlBackgroundColor() const;
  void setControlBackgroundColor(const std::optional<Rgba>& color);
  /// Subclasses colour their own drawing here and run this first.
  virtual void updateColors();
  void colorItem(const ColorGuide& colorGuide, int level, bool clearBackground) override;

  // ---- Layout ----
  static constexpr double labelShrinkHeight = 35;
  /// The least height at which a label may wrap onto a second line.
  static constexpr double labelWrapHeight = 60;
  static constexpr double radius = 5;
  double wantsGridWidth() const override { return wantsGridWidth_; }
  void setWantsGridWidth(double width) override { wantsGridWidth_ = width; }
  double preferredLabelHeight() const;
  /// The most room under its label that a control draws in: a knob of its kind's size with its
  /// value, a box, a dropdown's line with its dots. A taller cell (a page of few controls in a
  /// large window) keeps the control just under its label and leaves the rest empty, so the
  /// controls of a row stay in line with one another.
  static constexpr double kindAreaHeight = 72;
  /// The room under the label that the control draws in: its height below the label, at most
  /// `kindAreaHeight`.
  double controlAreaHeight() const;
  void layoutSubviews() override;
  QSize sizeHint() const override;

  // ---- Value ----
  virtual int value() const { return value_; }
  virtual void setValue(int value) { value_ = value; }
  /// The value of a further path bound to the control.
  virtual void setValue(int /*value*/, const SynthPath& /*path*/) {}
  /// Values of further paths the control changed.
  virtual std::optional<std::map<SynthPath, int>> extraValues() const { return std::nullopt; }

  bool bold() const { return bold_; }

  // ---- Focus, keys and mouse ----
  /// False in learn mode, else whether the point lies below the label line.
  virtual bool isControlInteraction(QPointF position) const;
  bool hasFocusMarks() const { return focusShown_; }
  const QPainterPath& focusPath() const { return focusPath_; }
  void updateFocusLayer();

  // ---- Scale and MIDI learn ----
  double latestScaleFactor() const { return latestScaleFactor_; }
  void setLatestScaleFactor(double scale);
  const std::optional<MidiControl>& midiCtrl() const { return midiCtrl_; }
  void setMidiCtrl(const std::optional<MidiControl>& ctrl);
  bool midiLearnOn() const { return midiLearnOn_; }
  void setMidiLearnOn(bool on);
  /// Records the binding and tells whoever takes "bindToMidiControl:".
  void bindToMidiControl(const MidiControl& ctrl);
  void updateLearnMode();
  /// What the learn overlay shows now; null when it is not shown.
  bool learnTintShown() const { return learnTintShown_; }
  const ZVAutoTextLayer* learnTag() const { return learnTagShown_ ? &*learnLabelLayer_ : nullptr; }
  int learnLayersCreated() const { return learnLayersCreated_; }

  /// Paints the focus marks and the learn overlay above everything of the control.
  void paintOverlay(QPainter& painter);

 protected:
  /// Subclasses draw the control itself here, below the label and their text fields.
  virtual void paintControl(QPainter& /*painter*/) {}
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  /// The label and the accessible texts.
  void updateAccessibility();
  virtual std::string accessibleValueText() const { return std::to_string(value()); }

 private:
  std::optional<std::string> label_;
  int labelLineCount_ = 1;
  ZVLabel* labelView_;
  QWidget* overlay_ = nullptr;
  Rgba labelColor_, valueColor_, valueBackgroundColor_;
  Rgba disabledLabelColor_, disabledValueColor_, disabledValueBackgroundColor_;
  double wantsGridWidth_ = 2;
  int value_ = 0;
  bool bold_ = false;
  bool focusLayerCreated_ = false;
  bool focusShown_ = false;
  QPainterPath focusPath_;
  double latestScaleFactor_ = 1;
  std::optional<MidiControl> midiCtrl_;
  bool midiLearnOn_ = false;
  std::optional<Rgba> learnTint_;
  std::optional<ZVAutoTextLayer> learnLabelLayer_;
  bool learnTintShown_ = false;
  bool learnTagShown_ = false;
  int learnLayersCreated_ = 0;
};

using ValueFormatter = std::function<std::string(int)>;
/// Typed text to a value; nothing for text it cannot read.
using ValueParser = std::function<std::optional<int>(const std::string&)>;

/// The face through which a page sets a control's range and texts from a parameter.
class RangeControl {
 public:
  virtual ~RangeControl() = default;
  virtual int minimumValue() const = 0;
  virtual void setMinimumValue(int value) = 0;
  virtual int maximumValue() const = 0;
  virtual void setMaximumValue(int value) = 0;
  virtual const std::optional<std::vector<std::string>>& valueMap() const = 0;
  virtual void setValueMap(const std::optional<std::vector<std::string>>& map) = 0;
  virtual const ValueFormatter& valueFormatter() const = 0;
  virtual void setValueFormatter(ValueFormatter formatter) = 0;
  virtual const ValueParser& valueParser() const = 0;
  virtual void setValueParser(ValueParser parser) = 0;
  virtual int displayOffset() const = 0;
  virtual void setDisplayOffset(int offset) = 0;
};

/// A labelled control with an integer range and a value text.
class ZVBaseRangeControl : public ZVLabeledControl, public RangeControl {
 public:
  explicit ZVBaseRangeControl(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  int minimumValue() const override { return minimumValue_; }
  void setMinimumValue(int value) override;
  int maximumValue() const override { return maximumValue_; }
  void setMaximumValue(int value) override;
  int displayOffset() const override { return displayOffset_; }
  void setDisplayOffset(int offset) override;
  const std::optional<std::vector<std::string>>& valueMap() const override { return valueMap_; }
  void setValueMap(const std::optional<std::vector<std::string>>& map) override;
  const ValueFormatter& valueFormatter() const override { return valueFormatter_; }
  void setValueFormatter(ValueFormatter formatter) override;
  const ValueParser& valueParser() const override { return valueParser_; }
  void setValueParser(ValueParser parser) override { valueParser_ = std::move(parser); }

  using ZVLabeledControl::setValue;
  void setValue(int value) override;
  /// Runs after every accepted value and every change of range or texts.
  virtual void updateValueDisplay();
  std::string valueText() const { return valueText(value()); }
  /// The text a value would show.
  std::string valueText(int value) const;

 protected:
  std::string accessibleValueText() const override { return valueText(); }

 private:
  int minimumValue_ = 0;
  int maximumValue_ = 127;
  int displayOffset_ = 0;
  std::optional<std::vector<std::string>> valueMap_;
  ValueFormatter valueFormatter_;
  ValueParser valueParser_;
};

/// A cubic segment from the current point that leaves it vertically at weight 0 and
/// horizontally at weight 1.
void addCurve(QPainterPath& path, QPointF to, double weight);

}  // namespace zv
