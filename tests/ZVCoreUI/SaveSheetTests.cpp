#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "LibrarianFixture.h"
#include "Screenshot.h"
#include "ZVAPI/APIError.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"

// Names of this file stay its own where test files are compiled together.
namespace SaveSheetTests {

using namespace zv;
using namespace zv::testing;

namespace {

std::shared_ptr<AnySysexPatch> voiceNamed(const std::string& name) { return createPatch(fixtureVoiceTruss(), std::nullopt, name); }

// Two rows of voices in a module with two voice banks (64 and 32 slots): the first may stay
// unsaved and aims at slot 6 of bank B, the second aims at a slot no bank has.
std::vector<SaveRow> twoRows() {
  return {{.title = "Voice", .srcPath = {sp::patch}, .patch = voiceNamed("MINE"), .dest = {librarianBankB, 5}, .options = {InfoSaveOption::noSave()}},
          {.title = "Other", .srcPath = {sp::patch}, .patch = voiceNamed("THEIRS"), .dest = {librarianBankA, 999}}};
}

bool enabled(QComboBox& menu, int index) {
  auto* model = qobject_cast<QStandardItemModel*>(menu.model());
  return model && model->item(index) && model->item(index)->isEnabled();
}

bool separator(QComboBox& menu, int index) { return menu.itemData(index, Qt::AccessibleDescriptionRole).toString() == "separator"; }

// Notes whether the sheet still showed when it was asked to write, and may fail.
struct WatchingDelegate : BasicSynthSaveDelegate {
  using BasicSynthSaveDelegate::BasicSynthSaveDelegate;
  QWidget* sheet = nullptr;
  std::vector<bool> shownWhileWriting;
  bool fails = false;
  void saveToSynth() override {
    shownWhileWriting.push_back(sheet && sheet->isVisible());
    if (fails) throw ZVError::error("the instrument is gone");
    BasicSynthSaveDelegate::saveToSynth();
  }
};

}  // namespace

TEST(SaveSheet, WithoutADelegateThereIsNothingToOffer) {
  BasicSynthSaveController sheet;
  EXPECT_EQ(sheet.table()->rowCount(), 0);
  EXPECT_EQ(sheet.table()->columnCount(), 3);
  std::unique_ptr<QComboBox> menu(sheet.makeDestinationMenu(0));
  EXPECT_EQ(menu->count(), 0);
}

TEST(SaveSheet, RowsOfferNoSaveAndOneDisabledHeaderPerBank) {
  LibrarianModuleFixture f;
  BasicSynthSaveController sheet;
  sheet.set(f.module, twoRows());
  ASSERT_EQ(sheet.table()->rowCount(), 2);
  EXPECT_EQ(sheet.table()->item(0, 0)->text(), "Voice");
  EXPECT_EQ(sheet.table()->item(0, 1)->text(), "MINE");
  EXPECT_EQ(sheet.table()->rowHeight(1), 30);

  QComboBox& first = *sheet.destinationMenu(0);
  ASSERT_EQ(first.count(), 1 + 1 + 64 + 1 + 1 + 32);
  EXPECT_EQ(first.itemText(0), BasicSynthSaveController::noSaveTitle);
  EXPECT_EQ(first.itemText(1), "Bank A");
  EXPECT_FALSE(enabled(first, 1)) << "headers are disabled";
  EXPECT_TRUE(enabled(first, 2));
  EXPECT_EQ(first.itemText(2).left(4), "A1: ");
  EXPECT_TRUE(separator(first, 66));
  EXPECT_EQ(first.itemText(67), "Bank B");
  EXPECT_FALSE(enabled(first, 67));
  EXPECT_FALSE(separator(first, first.count() - 1)) << "no separator after the last bank";
  EXPECT_EQ(first.currentIndex(), 67 + 1 + 5) << "the row's own destination";

  QComboBox& second = *sheet.destinationMenu(1);
  EXPECT_EQ(second.itemText(0), "Bank A") << "no \"--No Save--\" where the row must be saved";
  EXPECT_EQ(second.currentIndex(), 0) << "a destination no item stands for shows the first item";

  // Picks go to the delegate, rows keep what they proposed, and a pick shows again after a reload.
  Q_EMIT first.activated(0);
  EXPECT_EQ(sheet.delegate()->destinations[0], MemSlot::off());
  Q_EMIT second.activated(0);
  EXPECT_EQ(sheet.delegate()->destinations[1], (MemSlot{librarianBankA, 999})) << "the header is no destination";
  Q_EMIT second.activated(10);
  EXPECT_EQ(sheet.delegate()->destinations[1], (MemSlot{librarianBankA, 9}));
  EXPECT_EQ(sheet.delegate()->infoArray[1].dest, (MemSlot{librarianBankA, 999}));
  sheet.reload();
  EXPECT_EQ(sheet.destinationMenu(1)->currentIndex(), 10);
  EXPECT_EQ(sheet.destinationMenu(0)->currentIndex(), 0);

  sheet.resize(520, 200);
  EXPECT_TRUE(saveScreenshot(sheet, "save-to-synth-sheet"));
}

TEST(SaveSheet, SaveClosesTheSheetBeforeWritingAndShowsAFailure) {
  LibrarianModuleFixture f;
  QWidget window;
  window.resize(500, 300);
  window.show();
  auto* sheet = new BasicSynthSaveController(&window);
  sheet->setWindowModality(Qt::WindowModal);
  auto delegate = std::make_shared<WatchingDelegate>(f.module, twoRows());
  delegate->sheet = sheet;
  sheet->setDelegate(delegate);
  sheet->open();
  ASSERT_TRUE(sheet->isVisible());
  sheet->saveButton()->click();
  EXPECT_EQ(delegate->shownWhileWriting, std::vector<bool>{false});
  EXPECT_EQ(f.editor().bank(librarianBankB)->patch(5)->name(), "MINE");
  EXPECT_FALSE(sheet->errorAlert());

  delegate->fails = true;
  sheet->open();
  sheet->saveButton()->click();
  EXPECT_EQ(delegate->shownWhileWriting, (std::vector<bool>{false, false}));
  ASSERT_TRUE(sheet->errorAlert()) << "a failure is not passed over";
  EXPECT_EQ(sheet->errorAlert()->informativeText(), "the instrument is gone");
  EXPECT_EQ(sheet->errorAlert()->parentWidget(), &window);
}

}  // namespace SaveSheetTests
