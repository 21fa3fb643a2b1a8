#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Modules/LazyModuleProvider.h"
#include "ZVCore/Modules/ZVPrefs.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/MidiSystemNotice.h"
#include "ZVCore/UI/ModulesWindow/AllModulesController.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/NoticeBar.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/ModuleProviders.h"

namespace AppStartupTests {

using namespace Zorvane;
using namespace Zorvane::testing;
using zv::testing::processEventsUntil;
using zv::testing::writeFile;

namespace {

bool contains(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

/// The models whose description has been built, in provider order; "none".
std::string builtModels() {
  std::string out;
  for (const auto& provider : moduleProviders()) {
    const auto* lazy = dynamic_cast<const zv::LazyModuleProvider*>(provider.get());
    if (!lazy || lazy->isBuilt()) out += (out.empty() ? "" : " ") + provider->model();
  }
  return out.empty() ? "none" : out;
}

/// Ends the process of a start, which runs no destructors: its temporary home goes first.
[[noreturn]] void endStartReport(const std::filesystem::path& home, int status) {
  std::fflush(stderr);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  std::_Exit(status);
}

/// One start of the shell with its own modules window over the list file's text (none: no
/// file), then the add-module picker, and with `addDX7` a DX7 added from it. Meant for a process
/// of its own, whose providers have built nothing before: it tells on the error stream, in one
/// line, what was built at each step, and ends the process.
[[noreturn]] void startAndReport(const std::string& listFile, bool addDX7) {
  ShellFixture f;
  AppDelegate& d = f.make(true);
  if (!listFile.empty()) writeFile(*d.moduleManager().listFileURL(), listFile);
  std::string report = f.readList() ? "" : "the list never came; ";
  d.applicationWillFinishLaunching();
  d.applicationDidFinishLaunching();
  auto* windows = dynamic_cast<DocumentShellWindows*>(&d.windows());
  zv::MyModulesWindowController* modules = windows ? windows->documentController()->existingMyModulesWindowController() : nullptr;
  if (!modules) {
    std::fprintf(stderr, "report: no modules window\n");
    endStartReport(f.home.root(), 1);
  }
  QMainWindow* window = modules->window();
  zv::ModuleListController* list = modules->splitController()->moduleListController();
  const int rows = static_cast<int>(d.moduleManager().state().items.size());
  processEventsUntil([&] { return window->isVisible() && list->model().rowCount() == rows; });
  report += "started: built " + builtModels() + ", running " + std::to_string(d.moduleManager().state().activeModules.size());

  list->addEditorButton()->click();
  auto* picker = list->presentedPicker() ? list->presentedPicker()->findChild<zv::AllModulesController*>() : nullptr;
  if (!picker) {
    std::fprintf(stderr, "report: %s; no picker\n", report.c_str());
    endStartReport(f.home.root(), 1);
  }
  report += "; picker:";
  int withoutColour = 0;
  std::optional<zv::CellIndexPath> dx7;
  for (int section = 0; section < picker->numberOfSections(); ++section) {
    report += " " + picker->dataSource().manufacturer(section).value_or("?") + " " + std::to_string(picker->numberOfItems(section));
    for (int item = 0; item < picker->numberOfItems(section); ++item) {
      const zv::CellIndexPath at{.item = item, .section = section};
      std::unique_ptr<QWidget> cell(picker->makeCell(at));
      const auto* row = dynamic_cast<zv::AllModulesCell*>(cell.get());
      if (!row || !row->dotColor()) ++withoutColour;
      if (picker->dataSource().module(at)->productId() == "omberly.dx7") dx7 = at;
    }
  }
  report += ", " + std::to_string(withoutColour) + " without colour; built " + builtModels();
  if (addDX7 && dx7) {
    picker->collectionView()->selectItem(*dx7);
    picker->collectionView()->activateSelection();
    report += "; DX7 added: built " + builtModels() + ", running " + std::to_string(d.moduleManager().state().activeModules.size());
  }
  std::fprintf(stderr, "report: %s\n", report.c_str());
  endStartReport(f.home.root(), 0);
}

constexpr const char* everyModelByLibrary =
    "picker: Access 8 Corvale 2 Drell 13 Fennix 2 Gorran 5 Mistrel 2 Omberly 16 Pellan 3 Sablo 14 Talmund 3 Velkor 28 Zephrin 3, "
    "0 without colour";

}  // namespace

// Each start runs in a process of its own (the child reruns this program for the one test):
// the other tests of this program build descriptions of their own.
TEST(AppStartupDescriptions, AnEmptyListBuildsNoDescriptionThePickerListsEveryModelAndAddingOneBuildsItsAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      startAndReport("", true), ::testing::ExitedWithCode(0),
      std::string("report: started: built none, running 0; ") + everyModelByLibrary + "; built none; DX7 added: built DX7, running 1\n");
}

TEST(AppStartupDescriptions, OneDX7ModuleBuildsTheDX7sDescriptionAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      startAndReport(
          R"([{"uuid": "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Studio DX", "moduleId": "omberly.dx7", "enabled": true}])", false),
      ::testing::ExitedWithCode(0), std::string("report: started: built DX7, running 1; ") + everyModelByLibrary + "; built DX7\n");
}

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
  ASSERT_TRUE(processEventsUntil([&] { return window->menuBar()->actions().size() == 6; }));
  QStringList titles;
  for (QAction* action : window->menuBar()->actions()) titles << action->text();
  EXPECT_EQ(titles, (QStringList{"Zorvane", "File", "Edit", "Synth", "Window", "Help"}));

  ASSERT_TRUE(processEventsUntil([&] { return window->centralWidget()->y() > 0; })) << "the menu bar takes its place";
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(window->grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-modules-window.png"));
  d.validateMenu(d.windowsMenu());
  d.windowsMenu()->adjustSize();
  EXPECT_TRUE(d.windowsMenu()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-windows-menu.png"));
}

// No ALSA sequencer and no JACK: the windows say so, with the cause and the way to JACK, from the
// first window shown, in a window opened later too, and for as long as the program runs.
TEST(AppStartup, WithoutAMidiSystemTheModulesWindowAndLaterWindowsSaySo) {
  ShellFixture f;
  const std::string cause = "MidiInAlsa::initialize: error creating ALSA sequencer client object.";
  f.fake.failClientCreation(cause);
  zv::ConsoleCapture console;
  AppDelegate& d = f.launch(true);
  auto* windows = dynamic_cast<DocumentShellWindows*>(&d.windows());
  ASSERT_TRUE(windows && windows->documentController());
  zv::MyModulesWindowController* modules = windows->documentController()->existingMyModulesWindowController();
  ASSERT_TRUE(modules);
  zv::NoticeBar* bar = modules->noticeBar();
  ASSERT_TRUE(bar);
  const std::string topic = zv::MidiSystemNotice::topic;
  ASSERT_TRUE(processEventsUntil([&] { return bar->isVisible(); })) << "no notice in the modules window";
  EXPECT_EQ(bar->text(topic), zv::MidiSystemNotice::noSystemText(cause));
  EXPECT_NE(bar->text(topic).find("ZORVANE_MIDI_API=jack"), std::string::npos);
  EXPECT_TRUE(contains(console.lines(), "Error creating MIDI client: " + cause));
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(modules->window()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-no-midi-system.png"));

  // Dismissed, it stays away from this window; one opened afterwards still says it.
  bar->dismissButton(topic)->click();
  EXPECT_FALSE(bar->isVisible());
  QMainWindow later;
  zv::NoticeBar* laterBar = nullptr;
  later.setCentralWidget(zv::NoticeBar::wrap(new QWidget, laterBar));
  later.show();
  EXPECT_EQ(laterBar->text(topic), zv::MidiSystemNotice::noSystemText(cause));
  // The engine's later looks at the ports find no system to come back.
  processEventsUntil([] { return false; }, std::chrono::milliseconds(1500));
  EXPECT_EQ(laterBar->text(topic), zv::MidiSystemNotice::noSystemText(cause));
  EXPECT_FALSE(bar->isVisible());
}

}  // namespace AppStartupTests
