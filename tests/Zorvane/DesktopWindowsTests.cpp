// The windows of real models as the program opens them: page tabs that leave no stray window,
// navigation buttons that open their editor, toolbars that show only what acts, and screens of
// the windows for a reader to check.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "Zorvane/AppDelegate.h"

namespace DesktopWindowsTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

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
  std::shared_ptr<zv::SynthModule> module() const { return f.manager().state().module(uuid); }

  /// Opens the sidebar item of that title through the module's menu; the window it shows.
  QMainWindow* open(const std::string& item, const std::string& title) {
    QMenu* submenu = d.moduleMenuItems().front()->menu();
    if (!submenu) return nullptr;
    for (QAction* action : submenu->actions()) {
      if (action->text().toStdString() == item) action->trigger();
    }
    QMainWindow* window = nullptr;
    processEventsUntil([&] { return (window = shown(title)) != nullptr; });
    return window;
  }
  static QMainWindow* shown(const std::string& title) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* main = qobject_cast<QMainWindow*>(w);
      if (main && main->isVisible() && main->windowTitle().toStdString() == title) return main;
    }
    return nullptr;
  }
};

/// Every shown top-level widget that is not a window of the program (a page turned window).
std::vector<QWidget*> strayWindows() {
  std::vector<QWidget*> out;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && !qobject_cast<QMainWindow*>(w)) out.push_back(w);
  }
  return out;
}

template <class T>
T* controllerIn(QWidget* window) {
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (auto* c = dynamic_cast<T*>(zv::ViewController::controllerOf(w))) return c;
  }
  return nullptr;
}

QToolButton* toolbarButton(QWidget* window, const QString& text) {
  for (auto* b : window->findChildren<QToolButton*>()) {
    if (b->text() == text && b->isVisibleTo(window)) return b;
  }
  return nullptr;
}

std::set<QString> toolbarButtons(QWidget* window) {
  std::set<QString> out;
  for (auto* b : window->findChildren<QToolButton*>()) {
    if (b->isVisibleTo(window) && !b->text().isEmpty()) out.insert(b->text());
  }
  return out;
}

void settle() {
  for (int k = 0; k < 5; ++k) QApplication::processEvents();
}

bool screenshot(QWidget& w, const std::string& name) {
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  return w.grab().save(QString(ZV_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png");
}

}  // namespace

// A page left by its tab stays inside the editor, however it is shown again afterwards (as an
// effect of the next program does): the D-50's Filter page after Common is chosen, and the
// minilogue's Motion page after a program is initialised or randomised.
TEST(DesktopWindows, APageLeftByItsTabNeverBecomesAWindowOfItsOwn) {
  struct Case {
    const char* moduleId;
    const char* item;
    int away, back;
  };
  for (const Case& c : {Case{"velkor.d50", "Patch", 4, 0}, Case{"drell.minilogue", "Voice", 4, 0}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Studio", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Studio");
    ASSERT_TRUE(window);
    auto* paged = controllerIn<zv::PagedEditorController>(window);
    ASSERT_TRUE(paged);
    paged->setIndex(c.away);
    settle();
    zv::ViewController* left = paged->pageController().viewController();
    ASSERT_TRUE(left);
    paged->setIndex(c.back);
    settle();
    ASSERT_NE(paged->pageController().viewController(), left);
    for (const char* action : {"Init", "Random"}) {
      QToolButton* button = toolbarButton(window, action);
      ASSERT_TRUE(button) << action;
      button->click();
      settle();
    }
    EXPECT_TRUE(strayWindows().empty());
    // Whatever shows the page it left, the page stays in the editor, out of sight.
    left->view()->show();
    settle();
    EXPECT_FALSE(left->view()->isWindow());
    EXPECT_FALSE(left->view()->isVisible());
    EXPECT_TRUE(strayWindows().empty());
    // Coming back shows it in place.
    paged->setIndex(c.away);
    settle();
    EXPECT_TRUE(left->view()->isVisible());
    EXPECT_EQ(left->view()->window(), window);
    screenshot(*window, std::string("desktop-") + c.moduleId + "-after-tabs");
    window->close();
  }
}

// The Edit button of a Full Multi part opens that part's editor window.
TEST(DesktopWindows, TheEditButtonsOfAFullMultiOpenTheirEditors) {
  struct Case {
    const char* moduleId;
    const char* item;
  };
  for (const Case& c : {Case{"fennix.blofeld", "Full Multi"}, Case{"access.virusa", "Full Multi"}}) {
    SCOPED_TRACE(c.moduleId);
    Desktop desk("Rack", c.moduleId);
    QMainWindow* window = desk.open(c.item, std::string(c.item) + " \u2014 Rack");
    ASSERT_TRUE(window);
    std::vector<zv::ModuleSynthNavButton*> edits;
    for (auto* w : window->findChildren<QPushButton*>()) {
      auto* b = dynamic_cast<zv::ModuleSynthNavButton*>(w);
      if (b && !b->synthPath().empty()) edits.push_back(b);
    }
    ASSERT_FALSE(edits.empty());
    const auto before = QApplication::topLevelWidgets().size();
    edits.front()->click();
    QMainWindow* opened = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main && main != window && main->isVisible() && main->windowTitle().endsWith(QString::fromUtf8(" \u2014 Rack"))) opened = main;
      }
      return opened != nullptr;
    }));
    EXPECT_GT(QApplication::topLevelWidgets().size(), before);
    EXPECT_NE(opened->windowTitle(), window->windowTitle());
    opened->close();
    window->close();
  }
}

