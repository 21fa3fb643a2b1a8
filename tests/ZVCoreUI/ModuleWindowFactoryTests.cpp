// The module windows of a running DX7 (and TX802): which window each sidebar item gets, the
// cache, rebuilds, identifiers and hidden toolbar items, the module menu and the names copied
// from a bank; and the editor windows as the program opens them, rendered.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Drell/VolcaFM/VolcaFM.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/DX7/TX802.h"
#include "Omberly/ModuleRunFixture.h"
#include "Omberly/OmberlySysex.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Modules/ModuleWindowResponder.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/UI/CellGridLayout.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Library/ZevudedovOutlineController.h"
#include "ZVCore/UI/ModulesWindow/ModuleMenuAdapter.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/Windows/EditorShellController.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/Windows/PatchEditorWindowController.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace ModuleWindowFactoryTests {

using namespace zv;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// Fixed, so that the expected window identifiers, which begin with the module's UUID, can be
// spelled out.
constexpr const char* dx7UUID = "3C0F9A2E-6B1D-4E7A-8F25-0D9B4C6A1E73";
constexpr const char* tx802UUID = "5E2A7C41-9D3B-4F68-A0C7-2B8E6D1F4A95";

/// The first ROM bank of Debian's hexter package, as the instrument sends it.
std::shared_ptr<AnySysexPatchBank> hexterBank() {
  // A file that cannot be opened reads as empty and ends in the nullptr below, which the tests
  // report as hexter not being installed.
  std::ifstream in(fs::path(ZV_HEXTER_DIR) / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (packed.size() < 4096) return nullptr;
  // The file holds bare voice data, 4096 bytes for 32 voices of 128 each, so the bytes are wrapped
  // as a sysex message before the bank is made from them.
  return createBank(Omberly::DX7::Voice::bankTruss(), Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin(), packed.begin() + 4096)));
}

// A running module with the window cache under test. Members are built in the order they are
// declared: the factory refers to `run` and its callback keeps the address of `shown`, so both
// come before `windows` and outlive it. For the same reason a Windows has to stay where it was
// built.
struct Windows {
  OmberlyFixtures::ModuleRun run;
  std::vector<IndexPath> shown;
  ModuleWindows windows;

  explicit Windows(std::shared_ptr<const BasicModuleTruss> truss = Omberly::DX7::moduleTruss(), const std::string& uuid = dx7UUID)
      : run(std::move(truss), uuid, 31),
        windows(moduleWindowFactory({.main = run.main,
                                     .engine = *run.engine,
                                     .moduleName = [](const std::string&) { return std::optional<std::string>("Studio"); },
                                     .makeBrowser = []() -> ViewController* {
                                       return new ZevudedovOutlineController({.computerKeyboardOption = Observable<bool>::just(false)});
                                     },
                                     .showWindow = [list = &shown](const std::shared_ptr<SynthModule>&, const IndexPath& at) {
                                       list->push_back(at);
                                     }})) {}

  // Asks the cache, so a second call for the same item gives the same controller. A null window
  // and one of another type both end in the throw; gtest's ASSERT macros cannot serve here, as
  // they need a function that returns void.
  EditorWindowController& controller(const IndexPath& at) {
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, at));
    if (!held) throw std::runtime_error("no window");
    return held->controller();
  }
};

}  // namespace

TEST(ModuleWindows, OneControllerPerItemUntilAMemoryWarning) {
  Windows w;
  ModuleEditorWindow* first = w.windows.windowController(w.run.module, {0, 1});
  ASSERT_TRUE(first);
  EXPECT_EQ(w.windows.windowController(w.run.module, {0, 1}), first);
  EXPECT_EQ(w.windows.count(), 1u);
  // Shown before the warning, so that the cache lets go of a window the user can see.
  first->showWindow();

  w.windows.didReceiveMemoryWarning();
  EXPECT_EQ(w.windows.count(), 0u);
  ModuleEditorWindow* second = w.windows.windowController(w.run.module, {0, 1});
  ASSERT_TRUE(second);
  // The first window still lives, so its address cannot have been handed to the second and the
  // comparison means something.
  EXPECT_NE(second, first);
  // The forgotten window is still on screen until the user closes it.
  EXPECT_TRUE(first->window()->isVisible());
  first->window()->close();
}

