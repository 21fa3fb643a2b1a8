// Windows the user minimised, on a real X server with a window manager: there a minimised
// window is unmapped until something maps it again, which the off-screen platform never does.
// tests/Zorvane/under-window-manager.sh runs these tests on such a desktop; elsewhere they skip.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ShellFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Librarian/FullRefEditorController.h"
#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/ModuleOverviewController.h"
#include "ZVCore/UI/ModulesWindow/ModuleSectionsController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVActionCollectionView.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/WindowPlacement.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/ModuleProviders.h"
#include "Zorvane/SingleCopy.h"

namespace MinimisedWindowsTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

/// Minimising through the program (the Window menu's Minimize, Ctrl+M), through the window
/// manager (its title bar's button, asked of it as a pager asks), or through the X server as
/// the keyboard and the pointer do: Ctrl+M pressed in the window that has the keys, or Minimize
/// chosen by clicks in its menu bar's Window menu.
enum class Minimise { windowMenu, titleBar, keys, pointer };
/// Opening a window again: its entry in the Window menu, or a double click on its tile in My
/// Modules (the modules window's own entry in the Window menu, for that window).
enum class Reopen { windowMenu, modulesWindowTile };

struct Case {
  const char* moduleId;
  const char* item;
  Minimise minimise;
  Reopen reopen;
  bool maximised = false;
};

/// How long the window manager may take to answer, on a machine busy with other tests.
constexpr std::chrono::seconds windowSystem{20};

bool exposed(QWidget* window) { return window->windowHandle() && window->windowHandle()->isExposed(); }

struct DesktopModule {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  std::string uuid;

  explicit DesktopModule(const std::string& moduleId) {
    uuid = f.addModule("Rack", moduleId);
    processEventsUntil(
        [&] {
          const auto module = f.manager().state().module(uuid);
          return module && module->synthEditor()->loaded().value();
        },
        windowSystem);
    processEventsUntil([&] { return !d.moduleMenuItems().empty(); }, windowSystem);
  }

  zv::MyModulesWindowController& modulesWindow() const {
    return *dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->myModulesWindowController();
  }

  static QAction* entry(QMenu* menu, const QString& title) {
    for (QAction* action : menu->actions()) {
      if (action->text() == title) return action;
    }
    return nullptr;
  }

  /// The module's entry for the item in the Window menu.
  QAction* menuEntry(const std::string& item) const {
    return d.moduleMenuItems().empty() ? nullptr : entry(d.moduleMenuItems().front()->menu(), QString::fromStdString(item));
  }

  /// Double-clicks the item's tile in My Modules, the module chosen in its list; what was
  /// missing when it could not.
  std::string doubleClickTile(const std::string& item) const {
    zv::MyModulesWindowController& modules = modulesWindow();
    modules.showWindow();
    if (!processEventsUntil([&] { return exposed(modules.window()); }, windowSystem)) return "My Modules is not on the screen";
    // The module, once the list shows it, chosen as a click on its row chooses it.
    auto* list = modules.splitController()->moduleListController();
    if (!processEventsUntil([&] { return list->model().rowCount() > 0; }, windowSystem)) return "the list shows no module";
    list->listView()->setCurrentIndex(list->model().index(0));
    auto* sections = modules.splitController()->moduleOverviewController()->sectionsController();
    // The grid shows the module's tiles once its state has come and the grid is laid out.
    zv::ZVActionCollectionView* tiles = nullptr;
    zv::ModuleSectionsCell* tile = nullptr;
    const auto found = [&] {
      tiles = sections->collectionView();
      tile = nullptr;
      if (sections->uuid() != uuid || !sections->enabled() || !tiles) return false;
      for (int s = 0; s < tiles->numberOfSections() && !tile; ++s) {
        for (int i = 0; i < tiles->numberOfItems(s) && !tile; ++i) {
          auto* cell = dynamic_cast<zv::ModuleSectionsCell*>(tiles->cellForItem({i, s}));
          if (cell && cell->sectionLabel().toStdString() == item) tile = cell;
        }
      }
      return tile != nullptr;
    };
    if (!processEventsUntil(found, windowSystem)) {
      return sections->uuid() != uuid ? "the tiles are not the module's" : "no tile \"" + item + "\" among the tiles";
    }
    tiles->ensureWidgetVisible(tile);
    QApplication::processEvents();
    if (!found()) return "the tile went when scrolled to";
    const QPoint at = tiles->widget()->mapTo(tiles->viewport(), tile->geometry().center());
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tiles->viewport(), Qt::LeftButton, {}, at);
    return {};
  }

  static QMainWindow* shown(const QString& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* main = qobject_cast<QMainWindow*>(w);
      if (main && main->isVisible() && main->windowTitle() == title) return main;
    }
    return nullptr;
  }
};

int xdotool(const QStringList& arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments); }

/// Clicks through the X server, as the pointer does: it moves there first, and clicks once
/// `seen` tells that the program has seen it come. A click at once lands before a menu bar
/// knows where the pointer is, and opens nothing.
bool clickAt(QPoint at, const std::function<bool()>& seen) {
  return xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}) == 0 && processEventsUntil(seen, windowSystem) &&
         xdotool({"click", "1"}) == 0;
}

