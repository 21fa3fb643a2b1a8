// The row over every window the program shows: for every action the musician is given a menu
// item, a toolbar item, a pane's item or a key for, that window has an item sending it, titled
// and keyed as the table says, enabled exactly when the action's own rule says it can act and
// checked where it shows a state. One window of each kind (patch, a patch no bank holds, bank,
// backup, full reference) of every offered model, then the modules window and the preferences,
// each built once in one running program.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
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
#include "ZVAPI/Trusses/FullRefTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Librarian/BankOutlineController.h"
#include "ZVCore/UI/Librarian/PopoverPatchBrowserController.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/Pages/PageContainers.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/EditorWindows.h"
#include "Zorvane/ExtMidiController.h"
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
  /// The model and the window's sidebar title.
  std::string name;

  auto* patch() const { return dynamic_cast<zv::PatchEditorWindowController*>(editor); }
  // The library beside the editor is a browser of tabs; its first tab lists the window's own kind.
  zv::ZevudedovOutlineController* library() const {
    auto* browser = editor ? editor->shellController()->browser() : nullptr;
    if (auto* tabs = dynamic_cast<zv::PatchBrowserController*>(browser)) return tabs->patchController();
    return dynamic_cast<zv::ZevudedovOutlineController*>(browser);
  }
  /// The outline of the tab shown, which New Folder acts in; a save goes to `library()` whichever
  /// tab is shown.
  zv::ZevudedovOutlineController* shownLibrary() const {
    auto* browser = tabs();
    const int at = browser ? browser->selectedTab() : -1;
    if (!browser || at < 0 || at >= static_cast<int>(browser->tabs().size())) return library();
    return dynamic_cast<zv::ZevudedovOutlineController*>(browser->tabs()[static_cast<std::size_t>(at)].controller.data());
  }
  std::shared_ptr<zv::AnyZevudedov> object() const {
    return editor && editor->synthPath() ? module->synthEditor()->zevudedov(*editor->synthPath()) : nullptr;
  }
  bool hasMidiMaps() const { return patch() && module->midiMapSetup(*editor->synthPath()); }
  zv::PatchEditorWindowController::MidiMapMode mode() const { return patch()->midiMapMode(); }
  zv::PatchBrowserController* tabs() const {
    return editor ? dynamic_cast<zv::PatchBrowserController*>(editor->shellController()->browser()) : nullptr;
  }
  /// The bank the instrument keeps the window's patch in, if any.
  std::shared_ptr<const zv::BankTruss> bankTruss() const {
    if (!patch() || !editor->synthPath()) return nullptr;
    const auto truss = std::dynamic_pointer_cast<const zv::PatchTruss>(module->synthEditor()->truss(*editor->synthPath()));
    return truss ? module->synthEditor()->bankTruss(*truss) : nullptr;
  }
  /// Whether some bank of the instrument's holds the full window's reference part.
  bool fullRefSavable() const {
    if (kind != Kind::fullRef || !editor->synthPath()) return false;
    const auto full = std::dynamic_pointer_cast<const zv::FullRefTruss>(module->synthEditor()->truss(*editor->synthPath()));
    return full && !module->bankSlotsOrEmpty(full->refPath).empty();
  }
  /// Whether some slot of the instrument's can take what the window holds.
  bool synthSavable() const {
    if (kind == Kind::fullRef) return fullRefSavable();
    return patch() && editor->synthPath() && !module->bankSlotsOrEmpty(*editor->synthPath()).empty();
  }
  /// Whether the row also uses the items that change what the window holds (loads, saves,
  /// sheets); once per window, as each costs a file or a sheet.
  bool deep = false;
};

enum class Place { menu, toolbar, libraryMenu, pane, bankTab, partBrowser, fullSave, inputs };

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
  /// Where the item may be shown at all; everywhere in `in` when none.
  std::function<bool(const Shown&)> allowed = nullptr;
};

bool always(const Shown&) { return true; }
bool never(const Shown&) { return false; }
bool isEditor(const Shown& s) { return s.editor != nullptr; }

