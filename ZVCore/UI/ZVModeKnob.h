#pragma once

#include <map>

#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/ZVKnob.h"

namespace zv {

/// A knob with a ring inside its arc for each further mode: an amount drawn from the main
/// value's place. `mode` chooses what dragging, scrolling and typing change.
class ZVModeKnob : public ZVKnob {
 public:
  struct ModeInfo {
    double w = 2;
    int value = 0;
    double strokeOff = 1;
    Rgba color{0, 0, 1, 1};
    Rgba disabled{0, 0, 1, 1};
    int lower = -127;
    int upper = 127;
    int dispZero = 0;
    RingStroke stroke;
    bool hidden = false;
  };

  explicit ZVModeKnob(int modeCount, QWidget* parent = nullptr);
  explicit ZVModeKnob(const std::optional<std::string>& label, QWidget* parent = nullptr);

  int modeCount() const { return modeCount_; }
  const std::map<int, ModeInfo>& modeInfos() const { return modeInfos_; }
  /// The ring's radius from the knob's.
  double ringRadius(int mode) const;

  void setRange(int lower, int upper, int dispZero, int forMode);
  int valueForMode(int mode) const;
  const std::optional<ColorGuide>& colorGuide() const { return colorGuide_; }
  int level() const { return level_; }
  void apply(const ColorGuide& colorGuide, int level);
  void setColor(const Rgba& color, int forMode);
  Rgba colorForMode(int mode) const;
  int mode() const { return mode_; }
  void setMode(int mode);
  /// The user's road for ring amounts: limited to the ring's range, action sent every time.
  void setModeValue(int amount);

  using ZVKnob::setValue;
  void setValue(int value, const SynthPath& path) override;
  std::optional<std::map<SynthPath, int>> extraValues() const override;
  void colorItem(const ColorGuide& colorGuide, int level, bool clearBackground) override;

  void updateValueLabel() override;
  int draggableValue() const override;
  void applyValueDelta(int delta) override;
  bool isAtRail(int direction) const override;
  void updateValuePath() override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  bool controlTextDidEndEditing(const std::string& text) override;
  void stepWhileTyping(int delta) override;
  void returnWhileTyping() override;
  void paintControl(QPainter& painter) override;

 private:
  ModeInfo* ring(int mode);
  const ModeInfo* ring(int mode) const;

  int modeCount_ = 1;
  std::map<int, ModeInfo> modeInfos_;
  std::optional<ColorGuide> colorGuide_;
  int level_ = 0;
  int mode_ = 0;
};

}  // namespace zv
