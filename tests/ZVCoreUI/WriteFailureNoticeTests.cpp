// What the musician sees when a file cannot be written: a notice in the window they work in,
// said once per cause, gone once writing works again; and the waiting data written then. The
// failures are made so that they fail for root too: a file where a folder must be, a folder
// where a file must be, or a disk that takes no more bytes (a child process's file size limit).

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ModulesWindowFixture.h"
#include "Screenshot.h"
#include "WindowFixture.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/EditorStateFile.h"
#include "ZVCore/Editor/SynthEditorDocument.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/FileSizeLimit.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/NoticeBar.h"
#include "ZVCore/UI/Windows/EditorShellController.h"

// Names of this file stay its own where test files are compiled together.
namespace WriteFailureNoticeTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

void putFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

/// A file in the folder's place: nothing can be written below it, by root neither.
void blockFolder(const fs::path& folder) {
  fs::remove_all(folder);
  putFile(folder, "a file where the folder should be");
}

void unblockFolder(const fs::path& folder) {
  fs::remove(folder);
  fs::create_directories(folder);
}

/// A stored object dragged from elsewhere in the program: its bytes under the truss's type.
std::unique_ptr<QMimeData> objectDrag(const AnyZevudedov& object) {
  auto drag = std::make_unique<QMimeData>();
  const Bytes data = object.fileData();
  drag->setData(QString::fromStdString(pasteboardType(*object.anyTruss())),
                QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size())));
  drag->setData(QString::fromStdString(pasteboardNameType(*object.anyTruss())), QByteArray::fromStdString(object.name()));
  return drag;
}

ZevudedovOutlineController& library(WindowFixture& w) {
  return *dynamic_cast<ZevudedovOutlineController*>(w.window->shellController()->browser());
}

}  // namespace

TEST(WriteFailureNotice, TheEditorWindowSaysOnceThatItsStateCannotBeSavedAndSavesItWhenItCan) {
  WindowFixture w;
  w.window->window()->resize(900, 560);
  w.window->window()->show();
  NoticeBar& bar = *w.window->noticeBar();
  const fs::path stateFile = w.editor().stateFile();
  const fs::path folder = stateFile.parent_path();
  ASSERT_FALSE(bar.isVisible()) << "nothing to say";

  blockFolder(folder);
  w.window->applyName("Brass");
  w.f.clock.advanceBy(SynthEditorDocument::saveDebounce);
  const std::string said = bar.text("state");
  EXPECT_TRUE(said.starts_with("The editor's state cannot be saved (")) << said;
  EXPECT_NE(said.find(stateFile.string()), std::string::npos) << said;
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.timesShown(), 1);
  EXPECT_TRUE(saveScreenshot(*w.window->window(), "WriteFailureNotice-EditorWindow"));

  // More edits and the attempts between them fail the same way: still the one notice.
  w.window->applyName("Brass 2");
  w.f.clock.advanceBy(SynthEditorDocument::saveDebounce + SynthEditorDocument::saveRetryInterval * 2);
  EXPECT_EQ(bar.text("state"), said);
  EXPECT_EQ(bar.timesShown(), 1);
  // Dismissed, it does not come back for the same cause; the window was never held up.
  bar.dismissButton("state")->click();
  EXPECT_FALSE(bar.isVisible());
  w.window->applyName("Brass 3");
  w.f.clock.advanceBy(SynthEditorDocument::saveDebounce);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_EQ(bar.timesShown(), 1);
  EXPECT_EQ(w.patch()->name(), "Brass 3");

  // The folder comes back: the waiting state is written without a further edit.
  unblockFolder(folder);
  w.f.clock.advanceBy(SynthEditorDocument::saveRetryInterval);
  ASSERT_TRUE(fs::exists(stateFile));
  const auto saved = readEditorState(stateFile).value();
  EXPECT_EQ(createZevudedov(fixtureVoiceTruss(), std::optional<Bytes>(saved.at("_patch")))->name(), "Brass 3");
  EXPECT_EQ(bar.text("state"), "");

  // A later failure of another cause is said again.
  fs::remove(stateFile);
  fs::create_directories(stateFile);
  w.window->applyName("Brass 4");
  w.f.clock.advanceBy(SynthEditorDocument::saveDebounce);
  EXPECT_EQ(bar.timesShown(), 2);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_NE(bar.text("state"), said);
  fs::remove(stateFile);
}