void minimise(AppDelegate& d, QWidget* window, Minimise how) {
  if (how == Minimise::windowMenu) {
    QAction* minimize = DesktopModule::entry(d.windowsMenu(), QStringLiteral("Minimize"));
    ASSERT_TRUE(minimize);
    EXPECT_EQ(minimize->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    minimize->trigger();
  } else if (how == Minimise::titleBar) {
    ASSERT_EQ(xdotool({"windowminimize", QString::number(window->winId())}), 0);
  } else {
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window; }, windowSystem))
        << window->windowTitle().toStdString() << " does not have the keys";
    if (how == Minimise::keys) {
      ASSERT_EQ(xdotool({"key", "ctrl+m"}), 0);
    } else {
      auto* main = qobject_cast<QMainWindow*>(window);
      ASSERT_TRUE(main);
      QMenu* menu = d.windowsMenu();
      QMenuBar* bar = main->menuBar();
      ASSERT_TRUE(clickAt(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).center()), [&] { return bar->underMouse(); }));
      ASSERT_TRUE(processEventsUntil([&] { return menu->isVisible(); }, windowSystem)) << "the Window menu did not open";
      QAction* minimize = DesktopModule::entry(menu, QStringLiteral("Minimize"));
      ASSERT_TRUE(minimize);
      ASSERT_TRUE(clickAt(menu->mapToGlobal(menu->actionGeometry(minimize).center()), [&] { return menu->activeAction() == minimize; }));
    }
  }
  ASSERT_TRUE(processEventsUntil([&] { return window->isMinimized() && !exposed(window); }, windowSystem))
      << "the window manager did not minimise it";
}

}  // namespace

// A minimised window comes back, shown, in front and active, by whichever way opens it: the
// Window menu's entry or a double click on its tile in My Modules, however it was minimised. A
// window that was maximised comes back maximised, and My Modules comes back by its own entry.
TEST(MinimisedWindows, AnyWayThatOpensAWindowBringsBackAMinimisedOne) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  const Case cases[] = {
      {"access.virusb", "Multi Bank", Minimise::windowMenu, Reopen::windowMenu},
      {"access.virusb", "Multi Bank", Minimise::titleBar, Reopen::modulesWindowTile},
      {"gorran.cz5000", "Temp Voice", Minimise::windowMenu, Reopen::modulesWindowTile},
      {"gorran.cz5000", "Temp Voice", Minimise::titleBar, Reopen::windowMenu},
      {"gorran.cz5000", "Temp Voice", Minimise::windowMenu, Reopen::windowMenu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.moduleId) + " " + c.item + (c.minimise == Minimise::titleBar ? ", title bar" : ", Ctrl+M") +
                 (c.reopen == Reopen::windowMenu ? ", Window menu" : ", My Modules") + (c.maximised ? ", maximised" : ""));
    DesktopModule desk(c.moduleId);
    const QString title = QString::fromStdString(std::string(c.item) + " \u2014 Rack");
    QAction* entry = desk.menuEntry(c.item);
    ASSERT_TRUE(entry);
    entry->trigger();
    QMainWindow* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(title)) && exposed(window); }, windowSystem));
    if (c.maximised) {
      window->showMaximized();
      // Maximised as the window manager has it: the window spans the screen.
      const int screenWidth = window->screen()->availableGeometry().width();
      ASSERT_TRUE(
          processEventsUntil([&] { return window->isMaximized() && window->frameGeometry().width() >= screenWidth - 8; }, windowSystem));
    }
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window, 20000));
    minimise(desk.d, window, c.minimise);
    if (HasFatalFailure()) return;

    if (c.reopen == Reopen::windowMenu) {
      entry->trigger();
    } else {
      ASSERT_EQ(desk.doubleClickTile(c.item), "");
    }
    EXPECT_TRUE(processEventsUntil(
        [&] {
          return !window->isMinimized() && exposed(window) && QApplication::activeWindow() == window &&
                 window->isMaximized() == c.maximised;
        },
        windowSystem))
        << "minimised " << window->isMinimized() << ", exposed " << exposed(window) << ", maximised " << window->isMaximized();
    EXPECT_EQ(DesktopModule::shown(title), window) << "the same window, not another one";
    window->close();
  }

  // The modules window itself, by its entry in the Window menu (Ctrl+0).
  DesktopModule desk("gorran.cz5000");
  QWidget* modules = desk.modulesWindow().window();
  desk.modulesWindow().showWindow();
  ASSERT_TRUE(processEventsUntil([&] { return exposed(modules); }, windowSystem));
  ASSERT_TRUE(QTest::qWaitForWindowActive(modules, 20000));
  minimise(desk.d, modules, Minimise::windowMenu);
  if (HasFatalFailure()) return;
  QAction* myModules = DesktopModule::entry(desk.d.windowsMenu(), QStringLiteral("My Modules"));
  ASSERT_TRUE(myModules);
  myModules->trigger();
  EXPECT_TRUE(processEventsUntil([&] { return !modules->isMinimized() && exposed(modules) && QApplication::activeWindow() == modules; },
                                 windowSystem));
}

