// The File, Edit and module menus as a musician uses them in the program's own windows: each
// item reaches what takes it from wherever the focus is, by the menu and by its key.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "TestPaths.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Editor/Zevudedov.h"
#include "ZVCore/Midi/SysexAccumulator.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Librarian/BankOutlineController.h"
#include "ZVCore/UI/Library/PatchBrowserController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/ScalingTextField.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/MidiMapController.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/ZVCheckbox.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabeledControl.h"
#include "Zorvane/AppDelegate.h"
#include "Zorvane/DocumentWindows.h"
#include "Zorvane/EditorSetupMenu.h"
#include "Zorvane/EditorWindows.h"
#include "Zorvane/TransmitSpeedPrefController.h"

namespace ShellMenusTests {

using namespace Zorvane;
using Zorvane::testing::ShellFixture;
using zv::testing::processEventsUntil;
namespace fs = std::filesystem;

namespace {

/// What the file choosers answer, and what they were asked.
struct Choosers {
  std::optional<fs::path> saveTo;
  std::optional<fs::path> openFrom;
  std::vector<zv::FilePrompt::SaveRequest> saveAsked;
};

class AnsweringSavePanel final : public zv::FilePrompt {
 public:
  explicit AnsweringSavePanel(std::shared_ptr<Choosers> choosers) : choosers_(std::move(choosers)) {}
  void promptSave(QWidget*, const SaveRequest& request, std::function<void(std::optional<fs::path>)> done) override {
    choosers_->saveAsked.push_back(request);
    done(choosers_->saveTo);
  }

 private:
  std::shared_ptr<Choosers> choosers_;
};

zv::Bytes fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return zv::Bytes(std::istreambuf_iterator<char>(in), {});
}

/// The program on a desktop with one module and its windows opened through the Window menu.
struct Desk {
  std::shared_ptr<Choosers> choosers = std::make_shared<Choosers>();
  ShellFixture f;
  AppDelegate* d = nullptr;
  std::string uuid;

  explicit Desk(const std::string& moduleId = "omberly.dx7") {
    f.dialogs = DocumentShellWindows::Dialogs{
        .savePanel = std::make_shared<AnsweringSavePanel>(choosers),
        .openPanel = [answers = choosers](QWidget*, std::function<void(std::optional<fs::path>)> done) { done(answers->openFrom); }};
    d = &f.launch(true);
    uuid = f.addModule("Studio", moduleId);
    processEventsUntil([&] {
      const auto module = f.manager().state().module(uuid);
      return module && module->synthEditor()->loaded().value();
    });
    processEventsUntil([&] { return !d->moduleMenuItems().empty(); });
  }

  zv::SynthModule& module() const { return *f.manager().state().module(uuid); }
  zv::SynthEditor& editor() const { return *module().synthEditor(); }

  /// Opens the module's window of that sidebar item, makes it the key window and answers its
  /// controller.
  zv::EditorWindowController* open(const std::string& item) {
    QMenu* submenu = d->moduleMenuItems().front()->menu();
    for (QAction* action : submenu->actions()) {
      if (action->text().toStdString() == item) action->trigger();
    }
    const QString title = QString::fromStdString(item) + QString::fromUtf8(" \u2014 Studio");
    QMainWindow* window = nullptr;
    processEventsUntil([&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* main = qobject_cast<QMainWindow*>(w);
        if (main && main->isVisible() && main->windowTitle() == title) window = main;
      }
      return window != nullptr;
    });
    if (!window) return nullptr;
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) return nullptr;
    auto* shown = dynamic_cast<ShellModuleWindow*>(d->windows().keyEditorWindow());
    return shown ? &shown->controller() : nullptr;
  }

  QMenu* menu(const char* role) const {
    for (QMenu* m : d->menus()) {
      if (m->objectName() == role) return m;
    }
    return nullptr;
  }
};

QAction* itemOf(QMenu* menu, const std::string& action) {
  if (!menu) return nullptr;
  for (QAction* item : menu->actions()) {
    if (zv::ActionDispatch::actionName(item) == action) return item;
  }
  return nullptr;
}

/// The item as the menu shows it when it opens.
QAction* shown(QMenu* menu, const std::string& action) {
  if (menu) Q_EMIT menu->aboutToShow();
  return itemOf(menu, action);
}

/// "on", "off" or "missing", as the menu shows the item when it opens.
std::string stateOf(QMenu* menu, const std::string& action) {
  const QAction* item = shown(menu, action);
  return !item ? "missing" : item->isEnabled() ? "on" : "off";
}

/// Chooses the item as from the open menu; false when it is missing or greyed.
bool choose(QMenu* menu, const std::string& action) {
  QAction* item = shown(menu, action);
  if (!item || !item->isEnabled()) return false;
  item->trigger();
  return true;
}

/// Types the key where the focus is, as the keyboard would.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
  QWidget* to = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  QTest::keyClick(to, Qt::Key(key), modifiers);
}

// The library beside the editor is a browser of tabs; its first tab lists the window's own kind.
zv::ZevudedovOutlineController* library(const zv::EditorWindowController& window) {
  auto* browser = window.shellController()->browser();
  if (auto* tabs = dynamic_cast<zv::PatchBrowserController*>(browser)) return tabs->patchController();
  return dynamic_cast<zv::ZevudedovOutlineController*>(browser);
}

QAbstractButton* button(QMessageBox* box, const char* text) {
  for (QAbstractButton* b : box->buttons()) {
    if (b->text() == text) return b;
  }
  return nullptr;
}

const zv::SynthPath voicePath{zv::sp::patch};
const zv::SynthPath algoPath{zv::sp::algo};

void setAlgorithm(zv::SynthEditor& editor, int value) {
  editor.changePatch(voicePath, zv::PatchChange::paramsChange(zv::SynthPathInts{{algoPath, value}}), true);
}

std::optional<int> algorithm(const zv::SynthEditor& editor) { return editor.patch(voicePath)->value(algoPath); }

}  // namespace

// New Folder makes "untitled folder" in the library; chosen there, Save to Library (Ctrl+S,
// with the page in focus) writes the voice into it, and saving again under a name that is
// taken asks first: the file changes only on "Overwrite".
TEST(FileMenu, NewFolderThenSaveToLibraryIntoItAskingBeforeOverwriting) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  zv::ZevudedovOutlineController* outline = library(*window);
  ASSERT_TRUE(outline && window->url());
  const fs::path folder = *window->url() / "untitled folder";

  ASSERT_TRUE(choose(desk.menu("file"), "createFolder:"));
  ASSERT_TRUE(processEventsUntil([&] { return fs::is_directory(folder) && outline->model().nodeAt(folder); }));
  const QModelIndex row = outline->model().indexOf(outline->model().nodeAt(folder));
  outline->outlineView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ASSERT_EQ(outline->targetFolder(), outline->model().nodeAt(folder));

  const auto voice = desk.editor().zevudedov(voicePath);
  ASSERT_TRUE(voice);
  const fs::path file = folder / (zv::escapedName(*voice) + ".syx");
  window->shellController()->view()->setFocus();
  press(Qt::Key_S);
  ASSERT_TRUE(processEventsUntil([&] { return fs::exists(file); }));
  EXPECT_EQ(fileBytes(file), voice->fileData());

  setAlgorithm(desk.editor(), 9);
  const zv::Bytes changed = desk.editor().zevudedov(voicePath)->fileData();
  ASSERT_NE(changed, fileBytes(file));
  ASSERT_TRUE(choose(desk.menu("file"), "quickSave:"));
  QMessageBox* question = outline->presentedAlert();
  ASSERT_TRUE(question);
  EXPECT_EQ(question->text().toStdString(), "Overwrite \"" + zv::escapedName(*voice) + "\"?");
  EXPECT_NE(fileBytes(file), changed);
  ASSERT_TRUE(button(question, "Overwrite"));
  button(question, "Overwrite")->click();
  EXPECT_TRUE(processEventsUntil([&] { return fileBytes(file) == changed; }));

  // The Delete key in the library asks before the chosen folder goes to the Trash.
  outline->outlineView()->setFocus();
  outline->outlineView()->selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  EXPECT_EQ(stateOf(desk.menu("edit"), "delete:"), "on");
  QTest::keyClick(outline->outlineView(), Qt::Key_Delete);
  ASSERT_TRUE(processEventsUntil([&] { return outline->presentedAlert() && outline->presentedAlert() != question; }));
  EXPECT_EQ(outline->presentedAlert()->text().toStdString(),
            "Are you sure you want to move the folder \"untitled folder\" and all of its contents to the Trash?");
  outline->presentedAlert()->close();
  EXPECT_TRUE(fs::is_directory(folder));
  window->window()->close();
}