TEST(WriteFailureNotice, TheLibrarySaysOnceThatADropCannotBeWritten) {
  WindowFixture w;
  w.window->window()->resize(900, 560);
  w.window->window()->show();
  NoticeBar& bar = *w.window->noticeBar();
  ZevudedovOutlineController& browser = library(w);
  const fs::path folder = w.window->url().value();
  blockFolder(folder);

  auto lead = createPatch(fixtureVoiceTruss(), std::nullopt, "Lead");
  EXPECT_FALSE(browser.acceptDrop(*objectDrag(*lead), nullptr));
  const std::string said = bar.text(ZevudedovOutlineController::noticeTopic);
  EXPECT_TRUE(said.starts_with("\"Lead.syx\" could not be written in \"" + folder.filename().string() + "\": ")) << said;
  EXPECT_EQ(bar.timesShown(), 1);
  EXPECT_EQ(browser.presentedAlert(), nullptr) << "no sheet holds the window";
  EXPECT_TRUE(saveScreenshot(*w.window->window(), "WriteFailureNotice-Library"));
  auto pad = createPatch(fixtureVoiceTruss(), std::nullopt, "Pad");
  EXPECT_FALSE(browser.acceptDrop(*objectDrag(*pad), nullptr));
  EXPECT_EQ(bar.timesShown(), 1) << "the same cause is said once";

  // Writing works again: the drop is written and the notice goes.
  unblockFolder(folder);
  EXPECT_TRUE(browser.acceptDrop(*objectDrag(*pad), nullptr));
  EXPECT_EQ(bytes(folder / "Pad.syx"), pad->fileData());
  EXPECT_FALSE(bar.isVisible());
}

// A rename the disk refuses and a move to the Trash that cannot be made are said in the bar, as a
// failed drop is, each time the musician asks; the file keeps its name and place. The name is
// one the file system refuses for root too; the trash cannot be made below a file.
TEST(WriteFailureNotice, TheLibrarySaysARenameOrAMoveToTheTrashThatFailed) {
  WindowFixture w;
  w.window->window()->resize(900, 560);
  w.window->window()->show();
  NoticeBar& bar = *w.window->noticeBar();
  ZevudedovOutlineController& browser = library(w);
  const fs::path folder = w.window->url().value();
  const Bytes lead = createPatch(fixtureVoiceTruss(), std::nullopt, "Lead")->fileData();
  putFile(folder / "Lead.syx", std::string(lead.begin(), lead.end()));
  QModelIndex row;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        row = browser.model().rowCount() > 0 ? browser.model().index(0, 0) : QModelIndex();
        return row.isValid();
      },
      5000));
  ASSERT_EQ(row.data().toString(), "Lead");

  // F2, a new name, Return.
  MyOutlineView* outline = browser.outlineView();
  outline->setCurrentIndex(row);
  outline->setFocus();
  QTest::keyClick(outline, Qt::Key_F2);
  auto* editor = outline->findChild<QLineEdit*>();
  ASSERT_TRUE(editor) << "F2 opened no editor";
  std::string tooLong;
  while (tooLong.size() < 300) tooLong += "a name longer than any file system takes ";
  editor->setText(QString::fromStdString(tooLong));
  QTest::keyClick(editor, Qt::Key_Return);
  // The view commits the edit once the key has been handled.
  QApplication::processEvents();
  const std::string said = bar.text(ZevudedovOutlineController::noticeTopic);
  EXPECT_EQ(said, "\"Lead.syx\" could not be renamed to \"" + tooLong + "\" in \"" + folder.filename().string() +
                      "\": File name too long. It keeps its name.");
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(browser.presentedAlert(), nullptr) << "no sheet holds the window";
  EXPECT_TRUE(fs::exists(folder / "Lead.syx"));
  EXPECT_TRUE(saveScreenshot(*w.window->window(), "WriteFailureNotice-LibraryRename"));
  // Dismissed and asked again: said again, since the musician asked again.
  ASSERT_TRUE(bar.dismissButton(ZevudedovOutlineController::noticeTopic));
  bar.dismissButton(ZevudedovOutlineController::noticeTopic)->click();
  EXPECT_FALSE(browser.model().setData(browser.model().index(0, 0), QString::fromStdString(tooLong)));
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.timesShown(), 2);

  w.f.home.setVariable("XDG_DATA_HOME", (w.f.home.root() / "data-file").string());
  putFile(w.f.home.root() / "data-file", "a file where the data folder should be");
  outline->setCurrentIndex(browser.model().index(0, 0));
  browser.deleteItems();
  QMessageBox* question = browser.presentedAlert();
  ASSERT_TRUE(question);
  for (QAbstractButton* button : question->buttons()) {
    if (button->text() == "Move to Trash") button->click();
  }
  const std::string trashSaid = bar.text(ZevudedovOutlineController::noticeTopic);
  EXPECT_TRUE(trashSaid.starts_with("\"Lead.syx\" could not be moved to the Trash: cannot make ")) << trashSaid;
  EXPECT_TRUE(trashSaid.ends_with(". It is still in \"" + folder.filename().string() + "\".")) << trashSaid;
  EXPECT_EQ(bar.timesShown(), 3);
  EXPECT_TRUE(fs::exists(folder / "Lead.syx"));
  EXPECT_TRUE(browser.model().index(0, 0).isValid()) << "the row stays";
  EXPECT_TRUE(saveScreenshot(*w.window->window(), "WriteFailureNotice-LibraryTrash"));
}