namespace {

struct PartCase {
  const char* moduleId;
  const char* item;
  /// The item of the part's menu that shows its browser.
  const char* browserItem;
};

/// The part's library browser, when it is shown.
QWidget* shownPartBrowser() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && dynamic_cast<zv::PopoverPatchBrowserController*>(zv::ViewController::controllerOf(w))) return w;
  }
  return nullptr;
}

void openPartBrowserAcrossMinimising(const PartCase& c) {
  DesktopModule desk(c.moduleId);
  const QString title = QString::fromStdString(std::string(c.item) + " \u2014 Rack");
  QAction* entry = desk.menuEntry(c.item);
  ASSERT_TRUE(entry);
  entry->trigger();
  QMainWindow* window = nullptr;
  ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(title)) && exposed(window); }, windowSystem));
  const auto activate = [&] {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window, 20000);
  };

  // The part's menu, opened by a click on the button that holds it, and the browser's item
  // chosen there; what was missing when it could not be.
  const auto choose = [&]() -> std::string {
    QWidget* button = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      auto* page = dynamic_cast<zv::PatchEditorController*>(zv::ViewController::controllerOf(w));
      if (page && !page->popovers().empty() && !button) button = page->item(page->popovers().begin()->first);
    }
    if (!button || !button->isVisibleTo(window)) return "no part's button on the screen";
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    QMenu* menu = nullptr;
    const auto shownMenu = [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* m = qobject_cast<QMenu*>(w);
        if (m && m->isVisible() && !m->actions().isEmpty()) menu = m;
      }
      return menu != nullptr;
    };
    if (!processEventsUntil(shownMenu, windowSystem)) return "the part's menu is not shown";
    QAction* item = DesktopModule::entry(menu, QString::fromUtf8(c.browserItem));
    menu->close();
    if (!item) return std::string("no item \"") + c.browserItem + "\" in the part's menu";
    item->trigger();
    return {};
  };
  // On the screen, beside a window that is on the screen too.
  const auto browserUp = [&] {
    QWidget* shown = shownPartBrowser();
    return shown && exposed(shown) && !shown->isMinimized() && !window->isMinimized() && exposed(window);
  };
  const auto state = [&] {
    QWidget* shown = shownPartBrowser();
    return std::string("browser ") + (shown ? (exposed(shown) ? "on the screen" : "not on the screen") : "not shown") +
           (shown && shown->isMinimized() ? ", minimised" : "") + "; window " + (window->isMinimized() ? "minimised" : "not minimised") +
           (exposed(window) ? ", on the screen" : ", not on the screen");
  };
  // Brought back by a double click on its tile in My Modules.
  const auto restore = [&] {
    EXPECT_EQ(desk.doubleClickTile(c.item), "");
    return processEventsUntil([&] { return !window->isMinimized() && exposed(window); }, windowSystem) && activate();
  };

  ASSERT_TRUE(activate());
  ASSERT_EQ(choose(), "");
  ASSERT_TRUE(processEventsUntil(browserUp, windowSystem)) << "first opening: " << state();

  // Minimised by the title bar's button with the browser open, and brought back.
  minimise(desk.d, window, Minimise::titleBar);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_TRUE(restore()) << state();
  // Where the window manager brings the browser back with its window, the choice would close it.
  if (shownPartBrowser() && exposed(shownPartBrowser())) {
    ASSERT_EQ(choose(), "");
  }
  ASSERT_EQ(choose(), "");
  EXPECT_TRUE(processEventsUntil(browserUp, windowSystem)) << "after the window was minimised and restored: " << state();
  // The rest looks at closing and opening again on its own.
  if (window->isMinimized()) {
    ASSERT_TRUE(restore()) << state();
  }

  // Closed by Ctrl+W and opened again from its entry in the Window menu: the same window.
  QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_W, Qt::ControlModifier);
  ASSERT_TRUE(processEventsUntil([&] { return !window->isVisible(); }, windowSystem)) << "Ctrl+W closes the window";
  EXPECT_FALSE(shownPartBrowser()) << "the browser goes with its window";
  entry->trigger();
  ASSERT_TRUE(processEventsUntil([&] { return DesktopModule::shown(title) == window && exposed(window); }, windowSystem));
  ASSERT_TRUE(activate());
  ASSERT_EQ(choose(), "");
  EXPECT_TRUE(processEventsUntil(browserUp, windowSystem)) << "after the window was closed and opened again: " << state();
  window->close();
}

}  // namespace

// A part's library browser opens whenever its item is chosen, whatever its window went through:
// minimised by the title bar's button and brought back from My Modules, or closed by Ctrl+W and
// opened again. Choosing it never minimises the window it belongs to.
TEST(MinimisedWindows, APartsBrowserOpensAgainAfterItsWindowWasMinimised) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  const PartCase cases[] = {
      {"corvale.bassstationii", "Overlay", "Load/Save..."},
      {"velkor.jp8080", "Performance", "Load/Save"},
      {"omberly.dx200", "Pattern", "Load/Save..."},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(std::string(c.moduleId) + " " + c.item);
    openPartBrowserAcrossMinimising(c);
  }
}