namespace {

/// The row of that name among the rows under `parent`.
QModelIndex libraryRow(zv::ZevudedovOutlineController& outline, const std::string& name, const QModelIndex& parent = {}) {
  auto& model = outline.model();
  for (int r = 0; r < model.rowCount(parent); ++r) {
    const QModelIndex index = model.index(r, 0, parent);
    if (index.data().toString().toStdString() == name) return index;
  }
  return {};
}

/// A click on the row's name, as the musician chooses it; none on the row chosen already, where
/// a click starts editing its name.
void clickRow(zv::ZevudedovOutlineController& outline, const QModelIndex& row) {
  zv::MyOutlineView& view = *outline.outlineView();
  if (view.currentIndex() == row && view.selectionModel()->selectedRows() == QModelIndexList{row}) return;
  view.scrollTo(row);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(row).center());
}

/// A click on the arrow before a folder's row, which opens or closes it.
void clickArrow(zv::ZevudedovOutlineController& outline, const QModelIndex& row) {
  zv::MyOutlineView& view = *outline.outlineView();
  view.scrollTo(row);
  const QRect rect = view.visualRect(row);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(rect.x() - view.indentation() / 2, rect.center().y()));
}

/// F2 on the chosen row, the name typed over, and Return.
void renameWithF2(zv::ZevudedovOutlineController& outline, const std::string& name) {
  zv::MyOutlineView& view = *outline.outlineView();
  view.setFocus();
  QTest::keyClick(&view, Qt::Key_F2);
  auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_TRUE(field) << "F2 opens no name field";
  field->selectAll();
  QTest::keyClicks(field, QString::fromStdString(name));
  QTest::keyClick(field, Qt::Key_Return);
}

/// The names of the rows under `parent`, in order.
std::vector<std::string> rowNames(zv::ZevudedovOutlineController& outline, const QModelIndex& parent) {
  std::vector<std::string> names;
  for (int r = 0; r < outline.model().rowCount(parent); ++r)
    names.push_back(outline.model().index(r, 0, parent).data().toString().toStdString());
  return names;
}

}  // namespace

// A folder made by New Folder and renamed at once with F2 takes the voice that Ctrl+S saves
// into it while it is chosen: opened by its arrow it lists the file, and it goes on doing so
// through a second save, a rename of the folder that holds it and the file's move to the Trash.
TEST(FileMenu, ANewFolderRenamedAtOnceListsTheVoicesSavedIntoIt) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  zv::ZevudedovOutlineController* outline = library(*window);
  ASSERT_TRUE(outline && window->url());
  const fs::path library = *window->url();

  ASSERT_TRUE(choose(desk.menu("file"), "createFolder:"));
  ASSERT_TRUE(processEventsUntil([&] { return libraryRow(*outline, "untitled folder").isValid(); }));
  clickRow(*outline, libraryRow(*outline, "untitled folder"));
  renameWithF2(*outline, "Leads");
  ASSERT_TRUE(
      processEventsUntil([&] { return libraryRow(*outline, "Leads").isValid() && !libraryRow(*outline, "untitled folder").isValid(); }));
  ASSERT_TRUE(fs::is_directory(library / "Leads"));

  clickRow(*outline, libraryRow(*outline, "Leads"));
  const auto voice = desk.editor().zevudedov(voicePath);
  ASSERT_TRUE(voice);
  const std::string first = zv::escapedName(*voice);
  press(Qt::Key_S);
  ASSERT_TRUE(processEventsUntil([&] { return fs::exists(library / "Leads" / (first + ".syx")); }));
  QApplication::processEvents();

  QModelIndex leads = libraryRow(*outline, "Leads");
  clickArrow(*outline, leads);
  QApplication::processEvents();
  leads = libraryRow(*outline, "Leads");
  ASSERT_TRUE(leads.isValid());
  EXPECT_TRUE(outline->outlineView()->isExpanded(leads));
  EXPECT_EQ(rowNames(*outline, leads), std::vector<std::string>{first});

  // A second voice, saved with the folder still chosen, joins the first.
  desk.editor().changePatch(voicePath, zv::PatchChange::nameChange({}, "Second"), true);
  clickRow(*outline, leads);
  press(Qt::Key_S);
  ASSERT_TRUE(processEventsUntil([&] { return fs::exists(library / "Leads" / "Second.syx"); }));
  EXPECT_TRUE(processEventsUntil([&] {
    return rowNames(*outline, libraryRow(*outline, "Leads")) == std::vector<std::string>{first, "Second"};
  })) << ::testing::PrintToString(rowNames(*outline, libraryRow(*outline, "Leads")));

  // The folder renamed with its files in it keeps them, closed and opened again.
  clickRow(*outline, libraryRow(*outline, "Leads"));
  renameWithF2(*outline, "Bright Leads");
  ASSERT_TRUE(
      processEventsUntil([&] { return libraryRow(*outline, "Bright Leads").isValid() && !libraryRow(*outline, "Leads").isValid(); }));
  QModelIndex bright = libraryRow(*outline, "Bright Leads");
  if (!outline->outlineView()->isExpanded(bright)) clickArrow(*outline, bright);
  QApplication::processEvents();
  bright = libraryRow(*outline, "Bright Leads");
  EXPECT_EQ(rowNames(*outline, bright), (std::vector<std::string>{first, "Second"}));

  // Moved to the Trash, the first file leaves the folder's rows; the second stays.
  const QModelIndex gone = libraryRow(*outline, first, bright);
  ASSERT_TRUE(gone.isValid());
  clickRow(*outline, gone);
  QTest::keyClick(outline->outlineView(), Qt::Key_Delete);
  ASSERT_TRUE(processEventsUntil([&] { return outline->presentedAlert() != nullptr; }));
  QAbstractButton* move = button(outline->presentedAlert(), "Move to Trash");
  ASSERT_TRUE(move);
  move->click();
  EXPECT_TRUE(processEventsUntil([&] { return !fs::exists(library / "Bright Leads" / (first + ".syx")); }));
  EXPECT_TRUE(
      processEventsUntil([&] { return rowNames(*outline, libraryRow(*outline, "Bright Leads")) == std::vector<std::string>{"Second"}; }));
  window->window()->close();
}

