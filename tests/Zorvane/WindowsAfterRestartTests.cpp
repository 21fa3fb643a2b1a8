// The windows open when the program quits are open again at the next start, and the modules
// window shows only when none comes back. Two lifetimes of the application on the same user
// folders, with the program's own windows and a fake MIDI system.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"

namespace WindowsAfterRestartTests {

using namespace Zorvane;
using namespace Zorvane::testing;
using zv::testing::processEventsUntil;

namespace {

/// Lets the program hear a quit, as the Quit item or a termination request makes it, without
/// ending the test's event loop: installed before the program starts, it comes after the
/// program's own filters, and the windows are then closed as the quit closes them.
class QuitWithoutEnding : public QObject {
 public:
  QuitWithoutEnding() { qApp->installEventFilter(this); }
  ~QuitWithoutEnding() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override { return watched == qApp && event->type() == QEvent::Quit; }
};

zv::ZVDocumentController& documents(AppDelegate& d) { return *dynamic_cast<DocumentShellWindows&>(d.windows()).documentController(); }

/// The identifiers of the program's windows on screen.
std::set<std::string> shownWindows(AppDelegate& d) {
  std::set<std::string> out;
  auto& doc = documents(d);
  if (auto* modules = doc.existingMyModulesWindowController(); modules && modules->window()->isVisible()) {
    out.insert(zv::MyModulesWindowController::WindowIdentifier);
  }
  for (const auto& id : doc.windows().visibleWindowIdentifiers()) out.insert(id);
  return out;
}

/// The module once its editor has loaded its state: its windows can be made from then on.
std::shared_ptr<zv::SynthModule> loadedModule(AppDelegate& d, const std::string& uuid) {
  std::shared_ptr<zv::SynthModule> module;
  processEventsUntil([&] {
    module = d.moduleManager().state().module(uuid);
    return module && module->synthEditor()->loaded().value();
  });
  return module;
}

/// The windows the settings file says were open.
std::set<std::string> remembered() {
  QSettings settings(QString::fromStdString(zv::ZVOptions::settingsFile().string()), QSettings::IniFormat);
  std::set<std::string> ids;
  for (const QString& id : settings.value(zv::ZVDocumentController::openWindowsKey).toStringList()) ids.insert(id.toStdString());
  return ids;
}


/// Starts again on the same folders, the module list read before or after the models are
/// registered, and waits until the windows that come back are shown.
AppDelegate& startAgain(ShellFixture& f, bool listFirst, std::size_t expectedWindows) {
  AppDelegate& d = f.make(true);
  if (listFirst) f.readList();
  d.applicationWillFinishLaunching();
  d.applicationDidFinishLaunching();
  if (!listFirst) f.readList();
  processEventsUntil([&] { return shownWindows(d).size() >= expectedWindows; });
  f.turn();
  return d;
}

}  // namespace

TEST(WindowsAfterRestart, TheEditorWindowsOpenAtQuitComeBackWithoutTheModulesWindow) {
  for (const bool listFirst : {true, false}) {
    SCOPED_TRACE(listFirst ? "list before models" : "models before list");
    QuitWithoutEnding quitting;
    ShellFixture f;
    AppDelegate& d = f.launch(true);
    const std::string uuid = f.addModule("Studio DX");
    ASSERT_TRUE(processEventsUntil([&] { return shownWindows(d).size() == 1; })) << "a first start shows the modules window";
    const auto module = loadedModule(d, uuid);
    ASSERT_NE(module, nullptr);
    // The DX7's Voice is the second item of its first section, after its MIDI channel.
    const std::string voice = uuid + "___0___1", bank = uuid + "___1___0";
    d.windows().showModuleWindow(module, {0, 1});
    d.windows().showModuleWindow(module, {1, 0});
    documents(d).existingMyModulesWindowController()->window()->close();
    f.turn();
    // Kept as the windows come and go, before any quit: a crash loses nothing of it.
    EXPECT_EQ(remembered(), (std::set<std::string>{voice, bank}));
    f.quit();

    AppDelegate& again = startAgain(f, listFirst, 2);
    EXPECT_EQ(shownWindows(again), (std::set<std::string>{voice, bank}));
    auto* voiceWindow = documents(again).windows().windowController(again.moduleManager().state().module(uuid), {0, 1});
    ASSERT_NE(voiceWindow, nullptr);
    EXPECT_EQ(voiceWindow->window()->windowTitle().toStdString(), "Voice \u2014 Studio DX");
    if (listFirst) {
      QDir().mkpath(ZV_SCREENSHOT_DIR);
      EXPECT_TRUE(voiceWindow->window()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-voice-window-after-restart.png"));
    }
  }
}

// The modules window comes back when it was open too; a window of a module gone from the list
// meanwhile stays away, and when nothing else comes back the modules window shows.
TEST(WindowsAfterRestart, OnlyWindowsOfModulesStillListedComeBackAndOtherwiseTheModulesWindow) {
  QuitWithoutEnding quitting;
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  const std::string kept = f.addModule("Studio DX");
  const std::string gone = f.addModule("Rack TX", "omberly.tx816");
  ASSERT_TRUE(processEventsUntil([&] { return shownWindows(d).size() == 1; }));
  d.windows().showModuleWindow(loadedModule(d, kept), {0, 1});
  d.windows().showModuleWindow(loadedModule(d, gone), {0, 1});
  f.turn();
  const auto listFile = *d.moduleManager().listFileURL();
  f.quit();

  // The other module is taken out of the list between the runs.
  const std::string list = R"([{"uuid": ")" + kept + R"(", "name": "Studio DX", "moduleId": "omberly.dx7", "enabled": true}])";
  zv::testing::writeFile(listFile, list);
  AppDelegate& again = startAgain(f, true, 2);
  EXPECT_EQ(shownWindows(again), (std::set<std::string>{zv::MyModulesWindowController::WindowIdentifier, kept + "___0___1"}));
  EXPECT_EQ(remembered(), (std::set<std::string>{zv::MyModulesWindowController::WindowIdentifier, kept + "___0___1"}));

  // Now the editor window alone is open at quit, and its module is gone by the next start.
  documents(again).existingMyModulesWindowController()->window()->close();
  f.turn();
  f.quit();
  zv::testing::writeFile(listFile, "[]");
  AppDelegate& third = startAgain(f, true, 1);
  EXPECT_EQ(shownWindows(third), (std::set<std::string>{zv::MyModulesWindowController::WindowIdentifier}));
}

// The modules window opens where it was last closed: shown again with Ctrl+0 after a start that
// brought back only an editor window, and brought back itself by the start after.
TEST(WindowsAfterRestart, TheModulesWindowOpensWhereItWasClosed) {
  QuitWithoutEnding quitting;
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  ASSERT_TRUE(processEventsUntil([&] { return shownWindows(d).size() == 1; }));
  QMainWindow* modules = documents(d).existingMyModulesWindowController()->window();
  const QRect screen = modules->screen()->availableGeometry();
  // The first time it opens in the middle of the screen.
  EXPECT_LE(std::abs(modules->frameGeometry().center().x() - screen.center().x()), 2);
  modules->resize(620, 430);
  modules->move(screen.topLeft() + QPoint(150, 120));
  QApplication::processEvents();
  const QRect left = modules->geometry();
  const std::string uuid = f.addModule("Studio DX");
  d.windows().showModuleWindow(loadedModule(d, uuid), {0, 1});
  modules->close();
  f.turn();
  f.quit();

  AppDelegate& again = startAgain(f, true, 1);
  ASSERT_EQ(shownWindows(again), (std::set<std::string>{uuid + "___0___1"}));
  QAction* item = nullptr;
  for (QAction* action : again.windowsMenu()->actions()) {
    if (action->shortcut() == QKeySequence(QStringLiteral("Ctrl+0"))) item = action;
  }
  ASSERT_NE(item, nullptr);
  item->trigger();
  f.turn();
  QMainWindow* shown = documents(again).existingMyModulesWindowController()->window();
  ASSERT_TRUE(shown->isVisible());
  EXPECT_EQ(shown->geometry(), left);

  // Left open at the quit, it comes back there too.
  f.quit();
  AppDelegate& third = startAgain(f, true, 2);
  ASSERT_TRUE(shownWindows(third).count(zv::MyModulesWindowController::WindowIdentifier));
  EXPECT_EQ(documents(third).existingMyModulesWindowController()->window()->geometry(), left);
}

}  // namespace WindowsAfterRestartTests