// A bank window as tall as its rows opens with its whole frame on the screen, title bar and foot,
// however the window manager frames it: openbox puts a new window's frame where the window was
// asked to be and a restored one's around it. Closed and opened again it comes back whole too.
TEST(FramesOnADesktop, ATallBankWindowOpensWithItsWholeFrameOnTheScreen) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  for (const auto& [moduleId, item] : {std::pair{"fennix.blofeld", "Bank A"}, std::pair{"velkor.jdxi", "Digital Bank 1"}}) {
    SCOPED_TRACE(std::string(moduleId) + " " + item);
    DesktopModule desk(moduleId);
    const QString title = QString::fromStdString(std::string(item) + " \u2014 Rack");
    QAction* entry = desk.menuEntry(item);
    ASSERT_TRUE(entry);
    for (const char* opening : {"first", "again"}) {
      SCOPED_TRACE(opening);
      entry->trigger();
      QMainWindow* window = nullptr;
      ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(title)) && exposed(window); }, windowSystem));
      const QRect screen = window->screen()->availableGeometry();
      // Framed, and left where it ends up once framed.
      const auto whole = [&] { return window->frameGeometry() != window->geometry() && screen.contains(window->frameGeometry()); };
      EXPECT_TRUE(processEventsUntil(whole, windowSystem)) << "frame " << window->frameGeometry().top() << " to "
                                                           << window->frameGeometry().bottom() << " on a screen of " << screen.height();
      window->close();
      ASSERT_TRUE(processEventsUntil([&] { return !DesktopModule::shown(title); }, windowSystem));
    }
  }
}

// Windows left as wide and as tall as the screen, as the musician or a larger screen left them,
// come back at the next start with their whole frame on the screen, borders and foot included:
// openbox frames a restored window around where it is put, so a window put at the screen's edge
// has its borders beyond it until it gives up their room.
TEST(FramesOnALaptopScreen, ScreenWideWindowsComeBackWithTheirWholeFrameAfterARestart) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  // A patch window, a backup window and a full performance's.
  const std::pair<const char*, const char*> windows[] = {
      {"velkor.d50", "Patch"}, {"omberly.fs1r", "Backup"}, {"velkor.xv5080", "Full Perf"}};
  // Heard by the program as the quit it makes, without ending the test's event loop.
  struct QuitWithoutEnding : QObject {
    QuitWithoutEnding() { qApp->installEventFilter(this); }
    ~QuitWithoutEnding() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override { return watched == qApp && event->type() == QEvent::Quit; }
  } quitting;
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  std::vector<QString> titles;
  for (const auto& [moduleId, item] : windows) {
    SCOPED_TRACE(std::string(moduleId) + " " + item);
    const std::string uuid = f.addModule(moduleId, moduleId);
    std::shared_ptr<zv::SynthModule> module;
    ASSERT_TRUE(processEventsUntil(
        [&] {
          module = f.manager().state().module(uuid);
          return module && module->synthEditor()->loaded().value();
        },
        windowSystem));
    std::vector<int> at;
    const auto& sections = module->truss().sections();
    for (int s = 0; s < static_cast<int>(sections.size()) && at.empty(); ++s) {
      const auto items = sections[static_cast<std::size_t>(s)].items();
      for (int r = 0; r < static_cast<int>(items.size()) && at.empty(); ++r) {
        if (items[static_cast<std::size_t>(r)].title == item) at = {s, r};
      }
    }
    ASSERT_FALSE(at.empty());
    titles.push_back(QString::fromStdString(std::string(item) + " \u2014 " + moduleId));
    d.windows().showModuleWindow(module, at);
    QMainWindow* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(titles.back())) && exposed(window); }, windowSystem));
    const QRect screen = window->screen()->availableGeometry();
    window->setGeometry(QRect(screen.topLeft() + QPoint(120, 60), screen.size()));
    ASSERT_TRUE(processEventsUntil([&] { return window->size() == screen.size(); }, windowSystem));
  }
  f.quit();

  AppDelegate& again = f.make(true);
  f.readList();
  again.applicationWillFinishLaunching();
  again.applicationDidFinishLaunching();
  for (const QString& title : titles) {
    SCOPED_TRACE(title.toStdString());
    QMainWindow* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(title)) && exposed(window); }, windowSystem));
    const QRect screen = window->screen()->availableGeometry();
    const auto whole = [&] { return window->frameGeometry() != window->geometry() && screen.contains(window->frameGeometry()); };
    EXPECT_TRUE(processEventsUntil(whole, windowSystem))
        << "frame " << window->frameGeometry().width() << "x" << window->frameGeometry().height() << " at " << window->frameGeometry().x()
        << "," << window->frameGeometry().y() << " on a screen of " << screen.width() << "x" << screen.height();
  }
}

