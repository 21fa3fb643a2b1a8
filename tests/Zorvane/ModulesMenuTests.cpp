/*
 * Drives the application delegate through a shell fixture and checks the module entries in the
 * windows menu. Most changes go in as actions to the module manager, and the tests then read the
 * menu's titles, order and submenus. Some tests instead call syncModulesMenu with events made by
 * hand, to reach states that the manager's own actions would not produce. The order of reading the
 * list and finishing launch is varied too, since entries must appear either way.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "ZVCore/Modules/SynthModuleManager.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/EditorSetupMenu.h"
#include "ShellFixture.h"

namespace ModulesMenuTests {

using namespace Zorvane;
using namespace Zorvane::testing;
using Action = zv::SynthModuleManager::Action;
using Event = zv::SynthModuleManager::Event;
using zv::testing::processEventsUntil;
using zv::testing::writeFile;

namespace {

// The titles in menu order, with "|" standing for a separator so that section breaks can be
// compared as well. An entry without a submenu gives an empty list.
QStringList submenuTitles(const QAction* entry) {
  QStringList titles;
  if (!entry->menu()) return titles;
  for (QAction* action : entry->menu()->actions()) titles << (action->isSeparator() ? QStringLiteral("|") : action->text());
  return titles;
}

// The first item with this title, or null when there is none. The entry must have a submenu, and
// the tests call trigger() on the result directly, so the title has to exist.
QAction* submenuItem(const QAction* entry, const QString& title) {
  for (QAction* action : entry->menu()->actions()) {
    if (action->text() == title) return action;
  }
  return nullptr;
}

}  // namespace

TEST(ModulesMenu, EntriesFollowTheListInOrderTwoPlacesAfterTheDivider) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  f.addModule("First");
  f.addModule("Second");
  f.addModule("Third");
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"First", "Second", "Third"}));
  const auto actions = d.windowsMenu()->actions();
  // The heading takes the place right after the divider, which puts the first module entry two
  // places after it.
  EXPECT_EQ(actions[actions.indexOf(d.modulesSubMenuDivider()) + 1]->text(), "My Modules");
  f.addModule("Fourth");
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));

  // Each entry's submenu: the module's rows, section by section.
  EXPECT_EQ(submenuTitles(d.moduleMenuItems()[1]), (QStringList{"Global", "Voice", "|", "Voice Bank"}));
  EXPECT_EQ(d.moduleMenuItems()[1]->menu()->title(), "Second");

  // A move within the list leaves the entries as they are; a removal closes the gap, and a
  // later entry still comes last.
  d.moduleManager().handle(Action::moveModule(0, d.moduleManager().state().items[2].uuid));
  // The module moved was "Third", yet its entry stays third: the menu keeps the order in which
  // entries were added, not the current order of the list.
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"First", "Second", "Third", "Fourth"}));
  // Takes the uuid from the menu entry rather than from the list, because after the move the same
  // index no longer means the same module in both.
  d.moduleManager().handle(Action::removeModule(d.moduleMenuItems()[1]->uuid()));
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"First", "Third", "Fourth"}));
  EXPECT_EQ(d.moduleMenuItems().size(), 3u);
  f.addModule("Fifth");
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"First", "Third", "Fourth", "Fifth"}));
}

TEST(ModulesMenu, TheReadListGetsOneEntryPerRegisteredModelHoweverOftenItIsAnnounced) {
  ShellFixture f;
  AppDelegate& d = f.make();
  // Three records, of which two should get entries: "Stranger" names a model that is not
  // registered, while "Rack" is disabled but known, and being disabled does not keep a module out
  // of the menu.
  writeFile(*d.moduleManager().listFileURL(), R"([
    {"uuid": "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Studio DX", "moduleId": "omberly.dx7", "enabled": true},
    {"uuid": "1F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Stranger", "moduleId": "omberly.nothing"},
    {"uuid": "2F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Rack", "moduleId": "omberly.tx816", "enabled": false}])");
  // The list comes after launch: its "loaded" reaches the menu.
  d.applicationWillFinishLaunching();
  d.applicationDidFinishLaunching();
  ASSERT_TRUE(f.readList());
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"Studio DX", "Rack"})) << "no entry for an unknown model";

  // Announcing the list again adds nothing.
  d.syncModulesMenu(d.moduleManager().state(), {Event::loaded()});
  // The second "loaded" carries the same state, so modules that already have an entry must be
  // recognised and passed over, or each title would appear twice.
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"Studio DX", "Rack"}));
  EXPECT_EQ(d.moduleMenuItems().size(), 2u);
}

// The reverse order of the test above: the list is already in the manager before either launch
// call, and its entry must still be there once launch has ended.
TEST(ModulesMenu, AListReadBeforeLaunchEndedStillGetsItsEntries) {
  ShellFixture f;
  AppDelegate& d = f.make();
  writeFile(*d.moduleManager().listFileURL(),
            R"([{"uuid": "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Studio DX", "moduleId": "omberly.dx7", "enabled": true}])");
  ASSERT_TRUE(f.readList());
  d.applicationWillFinishLaunching();
  d.applicationDidFinishLaunching();
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"Studio DX"}));
}

TEST(ModulesMenu, ARenameRetitlesTheEntryItsSubmenuAndTheEditorSetupMenu) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  const auto uuid = f.addModule("Studio DX");
  FakeEditorWindow editor(d.moduleManager().state().module(uuid), true);
  f.windows->key = &editor;
  d.moduleManager().handle(Action::setName("Live DX", uuid));
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"Live DX"}));
  EXPECT_EQ(d.moduleMenuItems()[0]->menu()->title(), "Live DX");
  // The entry and its submenu are checked straight after the action, so they must change within
  // handle(). The editor setup menu follows the key window's module and may be retitled later,
  // from the event loop, hence the wait.
  EXPECT_TRUE(processEventsUntil([&] { return d.editorSetupMenu()->title() == "Live DX"; }));

  // A change for a module without an entry adds one at the end.
  f.addModule("Other");
  const auto state = d.moduleManager().state();
  // Only the menu is told of this removal; the manager and the state passed in still hold the
  // module. That leaves a module without an entry, which the next event needs.
  d.syncModulesMenu(state, {Event::moduleRemoved(*state.moduleItem(uuid), 0)});
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"Other"}));
  d.syncModulesMenu(state, {Event::moduleChanged(*state.moduleItem(uuid))});
  // "Live DX" comes after "Other" although it was added to the manager first: an entry made late
  // goes to the end, not to the module's place in the list.
  EXPECT_EQ(f.moduleEntryTitles(), (std::vector<std::string>{"Other", "Live DX"}));
}

TEST(ModulesMenu, ASubmenuItemOpensItsRowsWindowOfARunningModuleOnly) {
  ShellFixture f;
  AppDelegate& d = f.launch();
  const auto on = f.addModule("On");
  const auto off = f.addModule("Off");
  d.moduleManager().handle(Action::setEnabled(false, off));
  // Stops the test here if an entry is missing, since both are used by index below.
  ASSERT_EQ(d.moduleMenuItems().size(), 2u) << "a disabled module keeps its entry";

  submenuItem(d.moduleMenuItems()[1], "Voice")->trigger();
  // The item of the disabled module can still be triggered, but it must open nothing.
  EXPECT_TRUE(f.windows->opened.empty());
  submenuItem(d.moduleMenuItems()[0], "Voice Bank")->trigger();
  ASSERT_EQ(f.windows->opened.size(), 1u);
  EXPECT_EQ(f.windows->opened[0].first, d.moduleManager().state().module(on));
  // Section and row, both counted from zero and without the separator: "Voice Bank" is the first
  // row of the second section, so {1, 0}, where "Voice" would be {0, 1}.
  EXPECT_EQ(f.windows->opened[0].second, (std::vector<int>{1, 0}));
}

}  // namespace ModulesMenuTests