// New Folder chooses the folder it made: made inside the chosen "Leads 2" (not opened yet), that
// folder opens to show it, and F2 straight after names the new folder, not "Leads 2".
TEST(FileMenu, NewFolderChoosesTheFolderItMadeSoF2NamesIt) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  zv::ZevudedovOutlineController* outline = library(*window);
  ASSERT_TRUE(outline && window->url());
  const fs::path library = *window->url();
  fs::create_directories(library / "Leads 2");
  QModelIndex leads;
  ASSERT_TRUE(processEventsUntil([&] { return (leads = libraryRow(*outline, "Leads 2")).isValid(); }));
  clickRow(*outline, leads);

  press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_TRUE(fs::is_directory(library / "Leads 2" / "untitled folder"));
  leads = libraryRow(*outline, "Leads 2");
  EXPECT_TRUE(outline->outlineView()->isExpanded(leads));
  const zv::URLTree* chosen = outline->selectedItem();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->url(), library / "Leads 2" / "untitled folder");

  renameWithF2(*outline, "Pads");
  EXPECT_TRUE(processEventsUntil([&] { return fs::is_directory(library / "Leads 2" / "Pads"); }));
  EXPECT_FALSE(fs::exists(library / "Pads"));
  EXPECT_FALSE(fs::exists(library / "Leads 2" / "untitled folder"));
  window->window()->close();
}

// A folder renamed with F2 and Return stays chosen once the library has listed it again, so
// Ctrl+S straight after saves into it, not into the library folder; a voice file renamed so
// stays chosen too.
TEST(FileMenu, ARenamedItemStaysChosenAndSaveToLibraryGoesThere) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  zv::ZevudedovOutlineController* outline = library(*window);
  ASSERT_TRUE(outline && window->url());
  const fs::path library = *window->url();
  fs::create_directories(library / "Brass");
  ASSERT_TRUE(processEventsUntil([&] { return libraryRow(*outline, "Brass").isValid(); }));
  clickRow(*outline, libraryRow(*outline, "Brass"));
  renameWithF2(*outline, "Horns");
  ASSERT_TRUE(processEventsUntil([&] { return libraryRow(*outline, "Horns").isValid() && !libraryRow(*outline, "Brass").isValid(); }));
  ASSERT_TRUE(outline->selectedItem());
  EXPECT_EQ(outline->selectedItem()->url(), library / "Horns");

  const std::string voice = zv::escapedName(*desk.editor().zevudedov(voicePath));
  press(Qt::Key_S);
  EXPECT_TRUE(processEventsUntil([&] { return fs::exists(library / "Horns" / (voice + ".syx")); }));
  EXPECT_FALSE(fs::exists(library / (voice + ".syx")));

  QModelIndex horns = libraryRow(*outline, "Horns");
  outline->outlineView()->expand(horns);
  QModelIndex file;
  ASSERT_TRUE(processEventsUntil([&] { return (file = libraryRow(*outline, voice, libraryRow(*outline, "Horns"))).isValid(); }));
  clickRow(*outline, file);
  renameWithF2(*outline, "Tuba");
  ASSERT_TRUE(processEventsUntil([&] { return libraryRow(*outline, "Tuba", libraryRow(*outline, "Horns")).isValid(); }));
  ASSERT_TRUE(outline->selectedItem());
  EXPECT_EQ(outline->selectedItem()->url(), library / "Horns" / "Tuba.syx");
  window->window()->close();
}

// While the library is hidden by the window's toggle, New Folder is greyed and its key makes no
// folder out of sight; shown again, it makes one.
TEST(FileMenu, NewFolderIsGreyedWhileTheLibraryIsHidden) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window && window->url());
  const fs::path folder = *window->url() / "untitled folder";
  auto* item = window->toolbarItem("toggles");
  auto* toggles = item ? dynamic_cast<zv::ZVSegmentedControl*>(item->view.data()) : nullptr;
  ASSERT_TRUE(toggles);
  const int browser = window->shellController()->browserToggleIndex();
  ASSERT_TRUE(window->shellController()->isBrowserShown());
  toggles->clickSegment(browser);
  ASSERT_FALSE(window->shellController()->isBrowserShown());
  window->shellController()->view()->setFocus();

  EXPECT_EQ(stateOf(desk.menu("file"), "createFolder:"), "off");
  press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::processEvents();
  EXPECT_FALSE(fs::exists(folder));

  toggles->clickSegment(browser);
  ASSERT_TRUE(window->shellController()->isBrowserShown());
  EXPECT_EQ(stateOf(desk.menu("file"), "createFolder:"), "on");
  press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_TRUE(fs::is_directory(folder));
  window->window()->close();
}