bool libraryFolder(const Shown& s) { return s.library() && s.library()->targetFolder(); }
bool shownLibraryFolder(const Shown& s) {
  return s.editor && s.editor->shellController()->isBrowserShown() && s.shownLibrary() && s.shownLibrary()->targetFolder();
}

std::optional<bool> modeChecked(const Shown& s, zv::PatchEditorWindowController::MidiMapMode mode) {
  return s.hasMidiMaps() && s.mode() == mode;
}

using Mode = zv::PatchEditorWindowController::MidiMapMode;

/// The windows the row opens whose first page offers a part's "Load/Save": each must keep it.
const std::set<std::string> partBrowserHomes{"DX200 Pattern", "JP8080 Performance", "NordLead2 Performance", "NordLead2X Performance"};

/// How the item that shows a part's browser begins; some add an ellipsis.
constexpr const char* partBrowserItem = "Load/Save";

bool hasPartBrowserHome(const Shown& s) { return partBrowserHomes.count(s.name) > 0; }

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
      {"createFolder:", Place::menu, "file", "New Folder", "Ctrl+Shift+N", everyWindow, shownLibraryFolder},
      {"performClose:", Place::menu, "file", "Close Window", "Ctrl+W", everyWindow, always},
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
      {"synthSaveClick:", Place::toolbar, "save", "", "", editorWindows, always, nullptr,
       [](const Shown& s) { return s.synthSavable(); }, [](const Shown& s) { return s.synthSavable(); }},
      // The library's context menu: with nothing chosen only the file manager's item acts.
      {"showInFinder:", Place::libraryMenu, "", "Show in File Manager", "", editorWindows, always},
      {"delete:", Place::libraryMenu, "", "Delete", "", editorWindows, never},
      {"copyPatchNames:", Place::libraryMenu, "", "Copy Patch Names to Clipboard", "", {Kind::bank}, never},
      {"copyParams:", Place::libraryMenu, "", "Copy Parameters to Clipboard", "", patchWindows, never},
      // The library's Banks tab, where the instrument keeps the patch in banks: a patch of a
      // bank file chosen there becomes the window's.
      {"zevudedovSelected:", Place::bankTab, "", "Banks", "", patchWindows, always, nullptr,
       [](const Shown& s) { return s.bankTruss() != nullptr; }},
      // A part's "Load/Save" browser: a file chosen goes into the part, and the part is saved
      // there as a file.
      {"zevudedovSave:", Place::partBrowser, "save", "Save to Library", "", patchWindows, always, nullptr, hasPartBrowserHome},
      {"zevudedovSelected:", Place::partBrowser, "load", "", "", patchWindows, always, nullptr, hasPartBrowserHome},
      // A full window's Save to Synth, where a bank holds its reference part: the sheet offers
      // it and where it can go.
      {"synthSaveClick:", Place::fullSave, "save", "", "", {Kind::fullRef}, always, nullptr,
       [](const Shown& s) { return s.fullRefSavable(); }},
      // The transmit speeds: a slider and a chunk size for every MIDI destination.
      {"setSpeed:", Place::pane, "speed", "", "", {Kind::prefs}, always},
      {"setChunk:", Place::pane, "chunk", "", "", {Kind::prefs}, always},
      // The MIDI inputs: a source's roles, each box checked as the preferences hold it.
      {"setPlay:", Place::inputs, "play", "Play", "", {Kind::prefs}, always},
      {"setCtrl:", Place::inputs, "control", "Control", "", {Kind::prefs}, always},
      {"setNRPN:", Place::inputs, "nrpn", "NRPN", "", {Kind::prefs}, always},
  };
  return table;
}
// clang-format on

QMenu* menuOf(AppDelegate& d, const std::string& role) {
  for (QMenu* menu : d.menus()) {
    if (menu->objectName().toStdString() == role) return menu;
  }
  return nullptr;
}