// A window shows only the buttons that act on its data: a bank window has no Init, Random or
// Save to Synth,
// and the Virus TI's Global, which the program keeps for itself, has neither Fetch nor Send;
// its Init puts back the settings every message carries when there are none.
TEST(DesktopWindows, ToolbarsShowOnlyButtonsThatAct) {
  {
    Desktop desk("Studio DX", "omberly.dx7");
    QMainWindow* bank = desk.open("Voice Bank", "Voice Bank \u2014 Studio DX");
    ASSERT_TRUE(bank);
    EXPECT_EQ(toolbarButtons(bank), (std::set<QString>{"Fetch", "Send"}));
    QMainWindow* voice = desk.open("Voice", "Voice \u2014 Studio DX");
    ASSERT_TRUE(voice);
    EXPECT_EQ(toolbarButtons(voice), (std::set<QString>{"Fetch", "Send", "Init", "Random"}));
    bank->close();
    voice->close();
  }
  Desktop desk("TI", "access.virusti");
  QMainWindow* global = desk.open("Global", "Global \u2014 TI");
  ASSERT_TRUE(global);
  EXPECT_EQ(toolbarButtons(global), (std::set<QString>{"Init", "Random"}));
  // What the window shows is what every message carries: Omni.
  const zv::SynthPath deviceId{zv::sp::deviceId};
  auto* knob = controllerIn<zv::PatchEditorController>(global)->item(deviceId);
  auto* control = dynamic_cast<zv::ZVLabeledControl*>(knob);
  ASSERT_TRUE(control);
  EXPECT_EQ(control->value(), 16);
  const auto editor = desk.module()->synthEditor();
  EXPECT_EQ(editor->patch({zv::sp::global})->value(deviceId), 16);
  editor->changePatch({zv::sp::global}, zv::PatchChange::paramsChange(zv::SynthPathInts{{deviceId, 3}}), true);
  settle();
  EXPECT_EQ(control->value(), 3);
  toolbarButton(global, "Init")->click();
  settle();
  EXPECT_EQ(editor->patch({zv::sp::global})->value(deviceId), 16);
  EXPECT_EQ(control->value(), 16);
  screenshot(*global, "desktop-virusti-global");
  global->close();
}

}  // namespace DesktopWindowsTests