// With the Banks tab shown, as after a voice chosen there, Save to Library (Ctrl+S in the bank
// outline, or the menu) writes the voice among the voices, and shows them: the bank of the
// voice's name in the bank folder keeps every byte, and no voice joins the banks.
TEST(FileMenu, SaveToLibraryBesideTheBanksTabWritesAmongTheVoices) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  auto* browser = dynamic_cast<zv::PatchBrowserController*>(window->shellController()->browser());
  ASSERT_TRUE(browser && browser->bankController() && browser->tabView());
  zv::ZevudedovOutlineController* voices = library(*window);
  zv::BankOutlineController* banks = browser->bankController();
  const auto bankTruss = std::dynamic_pointer_cast<const zv::BankTruss>(banks->manager().truss());
  ASSERT_TRUE(bankTruss && banks->manager().url() && window->url());
  const fs::path bankFolder = *banks->manager().url();
  const fs::path voiceFolder = *window->url();

  // A bank whose second voice is named as the bank file.
  auto bank = zv::createBank(bankTruss);
  auto brass = bank->patch(1);
  brass->setName("Brass");
  bank->setPatch(1, brass);
  const zv::Bytes bankBytes = bank->fileData();
  fs::create_directories(bankFolder);
  std::ofstream(bankFolder / "Brass.syx", std::ios::binary)
      .write(reinterpret_cast<const char*>(bankBytes.data()), static_cast<std::streamsize>(bankBytes.size()));

  browser->tabView()->setCurrentIndex(1);
  QModelIndex file;
  ASSERT_TRUE(processEventsUntil([&] { return (file = libraryRow(*banks, "Brass")).isValid(); }));
  banks->outlineView()->expand(file);
  const QModelIndex pick = banks->model().index(1, 0, file);
  ASSERT_EQ(pick.data().toString().toStdString(), "Brass");
  banks->outlineView()->scrollTo(pick);
  const QPoint at = banks->outlineView()->visualRect(pick).center();
  QTest::mouseClick(banks->outlineView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(banks->outlineView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  ASSERT_TRUE(processEventsUntil([&] { return desk.editor().zevudedov(voicePath)->name() == "Brass"; }));
  const zv::Bytes voice = desk.editor().zevudedov(voicePath)->fileData();

  // The musician is still in the bank outline; Save to Library is there for the voice.
  banks->outlineView()->setFocus();
  EXPECT_EQ(stateOf(desk.menu("file"), "quickSave:"), "on");
  press(Qt::Key_S);
  ASSERT_TRUE(processEventsUntil([&] { return fs::exists(voiceFolder / "Brass.syx"); }));
  EXPECT_EQ(fileBytes(voiceFolder / "Brass.syx"), voice);
  EXPECT_EQ(fileBytes(bankFolder / "Brass.syx"), bankBytes);
  EXPECT_FALSE(banks->presentedAlert());
  EXPECT_EQ(browser->selectedTab(), 0) << "the voices, where the file went, are shown";
  EXPECT_TRUE(processEventsUntil([&] { return libraryRow(*voices, "Brass").isValid(); }));

  // From the menu with the Banks tab shown again: the voice's own file is the one asked about.
  browser->tabView()->setCurrentIndex(1);
  ASSERT_TRUE(choose(desk.menu("file"), "quickSave:"));
  EXPECT_FALSE(banks->presentedAlert());
  ASSERT_TRUE(voices->presentedAlert());
  EXPECT_EQ(voices->presentedAlert()->text().toStdString(), "Overwrite \"Brass\"?");
  button(voices->presentedAlert(), "Cancel")->click();

  // Handed to the bank outline itself, a voice is not written among the banks.
  banks->save(*desk.editor().zevudedov(voicePath));
  QApplication::processEvents();
  EXPECT_EQ(fileBytes(bankFolder / "Brass.syx"), bankBytes);
  std::vector<std::string> inBanks;
  for (const auto& entry : fs::directory_iterator(bankFolder)) inBanks.push_back(entry.path().filename().string());
  EXPECT_EQ(inBanks, std::vector<std::string>{"Brass.syx"});
  window->window()->close();
}

// A row right-clicked is the target of its context menu's items only: after the menu is
// dismissed with Escape, Edit > Delete, Ctrl+S and New Folder act on the selection (a voice in
// the library folder), not on the folder right-clicked before.
TEST(EditMenu, AfterADismissedContextMenuTheCommandsActOnTheSelection) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  zv::ZevudedovOutlineController* outline = library(*window);
  ASSERT_TRUE(outline && window->url());
  const fs::path folder = *window->url();
  // The voice first: the folder made next is chosen, and a save would go into it.
  ASSERT_TRUE(choose(desk.menu("file"), "quickSave:"));
  ASSERT_TRUE(choose(desk.menu("file"), "createFolder:"));
  const std::string first = zv::escapedName(*desk.editor().zevudedov(voicePath));
  ASSERT_TRUE(
      processEventsUntil([&] { return libraryRow(*outline, first).isValid() && libraryRow(*outline, "untitled folder").isValid(); }));

  zv::MyOutlineView& view = *outline->outlineView();
  const auto rightClick = [&](const std::string& name) {
    const QModelIndex row = libraryRow(*outline, name);
    const QPoint at = view.visualRect(row).center();
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &menuEvent);
    QTest::mouseRelease(view.viewport(), Qt::RightButton, Qt::NoModifier, at);
    return processEventsUntil([&] { return outline->contextMenu()->isVisible(); });
  };
  const auto backToTheWindow = [&] {
    QApplication::processEvents();
    if (QApplication::activeWindow() != window->window()) QApplication::setActiveWindow(window->window());
    view.setFocus();
  };
  clickRow(*outline, libraryRow(*outline, first));

  // The menu's own Delete acts on the folder right-clicked, not on the selected voice.
  ASSERT_TRUE(rightClick("untitled folder"));
  QAction* remove = nullptr;
  for (QAction* item : outline->contextMenu()->actions()) {
    if (item->text() == "Delete") remove = item;
  }
  ASSERT_TRUE(remove && remove->isEnabled());
  QTest::mouseClick(outline->contextMenu(), Qt::LeftButton, Qt::NoModifier, outline->contextMenu()->actionGeometry(remove).center());
  ASSERT_TRUE(processEventsUntil([&] { return outline->presentedAlert() != nullptr; }));
  EXPECT_EQ(outline->presentedAlert()->text().toStdString(),
            "Are you sure you want to move the folder \"untitled folder\" and all of its contents to the Trash?");
  button(outline->presentedAlert(), "Cancel")->click();
  backToTheWindow();

  ASSERT_TRUE(rightClick("untitled folder"));
  QTest::keyClick(outline->contextMenu(), Qt::Key_Escape);
  ASSERT_TRUE(processEventsUntil([&] { return !outline->contextMenu()->isVisible(); }));
  backToTheWindow();

  ASSERT_TRUE(choose(desk.menu("edit"), "delete:"));
  ASSERT_TRUE(processEventsUntil([&] { return outline->presentedAlert() != nullptr; }));
  EXPECT_EQ(outline->presentedAlert()->text().toStdString(), "Are you sure you want to move the file \"" + first + ".syx\" to the Trash?");
  button(outline->presentedAlert(), "Cancel")->click();
  backToTheWindow();

  desk.editor().changePatch(voicePath, zv::PatchChange::nameChange({}, "Second"), true);
  press(Qt::Key_S);
  EXPECT_TRUE(processEventsUntil([&] { return fs::exists(folder / "Second.syx"); }));
  EXPECT_FALSE(fs::exists(folder / "untitled folder" / "Second.syx"));

  ASSERT_TRUE(choose(desk.menu("file"), "createFolder:"));
  EXPECT_TRUE(processEventsUntil([&] { return fs::is_directory(folder / "untitled folder 2"); }));
  EXPECT_FALSE(fs::exists(folder / "untitled folder" / "untitled folder"));
  EXPECT_TRUE(fs::exists(folder / (first + ".syx")));
  window->window()->close();
}

// Save a Copy… (Ctrl+Shift+S) asks where, starting in the window's library folder with the
// voice's name, and writes the voice there under the chosen name; Open… (Ctrl+O) brings that
// file back into the window after later edits, and a file of another kind gets the alert.
TEST(FileMenu, SaveACopyWritesAFileThatOpenBringsBack) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  setAlgorithm(desk.editor(), 7);
  const std::string before = desk.editor().zevudedov(voicePath)->name();
  const fs::path copy = desk.f.home.root() / "Lead 1.syx";
  desk.choosers->saveTo = copy;
  press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  ASSERT_EQ(desk.choosers->saveAsked.size(), 1u);
  EXPECT_EQ(desk.choosers->saveAsked[0].proposedName, zv::escapedName(before));
  EXPECT_EQ(desk.choosers->saveAsked[0].folder, *window->url());
  ASSERT_TRUE(fs::exists(copy));
  auto saved = zv::createZevudedov(desk.editor().truss(voicePath), fileBytes(copy));
  EXPECT_EQ(saved->name(), "Lead 1");

  setAlgorithm(desk.editor(), 2);
  ASSERT_EQ(algorithm(desk.editor()), 2);
  desk.choosers->openFrom = copy;
  press(Qt::Key_O);
  EXPECT_TRUE(processEventsUntil([&] { return algorithm(desk.editor()) == 7; }));
  EXPECT_EQ(desk.editor().zevudedov(voicePath)->name(), "Lead 1");

  const fs::path bank = desk.f.home.root() / "Bank.syx";
  {
    const zv::Bytes data = desk.editor().zevudedov({zv::sp::bank})->fileData();
    std::ofstream(bank, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }
  desk.choosers->openFrom = bank;
  ASSERT_TRUE(choose(desk.menu("file"), "openDocument:"));
  auto* documents = dynamic_cast<DocumentShellWindows&>(desk.d->windows()).documentController();
  ASSERT_TRUE(processEventsUntil([&] { return documents->presentedAlert() != nullptr; }));
  EXPECT_EQ(documents->presentedAlert()->text().toStdString(), "Invalid Sysex File");
  EXPECT_EQ(algorithm(desk.editor()), 7);
  documents->presentedAlert()->close();
  window->window()->close();
}

