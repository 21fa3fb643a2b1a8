// The row over every window the program shows: for every action the musician is given a menu
// item, a toolbar item, a pane's item or a key for, that window has an item sending it, titled
// and keyed as the table says, enabled exactly when the action's own rule says it can act and
// checked where it shows a state. One window of each kind (patch, a patch no bank holds, bank,
// backup, full reference) of every offered model, then the modules window and the preferences,
// each built once in one running program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "OfferedModels.h"
#include "ShellFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/EditorWindows.h"
#include "Zorvane/TransmitSpeedPrefController.h"

namespace MenuRowTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;

namespace {

enum class Kind { patch, nonbankable, bank, backup, fullRef, modules, prefs };

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::patch: return "patch";
    case Kind::nonbankable: return "unbanked patch";
    case Kind::bank: return "bank";
    case Kind::backup: return "backup";
    case Kind::fullRef: return "full reference";
    case Kind::modules: return "modules";
    case Kind::prefs: return "preferences";
  }
  return "?";
}

const std::set<Kind> everyWindow{Kind::patch, Kind::nonbankable, Kind::bank, Kind::backup, Kind::fullRef, Kind::modules, Kind::prefs};
const std::set<Kind> editorWindows{Kind::patch, Kind::nonbankable, Kind::bank, Kind::backup, Kind::fullRef};
const std::set<Kind> patchWindows{Kind::patch, Kind::nonbankable};

/// A window as the row looks at it.
struct Shown {
  Kind kind;
  AppDelegate& d;
  QMainWindow* window = nullptr;
  zv::EditorWindowController* editor = nullptr;
  std::shared_ptr<zv::SynthModule> module;

  auto* patch() const { return dynamic_cast<zv::PatchEditorWindowController*>(editor); }
  // The library beside the editor is a browser of tabs; its first tab lists the window's own kind.
  zv::ZevudedovOutlineController* library() const {
    auto* browser = editor ? editor->shellController()->browser() : nullptr;
    if (auto* tabs = dynamic_cast<zv::PatchBrowserController*>(browser)) return tabs->patchController();
    return dynamic_cast<zv::ZevudedovOutlineController*>(browser);
  }
  std::shared_ptr<zv::AnyZevudedov> object() const {
    return editor && editor->synthPath() ? module->synthEditor()->zevudedov(*editor->synthPath()) : nullptr;
  }
  bool hasMidiMaps() const { return patch() && module->midiMapSetup(*editor->synthPath()); }
  zv::PatchEditorWindowController::MidiMapMode mode() const { return patch()->midiMapMode(); }
};

enum class Place { menu, toolbar, libraryMenu, pane };

/// One action of the table: where its item lives, how it reads, and the rule of its enabling.
struct Row {
  std::string selector;
  Place place;
  /// The menu's role, or the toolbar item's identifier.
  std::string where;
  std::string title;
  /// The key in portable text; "" for none.
  std::string key;
  std::set<Kind> in;
  std::function<bool(const Shown&)> enabled;
  /// The check mark, where the item shows one.
  std::function<std::optional<bool>(const Shown&)> checked = nullptr;
  /// Where the item must be shown; elsewhere in `in` it may be left out for the window's data.
  std::function<bool(const Shown&)> required = nullptr;
};

bool always(const Shown&) { return true; }
bool never(const Shown&) { return false; }
bool isEditor(const Shown& s) { return s.editor != nullptr; }

bool libraryFolder(const Shown& s) { return s.library() && s.library()->targetFolder(); }

std::optional<bool> modeChecked(const Shown& s, zv::PatchEditorWindowController::MidiMapMode mode) {
  return s.hasMidiMaps() && s.mode() == mode;
}

using Mode = zv::PatchEditorWindowController::MidiMapMode;

