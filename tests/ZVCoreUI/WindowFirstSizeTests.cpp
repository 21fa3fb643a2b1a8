// A module's windows opened for the first time (no frame saved) take the size of what they
// show, within the screen: a window of one control is not a large empty window, a full voice
// page keeps the size it opens at and every control its room, a page wider than that window
// makes it wider, a page of tabs keeps its room for its other tabs, and a grid of cells is as
// tall as its rows and no wider than its cells where it has few.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "ModuleWindowsRun.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/FB01/FB01.h"
#include "Omberly/FS1R/FS1RModule.h"
#include "Screenshot.h"
#include "Velkor/JV1080/JV1080.h"
#include "Velkor/LA/D110.h"
#include "Velkor/XV/XVModule.h"
#include "ZVCore/UI/CellGridView.h"
#include "ZVCore/UI/PageScrollArea.h"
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

/// The scrolled views of the window's content: what each holds and the room it shows it in.
struct Scrolled {
  QSize content, view;
};
std::vector<Scrolled> scrolledViews(QWidget* window) {
  std::vector<Scrolled> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* area = dynamic_cast<QScrollArea*>(w);
    if (!area || !area->isVisibleTo(window) || !area->widget()) continue;
    if (!dynamic_cast<PageScrollArea*>(area) && !dynamic_cast<CellGridView*>(area)) continue;
    out.push_back({area->widget()->size(), area->viewport()->size()});
  }
  return out;
}

std::optional<IndexPath> itemTitled(const BasicModuleTruss& truss, const std::string& title) {
  const auto& sections = truss.core().sections;
  for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
    const auto items = sections[static_cast<std::size_t>(s)].items();
    for (int r = 0; r < static_cast<int>(items.size()); ++r) {
      if (items[static_cast<std::size_t>(r)].title == title) return IndexPath{s, r};
    }
  }
  return std::nullopt;
}

/// The application's menus, put into a window as it shows, as the program does.
class MenusOnShow : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QMainWindow*>(watched);
    if (event->type() == QEvent::Show && window && window->menuBar()->actions().isEmpty()) {
      for (const char* title : {"Zorvane", "Synth", "Window", "Help"}) window->menuBar()->addMenu(title);
    }
    return false;
  }
};

}  // namespace

TEST(WindowFirstSize, AWindowOpensAtTheSizeOfWhatItShows) {
  enum class Opens {
    small,  // a few controls: well under half the usual room
    usual,  // a page that fills the usual room, or one of tabs
    wider,  // a page wider than the usual room: as wide as the screen lets it
    whole,  // a grid: every row shown, no row's height left empty
  };
  struct Case {
    const char* name;
    std::shared_ptr<const BasicModuleTruss> truss;
    std::string item;
    Opens opens;
  };
  const std::vector<Case> cases{
      {"tx7-global", Omberly::TX7::moduleTruss(), "Global", Opens::small},
      {"d110-exclu-unit", Velkor::D110::moduleTruss(), "Exclu Unit #", Opens::small},
      {"dx7-voice", Omberly::DX7::moduleTruss(), "Voice", Opens::usual},
      {"xv5080-performance", Velkor::XV5080::moduleTruss(), "Performance", Opens::usual},
      {"fb01-performance", Omberly::FB01::moduleTruss(), "Performance", Opens::wider},
      {"dx7-voice-bank", Omberly::DX7::moduleTruss(), "Voice Bank", Opens::whole},
      {"jv1080-rhythm-bank", Velkor::JV1080::Module::truss(), "Rhythm Bank", Opens::whole},
      {"jv1010-rhythm-bank", Velkor::JV1010::Module::truss(), "Rhythm Bank", Opens::whole},
      {"virusa-full-multi", Access::VirusA::moduleTruss(), "Full Multi", Opens::whole},
      {"fs1r-full-perf", Omberly::FS1R::Module::truss(), "Full Perf", Opens::whole},
      {"xv5080-full-perf", Velkor::XV5080::moduleTruss(), "Full Perf", Opens::whole},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModuleWindowsRun w(c.truss, "6D2A9F14-3C7B-4E58-A1D0-9B8E7C6F5A43", 81);
    const auto at = itemTitled(*c.truss, c.item);
    ASSERT_TRUE(at);
    auto* held = dynamic_cast<EditorModuleWindow*>(w.windows.windowController(w.run.module, *at));
    ASSERT_NE(held, nullptr);
    MenusOnShow menus;
    held->controller().window()->installEventFilter(&menus);
    held->showWindow();
    QWidget* window = held->controller().window();
    (void)QTest::qWaitForWindowExposed(window);
    w.pass(100ms);
    const QSize opened = window->size();
    const QSize screen = window->screen()->availableGeometry().size();
    const QSize usual = QSize(1280, 800).boundedTo(screen * 0.9);
    const std::string size = std::to_string(opened.width()) + "x" + std::to_string(opened.height());
    const QRect area = window->screen()->availableGeometry(), frame = window->frameGeometry();
    EXPECT_TRUE(area.contains(frame)) << size << " framed " << frame.width() << "x" << frame.height() << " at " << frame.x() << ","
                                      << frame.y() << " inside at " << window->geometry().x() << "," << window->geometry().y()
                                      << " on a screen of " << area.width() << "x" << area.height() << " at " << area.x() << ","
                                      << area.y();
    EXPECT_GE(opened.width(), 640);
    EXPECT_GE(opened.height(), 200);
    ASSERT_TRUE(held->controller().toolbar());
    EXPECT_LE(held->controller().toolbar()->sizeHint().width(), opened.width()) << "the toolbar shows all its items";
    EXPECT_EQ(squeezed(window), std::vector<std::string>{}) << "every control has its room";
    // A page of a few controls may lie straight in the window; every other content scrolls.
    const auto views = scrolledViews(window);
    ASSERT_EQ(views.size(), c.opens == Opens::small ? views.size() : 1u);
    const Scrolled shown = views.empty() ? Scrolled{} : views.front();
    // As wide as the page needs, or as the screen is.
    const bool pageFits = shown.content.width() <= shown.view.width() || frame.width() == area.width();
    switch (c.opens) {
      case Opens::small: EXPECT_LT(opened.width() * opened.height(), usual.width() * usual.height() / 2) << size; break;
      case Opens::usual:
        EXPECT_EQ(opened.height(), usual.height()) << size;
        EXPECT_GE(opened.width(), usual.width()) << size;
        EXPECT_TRUE(pageFits) << size;
        break;
      case Opens::wider:
        EXPECT_EQ(opened.height(), usual.height()) << size;
        EXPECT_GT(opened.width(), usual.width()) << size;
        EXPECT_TRUE(pageFits) << size;
        break;
      case Opens::whole:
        EXPECT_TRUE(shown.content.height() <= shown.view.height() || frame.height() == area.height())
            << size << ": every row shows, or the window is as tall as the screen";
        // No empty row's height below the last, but where the window's least height leaves it.
        EXPECT_TRUE(shown.view.height() - shown.content.height() < 30 || opened.height() == 200)
            << size << ", the grid " << shown.content.height() << " high in " << shown.view.height();
        break;
    }
    EXPECT_TRUE(saveScreenshot(*window, std::string("first-size-") + c.name));
    window->close();
  }
}

}  // namespace WindowFirstSizeTests
