/*
 * Keeps the options in one map, from which setOptions() fills two parallel vectors and one dot per
 * entry. No index is stored: the selected value belongs to the base class, and
 * selectedOptionIndex() searches for it on each call, so it cannot go stale when the options
 * change.
 */
#pragma once

#include "ZVCore/UI/ZVSelect.h"

namespace zv {

/// The compact option control: the current option's text over a row of dots, one per option;
/// a click steps to the next option.
class ZVSwitch : public ZVLabeledControl, public OptionsControl {
 public:
  explicit ZVSwitch(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  struct Dot {
    QPointF center;
    // Empty means the dot is painted without an outline.
    std::optional<Rgba> stroke;
    Rgba fill;
  };

  const OptionsMap& options() const override { return options_; }
  void setOptions(const OptionsMap& options) override;
  std::optional<int> selectedOptionIndex() const;
  const ZVAutoTextLayer& valueLabelLayer() const { return valueLabelLayer_; }
  const std::vector<std::string>& sortedOptionKeys() const { return sortedOptionKeys_; }
  const std::vector<Dot>& optionLayers() const { return dots_; }
  // Goes up only when setOptions() receives a map that differs from the current one.
  int dotRebuilds() const { return dotRebuilds_; }
  double dotRadius() const { return dotRadius_; }
  void setDotRadius(double r);
  double dotSpacing() const { return dotSpacing_; }
  void updateValueLabel();
  int nextValue() const;
  int prevValue() const;

  using ZVLabeledControl::setValue;
  void setValue(int value) override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  std::string accessibleValueText() const override { return optionText(options_, value()); }

 private:
  void step(int next);

  OptionsMap options_;
  ZVAutoTextLayer valueLabelLayer_;
  // Entry i here, in sortedValues_ and in dots_ stands for the same option; change the three
  // together.
  std::vector<std::string> sortedOptionKeys_;
  std::vector<int> sortedValues_;
  std::vector<Dot> dots_;
  int dotRebuilds_ = 0;
  double dotRadius_ = 3;
  double dotSpacing_ = 3;
};

}  // namespace zv
