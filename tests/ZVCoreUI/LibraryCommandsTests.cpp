/*
 * Checks the commands that change or export a library through the browser: its context menu,
 * delete, reveal, clipboard copies, quick save and drops. Tests on the fixture start from the same
 * small folder in a temporary home, trigger a command on the browser or its model, and compare the
 * files, the clipboard or the open alert. Questions do not block: the command returns with the
 * alert showing, and the test clicks a button afterwards. The working directory sits in the
 * temporary home during these tests and is restored at the end.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/FakeEditor.h"
#include "Fixtures/TempHome.h"
#include "Fixtures/VoiceTrussFixture.h"
#include "LibrarianFixture.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"

// Names of this file stay its own where test files are compiled together.
namespace LibraryCommandsTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;

namespace {

std::string fileText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty result
// instead of an error.
Bytes fileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The algo value marks the contents, so a test can tell which voice a file holds even when names
// are equal.
std::shared_ptr<AnySysexPatch> voice(const std::string& name, int algo) {
  auto patch = createPatch(fixtureVoiceTruss(), std::nullopt, name);
  patch->setValue({sp::algo}, algo);
  return patch;
}

// The editor window, as far as the browser reaches it: it answers a quick save with its
// current object.
struct SaveHost : QObject, ActionResponder, ZevudedovBrowserResponder {
  std::shared_ptr<AnySysexPatch> current;
  bool respondsToAction(const std::string& action) const override { return ZevudedovBrowserResponder::takes(action); }
  void performAction(const std::string& action, QObject* sender) override { ZevudedovBrowserResponder::perform(action, sender); }
  void zevudedovSelected(QObject*) override {}
  void zevudedovSave(QObject* sender) override {
    // Saving happens inside the call, so when quickSave returns the file is written or the
    // question is showing. While current is null nothing is saved.
    if (auto* saver = dynamic_cast<ZevudedovSaver*>(sender); saver && current) saver->save(*current);
  }
};

struct Commands : ::testing::Test {
  TempHome home;
  // Where a trash may land when the desktop's rules find no better place.
  fs::path startedIn = fs::current_path();
  fs::path folder = home.root() / "Library";
  SaveHost host;
  QWidget window;
  // Filled by the reveal callback that the constructor passes in, so a reveal can be checked
  // without a file manager.
  std::vector<fs::path> revealed;
  std::unique_ptr<ZevudedovOutlineController> browser;

  Commands() {
    writeFile(folder / "Lead 1.syx", fileText(voice("Lead 1", 3)->fileData()));
    writeFile(folder / "Pad.syx", fileText(voice("Pad", 4)->fileData()));
    writeFile(folder / "Old" / "Warm.syx", fileText(voice("Warm", 5)->fileData()));
    fs::create_directories(folder / "Old" / "Sub");
    writeFile(folder / "Set A.syx", fileText(createBank(fixtureVoiceBankTruss())->fileData()));
    writeFile(folder / "notes.txt", "hello");
    browser = std::make_unique<ZevudedovOutlineController>(
        ZevudedovOutlineController::Options{.reveal = [this](const fs::path& file) { revealed.push_back(file); }});
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser->view());
    ActionDispatch::setWindowController(&window, &host);
    window.resize(260, 300);
    window.show();
    browser->setURL(folder, fixtureVoiceTruss(), fixtureVoiceBankTruss());
    fs::current_path(home.root());
  }
  // The body runs before the members are destroyed, so the process has left the temporary home
  // before TempHome goes.
  ~Commands() override { fs::current_path(startedIn); }

  MyOutlineView& outline() { return *browser->outlineView(); }
  LibraryOutlineModel& model() { return browser->model(); }
  QModelIndex row(const std::string& name, const QModelIndex& parent = {}) {
    // A nested lookup opens its parent as a side effect, because a closed folder may not be listed
    // yet. The rows are then read at once, without waiting.
    if (parent.isValid()) outline().expand(parent);
    for (int r = 0; r < model().rowCount(parent); ++r) {
      const QModelIndex index = model().index(r, 0, parent);
      if (index.data().toString().toStdString() == name) return index;
    }
    return {};
  }
  void select(const std::vector<QModelIndex>& indexes) {
    outline().selectionModel()->clearSelection();
    for (const auto& index : indexes) outline().selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  std::vector<std::string> menuTexts() {
    std::vector<std::string> out;
    for (QAction* action : browser->contextMenu()->actions()) out.push_back(action->isSeparator() ? "---" : action->text().toStdString());
    return out;
  }
  // Returns null for a title the current library's menu lacks. The tests use the result without a
  // check, so ask only for titles that library offers.
  QAction* menuItem(const std::string& text) {
    for (QAction* action : browser->contextMenu()->actions()) {
      if (action->text().toStdString() == text) return action;
    }
    return nullptr;
  }
  // The items are enabled or disabled as the menu is about to show. Emitting the signal by hand
  // does that without a popup, and it must be repeated after each change of selection.
  void validateMenu() { Q_EMIT browser->contextMenu()->aboutToShow(); }
  std::vector<std::string> buttons(QMessageBox& alert) {
    std::vector<std::string> out;
    for (QAbstractButton* button : alert.buttons()) out.push_back(button->text().toStdString());
    return out;
  }
  void answer(const std::string& text) {
    QMessageBox* alert = browser->presentedAlert();
    ASSERT_TRUE(alert);
    for (QAbstractButton* button : alert->buttons()) {
      if (button->text().toStdString() == text) return button->click();
    }
    FAIL() << "no button " << text;
  }
  std::string clipboard() { return QApplication::clipboard()->text().toStdString(); }
};

}  // namespace

TEST_F(Commands, TheMenuOffersTheCopyCommandOfTheLibrarysKind) {
  const std::vector<std::string> fixed{ZevudedovOutlineController::showInFileManagerTitle, "---", ZevudedovOutlineController::deleteTitle};
  auto with = [&](const char* first) {
    std::vector<std::string> all{first};
    all.insert(all.end(), fixed.begin(), fixed.end());
    return all;
  };
  EXPECT_EQ(menuTexts(), with(ZevudedovOutlineController::copyParamsTitle));
  // Each setURL must swap the copy item rather than add one, which is why two bank libraries
  // follow each other here.
  browser->setURL(folder, fixtureVoiceBankTruss(), nullptr);
  EXPECT_EQ(menuTexts(), with(ZevudedovOutlineController::copyNamesTitle));
  browser->setURL(folder, librarianBankATruss(), nullptr);
  EXPECT_EQ(menuTexts(), with(ZevudedovOutlineController::copyNamesTitle)) << "one copy item after another bank library";
  browser->setURL(folder, librarianBackupTruss(), nullptr);
  EXPECT_EQ(menuTexts(), fixed) << "neither patches nor banks";
}

TEST_F(Commands, DeleteNeedsAnItemAndRevealNeedsARightClick) {
  validateMenu();
  EXPECT_FALSE(menuItem(ZevudedovOutlineController::deleteTitle)->isEnabled());
  // Reveal stays enabled even with nothing selected: it depends on the clicked row, and without
  // one it simply does nothing.
  EXPECT_TRUE(menuItem(ZevudedovOutlineController::showInFileManagerTitle)->isEnabled());
  EXPECT_FALSE(menuItem(ZevudedovOutlineController::copyParamsTitle)->isEnabled());

  select({row("Lead 1")});
  validateMenu();
  EXPECT_TRUE(menuItem(ZevudedovOutlineController::deleteTitle)->isEnabled());
  EXPECT_TRUE(menuItem(ZevudedovOutlineController::copyParamsTitle)->isEnabled());
  select({row("notes.txt")});
  validateMenu();
  EXPECT_FALSE(menuItem(ZevudedovOutlineController::copyParamsTitle)->isEnabled()) << "a file that holds no patch";

  menuItem(ZevudedovOutlineController::showInFileManagerTitle)->trigger();
  EXPECT_TRUE(revealed.empty()) << "not from a right-click on a row";
  // Stands in for a right-click. The selection is still notes.txt, so revealing Pad.syx shows that
  // the clicked row decides.
  outline().setClickedIndex(row("Pad"));
  menuItem(ZevudedovOutlineController::showInFileManagerTitle)->trigger();
  EXPECT_EQ(revealed, std::vector<fs::path>{folder / "Pad.syx"});
}

TEST_F(Commands, DeleteAsksAboutWhatWasSelectedWhenItAsked) {
  struct Case {
    std::vector<std::string> rows;
    std::string message;
  };
  // A single item is named, a file with the extension that its row hides; several items get one
  // general text whatever their kinds.
  const Case cases[] = {
      {{"Old"}, "Are you sure you want to move the folder \"Old\" and all of its contents to the Trash?"},
      {{"Pad"}, "Are you sure you want to move the file \"Pad.syx\" to the Trash?"},
      {{"Pad", "Lead 1", "Old"}, "Are you sure you want to move the selected items and their contents to the Trash?"},
  };
  for (const auto& c : cases) {
    std::vector<QModelIndex> indexes;
    for (const auto& name : c.rows) indexes.push_back(row(name));
    select(indexes);
    browser->deleteItems();
    QMessageBox* alert = browser->presentedAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text().toStdString(), c.message);
    EXPECT_EQ(alert->informativeText().toStdString(), "This action cannot be undone.");
    EXPECT_EQ(buttons(*alert), (std::vector<std::string>{"Move to Trash", "Cancel"}));
    EXPECT_EQ(alert->windowModality(), Qt::WindowModal);
    answer("Cancel");
  }
  EXPECT_TRUE(fs::exists(folder / "Pad.syx") && fs::exists(folder / "Old")) << "Cancel deletes nothing";

  select({row("Pad")});
  browser->deleteItems();
  // The selection moves while the question about Pad is open. The answer must act on the items
  // taken when deleteItems ran, so Pad goes and Lead 1 stays.
  select({row("Lead 1")});
  answer("Move to Trash");
  EXPECT_FALSE(fs::exists(folder / "Pad.syx"));
  EXPECT_TRUE(fs::exists(folder / "Lead 1.syx")) << "selected only after the question";
  EXPECT_FALSE(row("Pad").isValid());
}

TEST(LibraryClipboard, ParametersAreLinesInNaturalOrder) {
  // Given with 10 first, and plain text order would keep it so because 1 sorts before 2. Natural
  // order compares the numbers, so lfo/2 comes first. Lines are joined by newlines with none at
  // the end.
  FakePatch patch(SynthPathInts{{{sp::lfo, sp::i(10)}, 7}, {{sp::lfo, sp::i(2)}, -3}});
  EXPECT_EQ(parametersText(patch), "lfo/2 -3\nlfo/10 7");
  EXPECT_EQ(parametersText(FakePatch()), "");

  struct Case {
    const char* a;
    const char* b;
  };
  // Runs of digits compare as numbers, so 9 comes before 10. Letters compare by character code,
  // which puts B before a. Equal numbers put the one with fewer zeros first, x7 before x07, and a
  // text comes before its own extension, a before a1.
  const Case ordered[] = {{"lfo/2/rate 3", "lfo/10/rate 3"}, {"op/9", "op/10"}, {"B", "a"}, {"x7", "x07"}, {"a", "a1"}, {"a 2", "a 10"}};
  for (const auto& c : ordered) {
    EXPECT_TRUE(naturalLess(c.a, c.b)) << c.a << " < " << c.b;
    // The reverse must be false, and so must a string against itself: sorting needs a strict
    // order.
    EXPECT_FALSE(naturalLess(c.b, c.a)) << c.b << " < " << c.a;
  }
  EXPECT_FALSE(naturalLess("op/10", "op/10"));
}

TEST_F(Commands, CopyCommandsPutAFilesTextOnTheClipboard) {
  select({row("Lead 1")});
  ASSERT_TRUE(browser->canCopyParams());
  browser->copyParams();
  const auto patch = createPatch(fixtureVoiceTruss(), fileBytes(folder / "Lead 1.syx"));
  EXPECT_EQ(clipboard(), parametersText(*patch));
  EXPECT_EQ(clipboard().substr(0, 7), "algo 3\n");
  EXPECT_NE(clipboard().back(), '\n');

  browser->setURL(folder, fixtureVoiceBankTruss(), nullptr);
  select({row("Set A")});
  ASSERT_TRUE(browser->canCopyPatchNames());
  EXPECT_FALSE(browser->canCopyParams());
  browser->copyPatchNames();
  const std::string names = clipboard();
  // Newlines stand only between names, so 32 names need 31.
  EXPECT_EQ(std::count(names.begin(), names.end(), '\n'), 31) << "32 patches, 32 lines";

  // A marker text: if the refused copy cleared or replaced the clipboard, it would be gone.
  QApplication::clipboard()->setText("before");
  select({row("Lead 1.syx")});
  EXPECT_FALSE(browser->canCopyPatchNames()) << "a voice is no bank";
  browser->copyPatchNames();
  EXPECT_EQ(clipboard(), "before");
}

TEST_F(Commands, QuickSaveWritesAFreeNameAndAsksBeforeOverwriting) {
  // Nothing is selected, so the save goes to the library's own folder, under the voice's name.
  host.current = voice("New One", 9);
  browser->quickSave();
  EXPECT_FALSE(browser->presentedAlert());
  EXPECT_EQ(fileBytes(folder / "New One.syx"), host.current->fileData());

  // Into the folder of the one selected file.
  select({row("Warm", row("Old"))});
  // The name is taken by the file with algo 5, so reading 11 later proves that the new voice was
  // written.
  host.current = voice("Warm", 11);
  const Bytes before = fileBytes(folder / "Old" / "Warm.syx");
  browser->quickSave();
  QMessageBox* alert = browser->presentedAlert();
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->text().toStdString(), "Overwrite \"Warm\"?");
  EXPECT_EQ(alert->informativeText().toStdString(),
            "If you want to save this patch as a new one, rename it first, or select a different folder.");
  EXPECT_EQ(buttons(*alert), (std::vector<std::string>{"Overwrite", "Cancel"}));
  answer("Cancel");
  EXPECT_EQ(fileBytes(folder / "Old" / "Warm.syx"), before);

  browser->quickSave();
  // Renamed while the question is open. The save must use the name and contents from when it was
  // asked, so it still lands in Warm.syx.
  host.current->setName("Changed meanwhile");
  answer("Overwrite");
  EXPECT_EQ(createPatch(fixtureVoiceTruss(), fileBytes(folder / "Old" / "Warm.syx"))->value({sp::algo}), 11);
  EXPECT_FALSE(fs::exists(folder / "Old" / "Changed meanwhile.syx")) << "the object as it was when asked";
}

TEST_F(Commands, DroppedObjectsLandInTheFolderThatWasPointedAt) {
  const QModelIndex old = row("Old");
  auto dropped = [&](const std::string& name) {
    auto patch = voice(name, 7);
    return zevudedovPasteboardItem(*patch);
  };
  struct Case {
    std::string what;
    QModelIndex parent;
    // Qt's drop position: with -1 the drop is on the parent index itself, or on empty space if
    // that is invalid; 0 is the gap above the parent's first row.
    int row;
    fs::path expected;
  };
  // Names fit the voice's ten characters.
  const Case cases[] = {
      {"onto a file row", row("Warm", old), -1, folder / "Old" / "On File.syx"},
      {"onto a folder row", old, -1, folder / "Old" / "On Folder.syx"},
      {"into a gap among a folder's rows", old, 0, folder / "Old" / "In Gap.syx"},
      {"onto empty space", QModelIndex(), -1, folder / "On Space.syx"},
      {"onto a file at the top", row("Pad"), -1, folder / "Top File.syx"},
  };
  for (const auto& c : cases) {
    // The voice is named after the expected file, so a match proves the file name comes from the
    // voice. Names differ between cases, so none meets a taken one.
    auto drag = dropped(c.expected.stem().string());
    ASSERT_TRUE(drag);
    EXPECT_TRUE(model().canDropMimeData(drag.get(), Qt::CopyAction, c.row, 0, c.parent)) << c.what;
    EXPECT_TRUE(model().dropMimeData(drag.get(), Qt::CopyAction, c.row, 0, c.parent)) << c.what;
    EXPECT_TRUE(fs::exists(c.expected)) << c.what;
  }
  EXPECT_EQ(fileBytes(folder / "On Space.syx"), voice("On Space", 7)->fileData());

  // A taken name writes nothing and says so.
  auto taken = dropped("Pad");
  const Bytes before = fileBytes(folder / "Pad.syx");
  // Pad.syx exists at the top level. Unlike quick save, a drop offers no overwriting: it returns
  // false and the alert has only Ok.
  EXPECT_FALSE(model().dropMimeData(taken.get(), Qt::CopyAction, -1, 0, QModelIndex()));
  EXPECT_EQ(fileBytes(folder / "Pad.syx"), before);
  ASSERT_TRUE(browser->presentedAlert());
  EXPECT_EQ(browser->presentedAlert()->text().toStdString(), "Item Already Exists");
  EXPECT_EQ(
      browser->presentedAlert()->informativeText().toStdString(),
      "An item with the name \"Pad\" already exists in this location. Please rename one of them first, or choose a different location.");
  EXPECT_EQ(buttons(*browser->presentedAlert()), std::vector<std::string>{"Ok"});
}

TEST_F(Commands, DraggedRowsAndFilesAreCopiedNeverMoved) {
  const QModelIndex old = row("Old");
  std::unique_ptr<QMimeData> lead(model().mimeData({row("Lead 1")}));
  ASSERT_TRUE(lead && lead->hasUrls());
  EXPECT_EQ(lead->urls().front().toLocalFile().toStdString(), (folder / "Lead 1.syx").string());
  // A move is requested, yet the source must remain, so the model has to copy here too.
  EXPECT_TRUE(model().dropMimeData(lead.get(), Qt::MoveAction, -1, 0, old));
  EXPECT_TRUE(fs::exists(folder / "Old" / "Lead 1.syx"));
  EXPECT_TRUE(fs::exists(folder / "Lead 1.syx")) << "the dragged row stays";

  // A file from elsewhere whose name is taken.
  writeFile(home.root() / "Elsewhere" / "notes.txt", "other");
  QMimeData outside;
  outside.setUrls({QUrl::fromLocalFile(QString::fromStdString((home.root() / "Elsewhere" / "notes.txt").string()))});
  EXPECT_FALSE(model().dropMimeData(&outside, Qt::CopyAction, -1, 0, QModelIndex()));
  // The text before the quoted name is 22 characters long, so this pins both the name with its
  // extension and its place.
  EXPECT_EQ(browser->presentedAlert()->informativeText().toStdString().find("\"notes.txt\""), 22u);
  EXPECT_TRUE(model().dropMimeData(&outside, Qt::CopyAction, -1, 0, old));
  EXPECT_TRUE(fs::exists(folder / "Old" / "notes.txt"));

  // A folder into its own subfolder would never end.
  std::unique_ptr<QMimeData> folderDrag(model().mimeData({old}));
  EXPECT_FALSE(model().dropMimeData(folderDrag.get(), Qt::MoveAction, -1, 0, row("Sub", old)));
  EXPECT_FALSE(fs::exists(folder / "Old" / "Sub" / "Old"));

  // Links inside a dropped folder stay links: nothing is read through them.
  fs::create_directories(home.root() / "Kit");
  fs::create_directory_symlink(home.root() / "data", home.root() / "Kit" / "outside");
  QMimeData kit;
  kit.setUrls({QUrl::fromLocalFile(QString::fromStdString((home.root() / "Kit").string()))});
  EXPECT_TRUE(model().dropMimeData(&kit, Qt::CopyAction, -1, 0, QModelIndex()));
  // is_symlink looks at the entry itself and does not follow it, so it would be false had the
  // target's contents been copied in.
  EXPECT_TRUE(fs::is_symlink(folder / "Kit" / "outside"));
}

}  // namespace LibraryCommandsTests