/// The menu of that role in the window's own menu bar, as the window shows it.
QMenu* barMenuOf(const QMainWindow& window, const std::string& role) {
  for (QAction* entry : window.menuBar()->actions()) {
    if (entry->menu() && entry->menu()->objectName().toStdString() == role) return entry->menu();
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

/// The pages of the window that hold a part's library browser.
std::vector<zv::PatchEditorController*> partPages(const Shown& s) {
  std::vector<zv::PatchEditorController*> pages;
  for (QWidget* w : s.window->findChildren<QWidget*>()) {
    auto* page = dynamic_cast<zv::PatchEditorController*>(zv::ViewController::controllerOf(w));
    if (page && !page->popovers().empty() && std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
  }
  return pages;
}

/// The item of a page's edit menu titled so, as the menu is made for the page.
QAction* pageMenuItem(zv::PatchEditorController& page, const std::string& title) {
  page.showMenu(page.view(), {});
  zv::BasicSysexEditorMenu* menu = page.lastMenu();
  if (!menu) return nullptr;
  for (QAction* item : menu->actions()) {
    if (item->text().toStdString() == title) return item;
  }
  return nullptr;
}

QModelIndex rowNamed(QAbstractItemModel& model, const std::string& name, const QModelIndex& parent = {}) {
  for (int r = 0; r < model.rowCount(parent); ++r) {
    const QModelIndex index = model.index(r, 0, parent);
    if (index.data().toString().toStdString() == name) return index;
  }
  return {};
}

void doubleClickRow(QTreeView& outline, const QModelIndex& index) {
  outline.scrollTo(index);
  const QPoint at = outline.visualRect(index).center();
  QTest::mouseClick(outline.viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(outline.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void writeFile(const std::filesystem::path& file, const zv::Bytes& data) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

std::optional<zv::ZVMidiSrcPref> srcPref(const zv::ZVPrefsManager& prefs, std::int32_t id) {
  std::optional<zv::ZVMidiSrcPref> found;
  prefs.output().subscribe([&](const zv::ZVPrefsManager::Output& out) { found = out.state.midiSrc(id); }).dispose();
  return found;
}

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
      if (!menuOf(s.d, row.where)) {
        fault("no menu \"" + row.where + "\"");
        return v;
      }
      QMenu* menu = barMenuOf(*s.window, row.where);
      if (!menu) {
        fault("the window's menu bar lacks its menu");
        return v;
      }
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
    case Place::bankTab: {
      zv::PatchBrowserController* browser = s.tabs();
      QTabWidget* tabs = browser ? browser->tabView() : nullptr;
      if (!tabs) return v;
      int at = -1;
      for (int k = 0; k < tabs->count(); ++k) {
        if (tabs->tabText(k).toStdString() == row.title && tabs->isTabVisible(k)) at = k;
      }
      if (at < 0) return v;
      v.found = true;
      const auto bankTruss = s.bankTruss();
      if (!bankTruss) {
        fault("shown where the instrument keeps no bank of the patch");
        return v;
      }
      if (tabs->isTabEnabled(at) != row.enabled(s)) fault(tabs->isTabEnabled(at) ? "enabled" : "greyed");
      zv::BankOutlineController* outline = browser->bankController();
      if (!outline || !outline->outlineView() || outline->manager().truss() != bankTruss) {
        fault("lists no bank of the patch's kind");
        return v;
      }
      if (!s.deep) return v;
      // A bank file put there opens to its patches; a double click on one makes it the window's.
      const auto folder = s.module->fileURL(*bankTruss);
      auto bank = zv::createBank(bankTruss);
      auto chosen = bank ? bank->patch(bank->patchCount() > 1 ? 1 : 0) : nullptr;
      if (!folder || !chosen) {
        fault("no bank to put in the tab");
        return v;
      }
      chosen->setName("Row Pick");
      bank->setPatch(bank->patchCount() > 1 ? 1 : 0, chosen);
      writeFile(*folder / "Row Bank.syx", bank->fileData());
      tabs->setCurrentIndex(at);
      auto& model = outline->model();
      QModelIndex file;
      processEventsUntil([&] { return (file = rowNamed(model, "Row Bank")).isValid(); });
      if (!file.isValid()) {
        fault("does not list a bank file put in its folder");
        tabs->setCurrentIndex(0);
        return v;
      }
      outline->outlineView()->expand(file);
      const QModelIndex pick = model.index(bank->patchCount() > 1 ? 1 : 0, 0, file);
      const auto picked = outline->wrapper(pick);
      if (!picked) {
        fault("does not open a bank file to its patches");
      } else {
        const zv::Bytes wanted = picked->zevudedov()->fileData();
        doubleClickRow(*outline->outlineView(), pick);
        if (!processEventsUntil([&] { return s.object() && s.object()->fileData() == wanted; }))
          fault("a patch chosen there is not the window's");
      }
      tabs->setCurrentIndex(0);
      return v;
    }
    case Place::partBrowser: {
      zv::PatchEditorController* firstPage = nullptr;
      zv::PopoverPatchBrowserController* first = nullptr;
      for (zv::PatchEditorController* page : partPages(s)) {
        for (const auto& [path, shown] : page->popovers()) {
          QAction* item = pageMenuItem(*page, shown->title);
          if (!item) {
            fault("no item of the page's menu shows the browser of " + path.stringPath());
            continue;
          }
          v.found = true;
          if (item->text().toStdString().rfind(partBrowserItem, 0) != 0) fault("titled \"" + item->text().toStdString() + "\"");
          if (item->isEnabled() != row.enabled(s)) fault(item->isEnabled() ? "enabled" : "greyed");
          auto* popover = dynamic_cast<zv::PopoverPatchBrowserController*>(shown);
          if (!popover) {
            fault("the browser of " + path.stringPath() + " lists no library");
            continue;
          }
          if (!first) {
            first = popover;
            firstPage = page;
          }
        }
      }
      if (!s.deep || !first) return v;
      // Shown by its item: its first tab lists the part's kind, and the part saved there is a
      // file that, chosen, goes back into the part.
      pageMenuItem(*firstPage, first->title)->trigger();
      if (!first->isViewLoaded() || !first->view()->isVisible()) {
        fault("its item does not show the browser");
        return v;
      }
      zv::ZevudedovOutlineController* outline = first->browser().patchController();
      zv::URLTree* folder = outline ? outline->targetFolder() : nullptr;
      if (!outline || !outline->outlineView() || !folder) {
        fault("the browser lists no folder");
        firstPage->dismissPresented();
        return v;
      }
      if (row.where == "save") {
        auto* save = first->view()->findChild<QPushButton*>("savePart");
        if (!save) {
          fault("no button saves the part");
        } else {
          if (save->text().toStdString() != row.title) fault("titled \"" + save->text().toStdString() + "\"");
          if (save->isEnabled() != row.enabled(s)) fault(save->isEnabled() ? "enabled" : "greyed");
          // Into an empty folder, so that no file of the part's name is asked about.
          std::error_code missing;
          for (const auto& entry : std::filesystem::directory_iterator(folder->url(), missing)) std::filesystem::remove_all(entry.path());
          processEventsUntil([&] { return outline->model().rowCount() == 0; });
          const int before = outline->model().rowCount();
          save->click();
          if (!processEventsUntil([&] { return outline->model().rowCount() > before; })) fault("saves no file of the part");
        }
      } else {
        auto& model = outline->model();
        if (model.rowCount() == 0) first->savePart();
        processEventsUntil([&] { return model.rowCount() > 0; });
        const QModelIndex file = model.index(0, 0);
        if (!file.isValid()) {
          fault("lists no file to choose");
        } else {
          int changes = 0;
          auto watch = (*s.module->synthEditor()->patchChangesOutput(*s.editor->synthPath()))
                           .subscribe([&changes](const zv::SynthEditor::PatchChangeOutput&) { ++changes; });
          changes = 0;
          doubleClickRow(*outline->outlineView(), file);
          if (!processEventsUntil([&] { return changes > 0; })) fault("a file chosen there does not go into the part");
          watch.dispose();
        }
      }
      firstPage->dismissPresented();
      return v;
    }
    case Place::fullSave: {
      zv::ToolbarItem* item = s.editor->toolbarItem(row.where);
      if (!item) return v;
      v.found = true;
      if (!s.fullRefSavable()) {
        fault("shown where no bank holds the reference part");
        return v;
      }
      if (item->action != row.selector) fault("sends \"" + item->action + "\"");
      QAbstractButton* button = item->button ? item->button->button() : nullptr;
      if (!s.deep || !button) return v;
      button->click();
      auto* sheet = s.window->findChild<zv::BasicSynthSaveController*>();
      if (!sheet || !sheet->isVisible() || !sheet->table() || sheet->table()->rowCount() == 0) {
        fault("shows no sheet of destinations");
      } else {
        for (int r = 0; r < sheet->table()->rowCount(); ++r) {
          QComboBox* menu = sheet->destinationMenu(r);
          if (!menu || menu->count() == 0) fault("offers no destination in row " + std::to_string(r));
        }
      }
      if (sheet) {
        sheet->close();
        delete sheet;
      }
      return v;
    }
    case Place::inputs: {
      PrefsWindow* prefs = s.d.prefsWindow();
      ExtMidiController* pane = prefs ? prefs->midiInputs() : nullptr;
      if (!pane || pane->numberOfRows() == 0 || !pane->midiEngineState()) return v;
      const int column = row.where == "play"      ? ExtMidiController::playColumn
                         : row.where == "control" ? ExtMidiController::controlColumn
                                                  : ExtMidiController::nrpnColumn;
      QCheckBox* box = pane->checkBox(0, column);
      if (!box) return v;
      v.found = true;
      const QTableWidgetItem* header = pane->tableView()->horizontalHeaderItem(column);
      if (!header || header->text().toStdString() != row.title) fault("headed \"" + (header ? header->text().toStdString() : "") + "\"");
      if (box->isEnabled() != row.enabled(s)) fault(box->isEnabled() ? "enabled" : "greyed");
      const std::int32_t id = pane->midiEngineState()->sources.front().id;
      auto flag = [&] {
        const auto pref = srcPref(s.d.prefsManager(), id).value_or(zv::ZVMidiSrcPref{});
        return row.where == "play" ? pref.isPlay : row.where == "control" ? pref.isCtrl : pref.withNRPN;
      };
      if (box->isChecked() != flag()) fault(box->isChecked() ? "checked" : "unchecked");
      // Each click sets the source's role, and the box shows it.
      const bool was = flag();
      for (const bool wanted : {!was, was}) {
        QCheckBox* now = pane->checkBox(0, column);
        if (!now) break;
        now->click();
        if (!processEventsUntil([&] { return flag() == wanted; })) fault("a click does not set the source's role");
        now = pane->checkBox(0, column);
        if (!now || now->isChecked() != wanted) fault("does not show the role a click set");
      }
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

std::string rowName(const Row& row) {
  switch (row.place) {
    case Place::libraryMenu: return row.selector + " (library)";
    case Place::bankTab: return row.selector + " (Banks tab)";
    case Place::partBrowser: return row.selector + " (part browser)";
    case Place::fullSave: return row.selector + " (full window)";
    default: return row.selector;
  }
}

void checkAll(const Shown& s, const std::string& where, Tally& tally) {
  ++tally.windows;
  for (const Row& row : rows()) {
    if (!row.in.count(s.kind)) continue;
    const Verdict v = check(row, s);
    if (v.found) ++tally.found[rowName(row)];
    const bool required = row.required ? row.required(s) : true;
    if (!v.found && required) tally.faults.push_back(where + ": no item sends " + rowName(row));
    if (v.found && row.allowed && !row.allowed(s)) tally.faults.push_back(where + ": " + rowName(row) + " shown where it cannot act");
    for (const auto& fault : v.faults) tally.faults.push_back(where + ": " + rowName(row) + " " + fault);
  }
}

/// Save to Library chosen with the Banks tab shown: the window's patch goes among the patches,
/// asked about there where its name is taken, and nothing is written or asked among the banks.
void checkSaveBesideTheBanks(const Shown& s, const std::string& where, Tally& tally) {
  zv::ZevudedovOutlineController* patches = s.library();
  zv::BankOutlineController* banks = s.tabs() ? s.tabs()->bankController() : nullptr;
  const auto object = s.object();
  QMenu* menu = menuOf(s.d, "file");
  if (!patches || !banks || !object || !menu || !patches->targetFolder() || !banks->manager().url()) return;
  const std::string name = zv::escapedName(*object) + ".syx";
  const std::filesystem::path file = patches->targetFolder()->url() / name;
  const std::filesystem::path amongBanks = *banks->manager().url() / name;
  const bool bankThere = std::filesystem::exists(amongBanks);
  const auto fault = [&](const std::string& what) { tally.faults.push_back(where + ": Save to Library beside the Banks tab " + what); };
  Q_EMIT menu->aboutToShow();
  QAction* item = itemIn(menu, "quickSave:");
  if (!item || !item->isEnabled()) return;
  item->trigger();
  if (QMessageBox* asked = patches->presentedAlert()) {
    asked->close();
  } else if (!processEventsUntil([&] { return std::filesystem::exists(file); })) {
    fault("writes no file among the patches");
  }
  if (QMessageBox* asked = banks->presentedAlert()) {
    fault("asks among the banks: " + asked->text().toStdString());
    asked->close();
  }
  if (!bankThere && std::filesystem::exists(amongBanks)) fault("writes the patch among the banks");
}

/// Makes the window the one the musician works in, with its keys and the menus' focus.
QMainWindow* activate(QMainWindow* window) {
  if (!window) return nullptr;
  QApplication::setActiveWindow(window);
  QApplication::processEvents();
  return QApplication::activeWindow() == window ? window : nullptr;
}

/// Closes the window by Close Window's key, as the musician does; answers whether it went.
bool closeByKey(QMainWindow* window) {
  QWidget* keys = window->focusWidget() ? window->focusWidget() : window;
  QTest::keyClick(keys, Qt::Key_W, Qt::ControlModifier);
  if (processEventsUntil([&] { return !window->isVisible(); })) return true;
  window->close();
  return false;
}

/// Another module's window open beside the ones the row looks at: after it was worked in,
/// each window's module menu still names the window's own module.
struct OtherWindow {
  static constexpr const char* name = "Elsewhere";
  QMainWindow* window = nullptr;

  void check(const Shown& s, const std::string& own, const std::string& where, Tally& tally) const {
    QWidget* focus = QApplication::focusWidget();
    if (!window || !activate(window)) {
      tally.faults.push_back(where + ": the other module's window is not shown");
      return;
    }
    processEventsUntil([&] {
      QMenu* other = barMenuOf(*window, "module");
      return other && other->title() == name;
    });
    QMenu* mine = barMenuOf(*s.window, "module");
    const std::string title = mine ? mine->title().toStdString() : "";
    if (title != own) tally.faults.push_back(where + ": the module menu reads \"" + title + "\" after " + name + "'s window was worked in");
    activate(s.window);
    if (focus) focus->setFocus();
  }
};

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
  // A window of another module of the library's, open throughout.
  OtherWindow other;
  for (const auto& model : Zorvane::testing::offeredModels()) {
    if (model.library != GetParam()) continue;
    const std::string uuid = f.addModule(OtherWindow::name, model.truss->productId());
    std::shared_ptr<zv::SynthModule> module;
    processEventsUntil([&] {
      module = f.manager().state().module(uuid);
      return module && module->synthEditor()->loaded().value();
    });
    const auto kinds = module ? kindsOf(*module) : std::vector<std::pair<Kind, zv::IndexPath>>{};
    if (kinds.empty()) break;
    d.windows().showModuleWindow(module, kinds.front().second);
    auto* shown = dynamic_cast<ShellModuleWindow*>(documents->windows().windowController(module, kinds.front().second));
    other.window = shown ? activate(qobject_cast<QMainWindow*>(shown->window())) : nullptr;
    break;
  }
  ASSERT_TRUE(other.window) << "no window of another module";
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
      Shown s{.kind = kind,
              .d = d,
              .window = window,
              .editor = &shown->controller(),
              .module = module,
              .name = model.name + " " + module->truss().title(at),
              .deep = true};
      // Where a window that has just become key has its focus.
      s.editor->shellController()->view()->setFocus();
      checkAll(s, where, tally);
      other.check(s, model.name, where, tally);
      s.deep = false;
      s.editor->shellController()->view()->setFocus();
      if (auto* patch = s.patch(); patch && s.hasMidiMaps()) {
        patch->setMidiMapModeOverview();
        checkAll(s, where + " (overview)", tally);
        patch->toggleMidiMapLearn();
        patch->toggleMidiMapLearn();
        checkAll(s, where + " (learning)", tally);
        patch->setMidiMapModeOff();
      }
      // Beside the Banks tab the window's items still act as their rules say, the save among
      // the window's own kind.
      if (zv::PatchBrowserController* tabs = s.tabs(); tabs && s.bankTruss()) {
        tabs->selectTab(1);
        checkAll(s, where + " (Banks tab shown)", tally);
        checkSaveBesideTheBanks(s, where, tally);
        tabs->selectTab(0);
      }
      if (s.patch()) {
        s.editor->performAction("initialize:", nullptr);
        checkAll(s, where + " (after an edit)", tally);
      }
      if (!closeByKey(window)) tally.faults.push_back(where + ": Close Window's key leaves the window open");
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
    if (row.place == Place::toolbar || row.place == Place::bankTab || row.place == Place::partBrowser || row.place == Place::fullSave)
      std::cout << "[ menu row ] " << rowName(row) << " met " << tally.found[rowName(row)] << "\n";
  }
  other.window->close();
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
  // The module chosen in the list is the one the window works with, also once a window of
  // another module was worked in.
  OtherWindow other;
  const std::string elsewhere = f.addModule(OtherWindow::name);
  std::shared_ptr<zv::SynthModule> module;
  ASSERT_TRUE(processEventsUntil([&] {
    module = f.manager().state().module(elsewhere);
    return module && module->synthEditor()->loaded().value();
  }));
  d.windows().showModuleWindow(module, {0, 1});
  auto* shown = documents->windows().windowController(module, {0, 1});
  other.window = shown ? qobject_cast<QMainWindow*>(shown->window()) : nullptr;
  other.check(m, "Synth", "modules window", tally);
  list->listView()->setCurrentIndex(list->listView()->model()->index(0, 0));
  ASSERT_GE(list->selectedRow(), 0);
  checkAll(m, "modules window (a module chosen)", tally);
  other.check(m, "Chosen", "modules window (a module chosen)", tally);

  f.fake.addDestination("Synth In", 4242);
  f.fake.addSource("Keys Out", 4343);
  d.showPrefs();
  QMainWindow* prefs = activate(d.prefsWindow());
  ASSERT_TRUE(prefs);
  ASSERT_TRUE(processEventsUntil(
      [&] { return d.prefsWindow()->transmitSpeed()->numberOfRows() > 0 && d.prefsWindow()->midiInputs()->numberOfRows() > 0; }));
  checkAll(Shown{.kind = Kind::prefs, .d = d, .window = prefs, .deep = true}, "preferences", tally);
  for (const char* pane : {"setSpeed:", "setChunk:", "setPlay:", "setCtrl:", "setNRPN:"}) EXPECT_EQ(tally.found[pane], 1) << pane;
  EXPECT_TRUE(closeByKey(prefs)) << "Close Window's key leaves the preferences open";
  ASSERT_TRUE(activate(modules));
  EXPECT_TRUE(closeByKey(modules)) << "Close Window's key leaves the modules window open";
  other.window->close();
  report(tally, "modules window and preferences", began);
}

}  // namespace MenuRowTests
