// A paged editor builds the page it turns to apart from the window, then puts it in: nothing of
// it may show as a window of its own on the way, which on a desktop takes the keyboard from the
// editor window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "ModuleWindowsRun.h"
#include "Velkor/D50/D50Module.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"

namespace PageSwapTests {

using namespace zv;
using zv::testing::ModuleWindowsRun;
using namespace std::chrono_literals;

namespace {

/// Every window shown while it watches, but the ones it was told of.
struct ShownWindows : QObject {
  std::vector<QWidget*> known;
  std::vector<std::string> shown;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
    if (widget && widget->isWindow() && std::find(known.begin(), known.end(), widget) == known.end()) {
      shown.push_back(widget->metaObject()->className() + std::string(" \"") + widget->windowTitle().toStdString() + "\"");
    }
    return false;
  }
};

}  // namespace

// Each page of the D-50's Patch window, chosen by its segment: no window of its own shows.
TEST(PageSwap, TheD50PatchPagesOpenInTheirWindowOnly) {
  ModuleWindowsRun w(Velkor::D50::moduleTruss(), "0C9E4B27-5D31-4A8F-B6E2-7F1A3D9C5E40", 85);
  EditorWindowController& window = w.open({sp::patch});
  std::vector<QAbstractButton*> segments;
  for (auto* widget : window.window()->findChildren<QWidget*>()) {
    if (!dynamic_cast<ZVSegmentedControl*>(widget) || !widget->isVisibleTo(window.window())) continue;
    for (auto* segment : widget->findChildren<QAbstractButton*>()) segments.push_back(segment);
    break;
  }
  ASSERT_GE(segments.size(), 3u) << "the Patch window's page segments";
  ShownWindows watch;
  watch.known = {window.window()};
  qApp->installEventFilter(&watch);
  for (auto* segment : segments) {
    const std::string page = segment->text().toStdString();
    segment->click();
    w.pass(100ms);
    EXPECT_EQ(watch.shown, std::vector<std::string>{}) << "turning to " << page;
    watch.shown.clear();
  }
  qApp->removeEventFilter(&watch);
}

}  // namespace PageSwapTests
