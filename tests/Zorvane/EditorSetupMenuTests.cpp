#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QSettings>
#include <QUrl>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/EditorSetupMenu.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/TransmitSpeedPrefController.h"
#include "ShellFixture.h"

namespace EditorSetupMenuTests {

using namespace Zorvane;
using namespace Zorvane::testing;
using zv::testing::processEventsUntil;

TEST(EditorSetupMenu, TitledSynthWithoutAModuleAndAfterTheKeyEditorsModuleTwoTurnsLater) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  EXPECT_TRUE(processEventsUntil([&] { return d.editorSetupMenu()->title() == "Synth"; }));
  const auto uuid = f.addModule("Studio DX");
  FakeEditorWindow editor(d.moduleManager().state().module(uuid), true);
  f.windows->key = &editor;
  d.keyWindowChanged();
  EXPECT_EQ(editor.becameKey, 1);

  // The title is worked out one turn after the change and set one turn after that.
  std::vector<QString> seen;
  zv::Executor* main = f.main.get();
  QMenu* menu = d.editorSetupMenu();
  main->post([&seen, menu, main] {
    seen.push_back(menu->title());
    main->post([&seen, menu] { seen.push_back(menu->title()); });
  });
  ASSERT_TRUE(processEventsUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<QString>{"Synth", "Studio DX"}));

  f.windows->key = nullptr;
  d.keyWindowChanged();
  EXPECT_TRUE(processEventsUntil([&] { return menu->title() == "Synth"; }));
}

TEST(EditorSetupMenu, FollowsTheSelectionOfTheKeyModulesWindow) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  const auto uuid = f.addModule("Rack TX", "omberly.tx816");
  f.windows->modulesWindowSelection = uuid;
  d.currentModuleItemChanged();
  EXPECT_TRUE(processEventsUntil([&] { return d.editorSetupMenu()->title() == "Rack TX"; }));
  f.windows->modulesWindowSelection = "";
  d.currentModuleItemChanged();
  EXPECT_TRUE(processEventsUntil([&] { return d.editorSetupMenu()->title() == "Synth"; }));
}

TEST(EditorSetupMenu, TheProgramsModulesWindowSendsItsSelection) {
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  f.addModule("Studio DX");
  auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows());
  ASSERT_TRUE(windows.documentController());
  zv::MyModulesWindowController* modules = windows.documentController()->existingMyModulesWindowController();
  ASSERT_TRUE(modules);
  QMainWindow* window = modules->window();
  window->activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window; }));
  zv::ModuleListController* list = modules->splitController()->moduleListController();
  ASSERT_TRUE(processEventsUntil([&] { return list->model().rowCount() == 1; }));
  list->listView()->setCurrentIndex(list->model().index(0));
  EXPECT_TRUE(processEventsUntil([&] { return d.editorSetupMenu()->title() == "Studio DX"; }));
}

TEST(KeyboardItems, TheKeyboardItemFollowsTheKeyPatchEditor) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  QAction* item = d.keyboardItem();
  auto check = [&](const char* title, bool enabled, const char* when) {
    d.validateMenu(d.editorSetupMenu());
    EXPECT_EQ(item->text(), title) << when;
    EXPECT_EQ(item->isEnabled(), enabled) << when;
  };
  check("Show Keyboard", false, "no window");
  FakeEditorWindow bank(nullptr, false);
  f.windows->key = &bank;
  check("Show Keyboard", false, "a bank window");
  FakeEditorWindow noKeys(nullptr, true, false);
  f.windows->key = &noKeys;
  check("Show Keyboard", false, "a patch window without keyboard");
  FakeEditorWindow patch(nullptr, true);
  f.windows->key = &patch;
  check("Show Keyboard", true, "a patch window");
  item->trigger();
  EXPECT_TRUE(patch.keys);
  check("Hide Keyboard", true, "its keyboard shown");
}

TEST(KeyboardItems, TheComputerKeyboardOptionTogglesAndSurvivesARestart) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  const bool before = zv::ZVOptions::computerMIDIKeyboardEnabled();
  EXPECT_EQ(d.computerMIDIKeyboardItem()->isChecked(), before);
  d.computerMIDIKeyboardItem()->trigger();
  EXPECT_EQ(zv::ZVOptions::computerMIDIKeyboardEnabled(), !before);
  EXPECT_EQ(d.computerMIDIKeyboardItem()->isChecked(), !before);
  d.computerMIDIKeyboardItem()->trigger();
  EXPECT_EQ(zv::ZVOptions::computerMIDIKeyboardEnabled(), before);
  EXPECT_EQ(d.computerMIDIKeyboardItem()->isChecked(), before);
  d.toggleComputerMIDIKeyboardOption();

  // A new start shows the stored value.
  f.delegate.reset();
  AppDelegate& again = f.launch();
  EXPECT_EQ(again.computerMIDIKeyboardItem()->isChecked(), !before);
}

TEST(Preferences, TwoRequestsShowOneWindow) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  d.showPrefs();
  PrefsWindow* first = d.prefsWindow();
  ASSERT_TRUE(first);
  first->close();
  d.showPrefs();
  EXPECT_EQ(d.prefsWindow(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->transmitSpeed());
}

TEST(Help, OnlyAWebAddressOverHttpsIsOpened) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  d.showZorvaneHelp();
  ASSERT_EQ(f.openedURLs.size(), 1u) << "the default address";
  EXPECT_EQ(f.openedURLs[0].scheme(), "https");

  QSettings settings(QString::fromStdString(zv::ZVOptions::settingsFile().string()), QSettings::IniFormat);
  for (const char* refused : {"file:///etc/passwd", "http://example.org/manual", "javascript:alert(1)", "not an address", "https:///nohost"}) {
    settings.setValue(AppDelegate::helpURLKey, refused);
    settings.sync();
    d.showZorvaneHelp();
    EXPECT_EQ(f.openedURLs.size(), 1u) << refused;
  }
  settings.setValue(AppDelegate::helpURLKey, "https://example.org/zorvane/manual");
  settings.sync();
  d.showZorvaneHelp();
  ASSERT_EQ(f.openedURLs.size(), 2u);
  EXPECT_EQ(f.openedURLs[1], QUrl("https://example.org/zorvane/manual"));
}

}  // namespace EditorSetupMenuTests
