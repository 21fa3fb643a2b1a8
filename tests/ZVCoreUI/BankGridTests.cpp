#include <gtest/gtest.h>

#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include "Fixtures/TempHome.h"
#include "ModuleFixture.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/OmberlySysex.h"
#include "Screenshot.h"
#include "ZVAPI/Midi/MemSlot.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVAPI/Vocabulary/AnyZevudedov.h"
#include "ZVAPI/Vocabulary/Console.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/Kernel/Subject.h"
#include "ZVCore/UI/ColorGuide.h"
#include "ZVCore/UI/Librarian/BankController.h"
#include "ZVCore/UI/ZVLabel.h"

// Names of this file stay its own where test files are compiled together.
namespace BankGridTests {

using namespace zv;
using namespace zv::testing;
namespace fs = std::filesystem;
using Element = BankEditorDelegate::Element;

namespace {

/// The first ROM bank of Debian's hexter package as the instrument sends it.
Bytes dx7BankFile() {
  std::ifstream in(fs::path(ZV_HEXTER_DIR) / "dx7_roms.dx7", std::ios::binary);
  const Bytes packed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (packed.size() < 4096) return {};
  return Omberly::sysexData(0, {0x09, 0x20, 0x00}, Bytes(packed.begin(), packed.begin() + 4096));
}

std::shared_ptr<AnySysexPatchBank> dx7Bank() {
  const Bytes file = dx7BankFile();
  if (file.empty()) return nullptr;
  return createBank(Omberly::DX7::Voice::bankTruss(), file);
}

std::string nameAt(const BankController& c, int item) {
  auto* cell = c.editorDelegate().cell(item);
  return cell && cell->nameLabel()->text() ? *cell->nameLabel()->text() : "<none>";
}

std::string slotAt(const BankController& c, int item) {
  auto* cell = c.editorDelegate().cell(item);
  return cell && cell->numberLabel()->text() ? *cell->numberLabel()->text() : "<none>";
}

std::unique_ptr<QMimeData> fileDrag(const fs::path& file) {
  auto drag = std::make_unique<QMimeData>();
  drag->setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
  return drag;
}

void writeBytes(const fs::path& file, const Bytes& data) {
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

/// A stored object that cannot give its bytes.
struct UnwritableObject : AnyZevudedov {
  std::shared_ptr<const SysexTruss> anyTruss() const override { return Omberly::DX7::Voice::patchTruss(); }
  SysexBodyData anyBodyData() const override { return SysexBodyData::single({}); }
  std::string name() const override { return "broken"; }
  void setName(const std::string&) override {}
  Bytes fileData() const override { throw std::runtime_error("no bytes"); }
};

}  // namespace

// The grid follows a real bank: the first element replaces whatever it says, later ones only
// touch what they change.
TEST(BankGrid, FollowsARealBankSlotBySlot) {
  const auto bank = dx7Bank();
  ASSERT_TRUE(bank) << "hexter is not installed";
  BankController c;
  c.view()->resize(700, 500);
  EXPECT_EQ(c.collectionView()->numberOfItems(0), 0);

  BehaviorSubject<Element> stream{Element{BankChange::patchSwap(0, 1), bank}};
  c.subscribe(stream.asObservable());
  ASSERT_EQ(c.collectionView()->numberOfItems(0), 32);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(slotAt(c, i), std::to_string(i + 1));
    EXPECT_EQ(nameAt(c, i), bank->patch(i)->name());
  }
  EXPECT_EQ(nameAt(c, 0), "BRASS   1");  // not swapped: the first element was a replacement

  stream.onNext({BankChange::noop(), nullptr});
  stream.onNext({BankChange::nameChange("Other"), bank});
  EXPECT_EQ(nameAt(c, 0), "BRASS   1");

  auto renamed = bank->patch(9);
  renamed->setName("CHANGED");
  stream.onNext({BankChange::patchChange({{3, renamed}}), bank});
  EXPECT_EQ(nameAt(c, 3), "CHANGED");
  EXPECT_EQ(nameAt(c, 4), bank->patch(4)->name());

  const std::string second = bank->patch(2)->name(), seventh = bank->patch(7)->name();
  auto swapped = createBank(Omberly::DX7::Voice::bankTruss(), bank->fileData());
  swapped->swap(2, 7);
  stream.onNext({BankChange::patchSwap(2, 7), swapped});
  EXPECT_EQ(nameAt(c, 2), seventh);
  EXPECT_EQ(nameAt(c, 7), second);
  EXPECT_EQ(slotAt(c, 2), "3");

