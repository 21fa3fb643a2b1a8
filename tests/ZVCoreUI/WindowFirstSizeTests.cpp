// A module's windows opened for the first time (no frame saved) take the size of what their
// page shows: a window of one control is not a large empty window, a full voice page keeps the
// size it opens at and every control its room.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QScreen>
#include <string>
#include <vector>

#include "ModuleWindowsRun.h"
#include "Omberly/DX7/DX7.h"
#include "Screenshot.h"
#include "Velkor/LA/D110.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace WindowFirstSizeTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

/// The controls shown narrower or lower than they need.
std::vector<std::string> squeezed(QWidget* window) {
  std::vector<std::string> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* control = dynamic_cast<ZVLabeledControl*>(w);
    if (!control || !control->isVisibleTo(window) || control->width() < 4 || control->height() < 4) continue;
    const QSize need = control->sizeHint();
    if (need.width() - 2 > control->width() || need.height() - 2 > control->height())
      out.push_back(control->label().value_or("?") + " " + std::to_string(control->width()) + "x" + std::to_string(control->height()));
  }
  return out;
}

}  // namespace

TEST(WindowFirstSize, AWindowOpensAtTheSizeOfWhatItShows) {
  struct Case {
    const char* name;
    std::shared_ptr<const BasicModuleTruss> truss;
    IndexPath at;
    bool small;
  };
  const std::vector<Case> cases{
      {"tx7-global", Omberly::TX7::moduleTruss(), {0, 0}, true},
      {"d110-exclu-unit", Velkor::D110::moduleTruss(), {0, 0}, true},
      {"dx7-voice", Omberly::DX7::moduleTruss(), {0, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleWindowsRun w(c.truss, "6D2A9F14-3C7B-4E58-A1D0-9B8E7C6F5A43", 81);
    auto* held = dynamic_cast<EditorModuleWindow*>(w.windows.windowController(w.run.module, c.at));
    ASSERT_NE(held, nullptr);
    held->showWindow();
    QWidget* window = held->controller().window();
    (void)QTest::qWaitForWindowExposed(window);
    w.pass(100ms);
    const QSize opened = window->size();
    const QSize usual = QSize(1280, 800).boundedTo(window->screen()->availableGeometry().size() * 0.9);
    EXPECT_GE(opened.width(), 640);
    EXPECT_GE(opened.height(), 300);
    EXPECT_EQ(squeezed(window), std::vector<std::string>{}) << "every control has its room";
    if (c.small) {
      EXPECT_LT(opened.width() * opened.height(), usual.width() * usual.height() / 2) << opened.width() << "x" << opened.height();
    } else {
      EXPECT_EQ(opened, usual);
    }
    EXPECT_TRUE(saveScreenshot(*window, std::string("first-size-") + c.name));
    window->close();
  }
}

}  // namespace WindowFirstSizeTests