// Open… of a bank file into a bank window, once "Overwrite" is chosen, puts the bank there
// under the file's name, as its library's Load does: the name field shows it, and it is the
// name the bank keeps.
TEST(FileMenu, OpenOfABankFileIntoABankWindowTakesTheFilesName) {
  struct Case {
    const char* model;
    const char* window;
    zv::SynthPath path;
  };
  const Case cases[] = {{"omberly.dx7", "Voice Bank", {zv::sp::bank}}, {"velkor.d50", "Patch Bank", {zv::sp::bank}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.model);
    Desk desk(c.model);
    zv::EditorWindowController* window = desk.open(c.window);
    ASSERT_TRUE(window);
    const auto held = desk.editor().zevudedov(c.path);
    ASSERT_TRUE(held);
    ASSERT_NE(held->name(), "Studio Strings");
    const fs::path file = desk.f.home.root() / "Studio Strings.syx";
    {
      const zv::Bytes data = held->fileData();
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    }
    desk.choosers->openFrom = file;
    press(Qt::Key_O);
    ASSERT_TRUE(processEventsUntil([&] { return window->presentedAlert() != nullptr; }));
    QAbstractButton* overwrite = button(window->presentedAlert(), "Overwrite");
    ASSERT_TRUE(overwrite);
    overwrite->click();
    EXPECT_TRUE(processEventsUntil([&] { return desk.editor().zevudedov(c.path)->name() == "Studio Strings"; }))
        << "the bank is named " << desk.editor().zevudedov(c.path)->name();
    EXPECT_TRUE(processEventsUntil([&] { return window->nameTextField()->text() == "Studio Strings"; }))
        << "the name field shows " << window->nameTextField()->text().toStdString();
    window->window()->close();
  }
}

// Undo and Redo read "Undo" and "Redo", greyed while the voice's history has nothing to undo
// or redo; Ctrl+Z undoes the edit just made and Ctrl+Shift+Z makes it again.
TEST(EditMenu, UndoAndRedoFollowTheWindowsHistory) {
  Desk desk;
  ASSERT_TRUE(desk.open("Voice"));
  QMenu* edit = desk.menu("edit");
  auto state = [&](const char* action) {
    const QAction* item = shown(edit, action);
    return item ? item->text().toStdString() + (item->isEnabled() ? " on" : " off") : std::string("missing");
  };
  const int start = *algorithm(desk.editor());
  EXPECT_EQ(state("undo:"), "Undo off");
  EXPECT_EQ(state("redo:"), "Redo off");

  setAlgorithm(desk.editor(), (start + 3) % 32);
  // Asked at once, while the edit may still be gathering with the next ones.
  EXPECT_EQ(state("undo:"), "Undo on");
  press(Qt::Key_Z);
  EXPECT_EQ(algorithm(desk.editor()), start);
  EXPECT_EQ(state("undo:"), "Undo off");
  EXPECT_EQ(state("redo:"), "Redo on");
  press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(algorithm(desk.editor()), (start + 3) % 32);
  EXPECT_EQ(state("redo:"), "Redo off");
}

namespace {

constexpr std::int32_t d50InId = 61;
/// The D-50 answers as device 3: its basic channel, 4.
constexpr std::uint8_t d50Device = 3;
/// Its patch: seven blocks of 64 bytes from address 0.
constexpr std::size_t d50PatchBytes = 448;

/// Writes a D-50 data set (F0 41 dd 14 12, three 7-bit address bytes, data, checksum, F7) into
/// a patch image, when the checksum holds; answers whether it did. `device` none takes any.
bool writeDataSet(const zv::Bytes& m, std::optional<std::uint8_t> device, std::vector<int>& image) {
  if (m.size() < 11 || m[0] != 0xF0 || m[1] != 0x41 || m[3] != 0x14 || m[4] != 0x12 || m.back() != 0xF7) return false;
  if (device && m[2] != *device) return false;
  int sum = 0;
  for (std::size_t k = 5; k + 1 < m.size(); ++k) sum += m[k];
  if (sum % 128 != 0) return false;
  const std::size_t at = std::size_t{m[5]} * 16384 + std::size_t{m[6]} * 128 + m[7];
  for (std::size_t k = 8; k + 2 < m.size(); ++k) {
    if (at + k - 8 < image.size()) image[at + k - 8] = m[k];
  }
  return true;
}

/// The D-50 at the program's output: it takes what is addressed to its device, and refuses
/// anything else.
struct FakeD50 {
  const zv::FakeMidiService& fake;
  zv::MidiService::Ref in;
  std::vector<int> patch = std::vector<int>(d50PatchBytes, -1);
  int refused = 0;
  std::size_t heard = 0;
  zv::SysexAccumulator accumulator = zv::SysexAccumulator();

  /// The patch it holds, with what arrived since the last look.
  const std::vector<int>& memory() {
    const auto packets = fake.sentPackets(heard);
    heard += packets.size();
    for (const auto& packet : packets) {
      if (packet.destination != in) continue;
      for (const auto& message : accumulator.parse(packet.bytes)) refused += !writeDataSet(message.bytes(), d50Device, patch);
    }
    return patch;
  }
};

/// The patch as the instrument holds it once it has been sent whole.
std::vector<int> image(const zv::AnySysexPatch& patch) {
  std::vector<int> out(d50PatchBytes, -1);
  zv::SysexAccumulator accumulator;
  for (const auto& message : accumulator.parse(patch.fileData())) writeDataSet(message.bytes(), std::nullopt, out);
  return out;
}

QLineEdit* pageNameField(QWidget* window, const std::string& label) {
  for (auto* widget : window->findChildren<QWidget*>()) {
    auto* labeled = dynamic_cast<zv::LabeledTextField*>(widget);
    if (labeled && labeled->isVisible() && labeled->label() && labeled->label()->text() == label) return labeled->textField();
  }
  return nullptr;
}

zv::ZVKnob* knobLabelled(QWidget* window, const std::string& label) {
  // Knobs declare no meta-object of their own: Qt's lookup by type would take any widget.
  for (auto* widget : window->findChildren<QWidget*>()) {
    auto* knob = dynamic_cast<zv::ZVKnob*>(widget);
    if (knob && knob->label() == label && knob->isVisible()) return knob;
  }
  return nullptr;
}

/// A click or a double click as the window system delivers it.
void clickOn(QWidget* target, bool twice = false) {
  QWindow* handle = target->window()->windowHandle();
  const QPoint at = target->mapTo(target->window(), target->rect().center());
  if (twice) QTest::mouseDClick(handle, Qt::LeftButton, Qt::NoModifier, at);
  else QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, at);
  QApplication::processEvents();
}

struct FieldRow {
  const char* field;
  std::function<QLineEdit*(zv::EditorWindowController&, zv::ZVKnob&)> focus;
};

}  // namespace