namespace {

/// The window's frame once the window manager has framed it and it has stood still for a while.
QRect settledFrame(QWidget* window) {
  const auto frame = [window] {
    QWindow* handle = window->windowHandle();
    return handle && !handle->frameMargins().isNull() ? handle->frameGeometry() : QRect();
  };
  QRect last = frame();
  int still = 0;
  processEventsUntil(
      [&] {
        QTest::qWait(20);
        const QRect now = frame();
        still = exposed(window) && now.isValid() && now == last ? still + 1 : 0;
        last = now;
        return still >= 15;
      },
      windowSystem);
  return last;
}

struct BrowserCase {
  const char* moduleId;
  const char* item;
  /// The page of the window that shows the parts, where it is not the first.
  const char* page;
};

/// Turns a paged window to the page of that label.
void turnTo(QWidget* window, const char* label) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    auto* paged = dynamic_cast<zv::PagedEditorController*>(zv::ViewController::controllerOf(w));
    const auto* tabs = paged && paged->view() == w ? dynamic_cast<const zv::ZVSegmentedControl*>(paged->switchCtrl()) : nullptr;
    for (int k = 0; tabs && k < tabs->segmentCount(); ++k) {
      if (tabs->label(k).toStdString() != label) continue;
      paged->setIndex(k);
      QApplication::processEvents();
      return;
    }
  }
}

}  // namespace

// A part's browser opened, closed and opened again comes back where it stood, its frame to the
// pixel: a window manager frames it anew each time. It stands beside its own part's row, an edge
// level with that row, where the screen's foot leaves no room below the row too, so that the
// browsers of parts one above another never stand at one place.
TEST(FramesOnADesktop, APartsBrowserOpensAgainWhereItStoodBesideItsOwnRow) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  const BrowserCase cases[] = {{"omberly.tg77", "Pan", nullptr}, {"velkor.jdxi", "Drums", nullptr}, {"velkor.xv5080", "Patch", "FX"}};
  for (const BrowserCase& c : cases) {
    SCOPED_TRACE(std::string(c.moduleId) + " " + c.item);
    DesktopModule desk(c.moduleId);
    const QString title = QString::fromStdString(std::string(c.item) + " \u2014 Rack");
    QAction* entry = desk.menuEntry(c.item);
    ASSERT_TRUE(entry);
    entry->trigger();
    QMainWindow* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(title)) && exposed(window); }, windowSystem));
    settledFrame(window);
    if (c.page) turnTo(window, c.page);
    std::vector<zv::PatchEditorController*> pages;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      auto* page = dynamic_cast<zv::PatchEditorController*>(zv::ViewController::controllerOf(w));
      if (page && page->view() == w && !page->popovers().empty() && w->isVisibleTo(window)) pages.push_back(page);
    }
    ASSERT_FALSE(pages.empty());
    std::vector<std::pair<int, int>> levels;
    for (zv::PatchEditorController* page : pages) {
      const auto& [anchor, popover] = *page->popovers().begin();
      QWidget* shown = popover->view();
      const QRect row = zv::rowAround(page->item(anchor), page->view());
      QRect first;
      for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening + 1) + " of the browser beside the row at " + std::to_string(row.top()));
        page->togglePopover(anchor);
        ASSERT_TRUE(processEventsUntil([&] { return shown->isVisible() && exposed(shown); }, windowSystem));
        const QRect frame = settledFrame(shown);
        if (opening == 0) {
          first = frame;
          const auto level = [&](int y) { return y >= row.top() && y <= row.bottom(); };
          EXPECT_TRUE(level(frame.top()) || level(frame.bottom()))
              << "frame " << frame.top() << " to " << frame.bottom() << ", row " << row.top() << " to " << row.bottom();
          levels.emplace_back(frame.top(), frame.left());
        } else {
          EXPECT_EQ(frame, first) << "at " << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                                  << ", first at " << first.x() << "," << first.y() << " " << first.width() << "x" << first.height();
        }
        page->togglePopover(anchor);
        ASSERT_TRUE(processEventsUntil([&] { return !shown->isVisible(); }, windowSystem));
      }
    }
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(std::adjacent_find(levels.begin(), levels.end()), levels.end()) << "two parts' browsers at one place";
    window->close();
  }
}

/// The program's windows as the window manager stacks them, the lowest first.
std::vector<WId> stackingOrder() {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
  xprop.waitForFinished(5000);
  // "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x400004, 0x600004"
  const QString out = QString::fromUtf8(xprop.readAllStandardOutput());
  std::vector<WId> ids;
  for (const QString& id : out.mid(out.indexOf(u'#') + 1).split(u',')) {
    bool ok = false;
    const auto value = id.trimmed().toULongLong(&ok, 0);
    if (ok) ids.push_back(static_cast<WId>(value));
  }
  return ids;
}