  c.subscribe(std::nullopt);
  stream.onNext({BankChange::replace(nullptr), createBank(Omberly::DX7::Voice::bankTruss())});
  EXPECT_EQ(nameAt(c, 2), seventh);
}

TEST(BankGrid, SlotNamesComeFromTheTransform) {
  const auto bank = dx7Bank();
  ASSERT_TRUE(bank);
  // Slot 0 with a blank name: its cell shows the default name, counting the slot as the grid
  // names it, but the slot stays blank, and a drag out of it carries the voice as the bank holds
  // it. Named slots keep their names.
  auto blank = bank->patch(0);
  blank->setName("");
  bank->setPatch(0, blank);
  ASSERT_EQ(bank->patch(0)->name(), "");
  const Bytes blankFile = blank->fileData();
  const QByteArray blankData(reinterpret_cast<const char*>(blankFile.data()), static_cast<qsizetype>(blankFile.size()));
  const std::string named = bank->patch(1)->name();
  const struct {
    std::optional<MemSlot::Transform> transform;
    std::string first, last, blankName;
  } cases[] = {{std::nullopt, "1", "32", "Patch 1"},
               {MemSlot::Transform::offset(0), "0", "31", "Patch 0"},
               {MemSlot::Transform::offset(100), "100", "131", "Patch 100"},
               {MemSlot::Transform::user([](int k) { return "A" + std::to_string(k); }), "A0", "A31", "Patch A0"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.first);
    BankController c;
    if (k.transform) c.editorDelegate().setSlotTransform(*k.transform);
    c.view()->resize(700, 500);
    c.subscribe(Observable<Element>::just(BankChange::replacing(bank)));
    EXPECT_EQ(slotAt(c, 0), k.first);
    EXPECT_EQ(slotAt(c, 31), k.last);
    EXPECT_EQ(nameAt(c, 0), k.blankName);
    EXPECT_EQ(nameAt(c, 1), named);
    const auto drag = c.dragData({0, 0});
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->data(QString::fromStdString(pasteboardNameType(*Omberly::DX7::Voice::patchTruss()))), QByteArray());
    EXPECT_EQ(drag->data(QString::fromStdString(pasteboardType(*Omberly::DX7::Voice::patchTruss()))), blankData);
  }
}

TEST(BankGrid, CellsWithoutABankSayWhichItemWasMissing) {
  BankEditorDelegate delegate;
  ConsoleCapture capture;
  std::unique_ptr<QWidget> cell(delegate.makeCell({4, 0}));
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0], "Patch not found for item: 4");
}

