#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>

#include "ZVCore/UI/ZVLabeledControl.h"

class QAction;
class QMenu;

namespace zv {

using OptionsMap = std::map<int, std::string>;

/// The face of every option control: options from value to text, shown in ascending order of
/// their values.
class OptionsControl {
 public:
  virtual ~OptionsControl() = default;
  virtual const OptionsMap& options() const = 0;
  virtual void setOptions(const OptionsMap& options) = 0;
  /// One option for every integer of the range, its text the formatter's, in one assignment.
  void setFormatter(const std::function<std::string(int)>& formatter, int lower, int upper);
};

/// The option's text, or the value followed by " (?)" when it is not an option.
std::string optionText(const OptionsMap& options, int value);

/// The value after (or before) `value` in the sorted values, wrapping; 0 when it is not among
/// them.
int steppedValue(const std::vector<int>& sortedValues, int value, int step);

/// A dropdown: pops up its options' menu, steps through them with the arrow keys.
class ZVBaseDropdown : public ZVLabeledControl, public OptionsControl {
 public:
  explicit ZVBaseDropdown(const std::optional<std::string>& label = "", QWidget* parent = nullptr);
  ~ZVBaseDropdown() override;

  /// The menu of the options, its items made when it is first asked for after the options
  /// changed.
  QMenu* optionsMenu() const;
  const std::vector<std::string>& sortedOptionKeys() const { return sortedOptionKeys_; }
  const std::vector<int>& sortedValues() const { return sortedValues_; }
  const OptionsMap& options() const override { return options_; }
  void setOptions(const OptionsMap& options) override;
  /// How many times the menu was rebuilt.
  int menuRebuilds() const { return menuRebuilds_; }

  using ZVLabeledControl::setValue;
  void setValue(int value) override;
  /// The frame of whatever shows the value; nothing when there is none.
  virtual std::optional<QRectF> valueLayerFrame() const { return std::nullopt; }
  virtual void updatePopupButton() {}
  virtual void addOptionsMenuItems() {}
  void selectValue(int value);
  /// The action of the menu's items, by the chosen item's position.
  void menuItemSelected(int position);
  int nextValue() const { return steppedValue(sortedValues_, value(), 1); }
  int prevValue() const { return steppedValue(sortedValues_, value(), -1); }
  /// The item the menu opens on: the first whose title is the current value's text.
  QAction* positioningItem() const;
  void showMenu();
  QSize sizeHint() const override;

 protected:
  /// A menu item for the option at a position, sending `menuItemSelected`.
  QAction* addMenuItem(const std::string& title);
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  std::string accessibleValueText() const override;

 private:
  void rebuildMenu();

  QMenu* optionsMenu_;
  bool menuStale_ = false;
  std::vector<std::string> sortedOptionKeys_;
  std::vector<int> sortedValues_;
  OptionsMap options_;
  int menuRebuilds_ = 0;
};

/// The text dropdown.
class ZVSelect : public ZVBaseDropdown {
 public:
  explicit ZVSelect(const std::optional<std::string>& label = "", QWidget* parent = nullptr);

  const ZVAutoTextLayer& valueLabelLayer() const { return valueLabelLayer_; }
  std::optional<QRectF> valueLayerFrame() const override { return valueLabelLayer_.frame; }
  void addOptionsMenuItems() override;
  void updatePopupButton() override;
  void updateColors() override;
  void layoutSubviews() override;

 protected:
  void paintControl(QPainter& painter) override;

 private:
  ZVAutoTextLayer valueLabelLayer_;
};

/// Lets a Control + left press stand for a right click on a view: runs the handler with the
/// press's position and takes the press.
class ControlClickGestureRecognizer : public QObject {
 public:
  ControlClickGestureRecognizer(QWidget* view, std::function<void(QPoint)> handler);
  /// A left press with Control held; nothing else.
  static bool shouldAttempt(const QEvent* event);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(QPoint)> handler_;
};

}  // namespace zv