// An XV-5080's part 2 window stands under its Performance window, which has the keys. A Type
// change there makes part 2 a rhythm set, and Ctrl+Z there a voice again: each time the part's
// window is rebuilt as the new kind's, and stays under the Performance window, which keeps the
// keys, so that the next key pressed is the Performance window's; also while a sheet over the
// Performance window has the keys, which are its again once the sheet goes. Minimised, it
// stays so.
TEST(FramesOnADesktop, APartsWindowRebuiltForItsNewKindStaysUnderTheWindowWithTheKeys) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  DesktopModule desk("velkor.xv5080");
  const QString partTitle = QStringLiteral("Part 2 \u2014 Rack");
  const QString perfTitle = QStringLiteral("Performance \u2014 Rack");
  QAction* partEntry = desk.menuEntry("Part 2");
  QAction* perfEntry = desk.menuEntry("Performance");
  ASSERT_TRUE(partEntry && perfEntry);
  partEntry->trigger();
  QMainWindow* partWindow = nullptr;
  ASSERT_TRUE(processEventsUntil([&] { return (partWindow = DesktopModule::shown(partTitle)) && exposed(partWindow); }, windowSystem));
  perfEntry->trigger();
  QMainWindow* perfWindow = nullptr;
  ASSERT_TRUE(processEventsUntil(
      [&] { return (perfWindow = DesktopModule::shown(perfTitle)) && exposed(perfWindow) && QApplication::activeWindow() == perfWindow; },
      windowSystem));
  const auto below = [&](QWidget* lower, QWidget* upper) {
    const auto order = stackingOrder();
    const auto a = std::find(order.begin(), order.end(), lower->winId()), b = std::find(order.begin(), order.end(), upper->winId());
    return a != order.end() && b != order.end() && a < b;
  };
  ASSERT_TRUE(processEventsUntil([&] { return below(partWindow, perfWindow); }, windowSystem));
  zv::SynthEditor& editor = *desk.f.manager().state().module(desk.uuid)->synthEditor();
  const zv::SynthPath perfPath{zv::sp::perf};
  const zv::SynthPath msb{zv::sp::part, zv::sp::i(1), zv::sp::bank, zv::sp::hi};
  // What a window manager takes to give a window the keys, or a sheet's window after it.
  constexpr std::chrono::milliseconds settling{800};

  struct Step {
    const char* what;
    std::function<void()> act;
    int msb;
  };
  const std::vector<Step> steps{
      {"a Type change",
       [&] {
         editor.changePatch(perfPath, zv::PatchChange::paramsChange(zv::SynthPathInts{{msb, 86}}), true);
       },
       86},
      {"Ctrl+Z",
       [&] {
         QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : perfWindow;
         QTest::keyClick(keys, Qt::Key_Z, Qt::ControlModifier);
       },
       87},
  };
  // The module's start-up tasks have run, among them following its performance's values: the
  // last of them opens its edits' way to the instrument.
  ASSERT_TRUE(processEventsUntil([&] { return editor.isTransmitting(); }, windowSystem));
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    QPointer<QMainWindow> old = partWindow;
    step.act();
    ASSERT_TRUE(
        processEventsUntil([&] { return !old && (partWindow = DesktopModule::shown(partTitle)) && exposed(partWindow); }, windowSystem))
        << "the part's window is rebuilt";
    ASSERT_EQ(editor.patch(perfPath)->value(msb), std::optional<int>(step.msb));
    // The time a window manager takes to give a new window the keys.
    processEventsUntil([] { return false; }, settling);
    EXPECT_EQ(QApplication::activeWindow(), perfWindow) << "the Performance window keeps the keys";
    EXPECT_EQ(QGuiApplication::focusWindow(), perfWindow->windowHandle());
    EXPECT_TRUE(below(partWindow, perfWindow)) << "the rebuilt window rose over the Performance window";
  }

  // The Performance window's fetch waits for an answer under its sheet, which has the keys,
  // while the part becomes a rhythm set; once Escape has taken the sheet away, the keys are the
  // Performance window's again, not the window shown meanwhile.
  QToolButton* fetch = nullptr;
  for (auto* button : perfWindow->findChildren<QToolButton*>()) {
    if (button->text() == QStringLiteral("Fetch")) fetch = button;
  }
  ASSERT_NE(fetch, nullptr);
  fetch->click();
  const auto sheetUp = [&] {
    QWidget* key = QApplication::activeWindow();
    return key && qobject_cast<QDialog*>(key) && key->parentWidget() && key->parentWidget()->window() == perfWindow;
  };
  ASSERT_TRUE(processEventsUntil(sheetUp, windowSystem)) << "the fetch's sheet";
  QWidget* sheet = QApplication::activeWindow();
  {
    QPointer<QMainWindow> old = partWindow;
    editor.changePatch(perfPath, zv::PatchChange::paramsChange(zv::SynthPathInts{{msb, 86}}), true);
    ASSERT_TRUE(
        processEventsUntil([&] { return !old && (partWindow = DesktopModule::shown(partTitle)) && exposed(partWindow); }, windowSystem))
        << "the part's window is rebuilt";
  }
  QTest::keyClick(sheet, Qt::Key_Escape);
  ASSERT_TRUE(processEventsUntil([&] { return !sheetUp(); }, windowSystem)) << "Escape takes the sheet away";
  processEventsUntil([] { return false; }, settling);
  EXPECT_EQ(QApplication::activeWindow(), perfWindow) << "the keys after the sheet";
  EXPECT_TRUE(below(partWindow, perfWindow));

  // Minimised, it is rebuilt minimised.
  minimise(desk.d, partWindow, Minimise::titleBar);
  QPointer<QMainWindow> old = partWindow;
  editor.changePatch(perfPath, zv::PatchChange::paramsChange(zv::SynthPathInts{{msb, 87}}), true);
  QMainWindow* rebuilt = nullptr;
  ASSERT_TRUE(processEventsUntil([&] { return !old && (rebuilt = DesktopModule::shown(partTitle)); }, windowSystem));
  processEventsUntil([] { return false; }, settling);
  EXPECT_TRUE(rebuilt->isMinimized() && !exposed(rebuilt)) << "the minimised window came back";
  EXPECT_EQ(QApplication::activeWindow(), perfWindow);
  rebuilt->close();
  perfWindow->close();
}