// clang-format off
/// Every action the Parts give an item or a key, with the rule its item is enabled by.
const std::vector<Row>& rows() {
  static const std::vector<Row> table{
      // File: a window's patch to and from the library, and .syx files.
      {"openDocument:", Place::menu, "file", "Open…", "Ctrl+O", everyWindow, isEditor},
      {"quickSave:", Place::menu, "file", "Save to Library", "Ctrl+S", everyWindow,
       [](const Shown& s) { return libraryFolder(s) && s.object(); }},
      {"saveDocument:", Place::menu, "file", "Save a Copy…", "Ctrl+Shift+S", everyWindow,
       [](const Shown& s) { return s.object() != nullptr; }},
      {"createFolder:", Place::menu, "file", "New Folder", "Ctrl+Shift+N", everyWindow, libraryFolder},
      // Edit: the history of the window's path, a bank's names, a page section's values, a list's rows.
      {"undo:", Place::menu, "edit", "Undo", "Ctrl+Z", everyWindow,
       [](const Shown& s) { return s.editor && s.editor->undoManager() && s.editor->undoManager()->canUndo(); }},
      {"redo:", Place::menu, "edit", "Redo", "Ctrl+Shift+Z", everyWindow,
       [](const Shown& s) { return s.editor && s.editor->undoManager() && s.editor->undoManager()->canRedo(); }},
      {"copy:", Place::menu, "edit", "Copy", "Ctrl+C", everyWindow,
       [](const Shown& s) { return s.kind == Kind::bank && s.object(); }},
      {"paste:", Place::menu, "edit", "Paste", "Ctrl+V", everyWindow, never},
      {"delete:", Place::menu, "edit", "Delete", "Del", everyWindow,
       [](const Shown& s) {
         if (s.kind != Kind::modules) return false;
         auto* list = dynamic_cast<DocumentShellWindows&>(s.d.windows()).documentController()->myModulesWindowController()
                          ->splitController()->moduleListController();
         return list->selectedRow() >= 0;
       }},
      // The module's menu: the key patch window's keyboard and MIDI map modes.
      {"toggleInAppKeyboard:", Place::menu, "module", "Show Keyboard", "Ctrl+K", everyWindow,
       [](const Shown& s) { return s.patch() && s.patch()->hasKeyboardToggle(); }},
      {"toggleComputerMIDIKeyboardOption:", Place::menu, "module", "Play Notes from Computer Keyboard", "", everyWindow, always,
       [](const Shown&) -> std::optional<bool> { return zv::ZVOptions::computerMIDIKeyboardEnabled(); }},
      {"setMidiMapModeOff:", Place::menu, "module", "MIDI Map Off", "", everyWindow,
       [](const Shown& s) { return s.hasMidiMaps(); }, [](const Shown& s) { return modeChecked(s, Mode::off); }},
      {"setMidiMapModeLearn:", Place::menu, "module", "MIDI Learn", "", everyWindow,
       [](const Shown& s) { return s.hasMidiMaps(); }, [](const Shown& s) { return modeChecked(s, Mode::learn); }},
      {"setMidiMapModeOverview:", Place::menu, "module", "MIDI Map Overview", "", everyWindow,
       [](const Shown& s) { return s.hasMidiMaps(); }, [](const Shown& s) { return modeChecked(s, Mode::overview); }},
      {"toggleMidiMapLearn:", Place::menu, "module", "Toggle MIDI Learn", "Ctrl+L", everyWindow,
       [](const Shown& s) { return s.hasMidiMaps(); }},
      // The application's own.
      {"showPrefs:", Place::menu, "app", "Preferences…", "Ctrl+,", everyWindow, always},
      {"showMyModulesWindow:", Place::menu, "window", "My Modules", "Ctrl+0", everyWindow, always},
      {"showZorvaneHelp:", Place::menu, "help", "Zorvane Help", "", everyWindow, always},
      // The editor windows' toolbar: the module's menu and the toggles always, the data's buttons
      // where the window's data has them.
      {"showModuleMenu:", Place::toolbar, "title", "", "", editorWindows, always},
      {"overToggle:", Place::toolbar, "toggles", "", "", editorWindows,
       [](const Shown& s) { return s.editor->shellController()->browser() != nullptr; },
       nullptr, [](const Shown& s) { return !s.patch() || !s.patch()->activeToggles().empty(); }},
      {"fetch:", Place::toolbar, "fetch", "", "", editorWindows, always, nullptr, never},
      {"send:", Place::toolbar, "send", "", "", editorWindows, always, nullptr, never},
      {"initialize:", Place::toolbar, "init", "", "", editorWindows, always, nullptr, never},
      {"randomize:", Place::toolbar, "random", "", "", editorWindows, always, nullptr, never},
      {"synthSaveClick:", Place::toolbar, "save", "", "", editorWindows, always, nullptr, never},
      // The library's context menu: with nothing chosen only the file manager's item acts.
      {"showInFinder:", Place::libraryMenu, "", "Show in File Manager", "", editorWindows, always},
      {"delete:", Place::libraryMenu, "", "Delete", "", editorWindows, never},
      {"copyPatchNames:", Place::libraryMenu, "", "Copy Patch Names to Clipboard", "", {Kind::bank}, never},
      {"copyParams:", Place::libraryMenu, "", "Copy Parameters to Clipboard", "", patchWindows, never},
      // The transmit speeds: a slider and a chunk size for every MIDI destination.
      {"setSpeed:", Place::pane, "speed", "", "", {Kind::prefs}, always},
      {"setChunk:", Place::pane, "chunk", "", "", {Kind::prefs}, always},
  };
  return table;
}
// clang-format on