// In a D-50's Patch window, with a text field in focus and nothing typed there, Undo and Redo
// are the window's: Ctrl+Z takes the Volume back in the patch and in the instrument, and
// Ctrl+Shift+Z makes it again. Typed text in the field is undone first, and leaving the field
// then changes nothing more.
TEST(EditMenu, UndoFromATextFieldReachesTheWindowsSteps) {
  Desk desk("velkor.d50");
  FakeD50 d50{desk.f.fake, desk.f.fake.addDestination("D-50 In", d50InId)};
  ASSERT_TRUE(desk.f.connectOut(desk.uuid, d50InId));
  desk.editor().changePatch({zv::sp::global}, zv::PatchChange::paramsChange(zv::SynthPathInts{{{zv::sp::channel}, d50Device}}), false);
  ASSERT_TRUE(processEventsUntil([&] { return desk.editor().isTransmitting(); }));
  zv::EditorWindowController* window = desk.open("Patch");
  ASSERT_TRUE(window);
  const auto patch = [&] { return desk.editor().patch({zv::sp::patch}); };
  // The instrument holds the window's patch before anything is edited.
  window->performAction("send:", nullptr);
  ASSERT_TRUE(processEventsUntil([&] { return d50.memory() == image(*patch()); }));
  ASSERT_TRUE(processEventsUntil([&] { return !window->shellController()->presented(); }));
  zv::ZVKnob* volume = knobLabelled(window->window(), "Volume");
  ASSERT_TRUE(volume);
  const zv::SynthPath volumePath{zv::sp::common, zv::sp::volume};
  const auto shownVolume = [&] { return patch()->value(volumePath); };

  const std::vector<FieldRow> rows{
      {"the window's name field",
       [](zv::EditorWindowController& w, zv::ZVKnob&) {
         clickOn(w.nameTextField());
         return w.nameTextField();
       }},
      {"Upper Tone Name",
       [](zv::EditorWindowController& w, zv::ZVKnob&) {
         QLineEdit* field = pageNameField(w.window(), "Upper Tone Name");
         if (field) clickOn(field);
         return field;
       }},
      {"Volume's typed value",
       [](zv::EditorWindowController&, zv::ZVKnob& knob) {
         // Scrolled to first, as the musician scrolls to it.
         for (QWidget* up = knob.parentWidget(); up; up = up->parentWidget()) {
           if (auto* area = qobject_cast<QScrollArea*>(up)) area->ensureWidgetVisible(&knob);
         }
         QApplication::processEvents();
         clickOn(knob.textField(), true);
         return knob.isEditingText() ? static_cast<QLineEdit*>(knob.textField()) : nullptr;
       }},
  };
  for (const FieldRow& row : rows) {
    SCOPED_TRACE(row.field);
    const std::optional<int> v0 = shownVolume();
    ASSERT_TRUE(v0);
    const std::vector<int> before = image(*patch());
    const QString shownBefore = volume->textField()->text();
    const int step = *v0 + 2 <= volume->maximumValue() ? 1 : -1;
    volume->setFocus();
    press(step > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    press(step > 0 ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
    ASSERT_EQ(shownVolume(), *v0 + 2 * step);
    const std::vector<int> edited = image(*patch());
    ASSERT_TRUE(processEventsUntil([&] { return d50.memory() == edited; }));
    window->undoManager()->closePendingGroups();

    QLineEdit* field = row.focus(*window, *volume);
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->hasFocus());
    ASSERT_FALSE(field->isUndoAvailable());
    EXPECT_EQ(stateOf(desk.menu("edit"), "undo:"), "on");
    EXPECT_EQ(stateOf(desk.menu("edit"), "redo:"), "off");

    press(Qt::Key_Z);
    EXPECT_EQ(shownVolume(), v0);
    EXPECT_TRUE(processEventsUntil([&] { return d50.memory() == before; }));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(volume->textField()->text(), shownBefore);
    EXPECT_EQ(stateOf(desk.menu("edit"), "redo:"), "on");
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shownVolume(), *v0 + 2 * step);
    EXPECT_TRUE(processEventsUntil([&] { return d50.memory() == edited; }));

    // Typed text is the field's to undo; with it undone the next Undo is the window's again.
    const QString text = field->text();
    press(Qt::Key_End, Qt::NoModifier);
    press(Qt::Key_7, Qt::NoModifier);
    ASSERT_NE(field->text(), text);
    press(Qt::Key_Z);
    EXPECT_EQ(field->text(), text);
    EXPECT_EQ(shownVolume(), *v0 + 2 * step);
    press(Qt::Key_Z);
    EXPECT_EQ(shownVolume(), v0);
    EXPECT_TRUE(processEventsUntil([&] { return d50.memory() == before; }));
    // Leaving the field takes nothing back: the step undone can still be redone.
    press(field == volume->textField() ? Qt::Key_Return : Qt::Key_Tab, Qt::NoModifier);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(shownVolume(), v0);
    EXPECT_TRUE(window->undoManager()->canRedo());
    EXPECT_EQ(d50.refused, 0);
  }
}

namespace {

constexpr std::int32_t dx7InId = 62;

/// The DX7's operator switches as it keeps them: F0 43 1n 01 1B, the six switches as bits
/// (operator 1 highest), F7, taken on its channel n (1) only.
struct FakeDX7Switches {
  const zv::FakeMidiService& fake;
  zv::MidiService::Ref in;
  int bits = 0x3F;
  int refused = 0;
  std::size_t heard = 0;
  zv::SysexAccumulator accumulator = zv::SysexAccumulator();

  bool on(int op) {
    const auto packets = fake.sentPackets(heard);
    heard += packets.size();
    for (const auto& packet : packets) {
      if (packet.destination != in) continue;
      for (const auto& message : accumulator.parse(packet.bytes)) {
        const zv::Bytes m = message.bytes();
        if (m.size() != 7 || m[0] != 0xF0 || m[1] != 0x43 || m[3] != 0x01 || m[4] != 0x1B || m[6] != 0xF7) continue;
        if (m[2] == 0x10) bits = m[5];
        else ++refused;
      }
    }
    return ((bits >> (5 - op)) & 1) != 0;
  }
};

}  // namespace

