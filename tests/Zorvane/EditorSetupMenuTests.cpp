/*
 * Launches an AppDelegate on a ShellFixture and checks how its menu items, preferences window and
 * help command answer to the window in front. In the tests with fake windows, the test sets the
 * fixture's key window or selection and then prompts the delegate through keyWindowChanged,
 * currentModuleItemChanged or validateMenu. Titles change through the event loop, so they are
 * awaited with processEventsUntil, while item states are read straight after validateMenu. The
 * options and the help address live in stored settings, which carry over from one launch to the
 * next.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ShellFixture.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/EditorSetupMenu.h"
#include "Zorvane/TransmitSpeedPrefController.h"

namespace EditorSetupMenuTests {

using namespace Zorvane;
using namespace Zorvane::testing;
using zv::testing::processEventsUntil;

TEST(EditorSetupMenu, TitledSynthWithoutAModuleAndAfterTheKeyEditorsModuleTwoTurnsLater) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  // The title is awaited before anything changes, so that work left over from the launch cannot
  // blur the count of turns below.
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
  // This probe is posted after keyWindowChanged, so it queues behind the delegate's own job and
  // must still read Synth. The second is posted from inside the first and must read Studio DX. A
  // title set a turn early would give Studio DX twice, one set a turn late Synth twice.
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
  // The test reports the change itself here; in the next test nothing but the real list's
  // selection does so.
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
  // The reference form of dynamic_cast throws std::bad_cast if launch(true) supplied some other
  // kind of windows, so the test cannot go on with the fakes.
  auto& windows = dynamic_cast<DocumentShellWindows&>(d.windows());
  ASSERT_TRUE(windows.documentController());
  zv::MyModulesWindowController* modules = windows.documentController()->existingMyModulesWindowController();
  ASSERT_TRUE(modules);
  QMainWindow* window = modules->window();
  window->activateWindow();
  ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window; }));
  zv::ModuleListController* list = modules->splitController()->moduleListController();
  // The row must have arrived before it is selected: on an empty model index(0) is invalid and
  // would select nothing.
  ASSERT_TRUE(processEventsUntil([&] { return list->model().rowCount() == 1; }));
  list->listView()->setCurrentIndex(list->model().index(0));
  EXPECT_TRUE(processEventsUntil([&] { return d.editorSetupMenu()->title() == "Studio DX"; }));
}

TEST(KeyboardItems, TheKeyboardItemFollowsTheKeyPatchEditor) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  QAction* item = d.keyboardItem();
  auto check = [&](const char* title, bool enabled, const char* when) {
    // The item's text and enabled state are brought up to date by validation, so each check
    // validates first, as opening the menu would.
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

// The option acts in every window (the editor windows take the playing keys, the library lists
// stop selecting by typed letters), so its item is offered with no window, in a bank window and
// in a patch window alike, ticked as the option is. Chosen twice it is back where it was, and a
// restart shows the stored value.
TEST(KeyboardItems, TheComputerKeyboardOptionTogglesInEveryWindowAndSurvivesARestart) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  QAction* item = d.computerMIDIKeyboardItem();
  const bool before = zv::ZVOptions::computerMIDIKeyboardEnabled();
  FakeEditorWindow bank(nullptr, false);
  FakeEditorWindow patch(nullptr, true);
  const std::vector<std::pair<ShellEditorWindow*, const char*>> keys{
      {nullptr, "no window"}, {&bank, "a bank window"}, {&patch, "a patch window"}};
  for (const auto& [key, where] : keys) {
    f.windows->key = key;
    // Two rounds return the option to its start: from off, the first goes off to on and the second
    // on to off. Each window thus begins from the same value.
    for (int round = 0; round < 2; ++round) {
      const bool option = zv::ZVOptions::computerMIDIKeyboardEnabled();
      d.validateMenu(d.editorSetupMenu());
      // Triggering a disabled QAction does nothing, so the test stops here instead of blaming the
      // option for not changing.
      ASSERT_TRUE(item->isEnabled()) << where;
      EXPECT_EQ(item->isChecked(), option) << where;
      item->trigger();
      EXPECT_EQ(zv::ZVOptions::computerMIDIKeyboardEnabled(), !option) << where;
      d.validateMenu(d.editorSetupMenu());
      EXPECT_EQ(item->isChecked(), !option) << where;
    }
    EXPECT_EQ(zv::ZVOptions::computerMIDIKeyboardEnabled(), before) << where;
  }
  // One more toggle leaves the stored value different from the one found at the start, so the
  // restart has a change to show.
  d.toggleComputerMIDIKeyboardOption();

  // A new start shows the stored value.
  f.windows->key = nullptr;
  // The old delegate goes before the next launch; from here on d and the item taken from it must
  // not be used.
  f.delegate.reset();
  AppDelegate& again = f.launch();
  again.validateMenu(again.editorSetupMenu());
  EXPECT_EQ(again.computerMIDIKeyboardItem()->isChecked(), !before);
  // Puts the option back as the test found it.
  again.toggleComputerMIDIKeyboardOption();
}

TEST(Preferences, TwoRequestsShowOneWindow) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  d.showPrefs();
  PrefsWindow* first = d.prefsWindow();
  ASSERT_TRUE(first);
  // Closing must only hide the window, since the same pointer is compared and used again below.
  first->close();
  d.showPrefs();
  EXPECT_EQ(d.prefsWindow(), first);
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(first->transmitSpeed());
}

// The preferences open over the window they were asked from, frame and all within the screen
// however low that window lies, and open again where they were left, brought back onto the
// screen if they were left past its edge.
TEST(Preferences, OpenOverTheirWindowAndWithinTheScreen) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  QMainWindow opener;
  // The opener is kept small so that the preferences are taller than it, which the assertion on
  // the two frame heights confirms.
  opener.resize(300, 160);
  opener.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&opener));
  const QRect room = opener.screen()->availableGeometry();
  // QRect::bottom() is the last row inside, hence the + 1. With room rows 0 to 1079 and a frame
  // 200 high, y is 880 and the frame fills rows 880 to 1079.
  opener.move(room.center().x() - opener.frameGeometry().width() / 2, room.bottom() + 1 - opener.frameGeometry().height());
  QApplication::processEvents();
  QApplication::setActiveWindow(&opener);
  ASSERT_EQ(QApplication::activeWindow(), &opener);

  d.showPrefs();
  PrefsWindow* prefs = d.prefsWindow();
  ASSERT_TRUE(prefs);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(prefs));
  QApplication::processEvents();
  const QRect framed = prefs->frameGeometry();
  ASSERT_GT(framed.height(), prefs->height()) << "the platform draws no frame: the case shows nothing";
  ASSERT_GT(framed.height(), opener.frameGeometry().height()) << "centred, they would pass the screen's foot";
  EXPECT_TRUE(room.contains(framed));
  // For example, preferences 400 high centred on an opener in rows 880 to 1079 would reach about
  // 100 rows past the foot, so they are lifted by just that much.
  EXPECT_EQ(framed.bottom(), room.bottom()) << "moved up no further than need be";
  // Halving odd widths can put the two centres one pixel apart.
  EXPECT_LE(std::abs(framed.center().x() - opener.frameGeometry().center().x()), 1) << "over the window they came from";

  // Only a corner of 41 by 21 pixels stays on the screen, so reopening must shift the window both
  // left and up.
  prefs->move(room.right() - 40, room.bottom() - 20);
  QApplication::processEvents();
  const QPoint left = prefs->frameGeometry().topLeft();
  prefs->close();
  d.showPrefs();
  QApplication::processEvents();
  EXPECT_TRUE(room.contains(prefs->frameGeometry()));
  EXPECT_EQ(prefs->frameGeometry().right(), room.right());
  EXPECT_EQ(prefs->frameGeometry().bottom(), room.bottom());
  EXPECT_NE(prefs->frameGeometry().topLeft(), left);

  prefs->move(room.left() + 20, room.top() + 30);
  QApplication::processEvents();
  // The corner is read back after the move, so the comparison uses where the window really came to
  // lie.
  const QPoint within = prefs->frameGeometry().topLeft();
  prefs->close();
  d.showPrefs();
  QApplication::processEvents();
  EXPECT_EQ(prefs->frameGeometry().topLeft(), within) << "where they were left";
}

TEST(Help, OnlyAWebAddressOverHttpsIsOpened) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  d.showZorvaneHelp();
  ASSERT_EQ(f.openedURLs.size(), 1u) << "the default address";
  EXPECT_EQ(f.openedURLs[0].scheme(), "https");

  QSettings settings(QString::fromStdString(zv::ZVOptions::settingsFile().string()), QSettings::IniFormat);
  // The last address has the right scheme but no host, so a test of the scheme alone would let it
  // through.
  for (const char* refused : {"file:///etc/passwd", "http://example.org/manual", "javascript:alert(1)", "not an address", "https:///nohost"}) {
    settings.setValue(AppDelegate::helpURLKey, refused);
    // Writes the value to the file, where the delegate's own reading of the settings can find it.
    settings.sync();
    d.showZorvaneHelp();
    // The count must stay at the one default opening: falling back to the default address for a
    // refused one would raise it too.
    EXPECT_EQ(f.openedURLs.size(), 1u) << refused;
  }
  settings.setValue(AppDelegate::helpURLKey, "https://example.org/zorvane/manual");
  settings.sync();
  d.showZorvaneHelp();
  ASSERT_EQ(f.openedURLs.size(), 2u);
  EXPECT_EQ(f.openedURLs[1], QUrl("https://example.org/zorvane/manual"));
}

}  // namespace EditorSetupMenuTests