TEST(ModuleWindows, ARebuildDropsAHiddenWindowAndReplacesAShownOneBehindTheKeyWindow) {
  Windows w;
  ASSERT_TRUE(w.windows.windowController(w.run.module, {1, 0}));
  // The bank path leads to item {1, 0}. Its window was never shown, so the rebuild drops it and
  // makes no other.
  w.windows.reinitWindowController(w.run.module, SynthPath{sp::bank});
  EXPECT_EQ(w.windows.count(), 0u);
  EXPECT_TRUE(w.windows.visibleWindowIdentifiers().empty());

  ModuleEditorWindow* voice = w.windows.windowController(w.run.module, {0, 1});
  voice->showWindow();
  // Stands for another window the user is working in. Activation comes from the window system
  // later, hence the wait before the rebuild.
  QMainWindow key;
  key.show();
  key.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&key));

  w.windows.reinitWindowController(w.run.module, SynthPath{sp::patch});
  // Were nothing put in the old window's place, this call would build a hidden one and the
  // visibility check would fail.
  ModuleEditorWindow* rebuilt = w.windows.windowController(w.run.module, {0, 1});
  ASSERT_TRUE(rebuilt);
  EXPECT_TRUE(rebuilt->window()->isVisible());
  EXPECT_EQ(w.windows.visibleWindowIdentifiers(), std::vector<std::string>{std::string(dx7UUID) + "___0___1"});
  // Pending events run first, so a late grab of the focus by the rebuilt window would show.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activeWindow(), &key);
  rebuilt->window()->close();
}

TEST(ModuleWindows, EachKindOfDataGetsItsWindow) {
  Windows w;
  struct Case {
    IndexPath at;
    EditorWindowKind kind;
  };
  // No bank holds the channel settings: their window offers no saving into a slot.
  for (const auto& c : {Case{{0, 0}, EditorWindowKind::nonbankable}, Case{{0, 1}, EditorWindowKind::patch},
                        Case{{1, 0}, EditorWindowKind::bank}}) {
    EditorWindowController& window = w.controller(c.at);
    // The kind is checked two ways: from the window that was built, and from the editor and the
    // window's truss.
    EXPECT_EQ(window.objectName().toStdString(), windowClassName(c.kind)) << c.at[0] << "," << c.at[1];
    EXPECT_EQ(editorWindowKind(*w.run.module->synthEditor(), window.truss()), c.kind);
  }
  EXPECT_TRUE(dynamic_cast<BankEditorWindowController*>(&w.controller({1, 0})));
  auto ids = w.controller({0, 0}).toolbarItemIdentifiers();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "save"), 0);
  ids = w.controller({0, 1}).toolbarItemIdentifiers();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "save"), 1);
  // A row the description does not have gets no window.
  EXPECT_EQ(w.windows.windowController(w.run.module, {4, 0}), nullptr);
}

TEST(ModuleWindows, IdentifiersAndHiddenToolbarItems) {
  EXPECT_EQ(windowIdentifier(dx7UUID, {2, 5}), std::string(dx7UUID) + "___2___5");
  Windows w;
  EXPECT_EQ(w.controller({1, 0}).window()->objectName().toStdString(), std::string(dx7UUID) + "___1___0");
  // A bank window holds back two toolbar items, while the voice window below holds back none.
  EXPECT_EQ(w.controller({1, 0}).filteredToolbarIds(), (std::vector<std::string>{"keys", "midimap"}));
  EXPECT_TRUE(w.controller({0, 1}).filteredToolbarIds().empty());
  auto& voice = dynamic_cast<PatchEditorWindowController&>(w.controller({0, 1}));
  EXPECT_TRUE(voice.hasKeyboardToggle());
  EXPECT_EQ(voice.activeToggles().size(), 3u);
}

// Only a path the editor can fetch offers Fetch: the volca FM is never asked for its data, and
// a DX7's channel settings are the module's own.
TEST(ModuleWindows, OnlyAWindowWhoseDataCanBeFetchedShowsFetch) {
  const auto fetches = [](EditorWindowController& window) {
    const auto ids = window.toolbarItemIdentifiers();
    return std::count(ids.begin(), ids.end(), "fetch") == 1;
  };
  {
    Windows volca(Drell::VolcaFM::moduleTruss(), "2E7B4C90-1F3A-4D85-B6E2-9C0A5D3F7E18");
    for (const IndexPath& at : {IndexPath{0, 0}, IndexPath{0, 1}, IndexPath{1, 0}}) {
      EXPECT_FALSE(fetches(volca.controller(at))) << at[0] << "," << at[1];
      const auto hidden = volca.controller(at).filteredToolbarIds();
      EXPECT_EQ(std::count(hidden.begin(), hidden.end(), "fetch"), 1) << at[0] << "," << at[1];
    }
    // Only fetching is gone: the voice window still offers Send.
    const auto ids = volca.controller({0, 1}).toolbarItemIdentifiers();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "send"), 1);
  }
  // What can be fetched still shows it.
  Windows dx7;
  EXPECT_FALSE(fetches(dx7.controller({0, 0})));
  EXPECT_TRUE(fetches(dx7.controller({0, 1})));
  EXPECT_TRUE(fetches(dx7.controller({1, 0})));
}