/// Items the Parts give that other branches build; at their merge each becomes a row above and
/// leaves this list.
struct Pending {
  const char* selector;
  const char* item;
  const char* branch;
};
const std::vector<Pending> pendingAtMerge{
    {"zevudedovSelected:", "a patch of a bank file in the patch window's \"Banks\" tab", "w-browser"},
    {"zevudedovSelected:", "a file chosen in a part's \"Load/Save…\" browser", "w-browser"},
    {"zevudedovSave:", "a part saved from its \"Load/Save…\" browser", "w-browser"},
    {"play/control/NRPN", "the check boxes of a MIDI source in the preferences' MIDI inputs pane", "w-midiin"},
    {"synthSaveClick:", "a full-reference window's Save to Synth offering its destinations", "w-fullsave"},
};

QMenu* menuOf(AppDelegate& d, const std::string& role) {
  for (QMenu* menu : d.menus()) {
    if (menu->objectName().toStdString() == role) return menu;
  }
  return nullptr;
}

QAction* itemIn(QMenu* menu, const std::string& selector) {
  if (!menu) return nullptr;
  for (QAction* item : menu->actions()) {
    if (zv::ActionDispatch::actionName(item) == selector) return item;
  }
  return nullptr;
}

std::string titleOf(const QAction& item) { return item.text().split('\t').front().toStdString(); }

/// What the row says of one item, or "" where it holds.
struct Verdict {
  bool found = false;
  std::vector<std::string> faults;
};

/// Checks one action's item in one window; the faults say what is wrong.
Verdict check(const Row& row, const Shown& s) {
  Verdict v;
  auto fault = [&](const std::string& what) { v.faults.push_back(what); };
  switch (row.place) {
    case Place::menu: {
      QMenu* menu = menuOf(s.d, row.where);
      if (!menu) {
        fault("no menu \"" + row.where + "\"");
        return v;
      }
      if (!s.window->menuBar()->actions().contains(menu->menuAction())) fault("the window's menu bar lacks its menu");
      // As the menu opens.
      Q_EMIT menu->aboutToShow();
      QAction* item = itemIn(menu, row.selector);
      if (!item) return v;
      v.found = true;
      if (titleOf(*item) != row.title) fault("titled \"" + titleOf(*item) + "\"");
      if (item->shortcut().toString(QKeySequence::PortableText).toStdString() != row.key)
        fault("key \"" + item->shortcut().toString(QKeySequence::PortableText).toStdString() + "\"");
      if (item->isEnabled() != row.enabled(s)) fault(item->isEnabled() ? "enabled" : "greyed");
      if (row.checked) {
        const auto expected = row.checked(s);
        if (expected && (item->isChecked() != *expected || !item->isCheckable())) fault(item->isChecked() ? "checked" : "unchecked");
      }
      return v;
    }
    case Place::toolbar: {
      zv::ToolbarItem* item = s.editor->toolbarItem(row.where);
      if (!item) return v;
      v.found = true;
      if (item->action != row.selector) fault("sends \"" + item->action + "\"");
      s.editor->validateToolbar();
      const bool enabled = item->button ? item->button->isEnabled() : (item->view && item->view->isEnabled());
      if (enabled != row.enabled(s)) fault(enabled ? "enabled" : "greyed");
      return v;
    }
    case Place::libraryMenu: {
      zv::ZevudedovOutlineController* library = s.library();
      if (!library || !library->contextMenu()) return v;
      Q_EMIT library->contextMenu()->aboutToShow();
      QAction* item = itemIn(library->contextMenu(), row.selector);
      if (!item) return v;
      v.found = true;
      if (titleOf(*item) != row.title) fault("titled \"" + titleOf(*item) + "\"");
      if (item->isEnabled() != row.enabled(s)) fault(item->isEnabled() ? "enabled" : "greyed");
      return v;
    }
    case Place::pane: {
      PrefsWindow* prefs = s.d.prefsWindow();
      QTableWidget* table = prefs && prefs->transmitSpeed() ? prefs->transmitSpeed()->tableView() : nullptr;
      if (!table || table->rowCount() == 0) return v;
      const int column = row.where == "speed" ? TransmitSpeedPrefController::speedColumn : TransmitSpeedPrefController::chunkColumn;
      QWidget* cell = table->cellWidget(0, column);
      QWidget* control = nullptr;
      if (cell && row.where == "speed") control = qobject_cast<QSlider*>(cell) ? cell : cell->findChild<QSlider*>();
      if (cell && row.where == "chunk") control = qobject_cast<QComboBox*>(cell) ? cell : cell->findChild<QComboBox*>();
      if (!control) return v;
      v.found = true;
      if (control->isEnabled() != row.enabled(s)) fault(control->isEnabled() ? "enabled" : "greyed");
      return v;
    }
  }
  return v;
}

