/*
 * Tests the modules window and the document controller from outside: a test changes the module
 * manager or calls a controller, lets queued work run with settle(), then looks at widgets,
 * recorded editor windows and saved settings. ModulesWindowTest builds the window itself and
 * drives it by row selection and by sync states. ModulesDocumentTest puts a ZVDocumentController
 * on top, with the file panel and the key window answered from its own fields. Editor windows come
 * from a factory that records them in the shared list made, in order of creation. Controllers are
 * dropped before the manager and engine they were built on.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMessageBox>
#include <QPalette>
#include <QProgressBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ModulesWindowFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/SysexPatch.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/UbiquitousDownload.h"
#include "ZVCore/Modules/ZVAppearance.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"
#include "ZVCore/UI/ModulesWindow/ModuleOverviewController.h"
#include "ZVCore/UI/ModulesWindow/ModuleSectionsController.h"
#include "ZVCore/UI/ModulesWindow/MyModulesWindowController.h"
#include "ZVCore/UI/ModulesWindow/ZVDocumentController.h"
#include "ZVCore/UI/RxColorManager.h"

// Names of this file stay its own where test files are compiled together.
namespace ModulesWindowTests {

using namespace zv;
using namespace zv::testing;

namespace {

using Sync = SynthModuleManager::ICloudSync;

// SetUp starts the manager but leaves the window unbuilt, so a test can add modules first. split()
// follows the window pointer and is valid only between open() and the reset.
struct ModulesWindowTest : ModulesWindowFixture {
  std::unique_ptr<MyModulesWindowController> window;
  void SetUp() override { start(); }
  void TearDown() override { window.reset(); }
  MyModulesSplitController& split() { return *window->splitController(); }
  void open() {
    window = std::make_unique<MyModulesWindowController>(services());
    window->window()->show();
    settle();
  }
  // Selects through the list view, as a click on the row would. It does not settle, so callers do
  // that before they look at the overview.
  void selectRow(int row) {
    auto* list = split().moduleListController();
    list->listView()->setCurrentIndex(list->model().index(row));
  }
};

TEST_F(ModulesWindowTest, DetailPaneFollowsTheSelection) {
  const auto uuids = addFixtures(2);
  open();
  EXPECT_EQ(split().detailController(), split().noSelectionController());
  EXPECT_EQ(split().uuid(), "");

  // The state can be emitted more than once for the same module, so repeats in a row are folded:
  // A, A, B is kept as A, B. States without a uuid are left out.
  std::vector<std::optional<std::string>> handed;
  auto recording = split().moduleOverviewController()->state().subscribe([&handed](const std::optional<ModuleOverviewState>& s) {
    if (s && s->uuid && (handed.empty() || handed.back() != s->uuid)) handed.push_back(s->uuid);
  });
  const int replacements = split().detailReplacements();
  selectRow(0);
  settle();
  auto* tiles = split().moduleOverviewController()->sectionsController()->collectionView();
  tiles->selectItem({0, 0});
  selectRow(1);
  settle();
  // A tile chosen for one module is not chosen for the next.
  EXPECT_TRUE(tiles->selectionIndexPaths().empty());
  // Two selections cost one replacement: the placeholder gives way to the overview, and the second
  // module is shown in that same overview.
  EXPECT_EQ(split().detailReplacements(), replacements + 1);
  EXPECT_EQ(split().detailController(), split().moduleOverviewController());
  EXPECT_EQ(handed, (std::vector<std::optional<std::string>>{uuids[0], uuids[1]}));
  EXPECT_EQ(split().uuid(), uuids[1]);
  EXPECT_EQ(split().splitView()->widget(1), split().moduleOverviewController()->view());

  // Clearing the selection takes effect at once; no settle() is needed before the uuid reads
  // empty.
  split().moduleListController()->listView()->clearSelection();
  EXPECT_EQ(split().uuid(), "");
  EXPECT_EQ(split().detailController(), split().noSelectionController());
  // The overview outlives the placeholder and comes back with the next selection.
  selectRow(0);
  settle();
  EXPECT_EQ(split().detailController(), split().moduleOverviewController());
  EXPECT_EQ(handed.back(), uuids[0]);
  // Anything but a text is no selection.
  split().setModuleUUID(nullptr);
  EXPECT_EQ(split().uuid(), uuids[0]);
}

TEST_F(ModulesWindowTest, SyncSheetOpensMovesAndCloses) {
  open();
  EXPECT_EQ(window->syncController(), nullptr);
  window->updateSyncSheet(Sync::idle());
  EXPECT_EQ(window->syncController(), nullptr);

  window->updateSyncSheet(Sync::downloading(std::nullopt));
  ICloudSyncSheetController* sheet = window->syncController();
  ASSERT_NE(sheet, nullptr);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_TRUE(sheet->isIndeterminate());
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  EXPECT_EQ(sheet->width(), 360);
  EXPECT_EQ(sheet->progressBar()->width(), 320);
  EXPECT_EQ(sheet->minimumSize(), sheet->maximumSize());

  // Progress goes to the sheet already open instead of a new one. The fraction 0.25 becomes 25 on
  // the bar.
  window->updateSyncSheet(Sync::downloading(0.25));
  EXPECT_EQ(window->syncController(), sheet);
  EXPECT_FALSE(sheet->isIndeterminate());
  EXPECT_EQ(sheet->progressBar()->value(), 25);
  window->updateSyncSheet(Sync::downloading(0.25));
  EXPECT_EQ(window->syncController(), sheet);
  EXPECT_EQ(sheet->fraction(), 0.25);

  // The QPointer turns null if the sheet is deleted. The check below accepts both ends, deleted
  // already or merely hidden, as Qt may delete a widget later from the event loop.
  QPointer<ICloudSyncSheetController> kept(sheet);
  window->updateSyncSheet(Sync::idle());
  EXPECT_EQ(window->syncController(), nullptr);
  EXPECT_TRUE(!kept || !kept->isVisible());

  int quits = 0;
  // Quitting is replaced by a counter, so the click does not end the test process. The new
  // download state also shows that a sheet can open again after one has closed.
  window->quit = [&quits] { ++quits; };
  window->updateSyncSheet(Sync::downloading(0.5));
  ASSERT_NE(window->syncController(), nullptr);
  window->syncController()->quitButton()->click();
  EXPECT_EQ(quits, 1);
}

// ---- The document controller ----

struct ModulesDocumentTest : ModulesWindowFixture {
  std::unique_ptr<ZVDocumentController> documents;
  QWidget* key = nullptr;
  std::optional<std::filesystem::path> chosen;
  QTemporaryDir folder;

  void SetUp() override {
    start();
    // The panel answers within the call, so openDocument() has dealt with the file when it
    // returns. The panel and key window lambdas read the fields when they are called, not when
    // they are made.
    documents = std::make_unique<ZVDocumentController>(ZVDocumentController::Options{
        .moduleManager = *manager,
        .midiEngine = *engine,
        .main = main,
        .editorWindowFactory =
            [made = made](const std::shared_ptr<SynthModule>& module, const SynthPath& path, const IndexPath& indexPath) {
              auto window = std::make_unique<FakeEditorWindow>();
              window->windowTruss = module->truss(path);
              window->indexPath = indexPath;
              // The raw pointer is recorded before ownership moves to the caller. It stays usable
              // only as long as that owner keeps the window.
              made->push_back(window.get());
              return std::unique_ptr<ModuleEditorWindow>(std::move(window));
            },
        .openPanel = [this](QWidget*, std::function<void(std::optional<std::filesystem::path>)> done) { done(chosen); },
        .keyWindow = [this] { return key; }});
  }
  void TearDown() override { documents.reset(); }

  std::filesystem::path write(const std::string& name, const Bytes& data) {
    const std::filesystem::path file = std::filesystem::path(folder.path().toStdString()) / name;
    // Binary mode keeps the bytes free of newline translation. The temporary stream is closed at
    // the end of the statement, so the file is complete before its path is returned.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    return file;
  }
  /// Restores and answers what the completion was handed, or none while it has not run.
  std::optional<QWidget*> restore(const std::string& identifier) {
    // Two levels: an empty optional means the completion has not run, an optional holding null
    // that it ran with no window. The value is shared because the completion may run after this
    // function has returned.
    auto handed = std::make_shared<std::optional<QWidget*>>();
    documents->restoreWindow(identifier, [handed](QWidget* w) { *handed = w; });
    return *handed;
  }
};

TEST_F(ModulesDocumentTest, OpensAVoiceFileIntoTheKeyEditorWindowAndRefusesOthers) {
  const auto uuid = addDX7();
  settle();
  // Index path {0, 0} is the provider's Voice item, so this window's truss is the voice truss: a
  // voice file fits it and a bank file does not.
  auto* editor = documents->windows().windowController(manager->state().module(uuid), {0, 0});
  ASSERT_NE(editor, nullptr);
  auto& fakeWindow = *(*made)[0];

  key = documents->myModulesWindowController()->window();
  EXPECT_FALSE(documents->validateAction("openDocument:"));
  key = editor->window();
  EXPECT_TRUE(documents->validateAction("openDocument:"));

  const auto voiceTruss = fixtureVoiceTruss();
  chosen = write("Brass.syx", voiceTruss->fileData(voiceTruss->initSysexBodyData()));
  documents->openDocument();
  ASSERT_EQ(fakeWindow.replaced.size(), 1u);
  EXPECT_NE(std::dynamic_pointer_cast<SysexPatch>(fakeWindow.replaced[0]), nullptr);
  EXPECT_EQ(documents->presentedAlert(), nullptr);

  const auto bankTruss = fixtureVoiceBankTruss();
  chosen = write("Bank.syx", bankTruss->fileData(bankTruss->initSysexBodyData()));
  documents->openDocument();
  EXPECT_EQ(fakeWindow.replaced.size(), 1u);
  ASSERT_NE(documents->presentedAlert(), nullptr);
  EXPECT_EQ(documents->presentedAlert()->text(), "Invalid Sysex File");
  EXPECT_EQ(documents->presentedAlert()->informativeText(), "The selected file did not contain valid sysex data for this part of the synth.");
  documents->presentedAlert()->close();

  // A voice with one byte too many in its message: the same alert.
  Bytes longer = voiceTruss->fileData(voiceTruss->initSysexBodyData());
  // The extra byte goes in before the last one, so the message still ends as it did and is just
  // one byte longer.
  longer.insert(longer.end() - 1, 0x00);
  chosen = write("Odd.syx", longer);
  documents->openDocument();
  EXPECT_EQ(fakeWindow.replaced.size(), 1u);
  EXPECT_NE(documents->presentedAlert(), nullptr);

  // Capture begins here, so the count covers the missing file and the cancelled panel. A file that
  // cannot be read gives a console line, and the window receives nothing.
  ConsoleCapture console;
  chosen = std::filesystem::path(folder.path().toStdString()) / "Missing.syx";
  documents->openDocument();
  ASSERT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(console.lines()[0], "Error opening doc (file://" + chosen->string() + "): No such file or directory");
  EXPECT_EQ(fakeWindow.replaced.size(), 1u);

  // Cancelling the panel does nothing.
  chosen.reset();
  documents->openDocument();
  EXPECT_EQ(fakeWindow.replaced.size(), 1u);
  EXPECT_EQ(console.lines().size(), 1u);
}

TEST_F(ModulesDocumentTest, RestoresTheModulesWindowAndEditorWindowsByIdentifier) {
  const auto modulesWindow = restore("MyModulesWindowController");
  ASSERT_TRUE(modulesWindow);
  EXPECT_EQ(*modulesWindow, documents->myModulesWindowController()->window());

  const auto uuid = addDX7();
  // The helper restore() reads its answer at once. This module was added a moment ago and has not
  // settled, so the answer is read after settle() instead.
  const auto handed = std::make_shared<std::optional<QWidget*>>();
  documents->restoreWindow(uuid + "___1___2", [handed](QWidget* w) { *handed = w; });
  settle();
  ASSERT_TRUE(*handed);
  ASSERT_EQ(made->size(), 1u);
  EXPECT_EQ(**handed, (*made)[0]->widget.get());
  // The identifier is the uuid, the section and the row joined by three underscores, so this one
  // names section 1, row 2, the provider's Voice Again.
  EXPECT_EQ((*made)[0]->indexPath, (IndexPath{1, 2}));
  EXPECT_EQ((**handed)->objectName().toStdString(), uuid + "___1___2");

  // Completed at once with nothing: not a number, too many fields, an unknown or disabled module.
  EXPECT_EQ(restore(uuid + "___x___2"), std::optional<QWidget*>(nullptr));
  // An optional built from nullptr holds a value, so these checks also fail when the completion
  // has not run.
  EXPECT_EQ(restore(uuid + "___1___2___3"), std::optional<QWidget*>(nullptr));
  EXPECT_EQ(restore("00000000-0000-0000-0000-000000000000___0___0"), std::optional<QWidget*>(nullptr));
  manager->handle(Action::setEnabled(false, uuid));
  EXPECT_EQ(restore(uuid + "___0___0"), std::optional<QWidget*>(nullptr));
  EXPECT_EQ(made->size(), 1u);
}

TEST_F(ModulesDocumentTest, ShownWindowsAreRememberedAndReopened) {
  const auto uuid = addDX7();
  settle();
  documents->showMyModulesWindow();
  documents->windows().windowController(manager->state().module(uuid), {1, 0})->showWindow();
  QSettings settings(QString::fromStdString((std::filesystem::path(folder.path().toStdString()) / "windows.ini").string()),
                     QSettings::IniFormat);
  documents->saveOpenWindows(settings);
  EXPECT_EQ(settings.value(ZVDocumentController::openWindowsKey).toStringList(),
            (QStringList{"MyModulesWindowController", QString::fromStdString(uuid + "___1___0")}));

  // A later run: the module's window comes back once the module runs.
  documents = std::make_unique<ZVDocumentController>(ZVDocumentController::Options{
      .moduleManager = *manager, .midiEngine = *engine, .main = main, .editorWindowFactory = [made = made](const std::shared_ptr<SynthModule>& module, const SynthPath& path, const IndexPath& indexPath) {
        auto window = std::make_unique<FakeEditorWindow>();
        window->windowTruss = module->truss(path);
        window->indexPath = indexPath;
        made->push_back(window.get());
        return std::unique_ptr<ModuleEditorWindow>(std::move(window));
      }});
  // The recorded pointers belong to the replaced controller's windows and must not be followed any
  // more. After clearing, entry 0 is the restored window.
  made->clear();
  documents->restoreOpenWindows(settings);
  settle();
  EXPECT_TRUE(documents->myModulesWindowController()->window()->isVisible());
  ASSERT_EQ(made->size(), 1u);
  EXPECT_TRUE((*made)[0]->widget->isVisible());
  EXPECT_EQ((*made)[0]->indexPath, (IndexPath{1, 0}));
}

/// Lets the document controller hear a quit without the application acting on it; made
/// before the controller starts keeping windows, it comes after the controller's filter.
struct HeardQuit : QObject {
  // Qt asks the filter installed last first. A controller that installs its filter later therefore
  // sees the quit before this one.
  HeardQuit() { qApp->installEventFilter(this); }
  ~HeardQuit() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override { return watched == qApp && event->type() == QEvent::Quit; }
};

TEST_F(ModulesDocumentTest, WindowsAreKeptAsTheyComeAndGoButNotAsAQuitClosesThem) {
  // Has to stand before keepOpenWindows(), or it would swallow the quit before the controller
  // hears it.
  HeardQuit quitting;
  const auto uuid = addDX7();
  settle();
  const auto file = std::filesystem::path(folder.path().toStdString()) / "windows.ini";
  auto kept = [&file] {
    QSettings settings(QString::fromStdString(file.string()), QSettings::IniFormat);
    return settings.value(ZVDocumentController::openWindowsKey).toStringList();
  };
  documents->keepOpenWindows(file);
  documents->showMyModulesWindow();
  ModuleEditorWindow* bank = documents->windows().windowController(manager->state().module(uuid), {1, 0});
  bank->showWindow();
  settle();
  const QStringList both{"MyModulesWindowController", QString::fromStdString(uuid + "___1___0")};
  EXPECT_EQ(kept(), both);

  // The quit closes the windows in its own turn: they stay remembered.
  QEvent quit(QEvent::Quit);
  // sendEvent() delivers before it returns, so the quit is known when the two windows close on the
  // next lines.
  QCoreApplication::sendEvent(qApp, &quit);
  documents->myModulesWindowController()->window()->close();
  bank->window()->close();
  settle();
  EXPECT_EQ(kept(), both);
  documents->stopKeepingOpenWindows();
  EXPECT_EQ(kept(), both) << "nothing changed since the quit";

  // A quit that did not end the program: what changes afterwards is kept again.
  documents->keepOpenWindows(file);
  settle();
  EXPECT_TRUE(kept().isEmpty());
  bank->showWindow();
  settle();
  EXPECT_EQ(kept(), QStringList{QString::fromStdString(uuid + "___1___0")});
}

// No SetUp here: the test has to lay out the synced folder before start() runs.
struct SyncedListRestoreTest : ModulesWindowFixture {};

// The list file is still on its way into the synced folder: the caller hears at once that
// nothing came back, so that the modules window can show the download, and the editor window
// comes once the list is in.
TEST_F(SyncedListRestoreTest, TheModulesWindowNeedNotWaitForADownloadingList) {
  const auto cloud = home.root() / "cloud";
  home.setVariable("ZORVANE_CLOUD_CONTAINER", cloud.string());
  std::filesystem::create_directories(cloud / "Documents");
  // Order matters: the variable and the folder are there before the patch manager is made, and the
  // list's path is asked for after the preference is on, so that baseURL() can point into the
  // synced folder.
  patchManager = std::make_unique<PatchManager>(PatchManager::Options{.prefs = prefs->output()});
  prefs->handle(ZVPrefsManager::Action::setUseICloud(true));
  const auto list = *patchManager->baseURL() / SynthModuleManager::defaultFileName;
  // The placeholder alone is written, not the list: this is how a file that is not yet downloaded
  // looks.
  std::ofstream(UbiquitousDownload::placeholderURL(list)).put(' ');
  start();
  manager->handle(Action::addModuleProviders({dx7LikeProvider()}));
  ZVDocumentController documents(ZVDocumentController::Options{
      .moduleManager = *manager,
      .midiEngine = *engine,
      .main = main,
      .editorWindowFactory = [made = made](const std::shared_ptr<SynthModule>& module, const SynthPath& path, const IndexPath& indexPath) {
        auto window = std::make_unique<FakeEditorWindow>();
        window->windowTruss = module->truss(path);
        window->indexPath = indexPath;
        made->push_back(window.get());
        return std::unique_ptr<ModuleEditorWindow>(std::move(window));
      }});

  const std::string uuid = "6C2E9A14-7B3D-4E58-A1F0-93D8B7C5E261";
  QTemporaryDir folder;
  QSettings settings(folder.filePath("windows.ini"), QSettings::IniFormat);
  settings.setValue(ZVDocumentController::openWindowsKey, QStringList{QString::fromStdString(uuid + "___0___0")});
  std::vector<bool> heard;
  documents.restoreOpenWindows(settings, [&heard](bool restored) { heard.push_back(restored); });
  settle();
  EXPECT_EQ(heard, std::vector<bool>{false});
  EXPECT_TRUE(made->empty());

  // The list is written before its placeholder goes, so whoever notices the download as done finds
  // the whole file.
  SynthModuleManager::writeItems({SynthModuleManager::ModuleItem::init(uuid, "Studio DX", dx7LikeProvider()->productId())}, list);
  std::filesystem::remove(UbiquitousDownload::placeholderURL(list));
  // One check interval passes for the placeholder to be looked at again; the zero step after it
  // runs what that check queued.
  clock.advanceBy(UbiquitousDownload::checkInterval);
  clock.advanceBy(std::chrono::milliseconds(0));
  ASSERT_EQ(made->size(), 1u);
  EXPECT_TRUE((*made)[0]->widget->isVisible());
  EXPECT_EQ(heard, std::vector<bool>{false}) << "heard once";
}

// ---- What the window looks like ----

TEST_F(ModulesWindowTest, Screenshot) {
  fake.addSource("Keystation 49", 301);
  fake.addSource("MIDI Hub Port 1", 302);
  fake.addDestination("MIDI Hub Port 1", 401);
  clock.advanceBy(std::chrono::seconds(2));
  const auto dx7 = addDX7();
  const auto others = addFixtures(2);
  manager->handle(Action::setName("Rack Unit", others[1]));
  manager->handle(Action::setEnabled(false, others[1]));
  manager->handle(Action::setMidiIn(301, dx7));
  manager->handle(Action::setMidiOut(401, dx7));
  // The modules have to be up before module() is asked for the DX7 on the next line.
  settle();
  manager->state().module(dx7)->setMidiMapEnabled(true, SynthPath{sp::patch});
  ASSERT_TRUE(manager->state().module(dx7)->anyMidiMapEnabled());

  const QPalette original = QApplication::palette();
  BehaviorSubject<ZVAppearance> appearance{ZVAppearance::light};
  auto followed = RxColorManager::observeAppearance(appearance.asObservable());
  // Light comes first and needs nothing from the subscription, so its picture is written even
  // where the dark pass is skipped.
  for (const bool dark : {false, true}) {
    if (dark) {
      // Another test of this process may already follow the appearance settings.
      if (!followed.second) GTEST_SKIP() << "the appearance is followed elsewhere in this process";
      appearance.onNext(ZVAppearance::dark);
    }
    open();
    window->window()->resize(900, 560);
    selectRow(0);
    settle();
    auto* overview = split().moduleOverviewController();
    overview->sectionsController()->collectionView()->selectItem({0, 0});
    EXPECT_EQ(overview->midiInMenu()->currentText(), "Keystation 49");
    EXPECT_EQ(overview->midiOutMenu()->currentText(), "MIDI Hub Port 1");
    EXPECT_EQ(overview->colorGuide()->darkMode, dark);
    // The map was enabled for the patch path, which is the path of tile {0, 0}, so that tile shows
    // the indicator.
    EXPECT_TRUE(static_cast<ModuleSectionsCell*>(overview->sectionsController()->collectionView()->cellForItem({0, 0}))->showsMidiIndicator());
    EXPECT_TRUE(saveScreenshot(*window->window(), std::string("modules-window-") + (dark ? "dark" : "light")));
    window.reset();
  }
  appearance.onNext(ZVAppearance::light);
  // The light appearance's palette is ours, not the system's that the other tests of the
  // process draw with.
  followed.first.dispose();
  followed.second.reset();
  // The palette belongs to the whole application. It is put back last, once nothing follows the
  // appearance any more and could set another.
  QApplication::setPalette(original);
}

}  // namespace
}  // namespace ModulesWindowTests
