/*
 * Shows a module's whole backup as one grid and checks that grid and banks follow each other both
 * ways: edits made through the module's editor reach the cells, and drops on the cells come back
 * as changes of the right bank. A typical test builds a Grid, makes an edit or a drop, calls
 * settle and only then reads names. Cells are addressed as {item, section}: section 0 is the
 * settings, 1 and 2 are the voice banks and 3 is the performance bank. The last two tests check
 * colours and save pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QPalette>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "LibrarianFixture.h"
#include "LibraryWindows.h"
#include "Pellan/K1/K1.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/MultiZevudedov.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/Librarian/BackupEditorController.h"
#include "ZVCore/UI/ViewExtensions.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace BackupEditorTests {

using namespace zv;
using namespace zv::testing;

namespace {

const SynthPath backupPath{sp::backup};

std::string label(ZVLabel* l) { return l && l->text() ? *l->text() : "<none>"; }

/// The backup grid of the fixture module, shown and following the backup's keeper.
struct Grid {
  // Declared before the controller and so destroyed after it: the module outlives the controller
  // that follows it.
  LibrarianModuleFixture f;
  std::unique_ptr<BackupEditorController> c{BackupEditorController::defaultInstance(f.module, backupPath)};

  Grid() {
    c->view()->resize(900, 700);
    settle();
  }
  // Moves the fixture's own clock on by a second, without real waiting, so that updates timed by
  // it arrive. Call it between an edit and reading the cells.
  void settle() { f.clock.advanceBy(std::chrono::seconds(1)); }
  std::string name(CellIndexPath at) {
    auto* cell = c->editorDelegate().cell(at);
    return cell ? label(cell->nameLabel()) : "<no cell>";
  }
  std::string slot(CellIndexPath at) {
    auto* cell = c->editorDelegate().cell(at);
    return cell ? label(cell->numberLabel()) : "<no cell>";
  }
  std::string header(int section) {
    auto* h = dynamic_cast<BackupHeaderView*>(c->collectionView()->header(section));
    return h ? label(h->label()) : "<no header>";
  }
  std::string note(int section) {
    auto* h = dynamic_cast<BackupHeaderView*>(c->collectionView()->header(section));
    return h ? label(h->note()) : "<no header>";
  }
  /// Names the voices of a bank after their bank and slot, through the module's editor.
  void nameVoices(const SynthPath& bank, const std::string& prefix) {
    std::map<int, std::shared_ptr<AnySysexPatch>> named;
    // The names count from 0 but the shown slot numbers from 1: item 3 of bank A is named A3 and
    // sits in the slot labelled A4. Only items 0 to 11 are named, so name checks have to stay
    // among them.
    for (int i = 0; i < 12; ++i) named.emplace(i, voiceNamed(prefix + std::to_string(i)));
    // The edit goes to the module and not to the grid, so a cell can show it only by following the
    // backup.
    f.editor().changeBank(bank, BankChange::patchChange(named), false);
    settle();
  }
  BankGridView* grid() { return c->collectionView(); }
};

}  // namespace

TEST(BackupEditor, ShowsATitledSectionPerPartAndACellPerSlot) {
  BackupEditorController unbound;
  unbound.view()->resize(400, 300);
  EXPECT_EQ(unbound.collectionView()->numberOfSections(), 0) << "no backup yet";

  Grid g;
  ASSERT_EQ(g.grid()->numberOfSections(), 4);
  EXPECT_EQ(g.grid()->numberOfItems(0), 0);
  EXPECT_EQ(g.grid()->numberOfItems(1), 64);
  EXPECT_EQ(g.grid()->numberOfItems(2), 32);
  EXPECT_EQ(g.grid()->numberOfItems(3), 8);
  EXPECT_EQ(g.header(1), "Bank A");
  EXPECT_EQ(g.header(2), "Bank B");
  EXPECT_EQ(g.header(3), "Perf Bank");
  // The part without slots says why nothing shows under it; the banks say nothing.
  EXPECT_EQ(g.note(0), backupPartWithoutSlotsNote);
  for (int s = 1; s < 4; ++s) EXPECT_EQ(g.note(s), "<none>") << s;

  // Slots named by the module where it names them, else counted from 1.
  EXPECT_EQ(g.slot({0, 1}), "A1");
  EXPECT_EQ(g.slot({63, 1}), "A64");
  EXPECT_EQ(g.slot({0, 2}), "1");
  EXPECT_EQ(g.slot({31, 2}), "32");

  // Edits of the banks reach the cells through the backup's stream.
  g.nameVoices(librarianBankA, "A");
  g.nameVoices(librarianBankB, "B");
  EXPECT_EQ(g.name({3, 1}), "A3");
  EXPECT_EQ(g.name({11, 2}), "B11");

  ConsoleCapture capture;
  // Item 70 is past the 64 slots of Bank A, and there is no section 9. The console line names the
  // item alone, so the second one says 0. No parent is passed, so the test owns what comes back.
  std::unique_ptr<QWidget> cell(g.c->editorDelegate().makeCell({70, 1}));
  std::unique_ptr<QWidget> none(g.c->editorDelegate().makeCell({0, 9}));
  EXPECT_EQ(capture.lines(), (std::vector<std::string>{"Patch not found for item: 70", "Patch not found for item: 0"}));
}

TEST(BackupEditor, DropsBecomeChangesOfTheBackup) {
  Grid g;
  g.nameVoices(librarianBankA, "A");
  g.nameVoices(librarianBankB, "B");
  auto& delegate = g.c->editorDelegate();
  const auto library = zevudedovPasteboardItem(*voiceNamed("LIBRARY"));
  ASSERT_TRUE(library);

  // What each drop means.
  EXPECT_EQ(delegate.acceptDrop(*library, {10, 1}, DropOperation::on, true, CellIndexPath{3, 1}),
            MultiSysexChange::bank(librarianBankA, BankChange::patchSwap(10, 3)));
  // Across banks the origin comes first, while the swap within a bank above names the target
  // first. In both, the dragged data plays no part: only the two places count.
  EXPECT_EQ(delegate.acceptDrop(*library, {10, 2}, DropOperation::on, true, CellIndexPath{3, 1}),
            MultiSysexChange::patchSwap(librarianBankA + sp::i(3), librarianBankB + sp::i(10)));
  // Not a drag of this grid and without an origin, so the dragged patch itself is written to slot
  // 5.
  const auto fromLibrary = delegate.acceptDrop(*library, {5, 2}, DropOperation::on, false, std::nullopt);
  ASSERT_TRUE(fromLibrary && fromLibrary->get<MultiSysexChange::Bank>());
  EXPECT_EQ(fromLibrary->get<MultiSysexChange::Bank>()->path, librarianBankB);
  EXPECT_EQ(fromLibrary->get<MultiSysexChange::Bank>()->change.get<BankChange::PatchChanges>()->patches.at(5)->name(), "LIBRARY");
  EXPECT_FALSE(delegate.acceptDrop(*library, {5, 2}, DropOperation::before, false, std::nullopt));
  EXPECT_FALSE(delegate.acceptDrop(*library, {0, 0}, DropOperation::on, false, std::nullopt)) << "the settings hold no slots";

  // And what they do to the module's banks: within a bank, across banks, from the library.
  g.c->dragBegan({3, 1});
  // Passing the grid as the source marks the drag as its own, and the place given to dragBegan
  // becomes the origin. So A3 lands in slot 10, although the data holds LIBRARY.
  EXPECT_TRUE(g.c->dropped(*library, g.grid(), {10, 1}, DropOperation::on));
  g.settle();
  EXPECT_EQ(g.f.editor().bank(librarianBankA)->patch(10)->name(), "A3");
  EXPECT_EQ(g.f.editor().bank(librarianBankA)->patch(3)->name(), "A10");
  EXPECT_EQ(g.name({10, 1}), "A3");

  g.c->dragBegan({4, 1});
  EXPECT_TRUE(g.c->dropped(*library, g.grid(), {7, 2}, DropOperation::on));
  g.settle();
  // The two voices trade places across the banks, so neither is lost.
  EXPECT_EQ(g.f.editor().bank(librarianBankB)->patch(7)->name(), "A4");
  EXPECT_EQ(g.f.editor().bank(librarianBankA)->patch(4)->name(), "B7");
  EXPECT_EQ(g.name({7, 2}), "A4");
  EXPECT_EQ(g.name({4, 1}), "B7");

  EXPECT_EQ(g.c->dragMoved(*library, {5, 2}, DropOperation::on), Qt::CopyAction);
  EXPECT_EQ(g.c->highlighted(), (CellIndexPath{5, 2}));
  EXPECT_EQ(g.c->editorDelegate().cell({5, 2})->backgroundColor(), g.c->tintColor());
  // With no source the drag counts as foreign: the origin left from the earlier dragBegan is not
  // used, and LIBRARY is written instead of a swap.
  EXPECT_TRUE(g.c->dropped(*library, nullptr, {5, 2}, DropOperation::on));
  EXPECT_FALSE(g.c->highlighted());
  g.settle();
  EXPECT_EQ(g.f.editor().bank(librarianBankB)->patch(5)->name(), "LIBRARY");
  EXPECT_EQ(g.name({5, 2}), "LIBRARY");
}

TEST(BackupEditor, RefusedDropsGoToTheWindowOrNowhere) {
  Grid g;
  const auto library = zevudedovPasteboardItem(*voiceNamed("LIBRARY"));
  EXPECT_EQ(g.c->dragMoved(*library, {5, 2}, DropOperation::before), Qt::IgnoreAction) << "between cells";
  EXPECT_EQ(g.c->dragMoved(*library, {0, 0}, DropOperation::on), Qt::IgnoreAction) << "not a bank";
  EXPECT_FALSE(g.c->highlighted());
  g.c->windowDragOperation = [](const QMimeData&) { return Qt::CopyAction; };
  // The same move was refused above; now the window's answer takes the place of IgnoreAction.
  EXPECT_EQ(g.c->dragMoved(*library, {5, 2}, DropOperation::before), Qt::CopyAction);

  // Taken only as a full performance, which a slot of performances cannot hold as a patch:
  // the drop makes no change and is not reported as taken.
  MultiZevudedov fullRef(librarianFullRefTruss(), {{SynthPath{sp::perf}, SysexBodyData::single(Bytes(18, 0))}});
  const auto whole = zevudedovPasteboardItem(fullRef);
  ASSERT_TRUE(whole);
  // A yes from validateDrop is no promise: the drop below still comes to nothing. Only the result
  // of dropped tells whether the data was taken.
  EXPECT_EQ(g.c->editorDelegate().validateDrop(*whole, {2, 3}, DropOperation::on), Qt::CopyAction);
  const Bytes before = g.f.editor().bank(librarianPerfBank)->fileData();
  EXPECT_FALSE(g.c->dropped(*whole, nullptr, {2, 3}, DropOperation::on));
  g.settle();
  EXPECT_EQ(g.f.editor().bank(librarianPerfBank)->fileData(), before);

  int windowDrops = 0;
  // Hovering and dropping ask the window through separate hooks. The windowDragOperation set above
  // did not save the failed drop; this one gets it, and its true becomes the result of dropped.
  // The comma counts the call before returning.
  g.c->unhandledDrop = [&windowDrops](const QMimeData&) { return ++windowDrops, true; };
  EXPECT_TRUE(g.c->dropped(*whole, nullptr, {2, 3}, DropOperation::on));
  EXPECT_EQ(windowDrops, 1);
}

TEST(BackupEditor, RenamesAndPartEditsLeaveTheGridAlone) {
  Grid g;
  g.nameVoices(librarianBankA, "A");
  auto& delegate = g.c->editorDelegate();
  // The widget's address is kept because a reload would put another cell in its place; finding the
  // same one at the end shows that the cells were left standing.
  QWidget* shown = g.c->editorDelegate().cell({2, 1});
  delegate.apply(MultiSysexChange::nameChange("My Backup"));
  delegate.apply(MultiSysexChange::bank(librarianBankA, BankChange::nameChange("Other")));
  delegate.apply(MultiSysexChange::patch({sp::global}, PatchChange::paramsChange(SynthPathMap<int>{{{sp::level}, 3}})));
  EXPECT_EQ(g.c->backup()->name(), "My Backup");
  EXPECT_EQ(g.c->editorDelegate().cell({2, 1}), shown) << "no reload";
}

TEST(BackupEditor, DragsCarryPatchesOrTheirFullPerformance) {
  Grid g;
  g.nameVoices(librarianBankA, "A");
  const auto voice = g.c->dragData({3, 1});
  ASSERT_TRUE(voice);
  const auto voiceType = QString::fromStdString(pasteboardType(*fixtureVoiceTruss()));
  // The whole list is compared, so a format added beside the voice type would fail here.
  EXPECT_EQ(voice->formats(), QStringList{voiceType});
  const QByteArray bytes = voice->data(voiceType);
  // Building a patch from the bytes shows that they are a complete voice and not just data under
  // the right type.
  EXPECT_EQ(createPatch(fixtureVoiceTruss(), Bytes(bytes.begin(), bytes.end()))->name(), "A3");

  // A performance refers to voice slots: it leaves as the full performance of this backup.
  auto perf = createPatch(librarianPerfTruss());
  // Parts and slots both count from 0 here: i(1) is the second part, and 7 is the voice named A7
  // in the slot labelled A8.
  perf->setValue({sp::part, sp::i(1), sp::number}, 7);
  g.f.editor().changeBank(librarianPerfBank, BankChange::patchChange({{2, perf}}), false);
  // The backup has to take in the new performance before dragData can find it in the grid.
  g.settle();
  const auto whole = g.c->dragData({2, 3});
  ASSERT_TRUE(whole);
  const auto fullRefType = QString::fromStdString(pasteboardType(*librarianFullRefTruss()));
  ASSERT_EQ(whole->formats(), QStringList{fullRefType});
  const QByteArray fullBytes = whole->data(fullRefType);
  // Looks for a slot's bytes as one unbroken run, which works because the full performance holds
  // each part's file data unchanged.
  const auto holds = [&fullBytes](const Bytes& part) {
    return fullBytes.contains(QByteArray(reinterpret_cast<const char*>(part.data()), static_cast<qsizetype>(part.size())));
  };
  EXPECT_TRUE(holds(g.f.editor().bank(librarianPerfBank)->patch(2)->fileData()));

  EXPECT_TRUE(holds(g.f.editor().bank(librarianBankA)->patch(7)->fileData())) << "part 2's voice, slot A8";
  // Slot 6 is the neighbour a miscount by one would bring in. The test named the two voices
  // differently, so their bytes differ and this check means something.
  EXPECT_FALSE(holds(g.f.editor().bank(librarianBankA)->patch(6)->fileData()));

  EXPECT_FALSE(g.c->dragData({0, 0})) << "the settings";
  // The bank's items end at 63.
  EXPECT_FALSE(g.c->dragData({64, 1})) << "past the bank";
}

TEST(BackupEditor, Screenshots) {
  for (bool dark : {false, true}) {
    Grid g;
    g.nameVoices(librarianBankA, "Voice A");
    g.nameVoices(librarianBankB, "Voice B");
    g.c->view()->resize(700, 500);
    const ColorGuide guide(ColorGuide::defaultHexColors(), dark);
    g.c->apply(guide);
    EXPECT_EQ(g.c->editorDelegate().cell({0, 1})->backgroundColor(), guide.tertiaryBackgroundColor(1));
    // The grid is see-through: it is shown on the window's background.
    QWidget window;
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, toQColor(guide.backgroundColor(1)));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // This makes the window the view's parent for as long as the picture takes.
    layout->addWidget(g.c->view());
    window.resize(700, 500);
    EXPECT_TRUE(saveScreenshot(window, dark ? "backup-editor-dark" : "backup-editor-light"));
    // Taking the view out of the layout does not change its parent. The window is destroyed before
    // the Grid and deletes its children, so without the setParent below it would take the view
    // away from the controller that still uses it.
    layout->removeWidget(g.c->view());
    g.c->view()->setParent(nullptr);
  }
}

// Slot numbers and part titles are drawn in the module's tint, made dark or light enough to
// read on their cells and headers: the K1r's pale lavender included, in either appearance.
TEST(BackupEditor, K1rSlotNumbersAndTitlesAreReadable) {
  zv::testing::LibraryWindows w(Pellan::K1r::moduleTruss());
  auto& window = w.window({sp::backup});
  window.window()->resize(900, 640);
  // Lets the resized window lay itself out, so that there are cells to read.
  QApplication::processEvents();
  auto* editor = dynamic_cast<BackupEditorController*>(window.containedController());
  ASSERT_TRUE(editor);
  const double needed = minimumContrastRatio(ContrastDisplayContext::standard);
  // Light has to come first: the dark colours given to the editor stay on it, and nothing here
  // sets them back.
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    // The window follows the light appearance here; the dark one is given as the manager would.
    if (dark) editor->apply(ColorGuide(Pellan::K1r::moduleTruss()->colorGuide(), true));
    QApplication::processEvents();
    BankGridView* grid = editor->collectionView();
    int numbers = 0, titles = 0;
    for (int s = 0; s < grid->numberOfSections(); ++s) {
      if (auto* header = dynamic_cast<BackupHeaderView*>(grid->header(s)); header && header->label()->text()) {
        EXPECT_GE(header->label()->textColor().contrastRatio(header->backgroundColor()), needed) << *header->label()->text();
        ++titles;
      }
      for (int k = 0; k < grid->numberOfItems(s); ++k) {
        BankCollectionViewCell* cell = editor->editorDelegate().cell({k, s});
        // Slots without a cell or without a number are passed over, so only what is shown is
        // judged.
        if (!cell || !cell->numberLabel()->text()) continue;
        if (cell->numberLabel()->textColor().contrastRatio(cell->backgroundColor()) < needed) {
          ADD_FAILURE() << "slot " << *cell->numberLabel()->text() << " of section " << s << ": "
                        << cell->numberLabel()->textColor().toHexString() << " on " << cell->backgroundColor().toHexString();
          // One report per section is enough; without the break a poor tint would fail again for
          // slot after slot.
          break;
        }
        ++numbers;
      }
    }
    // A grid without headers or cells would pass the loops above untouched; these counts make sure
    // that something was measured.
    EXPECT_GT(titles, 2);
    EXPECT_GT(numbers, 0);
    // Taken in the first pass, while the window still has its own light colours.
    if (!dark) {
      EXPECT_TRUE(saveScreenshot(*window.window(), "k1r-backup-window"));
    }
  }
  window.window()->close();
}

}  // namespace BackupEditorTests