/// What the walk saw of each row.
struct Tally {
  int windows = 0;
  std::map<std::string, int> found;
  std::vector<std::string> faults;
};

std::string rowName(const Row& row) { return row.selector + (row.place == Place::libraryMenu ? " (library)" : ""); }

void checkAll(const Shown& s, const std::string& where, Tally& tally) {
  ++tally.windows;
  for (const Row& row : rows()) {
    if (!row.in.count(s.kind)) continue;
    const Verdict v = check(row, s);
    if (v.found) ++tally.found[rowName(row)];
    const bool required = row.required ? row.required(s) : true;
    if (!v.found && required) tally.faults.push_back(where + ": no item sends " + rowName(row));
    for (const auto& fault : v.faults) tally.faults.push_back(where + ": " + rowName(row) + " " + fault);
  }
}

/// Makes the window the one the musician works in, with its keys and the menus' focus.
QMainWindow* activate(QMainWindow* window) {
  if (!window) return nullptr;
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
  return QApplication::activeWindow() == window ? window : nullptr;
}

/// The first sidebar item of each kind of window the module offers.
std::vector<std::pair<Kind, zv::IndexPath>> kindsOf(const zv::SynthModule& module) {
  std::vector<std::pair<Kind, zv::IndexPath>> out;
  std::set<Kind> seen;
  const auto& truss = module.truss();
  for (int section = 0; section < truss.numberOfSections(); ++section) {
    for (int row = 0; row < truss.numberOfRows(section); ++row) {
      const zv::IndexPath at{section, row};
      const auto path = truss.synthPath(at);
      if (!path) continue;
      const auto kind = zv::editorWindowKind(*module.synthEditor(), module.synthEditor()->truss(*path));
      if (!kind) continue;
      Kind k = Kind::patch;
      switch (*kind) {
        case zv::EditorWindowKind::patch: k = Kind::patch; break;
        case zv::EditorWindowKind::nonbankable: k = Kind::nonbankable; break;
        case zv::EditorWindowKind::bank: k = Kind::bank; break;
        case zv::EditorWindowKind::backup: k = Kind::backup; break;
        case zv::EditorWindowKind::fullRef: k = Kind::fullRef; break;
      }
      if (seen.insert(k).second) out.emplace_back(k, at);
    }
  }
  return out;
}

}  // namespace

/// What every part of the row reports at its end.
void report(const Tally& tally, const std::string& part, std::chrono::steady_clock::time_point began) {
  for (const auto& fault : tally.faults) ADD_FAILURE() << fault;
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
  std::cout << "[ menu row ] " << part << ": " << tally.windows << " window states, " << tally.faults.size() << " faults, " << took.count()
            << " ms\n";
}

std::vector<std::string> offeredLibraries() {
  std::set<std::string> libraries;
  for (const auto& model : Zorvane::testing::offeredModels()) libraries.insert(model.library);
  return {libraries.begin(), libraries.end()};
}

/// One instrument library at a time, so that the row's windows spread over the test processes.
class MenuRow : public ::testing::TestWithParam<std::string> {};

