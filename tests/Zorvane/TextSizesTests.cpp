// What the pages write, measured as it is drawn at the size a window opens at: every caption
// and every value a control can show reads whole, at no less than three quarters of its size,
// and captions stand out from what lies behind them.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "TextChecks.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/ZVLabel.h"
#include "Zorvane/AppDelegate.h"

// Names of this file stay its own where test files are compiled together.
namespace TextSizesTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;
using namespace TextChecks;

namespace {

struct Desktop {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  std::string uuid;

  Desktop(const std::string& name, const std::string& moduleId) {
    uuid = f.addModule(name, moduleId);
    processEventsUntil([&] {
      const auto module = f.manager().state().module(uuid);
      return module && module->synthEditor()->loaded().value();
    });
    processEventsUntil([&] { return !d.moduleMenuItems().empty(); });
  }
  /// Opens the sidebar item of that title through the module's menu; the window it shows.
  QMainWindow* open(const std::string& item, const std::string& title) {
    QMenu* submenu = d.moduleMenuItems().front()->menu();
    if (!submenu) return nullptr;
    for (QAction* action : submenu->actions()) {
      if (action->text().toStdString() == item) action->trigger();
    }
    QMainWindow* window = nullptr;
    processEventsUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main && main->isVisible() && main->windowTitle().toStdString() == title) window = main;
      }
      return window != nullptr;
    });
    return window;
  }
};

void settle() {
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
}

/// Every paged editor shown in the page is turned to each of its pages in turn, those nested
/// in its pages too; `check` runs on every combination reached.
void walkPages(QWidget* root, const std::function<void()>& check, std::set<const void*>& seen) {
  check();
  for (;;) {
    zv::PagedEditorController* next = nullptr;
    std::vector<QWidget*> views{root};
    for (QWidget* w : root->findChildren<QWidget*>()) views.push_back(w);
    for (QWidget* w : views) {
      auto* paged = dynamic_cast<zv::PagedEditorController*>(zv::ViewController::controllerOf(w));
      if (paged && paged->view() == w && (w == root || w->isVisibleTo(root)) && !seen.count(paged)) {
        next = paged;
        break;
      }
    }
    if (!next) return;
    seen.insert(next);
    for (std::size_t k = 0; k < next->indexMap().size(); ++k) {
      next->setIndex(static_cast<int>(k));
      settle();
      // Pages told apart only by an index (the operators of a voice) are one page laid out
      // alike: it is looked at once.
      if (!seen.insert(next->pageController().viewController()).second) continue;
      walkPages(root, check, seen);
    }
  }
}

bool screenshot(QWidget& w, const std::string& name) {
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  return w.grab().save(QString(ZV_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace

// The windows where texts were met too small or cut, at the size a window opens at, every page
// of each: every value each control can show is set on it in turn and measured as drawn (the
// JV-2080 patch's chorus output "Mix+Reverb", the Virus oscillator shapes such as "80% S>P"
// inside their knobs, the JD-Xi's channel texts "1)" to "16)" and "Off"); the captions, the FS1R
// operator boxes' "1" and "x 0.500" among them, stand out from their ground by at least 4.5
// to 1.
TEST(TextSizes, EveryValueAndCaptionOfTheseWindowsReadsWhole) {
  struct Case {
    const char* moduleId;
    const char* item;
  };
  for (const Case& c : {Case{"velkor.jv2080", "Patch"}, Case{"omberly.fs1r", "Part 1"}, Case{"access.virusb", "Single"},
                        Case{"access.virusa", "Single"}, Case{"velkor.jdxi", "Global"}}) {
    SCOPED_TRACE(std::string(c.moduleId) + " " + c.item);
    Desktop desk("Texts", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Texts");
    ASSERT_TRUE(window);
    window->resize(1280, 800);
    settle();
    // The room the walk over every page gives each page is the window's.
    for (QWidget* w : window->findChildren<QWidget*>()) {
      auto* area = dynamic_cast<zv::PageScrollArea*>(w);
      if (area && area->isVisible()) {
        EXPECT_EQ(area->size(), windowPageRoom);
      }
    }
    Faults faults;
    int looked = 0, captions = 0, page = 0;
    std::set<const void*> seen;
    walkPages(
        window,
        [&] {
          const std::string where = std::string(c.moduleId) + " " + c.item + " page " + std::to_string(page++);
          checkTexts(window, where, Values::all, faults, looked);
          const QImage shot = window->grab().toImage();
          for (QWidget* w : window->findChildren<QWidget*>()) {
            auto* label = dynamic_cast<zv::LabelItem*>(w);
            if (!label || !label->isVisibleTo(window) || !label->text() || label->text()->empty()) continue;
            ++captions;
            const QRect box(label->mapTo(window, QPoint(0, 0)), label->size());
            const double contrast = drawnContrast(shot, box.intersected(shot.rect()));
            if (contrast < 4.5) faults.add(where, "caption \"" + *label->text() + "\" stands out " + std::to_string(contrast) + " to 1");
          }
          screenshot(*window, std::string("text-sizes-") + c.moduleId + "-" + c.item + "-" + std::to_string(page - 1));
        },
        seen);
    EXPECT_GT(looked, 5);
    EXPECT_TRUE(faults.lines.empty()) << faults.lines.size() << " texts not read whole:" << faults.text();
    if (std::string(c.moduleId) == "omberly.fs1r") {
      EXPECT_GE(captions, 16) << "the operator boxes' numbers and frequencies";
    }
    window->close();
  }
}

}  // namespace TextSizesTests