// What each kind of drop on a slot of a real bank means.
TEST(BankGrid, DropsOnASlotBecomeChanges) {
  const auto bank = dx7Bank();
  ASSERT_TRUE(bank);
  TempHome home;
  BankEditorDelegate delegate;
  delegate.subscribe(Observable<Element>::just(BankChange::replacing(bank)));
  const CellIndexPath slot5{5, 0};

  // A library patch, named by the dragged name rather than the bytes.
  auto library = zevudedovPasteboardItem(*bank->patch(9));
  ASSERT_TRUE(library);
  library->setData(QString::fromStdString(pasteboardNameType(*Omberly::DX7::Voice::patchTruss())), "DRAGGED");
  EXPECT_EQ(delegate.validateDrop(*library, slot5, DropOperation::on), Qt::CopyAction);
  auto change = delegate.acceptDrop(*library, slot5, DropOperation::on, false, std::nullopt);
  ASSERT_TRUE(change && change->get<BankChange::PatchChanges>());
  const auto& patches = change->get<BankChange::PatchChanges>()->patches;
  ASSERT_EQ(patches.size(), 1u);
  ASSERT_TRUE(patches.count(5));
  EXPECT_EQ(patches.at(5)->name(), "DRAGGED");
  EXPECT_EQ(patches.at(5)->allValues(), bank->patch(9)->allValues());

  // Out of this very grid: a swap, target first, also onto itself.
  EXPECT_EQ(delegate.acceptDrop(*library, {7, 0}, DropOperation::on, true, CellIndexPath{2, 0}), BankChange::patchSwap(7, 2));
  EXPECT_EQ(delegate.acceptDrop(*library, {3, 0}, DropOperation::on, true, CellIndexPath{3, 0}), BankChange::patchSwap(3, 3));

  // Between cells: refused.
  EXPECT_EQ(delegate.validateDrop(*library, slot5, DropOperation::before), Qt::IgnoreAction);
  EXPECT_FALSE(delegate.acceptDrop(*library, slot5, DropOperation::before, true, CellIndexPath{2, 0}));

  // A single voice file is taken; a whole bank file is not the slot's.
  const fs::path voiceFile = home.root() / "Warm Pad.syx";
  writeBytes(voiceFile, bank->patch(4)->fileData());
  auto voiceDrag = fileDrag(voiceFile);
  EXPECT_EQ(delegate.validateDrop(*voiceDrag, slot5, DropOperation::on), Qt::CopyAction);
  change = delegate.acceptDrop(*voiceDrag, slot5, DropOperation::on, false, std::nullopt);
  ASSERT_TRUE(change && change->get<BankChange::PatchChanges>());
  EXPECT_EQ(change->get<BankChange::PatchChanges>()->patches.at(5)->allValues(), bank->patch(4)->allValues());

  const fs::path bankFile = home.root() / "rom1.syx";
  writeBytes(bankFile, dx7BankFile());
  auto bankDrag = fileDrag(bankFile);
  EXPECT_EQ(delegate.validateDrop(*bankDrag, slot5, DropOperation::on), Qt::IgnoreAction);
  EXPECT_FALSE(delegate.acceptDrop(*bankDrag, slot5, DropOperation::on, false, std::nullopt));

  // Data of another truss, and a missing file.
  QMimeData other;
  other.setData(QString::fromStdString(pasteboardType(*fixtureVoiceTruss())), QByteArray(163, 0));
  EXPECT_EQ(delegate.validateDrop(other, slot5, DropOperation::on), Qt::IgnoreAction);
  EXPECT_FALSE(delegate.acceptDrop(other, slot5, DropOperation::on, false, std::nullopt));
  auto gone = fileDrag(home.root() / "gone.syx");
  EXPECT_EQ(delegate.validateDrop(*gone, slot5, DropOperation::on), Qt::IgnoreAction);
}

TEST(BankGrid, DragItemsCarryBytesAndNameOrNothing) {
  const auto bank = dx7Bank();
  ASSERT_TRUE(bank);
  const auto patch = bank->patch(0);
  auto item = zevudedovPasteboardItem(*patch);
  ASSERT_TRUE(item);
  const auto& truss = *Omberly::DX7::Voice::patchTruss();
  const QByteArray data = item->data(QString::fromStdString(pasteboardType(truss)));
  EXPECT_EQ(Bytes(data.begin(), data.end()), patch->fileData());
  EXPECT_EQ(item->data(QString::fromStdString(pasteboardNameType(truss))), QByteArray("BRASS   1"));
  EXPECT_FALSE(item->hasUrls());

  // A whole bank has no name entry.
  auto bankItem = zevudedovPasteboardItem(*bank);
  ASSERT_TRUE(bankItem);
  EXPECT_EQ(bankItem->formats().size(), 1);

  // An object that cannot give its bytes is left out instead of dragged empty.
  EXPECT_FALSE(zevudedovPasteboardItem(UnwritableObject{}));
}

// The bank window's grid hands its drops to the module's bank and shows what comes back.
TEST(BankGrid, EditorDropsReachTheModulesBank) {
  PlayModuleFixture f;
  const SynthPath path{sp::bank};
  SynthEditor& editor = *f.module->synthEditor();
  BankEditorController c;
  c.set(f.module, path);
  c.view()->resize(700, 500);
  c.subscribe(editor.bankChangesOutput(path));
  f.clock.advanceBy(std::chrono::seconds(0));
  ASSERT_EQ(c.collectionView()->numberOfItems(0), editor.bank(path)->patchCount());

  auto patch = editor.bank(path)->patch(1);
  patch->setName("FROMLIB");
  auto drag = zevudedovPasteboardItem(*patch);
  ASSERT_TRUE(drag);
  EXPECT_EQ(c.dragMoved(*drag, {5, 0}, DropOperation::on), Qt::CopyAction);
  EXPECT_EQ(c.highlighted(), (CellIndexPath{5, 0}));
  EXPECT_EQ(c.editorDelegate().cell(5)->backgroundColor(), c.tintColor());
  EXPECT_TRUE(c.dropped(*drag, nullptr, {5, 0}, DropOperation::on));
  EXPECT_FALSE(c.highlighted());
  EXPECT_EQ(c.editorDelegate().cell(5)->backgroundColor(), c.secondaryBackgroundColor());
  EXPECT_EQ(editor.bank(path)->patch(5)->name(), "FROMLIB");
  EXPECT_EQ(nameAt(c, 5), "FROMLIB");

  // A drag that began on slot 5 of this grid, dropped on slot 7.
  c.dragBegan({5, 0});
  EXPECT_TRUE(c.dropped(*drag, c.collectionView(), {7, 0}, DropOperation::on));
  EXPECT_EQ(editor.bank(path)->patch(7)->name(), "FROMLIB");
  EXPECT_EQ(nameAt(c, 7), "FROMLIB");
  EXPECT_EQ(nameAt(c, 5), "Patch 6");

  // A whole bank goes to the window, and the bank stays as it was.
  int windowDrops = 0;
  c.unhandledDrop = [&windowDrops](const QMimeData&) { return ++windowDrops, true; };
  auto bankDrag = zevudedovPasteboardItem(*editor.bank(path));
  const Bytes before = editor.bank(path)->fileData();
  EXPECT_TRUE(c.dropped(*bankDrag, nullptr, {3, 0}, DropOperation::on));
  EXPECT_EQ(windowDrops, 1);
  EXPECT_EQ(editor.bank(path)->fileData(), before);
}