// Every full window's tiles, at the size the window opens at on a laptop's screen, show a
// part's name of the longest its format holds whole, and readable: taken in as the name alone,
// left out after the slot it points at. The screens are kept for a reader.
TEST(FramesOnALaptopScreen, AFullWindowsTilesShowTheLongestNamesWhole) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  struct Full {
    std::string moduleId, item;
  };
  std::vector<Full> fulls;
  for (const auto& entry : moduleProviderTable()) {
    if (!entry.accessor) continue;
    const auto truss = entry.accessor();
    for (const auto& section : truss->sections()) {
      for (const auto& item : section.items()) {
        const auto& map = truss->editorTruss()->core().trussMap();
        const auto at = map.find(item.path);
        if (at != map.end() && std::dynamic_pointer_cast<const zv::FullRefTruss>(at->second))
          fulls.push_back({std::string(entry.productId), item.title});
      }
    }
  }
  ASSERT_GE(fulls.size(), 4u);
  // Wide letters, and the names the tiles cut.
  const std::string letters = "DrivingLicnsDocTTines&Bars WMFMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM";
  for (const Full& full : fulls) {
    SCOPED_TRACE(full.moduleId + " " + full.item);
    DesktopModule desk(full.moduleId);
    QAction* entry = desk.menuEntry(full.item);
    ASSERT_TRUE(entry);
    entry->trigger();
    const QString title = QString::fromStdString(full.item + " \u2014 Rack");
    QMainWindow* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(title)) && exposed(window); }, windowSystem));
    QTest::qWait(200);
    zv::FullRefEditorController* grid = nullptr;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (auto* c = dynamic_cast<zv::FullRefEditorController*>(zv::ViewController::controllerOf(w))) grid = c;
    }
    ASSERT_TRUE(grid);
    const auto module = desk.f.manager().state().module(desk.uuid);
    int tiles = 0;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      auto* cell = dynamic_cast<zv::FullRefEditorCell*>(w);
      if (!cell || !cell->isVisibleTo(window)) continue;
      const auto part = module->synthEditor()->truss(cell->editButton()->synthPath());
      const int longest = part ? part->maxNameCount() : 16;
      const std::string name = letters.substr(0, static_cast<std::size_t>(std::min<int>(longest, static_cast<int>(letters.size()))));
      for (const std::string& text : {name, "A128: " + name}) {
        cell->nameLabel()->setText(text);
        QApplication::processEvents();
        EXPECT_TRUE(cell->nameLabel()->reads()) << "\"" << text << "\" in " << cell->nameLabel()->width() << " px of a window "
                                                << window->width() << " px wide, at " << cell->nameLabel()->usedFontSize() << " px";
      }
      ++tiles;
    }
    EXPECT_GT(tiles, 0);
    QDir().mkpath(ZV_SCREENSHOT_DIR);
    EXPECT_TRUE(window->grab().save(QString(ZV_SCREENSHOT_DIR) + "/laptop-" + QString::fromStdString(full.moduleId) + "-" +
                                    QString::fromStdString(full.item).replace(' ', '-').toLower() + ".png"));
    window->close();
  }
}