// The title button's menu: every row of the module's sidebar with its sections apart, opened
// on the window's own row.
TEST(ModuleWindows, TheModuleMenuKeepsTheSectionsApart) {
  Windows w;
  // The module's own description of its menu, free of widgets, is the measure for the QMenu.
  const ModuleMenu headless = w.run.module->menu();
  // Filled by moduleMenu with the action of the window's own row.
  QAction* at = nullptr;
  const auto made = w.controller({0, 1}).moduleMenu(&at);
  ASSERT_TRUE(made);
  const auto actions = made->actions();
  ASSERT_EQ(static_cast<std::size_t>(actions.size()), headless.entries.size());
  for (std::size_t k = 0; k < headless.entries.size(); ++k) {
    // An entry that holds no ModuleSubmenuItem is a break between sections, and the action at its
    // place must be a separator.
    const auto* item = std::get_if<ModuleSubmenuItem>(&headless.entries[k]);
    EXPECT_EQ(actions[static_cast<int>(k)]->isSeparator(), item == nullptr) << k;
    if (item) {
      EXPECT_EQ(actions[static_cast<int>(k)]->text().toStdString(), item->title);
    }
  }
  EXPECT_EQ(made->title().toStdString(), headless.title);
  ASSERT_NE(at, nullptr);
  // Item {0, 1} is the second row of the first section, and no separator comes before it, so its
  // action is number 1.
  EXPECT_EQ(at, actions[1]);
  EXPECT_EQ(at->property(moduleIndexPathProperty).toList(), (QVariantList{0, 1}));
}