// The highlight follows a drag from slot to slot; what the slots refuse is the window's.
TEST(BankGrid, TheHighlightFollowsTheDragAndRefusedDragsAskTheWindow) {
  const auto bank = dx7Bank();
  ASSERT_TRUE(bank);
  BankEditorController c;
  c.view()->resize(700, 500);
  c.subscribe(Observable<Element>::just(BankChange::replacing(bank)));
  auto drag = zevudedovPasteboardItem(*bank->patch(2));
  auto bankDrag = zevudedovPasteboardItem(*bank);
  ASSERT_TRUE(drag && bankDrag);

  EXPECT_EQ(c.dragMoved(*drag, {5, 0}, DropOperation::on), Qt::CopyAction);
  EXPECT_EQ(c.editorDelegate().cell(5)->backgroundColor(), c.tintColor());
  EXPECT_EQ(c.dragMoved(*drag, {6, 0}, DropOperation::on), Qt::CopyAction);
  EXPECT_EQ(c.editorDelegate().cell(5)->backgroundColor(), c.secondaryBackgroundColor());
  EXPECT_EQ(c.editorDelegate().cell(6)->backgroundColor(), c.tintColor());
  c.dragMoved(*drag, {6, 0}, DropOperation::on);
  EXPECT_EQ(c.highlighted(), (CellIndexPath{6, 0}));

  // Outside an editor window nobody takes a refused drag.
  EXPECT_EQ(c.dragMoved(*bankDrag, {6, 0}, DropOperation::on), Qt::IgnoreAction);
  EXPECT_FALSE(c.highlighted());
  EXPECT_EQ(c.editorDelegate().cell(6)->backgroundColor(), c.secondaryBackgroundColor());
  c.unhandledDragOperation = [](const QMimeData&) { return Qt::LinkAction; };
  c.dragMoved(*drag, {3, 0}, DropOperation::on);
  EXPECT_EQ(c.dragMoved(*drag, {3, 0}, DropOperation::before), Qt::LinkAction) << "the window's answer";
  EXPECT_FALSE(c.highlighted());
  EXPECT_EQ(c.editorDelegate().cell(3)->backgroundColor(), c.secondaryBackgroundColor());

  // A drop the slots would take, without a module to take it to, is not taken.
  EXPECT_FALSE(c.dropped(*drag, nullptr, {4, 0}, DropOperation::on));
  EXPECT_EQ(nameAt(c, 4), bank->patch(4)->name());
  EXPECT_FALSE(c.dropped(*bankDrag, nullptr, {4, 0}, DropOperation::on)) << "refused outside a bank window";
}

TEST(BankGrid, Screenshots) {
  const auto bank = dx7Bank();
  ASSERT_TRUE(bank);
  for (bool dark : {false, true}) {
    BankEditorController c;
    c.view()->resize(700, 300);
    c.apply(ColorGuide(ColorGuide::defaultHexColors(), dark));
    c.subscribe(Observable<Element>::just(BankChange::replacing(bank)));
    EXPECT_EQ(c.editorDelegate().cell(0)->backgroundColor(), ColorGuide(ColorGuide::defaultHexColors(), dark).bankCellBackgroundColor(1));
    EXPECT_TRUE(saveScreenshot(*c.view(), dark ? "bank-grid-dark" : "bank-grid-light"));
  }
}

}  // namespace BankGridTests