// The modules window, a DX7's Voice window and a Blofeld's Temp Voice window, each worked in and
// then minimised: by the title bar's button, back to front, or from the front by Ctrl+M or the
// Window menu's Minimize, where the window manager hands the focus on to the next window each
// time, which is no work in it (a click in it after is); the program started again: every one
// comes back, on the screen and stacked in the order they were last worked in, the latest on top
// and active.
TEST(MinimisedWindows, ASecondStartBringsBackEveryMinimisedWindowInItsOrder) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  QTemporaryDir copyFolder;
  const SingleCopy::Options copyOptions{.folder = std::filesystem::path(copyFolder.path().toStdString()) / "config" / "",
                                        .socketFolder = copyFolder.path()};
  // As the program does: the copy follows the windows worked in from before the first opens.
  SingleCopy first(copyOptions);
  ASSERT_EQ(first.claim(), SingleCopy::Claim::first);
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  first.listen([&d] { d.showMyModulesWindow(); });

  std::vector<QWidget*> windows;
  QWidget* modules = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController()->myModulesWindowController()->window();
  ASSERT_TRUE(processEventsUntil([&] { return modules->isVisible() && exposed(modules); }, windowSystem));
  for (const auto& [moduleId, item] : {std::pair{"omberly.dx7", "Voice"}, std::pair{"fennix.blofeld", "Temp Voice"}}) {
    const std::string uuid = f.addModule(moduleId, moduleId);
    ASSERT_TRUE(f.waitLoaded(uuid));
    const auto module = f.manager().state().module(uuid);
    std::vector<int> at;
    const auto& sections = module->truss().sections();
    for (int s = 0; s < static_cast<int>(sections.size()) && at.empty(); ++s) {
      const auto items = sections[static_cast<std::size_t>(s)].items();
      for (int r = 0; r < static_cast<int>(items.size()) && at.empty(); ++r) {
        if (items[static_cast<std::size_t>(r)].title == item) at = {s, r};
      }
    }
    ASSERT_FALSE(at.empty()) << moduleId << " " << item;
    d.windows().showModuleWindow(module, at);
    const QString title = QString::fromStdString(std::string(item) + " \u2014 " + moduleId);
    QMainWindow* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (window = DesktopModule::shown(title)) && exposed(window); }, windowSystem));
    windows.push_back(window);
  }
  QWidget* const dx7 = windows[0];
  QWidget* const blofeld = windows[1];

  struct Order {
    const char* name;
    /// The windows in the order they are worked in, the latest last.
    std::vector<QWidget*> worked;
    Minimise minimise;
    /// Once the front window is minimised, a click in the window the focus is handed on to.
    bool clickInTheNext = false;
  };
  const Order orders[] = {
      {"the title bar, back to front", {blofeld, modules, dx7}, Minimise::titleBar},
      {"Ctrl+M, from the front", {dx7, blofeld, modules}, Minimise::keys},
      {"the Window menu's Minimize by the pointer, from the front", {modules, dx7, blofeld}, Minimise::pointer},
      {"Ctrl+M, from the front, a click in the next window after the first", {modules, blofeld, dx7}, Minimise::keys, true},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    for (QWidget* window : order.worked) {
      // As a click on it does.
      window->raise();
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window, 20000)) << window->windowTitle().toStdString();
    }
    // The order they were last worked in once minimised.
    std::vector<QWidget*> worked = order.worked;
    if (order.minimise == Minimise::titleBar) {
      for (QWidget* window : order.worked) {
        minimise(d, window, order.minimise);
        if (HasFatalFailure()) return;
      }
    } else {
      for (std::size_t i = order.worked.size(); i-- > 0;) {
        minimise(d, order.worked[i], order.minimise);
        if (HasFatalFailure()) return;
        if (!order.clickInTheNext || i + 1 != order.worked.size()) continue;
        // The window now in front, where the focus went, worked in by a click in its lower left
        // corner (the Patches list of a patch window).
        QWidget* next = order.worked[i - 1];
        ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == next; }, windowSystem));
        const QPoint at = next->mapToGlobal(QPoint(20, next->height() - 20));
        ASSERT_TRUE(clickAt(at, [&] { return QApplication::widgetAt(at) && QApplication::widgetAt(at)->window() == next; }));
        std::rotate(worked.begin() + static_cast<std::ptrdiff_t>(i - 1), worked.begin() + static_cast<std::ptrdiff_t>(i), worked.end());
      }
    }

    SingleCopy later(copyOptions);
    ASSERT_EQ(later.claim(), SingleCopy::Claim::held);
    auto answered = std::async(std::launch::async, [&later] { return later.askForward(windowSystem); });
    processEventsUntil([&] { return answered.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, windowSystem);
    ASSERT_TRUE(answered.get()) << "the running copy did not answer";
    const auto stacked = [&] {
      const auto stacking = stackingOrder();
      std::vector<std::size_t> at;
      for (QWidget* window : worked)
        at.push_back(static_cast<std::size_t>(std::find(stacking.begin(), stacking.end(), window->winId()) - stacking.begin()));
      return std::is_sorted(at.begin(), at.end()) && at.back() < stacking.size();
    };
    const auto back = [&] {
      return std::all_of(worked.begin(), worked.end(), [](QWidget* window) { return !window->isMinimized() && exposed(window); }) &&
             QApplication::activeWindow() == worked.back() && stacked();
    };
    EXPECT_TRUE(processEventsUntil(back, windowSystem)) << [&] {
      std::string state;
      for (QWidget* window : worked) {
        state += window->windowTitle().toStdString() + (window->isMinimized() ? " minimised" : "") +
                 (exposed(window) ? " on the screen" : " not on the screen") + "; ";
      }
      return state + "in front: " + (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none") +
             (stacked() ? "" : "; stacked out of order");
    }();
  }
  for (QWidget* window : windows) window->close();
}

}  // namespace MinimisedWindowsTests
