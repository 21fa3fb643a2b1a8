/*
 * Opens editor windows on a fixture module and works them as a user would: through named actions,
 * drags, the name field, alerts and toolbar segments. Results are read back from three places: the
 * window, the editor's patch or bank, and the sysex sent since a mark taken just before the step.
 * Edits and preference changes reach the window through the fixture's clock, so tests advance it
 * before they look. Files live under the fixture's home folder, and the save prompt is answered
 * from a value set beforehand.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ModuleFixture.h"
#include "WindowFixture.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Editor/UndoManager.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ViewController.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/EditorWindowController.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/Windows/PlayPanel.h"

// Names of this file stay its own where test files are compiled together.
namespace EditorWindowTests {

using namespace zv;
using namespace std::chrono_literals;
using zv::testing::PlayModuleFixture;
using zv::testing::WindowFixture;
using zv::testing::fileDrag;
using zv::testing::writeFile;

namespace {

const SynthPath patchPath{sp::patch};
const SynthPath bankPath{sp::bank};
// Section 0, item 1: the second entry of the module menu, after the voice at {0, 0}.
const IndexPath bankItem{0, 1};

Bytes readBytes(const std::filesystem::path& path) { return bytes(path); }

TEST(EditorWindow, TitleIdentifierAndFolder) {
  WindowFixture w;
  const std::string uuid = w.f.module->uuid();
  EXPECT_EQ(w.window->window()->windowTitle().toStdString(), "Voice \u2014 Studio DX");
  EXPECT_EQ(w.window->titleButton()->text(), w.window->window()->windowTitle());
  // Section and item are appended to the module's uuid, so {1, 2} ends in ___1___2. The toolbar
  // and the split build their own names on the same stem, which keeps the saved state of two
  // windows of one module apart.
  EXPECT_EQ(windowIdentifier(uuid, {1, 2}), uuid + "___1___2");
  EXPECT_EQ(w.window->window()->objectName().toStdString(), uuid + "___0___0");
  EXPECT_EQ(w.window->toolbar()->objectName().toStdString(), uuid + "___0___0___toolbar");
  EXPECT_EQ(w.window->shellController()->autosaveName(), uuid + "___0___0___splits2");
  ASSERT_TRUE(w.window->url());
  EXPECT_TRUE(std::filesystem::is_directory(*w.window->url()));

  // Without a module name the title shows question marks in its place, while the part before the
  // dash still comes from the section item.
  WindowFixture unnamed({.path = bankPath, .item = bankItem, .moduleName = std::nullopt});
  EXPECT_EQ(unnamed.window->window()->windowTitle().toStdString(), "Voice Bank \u2014 ???");
}

TEST(EditorWindow, TheFrameIsKeptPerSectionItem) {
  WindowFixture w;
  // Makes a further window on the same module. Its callers read the size from a temporary, so each
  // window is gone again at the end of the statement.
  auto another = [&w](const IndexPath& item) {
    auto window = std::make_unique<PatchEditorWindowController>(EditorWindowController::Options{.main = w.f.main}, *w.f.engine);
    window->set(w.f.module, patchPath, item);
    return window;
  };
  // Taken for {0, 1}, for which no frame has been kept, so this is the size a window is built
  // with.
  const QSize built = another({0, 1})->window()->size();
  // Never saved: large enough for a voice page, but never beyond the screen.
  const QSize screen = w.window->window()->screen()->availableGeometry().size();
  // The limit of 90% of the screen comes first and the minimum last, so the minimum wins on a tiny
  // screen. A screen of 1000 x 800 gives 900 x 720; one of 600 x 400 would give 540 x 360, which
  // is raised to 640 x 400.
  EXPECT_EQ(built, QSize(1280, 800).boundedTo(screen * 0.9).expandedTo(QSize(640, 400)));
  w.window->window()->show();
  w.window->window()->resize(700, 500);
  // The window has been shown, resized and hidden by now, and the next window for {0, 0} must open
  // at the size it was left with.
  w.window->window()->hide();
  EXPECT_EQ(another({0, 0})->window()->size(), QSize(700, 500));
  // The other item still opens at the built size, so the frame kept for {0, 0} has not leaked into
  // it.
  EXPECT_EQ(another({0, 1})->window()->size(), built);
}

/// Asks for another part of the module by its editor path.
struct NavButton : QObject, ModuleSynthNavRequestor {
  SynthPath path;
  SynthPath navSynthPath() const override { return path; }
};

TEST(EditorWindow, ModuleMenuNavigationAndSaveToSynth) {
  WindowFixture w;
  std::vector<IndexPath> shown;
  std::vector<std::vector<SaveRow>> sheets;
  // A window of its own, because the callbacks that record the shown items and the sheets have to
  // be in the options when it is built.
  PatchEditorWindowController window(
      EditorWindowController::Options{
          .main = w.f.main,
          .showWindow = [&shown](const IndexPath& item) { shown.push_back(item); },
          .presentSaveToSynth = [&sheets](EditorWindowController&, std::vector<SaveRow> rows) { sheets.push_back(std::move(rows)); }},
      *w.f.engine);
  window.set(w.f.module, patchPath, {0, 0});

  QAction* at = nullptr;
  // The out parameter receives the entry of the part this window edits, here the first one.
  auto menu = window.moduleMenu(&at);
  ASSERT_NE(menu, nullptr);
  std::vector<std::string> titles;
  for (QAction* a : menu->actions()) titles.push_back(a->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"Voice", "Voice Bank"}));
  EXPECT_EQ(at, menu->actions()[0]);

  NavButton toBank;
  toBank.path = bankPath;
  // The sender carries the target: its navSynthPath is looked up in the module, and the bank's
  // path turns into item {0, 1}.
  window.performAction("moduleNavRequest:", &toBank);
  EXPECT_EQ(shown, (std::vector<IndexPath>{{0, 1}}));
  NavButton nowhere;
  nowhere.path = SynthPath{sp::extra};
  window.performAction("moduleNavRequest:", &nowhere);
  // A path that leads to no item of the module is dropped without a call, so the count stays at 1.
  EXPECT_EQ(shown.size(), 1u);

  window.performAction("synthSaveClick:", nullptr);
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_EQ(sheets[0].size(), 1u);
  // The row is named after the patch's section item and goes from the edited patch to the bank
  // that can store it.
  EXPECT_EQ(sheets[0][0].title, "Voice");
  EXPECT_EQ(sheets[0][0].srcPath, patchPath);
  EXPECT_EQ(sheets[0][0].dest.path, bankPath);
  // The bank's item has no patch to save: no sheet.
  PatchEditorWindowController bankWindow(
      EditorWindowController::Options{
          .main = w.f.main,
          .presentSaveToSynth = [&sheets](EditorWindowController&, std::vector<SaveRow> rows) { sheets.push_back(std::move(rows)); }},
      *w.f.engine);
  bankWindow.set(w.f.module, bankPath, bankItem);
  bankWindow.performAction("synthSaveClick:", nullptr);
  EXPECT_EQ(sheets.size(), 1u);
}

TEST(EditorWindow, ToolbarActionsReachTheEditor) {
  WindowFixture w;
  // A mark is taken before each step, so that sysex(mark) gives just what that step sent.
  auto mark = w.f.mark();
  w.window->performAction("fetch:", nullptr);
  EXPECT_EQ(w.sysex(mark), (std::vector<Bytes>{zv::testing::playModuleFetchRequest}));
  // The fetch would go on waiting for a reply. It is cancelled and a second passes, so the
  // following steps start with no transfer under way.
  w.editor().cancel();  // no instrument answers
  w.f.clock.advanceBy(1s);

  // The bytes of a newly created patch, which is also what initialize has to bring back.
  const Bytes initData = createPatch(zv::testing::fixtureVoiceTruss())->fileData();
  mark = w.f.mark();
  w.window->performAction("randomize:", nullptr);
  EXPECT_NE(w.patch()->fileData(), initData);
  const auto randomized = w.patch()->fileData();
  EXPECT_EQ(w.sysex(mark), (std::vector<Bytes>{randomized}));

  mark = w.f.mark();
  w.window->performAction("send:", nullptr);
  // Sending leaves the patch as it is and puts out the same bytes that randomize sent.
  EXPECT_EQ(w.sysex(mark), (std::vector<Bytes>{randomized}));

  w.window->performAction("initialize:", nullptr);
  EXPECT_EQ(w.patch()->fileData(), initData);
  // Undo acts on the path's history.
  EXPECT_TRUE(w.window->validateAction("undo:"));
  w.window->performAction("undo:", nullptr);
  // One undo takes back the initialize alone, so the randomized patch returns and not the one
  // before it.
  EXPECT_EQ(w.patch()->fileData(), randomized);
}

TEST(EditorWindow, DropsOfFiles) {
  WindowFixture w;
  const auto folder = w.f.home.root() / "drops";
  auto voice = createPatch(zv::testing::fixtureVoiceTruss());
  voice->randomize();
  const Bytes data = voice->fileData();
  writeFile(folder / "Warm.syx", data);
  // One byte short at the end: the name and type fit, but the truss must refuse the contents.
  writeFile(folder / "Short.syx", Bytes(data.begin(), data.end() - 1));
  // A directory whose name ends like a patch file, so the extension alone cannot pass for a file.
  std::filesystem::create_directories(folder / "Folder.syx");

  EXPECT_EQ(w.window->dragOperation(*fileDrag(folder / "Warm.syx")), Qt::CopyAction);
  EXPECT_EQ(w.window->dragOperation(*fileDrag(folder / "Short.syx")), Qt::IgnoreAction);
  EXPECT_EQ(w.window->dragOperation(*fileDrag(folder / "Folder.syx")), Qt::IgnoreAction);
  EXPECT_EQ(w.window->dragOperation(*fileDrag(folder / "Missing.syx")), Qt::IgnoreAction);

  // A drop that yields nothing says so and changes nothing.
  const auto before = w.patch()->fileData();
  // The drop reads the file for itself and does not rely on dragOperation having been asked first.
  EXPECT_FALSE(w.window->performDragOperation(*fileDrag(folder / "Short.syx")));
  EXPECT_EQ(w.patch()->fileData(), before);

  // Dropping replaces the patch and sends it, with no sheet.
  const auto mark = w.f.mark();
  EXPECT_TRUE(w.window->performDragOperation(*fileDrag(folder / "Warm.syx")));
  // The dropped patch takes its name from the file, so the expected bytes are those of the data
  // renamed to "Warm" rather than the file's own bytes.
  const Bytes dropped = createPatch(zv::testing::fixtureVoiceTruss(), data, "Warm")->fileData();
  EXPECT_EQ(w.patch()->fileData(), dropped);
  EXPECT_EQ(w.sysex(mark), (std::vector<Bytes>{dropped}));
  EXPECT_EQ(w.window->presentedAlert(), nullptr);
}

TEST(EditorWindow, TheWindowJudgesADraggedFileOncePerDrag) {
  WindowFixture w;
  const auto file = w.f.home.root() / "drops" / "Warm.syx";
  writeFile(file, createPatch(zv::testing::fixtureVoiceTruss())->fileData());
  // The events below hold a bare pointer to this data, so it has to outlive all of them.
  const auto drag = fileDrag(file);
  QWidget* target = w.window->window();
  ASSERT_TRUE(target->acceptDrops());

  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
  // The events go straight to the window's handlers, without a real drag. Entering is the point at
  // which the file is judged.
  QCoreApplication::sendEvent(target, &enter);
  EXPECT_TRUE(enter.isAccepted());
  EXPECT_EQ(enter.dropAction(), Qt::CopyAction);

  // The file turns bad while the pointer moves: the moves keep the verdict, the drop reads the
  // file again, finds nothing and is refused.
  writeFile(file, Bytes{0xF0, 0xF7});
  QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  EXPECT_TRUE(move.isAccepted());
  const auto before = w.patch()->fileData();
  QDropEvent drop(QPointF(20, 20), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  EXPECT_FALSE(drop.isAccepted());
  EXPECT_EQ(w.patch()->fileData(), before);
}

TEST(EditorWindow, SavesACopyUnderTheChosenName) {
  WindowFixture w;
  // The new name is delivered through the clock; the advance makes sure that the window knows it
  // before the save.
  w.window->applyName("Brass");
  w.f.clock.advanceBy(0s);
  const auto file = w.f.home.root() / "saved" / "Lead 1.syx";
  std::filesystem::create_directories(file.parent_path());
  // The prompt returns this as the user's choice and keeps the request it was given, which is
  // checked below.
  w.prompt->answer = file;
  w.window->performAction("saveDocument:", nullptr);
  ASSERT_TRUE(w.prompt->request);
  EXPECT_EQ(w.prompt->request->proposedName, "Brass");
  EXPECT_EQ(w.prompt->request->fileType, "syx");
  EXPECT_EQ(w.prompt->request->folder, *w.window->url());
  ASSERT_TRUE(std::filesystem::exists(file));
  auto saved = createPatch(zv::testing::fixtureVoiceTruss(), readBytes(file));
  // The file's name without its extension becomes the name inside the saved copy.
  EXPECT_EQ(saved->name(), "Lead 1");
  // A copy: the edited patch keeps its name.
  EXPECT_EQ(w.patch()->name(), "Brass");

  // Names that are no file names are never proposed as they are.
  for (const auto& [name, proposed] : std::vector<std::pair<std::string, std::string>>{{"..", "--"}, {"a/b:c", "a-b-c"}}) {
    w.window->applyName(name);
    w.f.clock.advanceBy(0s);
    // No answer means the user cancelled, so nothing is written and only the proposed name
    // matters. Slash, colon and the dots of \"..\" each become a dash.
    w.prompt->answer = std::nullopt;
    w.window->saveDocument();
    EXPECT_EQ(w.prompt->request->proposedName, proposed) << name;
  }
}

TEST(EditorWindow, MovesABankFileIntoTheBanksFolder) {
  WindowFixture w;
  const auto bankTruss = zv::testing::fixtureVoiceBankTruss();
  const auto banks = *w.f.module->fileURL(*bankTruss);
  const Bytes bankData = createBank(bankTruss)->fileData();
  writeFile(banks / "Bank A.syx", bankData);
  // With "Bank A" and "Bank A-2" both taken, the first free name is "Bank A-3".
  writeFile(banks / "Bank A-2.syx", bankData);
  const auto source = w.f.home.root() / "patches" / "Bank A.syx";
  writeFile(source, bankData);

  // The patch browser's choice of a bank file offers the move.
  RelatedBankSelection selection(source, bankTruss);
  w.window->performAction("relatedBankSelected:", &selection);
  QMessageBox* alert = w.window->presentedAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text().toStdString(),
            "This file appears to be a bank file rather than a single patch file. Would you like it moved to the appropriate bank "
            "directory?");
  EXPECT_EQ(alert->informativeText().toStdString(),
            "Once the file is moved, you can browse the patches inside of it via the \"Banks\" tab. This action cannot be undone. "
            "NOTE: Another file exists with the name \"Bank A.syx\" in the destination folder, so this file will be renamed to "
            "\"Bank A-3.syx\" if moved.");
  ASSERT_EQ(alert->buttons().size(), 2);
  EXPECT_EQ(alert->buttons()[0]->text(), "Move to Banks Folder");
  // Refusing must leave the source in place and create nothing in the banks folder.
  alert->buttons()[1]->click();  // Cancel
  EXPECT_TRUE(std::filesystem::exists(source));
  EXPECT_FALSE(std::filesystem::exists(banks / "Bank A-3.syx"));

  // The same offer, called directly this time, and accepted with the first button.
  w.window->offerMoveToBanksFolder(source, bankTruss);
  w.window->presentedAlert()->buttons()[0]->click();
  EXPECT_FALSE(std::filesystem::exists(source));
  // The existing files keep their names, and the moved one arrives with its bytes unchanged.
  EXPECT_EQ(readBytes(banks / "Bank A-3.syx"), bankData);

  // Into a folder without such a file: no note.
  const auto other = w.f.home.root() / "patches" / "Bank B.syx";
  writeFile(other, bankData);
  w.window->offerMoveToBanksFolder(other, bankTruss);
  EXPECT_EQ(w.window->presentedAlert()->informativeText().toStdString(),
            "Once the file is moved, you can browse the patches inside of it via the \"Banks\" tab. This action cannot be undone.");
}

TEST(EditorWindow, ConfirmationRunsOnlyOnTheFirstButton) {
  WindowFixture w;
  int runs = 0;
  // The call returns the open box instead of waiting for an answer, so the test can press its
  // buttons itself.
  QMessageBox* alert = w.window->presentConfirmAlert("Overwrite the bank?", "It cannot be undone.", [&runs] { ++runs; });
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->icon(), QMessageBox::Warning);
  EXPECT_EQ(alert->buttons()[0]->text(), "Overwrite");
  EXPECT_EQ(alert->buttons()[1]->text(), "Cancel");
  // Cancel closes the question without running the action; the counter proves it.
  alert->buttons()[1]->click();
  EXPECT_EQ(runs, 0);
  w.window->presentConfirmAlert("Again?", "", [&runs] { ++runs; })->buttons()[0]->click();
  EXPECT_EQ(runs, 1);
}

TEST(EditorWindow, APreviewerShowsBesideTheBrowserInsideTheScreen) {
  WindowFixture w;
  auto* outline = dynamic_cast<ZevudedovOutlineController*>(w.window->shellController()->browser());
  ASSERT_NE(outline, nullptr);
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget* window = w.window->window();
  window->resize(600, 300);
  // Near the left of the screen, which leaves room for the preview on the right of the browser.
  window->move(room.left() + 200, room.top() + 100);
  window->show();
  // Worked out anew at each call, because the window moves between the two previews and an earlier
  // rectangle would be stale.
  auto browser = [outline] { return QRect(outline->view()->mapToGlobal(QPoint(0, 0)), outline->view()->size()); };

  auto* first = new ViewController;
  w.window->present(first, *outline);
  ASSERT_EQ(w.window->presentedPreviewer(), first);
  QWidget* popup = first->view();
  EXPECT_TRUE(popup->isVisible());
  EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
  EXPECT_EQ(popup->size(), QSize(120, outline->view()->height())) << "a preview that cannot tell its size is narrow";
  // Beside the outline's rows, inside the browser's frame.
  EXPECT_NEAR(popup->x(), browser().right() + 1, 3) << "over the window's own content, beside the browser";
  EXPECT_NEAR(popup->geometry().center().y(), browser().center().y(), 3);

  // A second preview takes the place of the first; where the screen ends beside the browser, it
  // turns to the browser's other side.
  window->move(room.right() - 40 - (browser().right() - window->x()), room.top() + 100);
  auto* second = new ViewController;
  w.window->present(second, *outline);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(w.window->presentedPreviewer(), second);
  // Turned to the left side, the preview's last pixel touches the one before the browser's first.
  EXPECT_NEAR(second->view()->geometry().right(), browser().left() - 1, 3);
  EXPECT_TRUE(room.contains(second->view()->geometry()));
  second->view()->hide();
  window->hide();
  // The test made both controllers and deletes them itself, after their views and the window are
  // hidden. Presenting the second one hid the first but did not delete it.
  delete first;
  delete second;
}

TEST(EditorWindow, PlayToggleAndBrowserToggle) {
  WindowFixture w;
  EXPECT_FALSE(w.window->playToggle());
  w.window->toggleKeys();
  EXPECT_TRUE(w.window->playToggle());
  // Showing the keys gives the bottom section of the play container a height of 80.
  EXPECT_EQ(w.window->shellController()->playContainer()->containerSize(AdornedViewController::Section::bottom), 80);

  auto* toggles = dynamic_cast<ZVSegmentedControl*>(w.window->toolbarItem("toggles")->view.data());
  ASSERT_NE(toggles, nullptr);
  // Brings the segments in line with the shell's state; the keys were toggled by a call and not by
  // a click on the control.
  w.window->validateToolbar();
  EXPECT_TRUE(toggles->isSelected(0));  // browser shown
  EXPECT_TRUE(toggles->isSelected(1));  // keys shown
  // A click has to work in the other direction as well: the segment changes the shell.
  toggles->clickSegment(0);             // the user hides the browser
  EXPECT_FALSE(w.window->shellController()->isBrowserShown());
  toggles->clickSegment(1);
  EXPECT_FALSE(w.window->playToggle());
}

TEST(EditorWindow, WindowAndBrowserFollowTheStorageLocation) {
  WindowFixture w;
  auto* outline = dynamic_cast<ZevudedovOutlineController*>(w.window->shellController()->browser());
  ASSERT_NE(outline, nullptr);
  // Copied before any change, to be compared once the location has been switched back.
  const auto first = *w.window->url();
  EXPECT_EQ(outline->manager().url(), first);
  const auto elsewhere = w.f.home.root() / "Elsewhere";
  const auto original = *w.f.patchManager->baseURL();
  // There and back again: the second round shows that the window follows more than one change and
  // ends where it began.
  for (const auto& root : {elsewhere, original}) {
    w.f.prefs->handle(ZVPrefsManager::Action::setFileStorage(root));
    w.f.clock.advanceBy(1s);
    ASSERT_EQ(w.f.patchManager->baseURL(), root);
    // Asked of the module after the change, so it already lies under the new root. Window and
    // outline must both have arrived there, and the folder must have been created.
    const auto expected = *w.f.module->fileURL(patchPath);
    EXPECT_EQ(w.window->url(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(outline->manager().url(), expected);
  }
  EXPECT_EQ(*w.window->url(), first);
  EXPECT_NE(first.string().find(original.string()), std::string::npos);
}

// ---- The name field ----

TEST(NameField, ATypedNameIsSentAndAClearedFieldGetsTheOldNameBack) {
  WindowFixture w;
  QLineEdit* field = w.window->nameTextField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text().toStdString(), w.patch()->name());

  // Typing is acted out in three steps: nameTextChanged tells the window that the field is being
  // edited, setText puts in the text, and editingFinished ends the edit.
  w.window->nameTextChanged();
  field->setText("Brass 2");
  auto mark = w.f.mark();
  Q_EMIT field->editingFinished();
  w.f.clock.advanceBy(0s);
  EXPECT_EQ(w.patch()->name(), "Brass 2");
  EXPECT_EQ(field->text(), "Brass 2");
  // Exactly one message goes out, and it holds the whole patch under its new name.
  ASSERT_EQ(w.sysex(mark).size(), 1u);
  EXPECT_EQ(w.sysex(mark)[0], w.patch()->fileData());

  w.window->nameTextChanged();
  field->setText("");
  mark = w.f.mark();
  Q_EMIT field->editingFinished();
  w.f.clock.advanceBy(0s);
  // An empty text is no name: the field falls back to the patch's name, the patch stays as it was
  // and nothing is sent.
  EXPECT_EQ(field->text(), "Brass 2");
  EXPECT_EQ(w.patch()->name(), "Brass 2");
  EXPECT_TRUE(w.sysex(mark).empty());
}

TEST(NameField, AnUnnamedBankTakesItsSectionsTitleWithoutSendingIt) {
  WindowFixture w({.path = bankPath, .item = bankItem});
  QLineEdit* field = w.window->nameTextField();
  auto mark = w.f.mark();
  // An empty name on the bank is replaced by the title of its section item, the same "Voice Bank"
  // that the module menu shows.
  w.editor().changeBank(bankPath, BankChange::nameChange(""), false);
  w.f.clock.advanceBy(0s);
  EXPECT_EQ(w.editor().bank(bankPath)->name(), "Voice Bank");
  EXPECT_EQ(field->text(), "Voice Bank");
  EXPECT_TRUE(w.sysex(mark).empty());

  // A change of one patch inside the bank leaves the field alone.
  field->setText("typed");
  auto patch = createPatch(zv::testing::fixtureVoiceTruss());
  w.editor().changeBank(bankPath, BankChange::patchChange({{3, patch}}), false);
  w.f.clock.advanceBy(0s);
  EXPECT_EQ(field->text(), "typed");
}

// A window first hears the editor's last change; one opened after a value or a bank slot was
// edited still shows the name of what it edits.
TEST(NameField, AWindowOpenedAfterAnEditShowsTheName) {
  WindowFixture w;
  w.editor().changePatch(patchPath, PatchChange::nameChange({}, "Brass 3"), false);
  const SynthPath first = zv::testing::fixtureVoiceTruss()->parms.begin()->first;
  // A value change comes after the name change, so the last change that a new window hears says
  // nothing of the name.
  w.editor().changePatch(patchPath, PatchChange::paramsChange(SynthPathInts{{first, 1}}), false);
  w.f.clock.advanceBy(0s);
  // Opens the window afresh on the voice; its field has to be filled from the patch itself.
  w.open({});
  EXPECT_EQ(w.window->nameTextField()->text().toStdString(), "Brass 3");

  WindowFixture b({.path = bankPath, .item = bankItem});
  b.editor().changeBank(bankPath, BankChange::nameChange("Strings"), false);
  // The same for a bank: the last change concerns slot 3 and not the name "Strings".
  b.editor().changeBank(bankPath, BankChange::patchChange({{3, createPatch(zv::testing::fixtureVoiceTruss())}}), false);
  b.f.clock.advanceBy(0s);
  b.open({.path = bankPath, .item = bankItem});
  EXPECT_EQ(b.window->nameTextField()->text().toStdString(), "Strings");
}

}  // namespace
}  // namespace EditorWindowTests