// Operator 1 switched off by a click in the Voice window is the newest edit there, after the
// bank was renamed in the Voice Bank window: with the Edit menu opened and closed by Escape,
// Ctrl+Z switches it on again, on screen and in the instrument, and leaves the bank's name;
// Ctrl+Shift+Z switches it off again.
TEST(EditMenu, UndoAfterAnOperatorSwitchTakesTheSwitchBack) {
  Desk desk;
  FakeDX7Switches dx7{desk.f.fake, desk.f.fake.addDestination("DX7 In", dx7InId)};
  ASSERT_TRUE(desk.f.connectOut(desk.uuid, dx7InId));
  ASSERT_TRUE(processEventsUntil([&] { return desk.editor().isTransmitting(); }));
  const zv::SynthPath bankPath{zv::sp::bank};
  zv::EditorWindowController* bank = desk.open("Voice Bank");
  ASSERT_TRUE(bank);
  clickOn(bank->nameTextField());
  press(Qt::Key_A);
  QTest::keyClicks(bank->nameTextField(), "MYBANK");
  press(Qt::Key_Return, Qt::NoModifier);
  ASSERT_EQ(desk.editor().zevudedov(bankPath)->name(), "MYBANK");

  zv::EditorWindowController* window = desk.open("Voice");
  ASSERT_TRUE(window);
  zv::ZVCheckbox* op1 = nullptr;
  for (auto* widget : window->window()->findChildren<QWidget*>()) {
    auto* box = dynamic_cast<zv::ZVCheckbox*>(widget);
    if (box && box->isVisible() && box->label() == std::optional<std::string>("1")) op1 = box;
  }
  ASSERT_TRUE(op1 && op1->checked());
  clickOn(op1);
  ASSERT_FALSE(op1->checked());
  ASSERT_TRUE(processEventsUntil([&] { return !dx7.on(0); }));

  QMenu* edit = desk.menu("edit");
  window->window()->menuBar()->setActiveAction(edit->menuAction());
  ASSERT_TRUE(processEventsUntil([&] { return edit->isVisible(); }));
  QTest::keyClick(edit, Qt::Key_Escape);
  ASSERT_TRUE(processEventsUntil([&] { return !edit->isVisible(); }));
  QApplication::processEvents();
  if (QApplication::activeWindow() != window->window()) QApplication::setActiveWindow(window->window());

  press(Qt::Key_Z);
  EXPECT_TRUE(op1->checked());
  EXPECT_TRUE(processEventsUntil([&] { return dx7.on(0); })) << "the instrument's operator 1 stays off";
  EXPECT_EQ(desk.editor().zevudedov(bankPath)->name(), "MYBANK");
  EXPECT_EQ(stateOf(edit, "redo:"), "on");
  press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_FALSE(op1->checked());
  EXPECT_TRUE(processEventsUntil([&] { return !dx7.on(0); }));
  EXPECT_EQ(dx7.refused, 0);
}

// Copy (Ctrl+C) in a bank window puts its 32 voice names on the clipboard, one a line; with the
// name field in focus Copy takes the text selected there instead.
TEST(EditMenu, CopyInABankWindowPutsItsNamesOnTheClipboard) {
  Desk desk;
  zv::EditorWindowController* window = desk.open("Voice Bank");
  ASSERT_TRUE(window);
  QApplication::clipboard()->clear();
  EXPECT_EQ(stateOf(desk.menu("edit"), "copy:"), "on");
  EXPECT_EQ(stateOf(desk.menu("edit"), "paste:"), "off");
  press(Qt::Key_C);
  const auto bank = desk.editor().bank({zv::sp::bank});
  ASSERT_TRUE(bank);
  std::string expected;
  ASSERT_EQ(bank->patchCount(), 32);
  for (int k = 0; k < 32; ++k) expected += (k ? "\n" : "") + bank->patch(k)->name();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), expected);
  EXPECT_EQ(QApplication::clipboard()->text().split('\n').size(), 32);

  // While a name is being typed, Copy is the text's.
  QLineEdit* name = window->nameTextField();
  ASSERT_TRUE(name);
  name->setFocus();
  name->setText("Brass Set");
  name->setSelection(0, 5);
  ASSERT_TRUE(choose(desk.menu("edit"), "copy:"));
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Brass");
}

// The module's menu holds the patch window's MIDI map modes, the current one checked: the
// overview shows the maps in the editor's place, where Edit > Delete removes the selected one;
// Ctrl+L leaves the overview, and from off starts learning, switching MIDI control on. A bank
// window has no modes: the items are greyed and unchecked.
TEST(ModuleMenu, TheMidiMapModesAreCheckedAndReachTheWindow) {
  Desk desk;
  auto* window = dynamic_cast<zv::PatchEditorWindowController*>(desk.open("Voice"));
  ASSERT_TRUE(window);
  QMenu* module = desk.menu("module");
  const std::vector<std::string> modes{"setMidiMapModeOff:", "setMidiMapModeLearn:", "setMidiMapModeOverview:"};
  auto checks = [&] {
    std::string out;
    if (module) Q_EMIT module->aboutToShow();
    for (const auto& action : modes) {
      QAction* item = itemOf(module, action);
      out += !item ? "?" : !item->isEnabled() ? "-" : item->isChecked() ? "X" : "o";
    }
    return out;
  };
  EXPECT_EQ(checks(), "Xoo");
  ASSERT_TRUE(choose(module, "setMidiMapModeOverview:"));
  EXPECT_TRUE(window->shellController()->isShowingMidiMapOverview());
  EXPECT_EQ(checks(), "ooX");

  const auto setup = desk.module().midiMapSetup(voicePath);
  ASSERT_TRUE(setup);
  zv::MidiMap map;
  map.input.midiCtrl = zv::MidiControl::cc(0, 74);
  map.path = algoPath;
  setup->handle(zv::MidiMapSetup::Action::addMap(map));
  auto* table = dynamic_cast<zv::MidiMapController*>(window->shellController()->editorController());
  ASSERT_TRUE(table);
  ASSERT_TRUE(processEventsUntil([&] { return table->numberOfRows() == 1; }));
  EXPECT_EQ(stateOf(desk.menu("edit"), "delete:"), "off");
  table->tableView()->setFocus();
  table->tableView()->selectRow(0);
  ASSERT_TRUE(choose(desk.menu("edit"), "delete:"));
  EXPECT_TRUE(processEventsUntil([&] { return setup->state().allMaps().empty(); }));

  press(Qt::Key_L);
  EXPECT_FALSE(window->shellController()->isShowingMidiMapOverview());
  EXPECT_EQ(checks(), "Xoo");
  window->shellController()->view()->setFocus();
  press(Qt::Key_L);
  EXPECT_EQ(window->midiMapMode(), zv::PatchEditorWindowController::MidiMapMode::learn);
  EXPECT_TRUE(window->extMidiEnabled());
  EXPECT_EQ(checks(), "oXo");

  ASSERT_TRUE(desk.open("Voice Bank"));
  EXPECT_EQ(checks(), "---");
  for (const auto& action : modes) EXPECT_TRUE(itemOf(module, action) && !itemOf(module, action)->isChecked()) << action;
}

// With the option on, every editor window takes the playing keys and the library lists stop
// selecting by typed letters: the item that says so, and switches it off, is offered in every
// window, in its own module menu, ticked as the option is, and chosen there it switches the option.
TEST(ModuleMenu, PlayNotesFromComputerKeyboardIsOfferedInEveryWindowTickedAsTheOptionIs) {
  Desk desk;
  const bool before = zv::ZVOptions::computerMIDIKeyboardEnabled();
  std::vector<std::pair<std::string, QMainWindow*>> windows;
  for (const char* item : {"Voice", "Voice Bank"}) {
    zv::EditorWindowController* window = desk.open(item);
    ASSERT_TRUE(window) << item;
    windows.emplace_back(item, window->window());
  }
  desk.d->showMyModulesWindow();
  auto* documents = dynamic_cast<DocumentShellWindows&>(desk.d->windows()).documentController();
  windows.emplace_back("the modules window", documents->myModulesWindowController()->window());
  desk.d->showPrefs();
  windows.emplace_back("the preferences", desk.d->prefsWindow());

  for (const auto& [where, window] : windows) {
    ASSERT_TRUE(window) << where;
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == window; })) << where;
    QMenu* module = desk.d->moduleMenuOf(window);
    ASSERT_TRUE(module) << where;
    for (int round = 0; round < 2; ++round) {
      const bool option = zv::ZVOptions::computerMIDIKeyboardEnabled();
      QAction* item = shown(module, "toggleComputerMIDIKeyboardOption:");
      ASSERT_TRUE(item) << where;
      EXPECT_TRUE(item->isEnabled()) << where << ", option " << option;
      EXPECT_EQ(item->isChecked(), option) << where;
      ASSERT_TRUE(choose(module, "toggleComputerMIDIKeyboardOption:")) << where;
      EXPECT_EQ(zv::ZVOptions::computerMIDIKeyboardEnabled(), !option) << where;
    }
  }
  EXPECT_EQ(zv::ZVOptions::computerMIDIKeyboardEnabled(), before);
}

