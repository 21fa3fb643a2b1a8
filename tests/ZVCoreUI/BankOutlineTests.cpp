/*
 * Tests how a folder of bank files shows up as a tree whose bank rows open into patch rows, and
 * the cache that reads such files. The fixture writes a real ROM bank, a file of filler bytes and
 * a subfolder into a temporary home, then points the outline at them. Expected names and drag data
 * come from a second bank built straight from the same bytes, so the model is checked against an
 * independent reading. Choices travel from the outline through the window's registered controller
 * to a host that records names. The last two tests use the cache alone, without a window.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Fixtures/TempHome.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "Screenshot.h"
#include "ZVAPI/Trusses/SomeBankTruss.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/Librarian/BankFileCache.h"
#include "ZVCore/UI/Librarian/BankOutlineController.h"
#include "ZVCore/UI/Library/ZevudedovBrowser.h"

// Names of this file stay its own where test files are compiled together.
namespace BankOutlineTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;

namespace {

/// One 32-voice ROM bank of Debian's hexter package as the instrument sends it.
Bytes romBank(const char* name, std::size_t at) {
  std::ifstream in(fs::path(ZV_HEXTER_DIR) / name, std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that can't be opened reads as zero bytes and ends here too, which is why callers take
  // an empty result to mean hexter is absent. An offset of 4096 asks for the second bank, so the
  // file must hold at least 8192 bytes.
  if (packed.size() < at + 4096) return {};
  // The header gives the format, then the byte count in two 7-bit parts: 0x20 * 128 + 0 = 4096,
  // which is 32 voices of 128 bytes.
  return Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(at + 4096)));
}

void writeBytes(const fs::path& file, const Bytes& data) {
  // Truncating leaves no tail of a longer earlier file. The stream closes on return, so callers
  // can set the file time afterwards without a late flush moving it again.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

/// The window hosting the outline, as far as the outline reaches it.
struct ChoiceHost : QObject, ActionResponder, ZevudedovBrowserResponder {
  // Names in the order they were chosen; a test reads its size to tell that a key press chose
  // nothing.
  std::vector<std::string> chosen;
  bool respondsToAction(const std::string& action) const override { return ZevudedovBrowserResponder::takes(action); }
  void performAction(const std::string& action, QObject* sender) override { ZevudedovBrowserResponder::perform(action, sender); }
  void zevudedovSelected(QObject* sender) override {
    // The sender arrives as a plain QObject and has to be the browser itself, since the choice is
    // read back from it. A failed ASSERT here leaves only this callback; the test body runs on.
    auto* browser = dynamic_cast<ZevudedovBrowser*>(sender);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->selectedZevudedov(), nullptr);
    chosen.push_back(browser->selectedZevudedov()->name());
  }
  void zevudedovSave(QObject*) override {}
};

// Member order matters: the folder path is built from the temporary home, and destruction runs
// backwards, so the outline goes first, then the window, and the host outlives the window that was
// given its address.
struct Outline : ::testing::Test {
  TempHome home;
  fs::path folder = home.root() / "Banks";
  Bytes rom = romBank("dx7_roms.dx7", 0);
  ChoiceHost host;
  QWidget window;
  BankOutlineController outline;

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running on an empty bank.
    ASSERT_FALSE(rom.empty()) << "hexter is not installed";
    fs::create_directories(folder / "More");
    writeBytes(folder / "ROM 1.syx", rom);
    writeBytes(folder / "odd.syx", Bytes(1000, 0x10));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(outline.view());
    ActionDispatch::setWindowController(&window, &host);
    window.resize(240, 400);
    window.show();
    outline.setURL(folder, Omberly::DX7::Voice::bankTruss(), nullptr);
  }
  QAbstractItemModel& model() { return outline.model(); }
  // Finds a top-level row by its displayed text, which for a bank file lacks the extension ("ROM
  // 1") and for an unrecognized one keeps it ("odd.syx"). No match gives an invalid index.
  QModelIndex row(const std::string& name) {
    for (int r = 0; r < model().rowCount(); ++r) {
      if (model().index(r, 0).data().toString().toStdString() == name) return model().index(r, 0);
    }
    return {};
  }
  std::string kind(const QModelIndex& index) { return index.data(LibraryOutlineModel::kindRole).toString().toStdString(); }
  // Replaces the selection rather than adding to it, so consecutive calls in one test don't build
  // on each other.
  void select(const std::vector<QModelIndex>& indexes) {
    auto* selection = outline.outlineView()->selectionModel();
    selection->clearSelection();
    for (const auto& index : indexes) selection->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
};

}  // namespace

TEST_F(Outline, BankFilesOpenIntoTheirPatches) {
  const auto bankRow = row("ROM 1"), oddRow = row("odd.syx"), folderRow = row("More");
  ASSERT_TRUE(bankRow.isValid() && oddRow.isValid() && folderRow.isValid());
  EXPECT_EQ(kind(bankRow), "bank");
  EXPECT_EQ(kind(oddRow), "unknown");
  EXPECT_EQ(kind(folderRow), "directory");

  EXPECT_TRUE(model().hasChildren(bankRow));
  ASSERT_EQ(model().rowCount(bankRow), 32);
  const auto bank = createBank(Omberly::DX7::Voice::bankTruss(), rom);
  for (int i = 0; i < 32; ++i) {
    const QModelIndex patchRow = model().index(i, 0, bankRow);
    EXPECT_EQ(kind(patchRow), "sysex");
    EXPECT_EQ(patchRow.data().toString().toStdString(), bank->patch(i)->name());
    EXPECT_EQ(model().parent(patchRow), bankRow);
    EXPECT_FALSE(model().hasChildren(patchRow));
    EXPECT_EQ(model().rowCount(patchRow), 0);
  }
  EXPECT_FALSE(model().hasChildren(oddRow));
  EXPECT_EQ(model().rowCount(oddRow), 0);
  // Patch rows and file rows keep the promises item models make to their views.
  QAbstractItemModelTester tester(&model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

  // The file changed on disk: the rows follow it.
  writeBytes(folder / "ROM 1.syx", romBank("tx7_roms.dx7", 4096));
  // Both banks have the same size, and a rewrite this soon could land on the same file time, so
  // the time is pushed forward to make the change visible.
  fs::last_write_time(folder / "ROM 1.syx", fs::last_write_time(folder / "ROM 1.syx") + std::chrono::seconds(5));
  const auto other = createBank(Omberly::DX7::Voice::bankTruss(), romBank("tx7_roms.dx7", 4096));
  // The index taken before the rewrite is used again on purpose: the bank's row has to stay valid
  // while its contents are replaced. The model tester is still attached here.
  EXPECT_EQ(model().index(0, 0, bankRow).data().toString().toStdString(), other->patch(0)->name());
}

// A patch row drags what a bank grid cell drags, so a bank grid of the same voices takes it.
TEST_F(Outline, PatchRowsDragLikeGridCells) {
  const auto bankRow = row("ROM 1");
  const auto bank = createBank(Omberly::DX7::Voice::bankTruss(), rom);
  // The caller owns what mimeData returns, hence the unique_ptr.
  std::unique_ptr<QMimeData> dragged(model().mimeData({model().index(6, 0, bankRow)}));
  ASSERT_TRUE(dragged);
  const auto cell = zevudedovPasteboardItem(*bank->patch(6));
  ASSERT_EQ(dragged->formats(), cell->formats());
  for (const auto& format : cell->formats()) EXPECT_EQ(dragged->data(format), cell->data(format)) << format.toStdString();
  EXPECT_TRUE(model().flags(model().index(6, 0, bankRow)) & Qt::ItemIsDragEnabled);
  std::unique_ptr<QMimeData> fileRow(model().mimeData({bankRow}));
  ASSERT_TRUE(fileRow) << "a bank file row carries its file";
  EXPECT_EQ(fileRow->urls().front().toLocalFile().toStdString(), (folder / "ROM 1.syx").string());

  BankEditorDelegate grid;
  // The grid needs a bank before it can judge a drop, so it is handed a blank one.
  grid.subscribe(Observable<BankEditorDelegate::Element>::just(BankChange::replacing(createBank(Omberly::DX7::Voice::bankTruss()))));
  EXPECT_EQ(grid.validateDrop(*dragged, {3, 0}, DropOperation::on), Qt::CopyAction);
  const auto change = grid.acceptDrop(*dragged, {3, 0}, DropOperation::on, false, std::nullopt);
  // The drop comes back as a change keyed by destination slot: the voice dragged from row 6 must
  // sit under key 3.
  ASSERT_TRUE(change && change->get<BankChange::PatchChanges>());
  EXPECT_EQ(change->get<BankChange::PatchChanges>()->patches.at(3)->name(), bank->patch(6)->name());
}

TEST_F(Outline, ReturnAndDoubleClickChooseOnePatchRow) {
  const auto bankRow = row("ROM 1");
  outline.outlineView()->expand(bankRow);
  const auto first = model().index(0, 0, bankRow), second = model().index(1, 0, bankRow);

  select({first, second});
  QTest::keyClick(outline.outlineView(), Qt::Key_Return);
  EXPECT_TRUE(host.chosen.empty()) << "two rows";
  select({bankRow});
  QTest::keyClick(outline.outlineView(), Qt::Key_Return);
  // Both routes are tried on the bank row before the host is checked, so neither may choose a
  // file.
  outline.doubleClick(bankRow);
  EXPECT_TRUE(host.chosen.empty()) << "a bank file";

  select({second});
  QTest::keyClick(outline.outlineView(), Qt::Key_Return);
  ASSERT_EQ(host.chosen.size(), 1u);
  EXPECT_EQ(host.chosen[0], second.data().toString().toStdString());
  // The second row is still selected here, so the double click has to go by its own index. The
  // host reads the browser's selection inside the callback, so that must already be the first
  // row's patch by then.
  outline.doubleClick(first);
  ASSERT_EQ(host.chosen.size(), 2u);
  EXPECT_EQ(host.chosen[1], first.data().toString().toStdString());
  EXPECT_EQ(outline.selectedZevudedov()->name(), host.chosen[1]);
  EXPECT_TRUE(saveScreenshot(window, "bank-outline"));
}

// A bank file is read once, and again only when it changes on disk.
TEST(BankOutline, BankFilesAreReadOnceUntilTheyChange) {
  const Bytes first = romBank("dx7_roms.dx7", 0), second = romBank("tx7_roms.dx7", 4096);
  ASSERT_FALSE(first.empty()) << "hexter is not installed";
  ASSERT_FALSE(second.empty());
  const std::shared_ptr<const BankTruss> truss = Omberly::DX7::Voice::bankTruss();
  TempHome home;
  const fs::path file = home.root() / "ROM 1.syx";
  writeBytes(file, first);

  BankFileCache cache;
  const auto bank = cache.bank(file, truss);
  ASSERT_TRUE(bank);
  ASSERT_EQ(bank->patchCount(), 32);
  EXPECT_EQ(bank->patch(0)->name(), "BRASS   1");
  // Compares pointers, not contents: an unchanged file must give back the very same object.
  EXPECT_EQ(cache.bank(file, truss), bank);

  // Same size, new bytes, a later time: the new voices show.
  writeBytes(file, second);
  fs::last_write_time(file, fs::last_write_time(file) + std::chrono::seconds(5));
  const auto again = cache.bank(file, truss);
  ASSERT_TRUE(again);
  // The old bank is still held here, so its address can't have been reused and differing pointers
  // do mean a new object.
  EXPECT_NE(again, bank);
  EXPECT_EQ(again->fileData(), second);
}

TEST(BankOutline, FilesThatHoldNoBankGiveNone) {
  const std::shared_ptr<const BankTruss> truss = Omberly::DX7::Voice::bankTruss();
  const Bytes rom = romBank("dx7_roms.dx7", 0);
  ASSERT_FALSE(rom.empty());
  TempHome home;
  BankFileCache cache;
  // The filler bytes contain no 0xF0 to start a sysex message. The last case is two complete dumps
  // back to back, 2 * 4104 = 8208 bytes, which must be refused rather than read as its first bank.
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"odd.syx", Bytes(1000, 0x10)},
      {"one voice.syx", Bytes(163, 0x10)},
      {"empty.syx", {}},
      {"twice.syx", [&] {
         Bytes b = rom;
         b.insert(b.end(), rom.begin(), rom.end());
         return b;
       }()},
  };
  for (const auto& k : cases) {
    writeBytes(home.root() / k.name, k.data);
    EXPECT_FALSE(cache.bank(home.root() / k.name, truss)) << k.name;
    // Asked after the failed read, so it also shows that the attempt left nothing behind that
    // counts as a bank.
    EXPECT_FALSE(cache.holds(home.root() / k.name)) << k.name;
  }
  EXPECT_FALSE(cache.bank(home.root() / "missing.syx", truss));
  EXPECT_FALSE(cache.bank(home.root(), truss));  // a folder

  // A file that failed is tried again once it holds a bank.
  writeBytes(home.root() / "odd.syx", rom);
  // The failure above was for this same path, so the later time makes sure the cache can tell the
  // new contents from those it turned down.
  fs::last_write_time(home.root() / "odd.syx", fs::last_write_time(home.root() / "odd.syx") + std::chrono::seconds(5));
  EXPECT_TRUE(cache.bank(home.root() / "odd.syx", truss));
}

}  // namespace BankOutlineTests