TEST(WriteFailureNotice, AFullDiskLeavesNoShortFileFromADropOrASave) {
  WindowFixture w;
  ZevudedovOutlineController& browser = library(w);
  const fs::path folder = w.window->url().value();
  fs::create_directories(folder);
  constexpr rlim_t tinyDisk = 16;
  const auto printed = [](const std::function<void()>& act) {
    ConsoleCapture console;
    act();
    std::string out;
    for (const auto& line : console.lines()) out += line + "\n";
    return out;
  };

  // A dragged object: no empty file takes its name.
  auto lead = createPatch(fixtureVoiceTruss(), std::nullopt, "Lead");
  const auto drag = objectDrag(*lead);
  std::string report = underFileSizeLimit(tinyDisk, [&] { return printed([&] { browser.acceptDrop(*drag, nullptr); }); });
  EXPECT_EQ(report, "Error writing dropped item: " + (folder / "Lead.syx").string() + ": File too large\n");
  EXPECT_TRUE(folderNames(folder).empty()) << folderNames(folder).front();

  // A dragged file: no part of it is left.
  const fs::path outside = w.f.home.root() / "Elsewhere" / "Set.syx";
  putFile(outside, std::string(3000, 'x'));
  const auto fileDragged = fileDrag(outside);
  report = underFileSizeLimit(tinyDisk, [&] { return printed([&] { browser.acceptDrop(*fileDragged, nullptr); }); });
  EXPECT_EQ(report, "Error copying dropped item: " + outside.string() + ": File too large\n");
  EXPECT_TRUE(folderNames(folder).empty()) << folderNames(folder).front();

  // Saving over a file keeps the file.
  const fs::path chosen = w.f.home.root() / "saved" / "Lead 1.syx";
  putFile(chosen, "the musician's older file");
  w.prompt->answer = chosen;
  report = underFileSizeLimit(tinyDisk, [&] { return printed([&] { w.window->saveDocument(); }); });
  EXPECT_EQ(report, "Error saving file: " + chosen.string() + ": File too large\n");
  EXPECT_EQ(fileBytes(chosen), "the musician's older file");
  EXPECT_EQ(folderNames(chosen.parent_path()), std::vector<std::string>{"Lead 1.syx"});
}

struct ModulesWindowNotice : ModulesWindowFixture {
  std::unique_ptr<MyModulesWindowController> window;
  void TearDown() override { window.reset(); }
};

TEST_F(ModulesWindowNotice, TheModulesWindowSaysOnceThatTheListCannotBeSavedAndSavesItWhenItCan) {
  start();
  window = std::make_unique<MyModulesWindowController>(services());
  window->window()->resize(900, 560);
  window->window()->show();
  settle();
  NoticeBar& bar = *window->noticeBar();
  const std::string topic = MyModulesWindowController::listNoticeTopic;
  // A folder in the list's place: the list cannot be replaced, by root neither.
  fs::create_directories(listFile());
  const auto uuid = addDX7();
  settle();
  auto* list = window->splitController()->moduleListController();
  list->listView()->setCurrentIndex(list->model().index(0));
  settle();
  const std::string said = bar.text(topic);
  EXPECT_TRUE(said.starts_with("The module list cannot be saved (")) << said;
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.timesShown(), 1);
  EXPECT_TRUE(saveScreenshot(*window->window(), "WriteFailureNotice-ModulesWindow"));
  manager->handle(Action::setName("Studio DX", uuid));
  clock.advanceBy(SynthModuleManager::listSaveRetryInterval * 2);
  EXPECT_EQ(bar.timesShown(), 1) << "the same cause is said once";

  fs::remove(listFile());
  clock.advanceBy(SynthModuleManager::listSaveRetryInterval);
  ASSERT_TRUE(fs::is_regular_file(listFile()));
  const auto items = SynthModuleManager::readItems(listFile());
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].name, "Studio DX") << "the newest list is written";
  EXPECT_FALSE(bar.isVisible());
}

}  // namespace WriteFailureNoticeTests