// What the File, Edit and module menus look like over a DX7 voice window, each as it opens.
TEST(ShellMenus, RenderTheMenusOfAVoiceWindow) {
  Desk desk;
  ASSERT_TRUE(desk.open("Voice"));
  setAlgorithm(desk.editor(), 4);
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  for (const char* role : {"file", "edit", "module"}) {
    QMenu* menu = desk.menu(role);
    ASSERT_TRUE(menu);
    menu->popup(QPoint(40, 40));
    ASSERT_TRUE(processEventsUntil([&] { return menu->isVisible(); }));
    // What the menu's opening sets off has run.
    desk.f.turn();
    desk.f.turn();
    EXPECT_TRUE(menu->grab().save(QString(ZV_SCREENSHOT_DIR) + "/ShellMenu-" + role + ".png"));
    if (std::string(role) == "module") {
      EXPECT_TRUE(itemOf(menu, "setMidiMapModeOff:")->isEnabled() && itemOf(menu, "setMidiMapModeOff:")->isChecked())
          << "while the menu is open";
    }
    menu->hide();
  }
  EXPECT_EQ(stateOf(desk.menu("file"), "quickSave:"), "on");
  EXPECT_EQ(stateOf(desk.menu("edit"), "undo:"), "on");
  EXPECT_EQ(stateOf(desk.menu("edit"), "redo:"), "off");
}

}  // namespace ShellMenusTests

namespace ShellMenusTests {

// On a desktop a menu opened from the menu bar takes the keyboard, and the focus once a menu was
// worked by keys: the items it shows are still those of the window it belongs to. The module's
// menu, opened by the pointer, chooses the MIDI map overview by its keys and is opened again.
TEST(MenusOnADesktop, AnOpenMenuShowsTheItemsOfItsWindow) {
  if (QGuiApplication::platformName() != QStringLiteral("xcb"))
    GTEST_SKIP() << "needs an X server with a window manager: tests/Zorvane/under-window-manager.sh runs it";
  Desk desk;
  auto* window = dynamic_cast<zv::PatchEditorWindowController*>(desk.open("Voice"));
  ASSERT_TRUE(window);
  // The window's own module menu, as its bar shows it.
  QMenu* module = desk.d->moduleMenuOf(window->window());
  ASSERT_TRUE(module);
  for (auto* knob : window->window()->findChildren<zv::ZVLabeledControl*>()) {
    if (knob->isVisible()) {
      QTest::mouseClick(knob, Qt::LeftButton);
      break;
    }
  }
  QMenuBar* bar = window->window()->menuBar();
  const QPoint at = bar->mapTo(window->window(), bar->actionGeometry(module->menuAction()).center());
  // Through the X server, as the pointer and the keys do.
  auto xdotool = [&](QStringList arguments) { return QProcess::execute(QStringLiteral("xdotool"), arguments); };
  auto openMenu = [&] {
    if (xdotool({"mousemove", "--window", QString::number(window->window()->winId()), QString::number(at.x()), QString::number(at.y()),
                 "click", "1"}) != 0)
      return false;
    return processEventsUntil([&] { return module->isVisible(); }, std::chrono::seconds(20));
  };
  ASSERT_TRUE(openMenu());
  // Show Keyboard, Play Notes from Computer Keyboard, MIDI Map Off, MIDI Learn, MIDI Map Overview.
  ASSERT_EQ(xdotool({"key", "Down", "Down", "Down", "Down", "Down", "Return"}), 0);
  ASSERT_TRUE(processEventsUntil([&] { return window->shellController()->isShowingMidiMapOverview(); }, std::chrono::seconds(20)));
  ASSERT_TRUE(processEventsUntil([&] { return !module->isVisible(); }, std::chrono::seconds(20)));

  ASSERT_TRUE(openMenu());
  // Whatever the window system says of the menu's opening has arrived and been handled.
  processEventsUntil([] { return false; }, std::chrono::milliseconds(500));
  QAction* overview = itemOf(module, "setMidiMapModeOverview:");
  ASSERT_TRUE(overview);
  EXPECT_TRUE(overview->isEnabled());
  EXPECT_TRUE(overview->isChecked());
  EXPECT_TRUE(itemOf(module, "toggleMidiMapLearn:")->isEnabled());
  xdotool({"key", "Escape"});
  processEventsUntil([&] { return !module->isVisible(); }, std::chrono::seconds(5));
}

}  // namespace ShellMenusTests

namespace ShellMenusTests {

// The Edit menu opened from the bar over the MIDI map table and closed by Escape hands the keys
// back to the table: Delete then removes the selected map, with no click on the row first.
TEST(EditMenu, DeleteReachesTheMidiMapTableAfterTheMenuIsClosedByEscape) {
  Desk desk;
  auto* window = dynamic_cast<zv::PatchEditorWindowController*>(desk.open("Voice"));
  ASSERT_TRUE(window);
  ASSERT_TRUE(choose(desk.menu("module"), "setMidiMapModeOverview:"));
  const auto setup = desk.module().midiMapSetup(voicePath);
  ASSERT_TRUE(setup);
  for (int control : {74, 75}) {
    zv::MidiMap map;
    map.input.midiCtrl = zv::MidiControl::cc(0, control);
    map.path = control == 74 ? algoPath : zv::SynthPath{zv::sp::feedback};
    setup->handle(zv::MidiMapSetup::Action::addMap(map));
  }
  auto* table = dynamic_cast<zv::MidiMapController*>(window->shellController()->editorController());
  ASSERT_TRUE(table);
  ASSERT_TRUE(processEventsUntil([&] { return table->numberOfRows() == 2; }));
  table->tableView()->setFocus();
  table->tableView()->selectRow(0);

  QMenuBar* bar = window->window()->menuBar();
  QMenu* edit = desk.menu("edit");
  ASSERT_TRUE(bar && edit);
  bar->setActiveAction(edit->menuAction());
  ASSERT_TRUE(processEventsUntil([&] { return edit->isVisible(); }));
  QTest::keyClick(edit, Qt::Key_Escape);
  ASSERT_TRUE(processEventsUntil([&] { return !edit->isVisible(); }));
  QApplication::processEvents();
  // The keys go to the window's focus, the window staying active on a desktop throughout (the
  // off-screen platform leaves the closed popup active instead).
  if (QApplication::activeWindow() != window->window()) QApplication::setActiveWindow(window->window());
  QWidget* keys = window->window()->focusWidget();
  ASSERT_EQ(keys, table->tableView()) << (keys ? keys->metaObject()->className() : "no focus");
  QTest::keyClick(keys, Qt::Key_Delete);
  EXPECT_TRUE(processEventsUntil([&] { return setup->state().allMaps().size() == 1; }));
}

}  // namespace ShellMenusTests
