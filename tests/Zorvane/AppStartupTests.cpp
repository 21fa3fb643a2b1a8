#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "TestPaths.h"
#include "ZVAPI/Console.h"
#include "ZVCore/Modules/ZVPrefs.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "Zorvane/AppDelegate.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/ModuleProviders.h"
#include "ShellFixture.h"

namespace AppStartupTests {

using namespace Zorvane;
using namespace Zorvane::testing;
using zv::testing::processEventsUntil;
using zv::testing::writeFile;

namespace {

bool contains(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

}  // namespace

TEST(AppStartup, MakesTheWindowsFirstReadsPreferencesAtOnceAndTheModuleListInTheBackground) {
  ShellFixture f;
  // A play source set in the preferences, and one module in the list.
  zv::ZVPrefs written = zv::ZVPrefs::init();
  written.updateMidiSrc(42, [](zv::ZVMidiSrcPref& src) { src.isPlay = true; });
  writeFile(zv::ZVPrefsManager::defaultFolder() / "preferences.json", zv::encodePrefsFile(written));
  f.fake.failClientCreation("no sequencer");
  zv::ConsoleCapture console;
  AppDelegate& d = f.make();

  EXPECT_EQ(f.log, (std::vector<std::string>{"windows"})) << "the windows, with the document controller, come first";
  EXPECT_TRUE(contains(console.lines(), "Error creating MIDI client: no sequencer")) << ::testing::PrintToString(console.lines());
  // The preferences were read while the delegate was made; the list is read later, apart.
  zv::ZVPrefs prefs;
  d.prefsManager().output().subscribe([&](const zv::ZVPrefsManager::Output& pair) { prefs = pair.state; }).dispose();
  ASSERT_TRUE(prefs.midiSrc(42));
  EXPECT_TRUE(prefs.midiSrc(42)->isPlay);
  const auto listFile = d.moduleManager().listFileURL();
  ASSERT_TRUE(listFile);
  writeFile(*listFile, R"([{"uuid": "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Studio DX", "moduleId": "omberly.dx7", "enabled": true}])");
  EXPECT_TRUE(d.moduleManager().state().items.empty());
  ASSERT_TRUE(f.readList());
  EXPECT_EQ(d.moduleManager().state().items.size(), 1u);

  // Without MIDI the launch goes on; the windows have the manager before launching ends.
  d.applicationWillFinishLaunching();
  EXPECT_EQ(f.windows->moduleManager(), &d.moduleManager());
  EXPECT_EQ(f.log, (std::vector<std::string>{"windows", "setModuleManager"}));
  d.applicationDidFinishLaunching();
  EXPECT_EQ(f.windows->modulesWindowShown, 1);
  EXPECT_TRUE(d.moduleManager().state().module("0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13")) << "the DX7 entry runs";
}

TEST(AppStartup, ShowsTheModulesWindowOnlyWhenNoWindowIsOpen) {
  for (bool open : {false, true}) {
    ShellFixture f;
    f.make();
    f.windows->windowOpen = open;
    f.delegate->applicationWillFinishLaunching();
    f.delegate->applicationDidFinishLaunching();
    EXPECT_EQ(f.windows->modulesWindowShown, open ? 0 : 1) << "a window open: " << open;
  }
}

TEST(AppStartup, AnEnabledEntryRunsWhetherTheListComesBeforeOrAfterTheProviders) {
  const std::string uuid = "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13";
  for (bool listFirst : {true, false}) {
    ShellFixture f;
    AppDelegate& d = f.make();
    writeFile(*d.moduleManager().listFileURL(), R"([{"uuid": ")" + uuid + R"(", "name": "DX", "moduleId": "omberly.dx7", "enabled": true}])");
    if (listFirst) {
      ASSERT_TRUE(f.readList());
      EXPECT_FALSE(d.moduleManager().state().module(uuid)) << "no description yet";
      d.applicationWillFinishLaunching();
    } else {
      d.applicationWillFinishLaunching();
      ASSERT_TRUE(f.readList());
    }
    EXPECT_TRUE(d.moduleManager().state().module(uuid)) << "list first: " << listFirst;
  }
}

TEST(AppStartup, RegistersEveryBuiltProviderOnce) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  const auto& providers = d.moduleManager().state().providers;
  EXPECT_EQ(providers, moduleProviders());
  EXPECT_TRUE(d.moduleManager().state().moduleProvider("omberly.dx7"));
}

TEST(AppStartup, TheProgramsOwnModulesWindowShowsAndListsTheModulesUnderTheMenus) {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  f.addModule("Studio DX");
  f.addModule("Rack TX", "omberly.tx816");
  auto* windows = dynamic_cast<DocumentShellWindows*>(&d.windows());
  ASSERT_TRUE(windows);
  ASSERT_TRUE(windows->documentController());
  zv::MyModulesWindowController* modules = windows->documentController()->existingMyModulesWindowController();
  ASSERT_TRUE(modules);
  QMainWindow* window = modules->window();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "My Modules");
  zv::ModuleListModel& rows = modules->splitController()->moduleListController()->model();
  // The rename is a change of its own after the entry is added: the row may show the model's
  // name for a turn before it.
  ASSERT_TRUE(processEventsUntil([&] { return rows.rowCount() == 2 && rows.data(rows.index(1), Qt::DisplayRole).toString() == "Rack TX"; }))
      << rows.data(rows.index(1), Qt::DisplayRole).toString().toStdString();

  // Every window shown gets the application's menus.
  ASSERT_TRUE(processEventsUntil([&] { return window->menuBar()->actions().size() == 4; }));
  QStringList titles;
  for (QAction* action : window->menuBar()->actions()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{"Zorvane", "Synth", "Window", "Help"}));

  ASSERT_TRUE(processEventsUntil([&] { return window->centralWidget()->y() > 0; })) << "the menu bar takes its place";
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(window->grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-modules-window.png"));
  d.validateMenu(d.windowsMenu());
  d.windowsMenu()->adjustSize();
  EXPECT_TRUE(d.windowsMenu()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-windows-menu.png"));
}

}  // namespace AppStartupTests
