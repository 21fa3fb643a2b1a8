#pragma once

#include <QObject>
#include <string>
#include <vector>

#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ZVLabeledControl.h"

// Counts the actions a control sends, with the control's value at each.
struct ActionSpy : zv::ActionResponder {
  std::vector<int> values;
  std::vector<std::string> actions;
  bool respondsToAction(const std::string&) const override { return true; }
  void performAction(const std::string& action, QObject* sender) override {
    actions.push_back(action);
    if (auto* control = dynamic_cast<zv::ZVLabeledControl*>(sender)) values.push_back(control->value());
  }
  std::size_t count() const { return values.size(); }
};

#include <QApplication>
#include <QTest>
#include <QWidget>

// Shows the widget at that size as an active window, so that resizes lay it out at once and
// it can take the keyboard focus.
inline void showActive(QWidget& widget, int width, int height) {
  widget.resize(width, height);
  // Away from the screen's edges, where a drag would move the pointer back.
  widget.move(200, 150);
  widget.show();
  QApplication::setActiveWindow(widget.window());
  (void)QTest::qWaitForWindowActive(widget.window(), 1000);
}