TEST(ModuleWindows, CopyInABankWindowPutsItsThirtyTwoNamesOnTheClipboard) {
  const auto bank = hexterBank();
  ASSERT_TRUE(bank) << "hexter is not installed";
  Windows w;
  w.run.editor().changeBank(SynthPath{sp::bank}, BankChange::replace(bank), false);
  // Overwrites the clipboard, so text left by an earlier copy cannot pass for this one.
  QApplication::clipboard()->setText("something else");
  auto& window = dynamic_cast<BankEditorWindowController&>(w.controller({1, 0}));
  window.performAction("copy:", nullptr);
  const QString text = QApplication::clipboard()->text();
  const QStringList lines = text.split('\n');
  // Thirty-two names need 31 line breaks; a trailing one would make split return an empty 33rd
  // part.
  ASSERT_EQ(lines.size(), 32);
  EXPECT_EQ(lines.front(), "BRASS   1");
  EXPECT_FALSE(text.endsWith('\n'));
  EXPECT_EQ(QApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
}

TEST(ModuleWindows, TheDX7VoiceWindowShowsTheHexterVoice) {
  const auto bank = hexterBank();
  ASSERT_TRUE(bank) << "hexter is not installed";
  Windows w;
  const auto brass = bank->patch(0);
  ASSERT_EQ(brass->name(), "BRASS   1");
  w.run.editor().changePatch(SynthPath{sp::patch}, PatchChange::replace(brass), false);
  // Virtual time for the change to pass through the editor, before a window is opened on it.
  w.run.clock.advanceBy(100ms);

  auto& window = w.controller({0, 1});
  window.window()->resize(1500, 900);
  window.window()->show();
  // Work on the virtual clock and work in Qt's event queue are separate, so both have to be moved
  // on before the widgets are read.
  w.run.clock.advanceBy(100ms);
  QApplication::processEvents();
  EXPECT_EQ(window.nameTextField()->text(), "BRASS   1");
  auto* page = window.containedController();
  ASSERT_TRUE(page);
  auto pages = page->firstTypedChildren<PatchEditorController>();
  ASSERT_FALSE(pages.empty());
  auto* algorithm = dynamic_cast<ZVLabeledControl*>(pages.front()->item({sp::algo}));
  ASSERT_TRUE(algorithm);
  // Compared with the patch itself and not with a number, so the check follows whatever the
  // installed bank holds.
  EXPECT_EQ(algorithm->value(), brass->value({sp::algo}));
  EXPECT_TRUE(saveScreenshot(*window.window(), "dx7-voice-window-brass-1"));
  window.window()->close();
}

TEST(ModuleWindows, TheDX7BankPreviewShowsEveryVoiceBesideItsRow) {
  const auto bank = hexterBank();
  ASSERT_TRUE(bank) << "hexter is not installed";
  Windows w;
  // The folder of the module's bank files. It is filled before the window is asked for, so that
  // the browser has the files to list when it is made.
  const auto folder = w.run.module->fileURL(*Omberly::DX7::Voice::bankTruss());
  ASSERT_TRUE(folder);
  fs::create_directories(*folder);
  // Both files hold the same bank, so the pane's label is what tells which of them is previewed.
  for (const char* name : {"factory.syx", "greymatter7.syx"}) {
    std::ofstream out(*folder / name, std::ios::binary);
    const Bytes data = bank->fileData();
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  }

  auto& window = dynamic_cast<BankEditorWindowController&>(w.controller({1, 0}));
  const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
  // Near the corner of the free screen area, which leaves more room at the right for the pane.
  window.window()->move(room.topLeft() + QPoint(20, 20));
  window.window()->resize(840, 560);
  window.window()->show();
  QApplication::processEvents();
  auto* outline = dynamic_cast<ZevudedovOutlineController*>(window.shellController()->browser());
  ASSERT_TRUE(outline);
  QModelIndex row;
  for (int r = 0; r < outline->model().rowCount(); ++r) {
    if (outline->model().index(r, 0).data().toString() == "greymatter7") row = outline->model().index(r, 0);
  }
  ASSERT_TRUE(row.isValid());
  // Opening takes the node alone; the selection is set too, as selectedView() is later asked for
  // the row to measure against.
  outline->outlineView()->setCurrentIndex(row);
  outline->open(*outline->model().node(row));
  QApplication::processEvents();

  BankPreviewController& pane = window.previewer();
  ASSERT_EQ(window.presentedPreviewer(), &pane);
  ASSERT_TRUE(pane.view()->isVisible());
  EXPECT_EQ(pane.label()->text(), "greymatter7");
  BankGridView* grid = pane.controller()->collectionView();
  const QRect shown = grid->viewport()->rect();
  for (int k = 0; k < 32; ++k) {
    BankCollectionViewCell* cell = pane.controller()->editorDelegate().cell(k);
    ASSERT_TRUE(cell) << k;
    EXPECT_EQ(cell->nameLabel()->text(), bank->patch(k)->name()) << k;
    // Both rectangles are in viewport coordinates, so a cell that would need scrolling fails.
    EXPECT_TRUE(shown.contains(QRect(cell->mapTo(grid->viewport(), QPoint(0, 0)), cell->size()))) << "voice " << k + 1 << " is cut off";
  }
  const auto& flow = dynamic_cast<const FlexFlowLayout&>(grid->layout());
  EXPECT_GT(flow.columnCount(), 1) << "the pane is as wide as the bank view's columns";
  // No width is left over: with three columns the grid would be exactly three times minCellWidth.
  EXPECT_EQ(static_cast<double>(grid->width()), flow.columnCount() * flow.minCellWidth);

  // Beside the row it previews, over the bank window's own slots, and inside the screen.
  const auto anchor = outline->selectedView();
  ASSERT_TRUE(anchor && anchor->view);
  // The row's rectangle is relative to its view and the pane's to the screen, so the row is mapped
  // over before they are compared.
  const QRect rowOnScreen(anchor->view->mapToGlobal(anchor->rect.topLeft()), anchor->rect.size());
  const QRect paneOnScreen = pane.view()->geometry();
  EXPECT_NEAR(paneOnScreen.left(), anchor->view->mapToGlobal(QPoint(anchor->view->width(), 0)).x(), 3);
  // Together these two say that the pane's height spans the middle of the row.
  EXPECT_LE(paneOnScreen.top(), rowOnScreen.center().y());
  EXPECT_GE(paneOnScreen.bottom(), rowOnScreen.center().y());
  EXPECT_TRUE(room.contains(paneOnScreen));
  EXPECT_TRUE(saveScreenshot(*pane.view(), "dx7-bank-preview"));
  pane.view()->hide();
  window.window()->close();
}

TEST(ModuleWindows, TheTX802PerformanceWindow) {
  Windows w(Omberly::TX802::moduleTruss(), tx802UUID);
  // On this module the third row of the first section is the performance, and it gets the same
  // window class as a single patch.
  auto& window = w.controller({0, 2});
  EXPECT_EQ(window.objectName(), "PatchEditorWindowController");
  window.window()->resize(1500, 900);
  window.window()->show();
  w.run.clock.advanceBy(100ms);
  QApplication::processEvents();
  auto* page = window.containedController();
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->firstTypedChildren<PatchEditorController>().empty());
  EXPECT_TRUE(saveScreenshot(*window.window(), "tx802-performance-window"));
  window.window()->close();
}

}  // namespace ModuleWindowFactoryTests