// Every window of every offered model of the library: each action of the table has its item
// there, as the table reads it, enabled and checked exactly as the action's rule says; in a
// patch window once more in each mode of its MIDI map and after an edit.
TEST_P(MenuRow, EveryActionHasAnItemEnabledAsItsRuleSaysInEveryEditorWindow) {
  const auto began = std::chrono::steady_clock::now();
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  auto* documents = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController();
  Tally tally;
  for (const auto& model : Zorvane::testing::offeredModels()) {
    if (model.library != GetParam()) continue;
    const std::string uuid = f.addModule(model.name, model.truss->productId());
    std::shared_ptr<zv::SynthModule> module;
    processEventsUntil([&] {
      module = f.manager().state().module(uuid);
      return module && module->synthEditor()->loaded().value();
    });
    if (!module) {
      tally.faults.push_back(model.name + ": the module did not load");
      continue;
    }
    for (const auto& [kind, at] : kindsOf(*module)) {
      const std::string where = model.name + " " + kindName(kind) + " window " + module->truss().title(at);
      d.windows().showModuleWindow(module, at);
      auto* shown = dynamic_cast<ShellModuleWindow*>(documents->windows().windowController(module, at));
      QMainWindow* window = shown ? activate(qobject_cast<QMainWindow*>(shown->window())) : nullptr;
      if (!window) {
        tally.faults.push_back(where + ": not shown as the key window");
        continue;
      }
      ++tally.found[kindName(kind)];
      Shown s{.kind = kind, .d = d, .window = window, .editor = &shown->controller(), .module = module};
      // Where a window that has just become key has its focus.
      s.editor->shellController()->view()->setFocus();
      checkAll(s, where, tally);
      if (auto* patch = s.patch(); patch && s.hasMidiMaps()) {
        patch->setMidiMapModeOverview();
        checkAll(s, where + " (overview)", tally);
        patch->toggleMidiMapLearn();
        patch->toggleMidiMapLearn();
        checkAll(s, where + " (learning)", tally);
        patch->setMidiMapModeOff();
      }
      if (s.patch()) {
        s.editor->performAction("initialize:", nullptr);
        checkAll(s, where + " (after an edit)", tally);
      }
      window->close();
    }
    // Its windows go with it.
    module.reset();
    f.manager().handle(zv::SynthModuleManager::Action::removeModule(uuid));
  }
  // Every library offers patch windows; an item that windows may leave out must still be met
  // in some window of the library's.
  EXPECT_GT(tally.found["patch"] + tally.found["unbanked patch"], 0);
  for (const char* kind : {"bank", "backup", "full reference"})
    std::cout << "[ menu row ] " << kind << " windows: " << tally.found[kind] << "\n";
  for (const Row& row : rows()) {
    if (row.place == Place::toolbar) std::cout << "[ menu row ] " << rowName(row) << " met " << tally.found[rowName(row)] << "\n";
  }
  report(tally, GetParam(), began);
}

INSTANTIATE_TEST_SUITE_P(EveryOfferedModel, MenuRow, ::testing::ValuesIn(offeredLibraries()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// The modules window, without and with a module chosen in its list, and the preferences with
// a MIDI destination to pace; and the list of what other branches bring.
TEST(MenuRowOfTheOtherWindows, EveryActionHasAnItemEnabledAsItsRuleSaysInTheModulesWindowAndThePreferences) {
  const auto began = std::chrono::steady_clock::now();
  ShellFixture f;
  AppDelegate& d = f.launch(true);
  Tally tally;
  f.addModule("Chosen");
  d.showMyModulesWindow();
  auto* documents = dynamic_cast<DocumentShellWindows&>(d.windows()).documentController();
  QMainWindow* modules = activate(documents->myModulesWindowController()->window());
  ASSERT_TRUE(modules);
  zv::ModuleListController* list = documents->myModulesWindowController()->splitController()->moduleListController();
  ASSERT_TRUE(processEventsUntil([&] { return list->listView()->model()->rowCount() == 1; }));
  list->listView()->setFocus();
  list->listView()->clearSelection();
  Shown m{.kind = Kind::modules, .d = d, .window = modules};
  checkAll(m, "modules window", tally);
  list->listView()->setCurrentIndex(list->listView()->model()->index(0, 0));
  ASSERT_GE(list->selectedRow(), 0);
  checkAll(m, "modules window (a module chosen)", tally);

  f.fake.addDestination("Synth In", 4242);
  d.showPrefs();
  QMainWindow* prefs = activate(d.prefsWindow());
  ASSERT_TRUE(prefs);
  ASSERT_TRUE(processEventsUntil([&] { return d.prefsWindow()->transmitSpeed()->numberOfRows() > 0; }));
  checkAll(Shown{.kind = Kind::prefs, .d = d, .window = prefs}, "preferences", tally);
  for (const char* pane : {"setSpeed:", "setChunk:"}) EXPECT_EQ(tally.found[pane], 1) << pane;
  prefs->close();
  modules->close();
  for (const auto& pending : pendingAtMerge)
    std::cout << "[ pending ] " << pending.selector << ": " << pending.item << " (" << pending.branch << ")\n";
  report(tally, "modules window and preferences", began);
}

}  // namespace MenuRowTests
