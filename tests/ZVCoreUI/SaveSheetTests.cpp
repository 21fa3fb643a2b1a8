/*
 * Tests the sheet that saves patches into an instrument's banks, from the menus it offers to the
 * bytes that reach a simulated instrument. Each row given to the sheet holds a patch and a
 * proposed slot; the delegate keeps the user's picks, decides whether a save must be refused, and
 * writes when the save button is clicked. The first tests use a plain librarian module, the later
 * ones run whole modules on a fake MIDI system whose time moves when play is called. A bank that
 * travels only as a whole must be fetched before one slot of it can be saved, since the rest of
 * the dump would overwrite the instrument's own patches.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "Drell/M1/M1.h"
#include "Drell/M1/M1Module.h"
#include "Drell/Minilogue/Minilogue.h"
#include "Drell/VolcaFM/VolcaFM.h"
#include "LibrarianFixture.h"
#include "Omberly/ModuleRunFixture.h"
#include "Screenshot.h"
#include "ZVAPI/Vocabulary/APIError.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"

// Names of this file stay its own where test files are compiled together.
namespace SaveSheetTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

std::shared_ptr<AnySysexPatch> voiceNamed(const std::string& name) { return createPatch(fixtureVoiceTruss(), std::nullopt, name); }

// Two rows of voices in a module with two voice banks (64 and 32 slots): the first may stay
// unsaved and aims at slot 6 of bank B, the second aims at a slot no bank has.
std::vector<SaveRow> twoRows() {
  // Slots count from zero, so 5 is the sixth slot of bank B. Only the first row carries the
  // no-save option, which shifts its menu by one item against the second row's.
  return {{.title = "Voice", .srcPath = {sp::patch}, .patch = voiceNamed("MINE"), .dest = {librarianBankB, 5}, .options = {InfoSaveOption::noSave()}},
          {.title = "Other", .srcPath = {sp::patch}, .patch = voiceNamed("THEIRS"), .dest = {librarianBankA, 999}}};
}

// An index without an item counts as disabled, as does a menu on another kind of model, so the
// tests also check the text of the headers they expect to be disabled.
bool enabled(QComboBox& menu, int index) {
  auto* model = qobject_cast<QStandardItemModel*>(menu.model());
  return model && model->item(index) && model->item(index)->isEnabled();
}

// QComboBox marks the separators it inserts with this word in the accessible description role;
// there is no public query for them.
bool separator(QComboBox& menu, int index) { return menu.itemData(index, Qt::AccessibleDescriptionRole).toString() == "separator"; }

// Notes whether the sheet still showed when it was asked to write, and may fail.
struct WatchingDelegate : BasicSynthSaveDelegate {
  using BasicSynthSaveDelegate::BasicSynthSaveDelegate;
  // Not owned, and set by the test after construction because the sheet and its delegate refer to
  // each other. While it is null a write is noted as made with no sheet showing.
  QWidget* sheet = nullptr;
  std::vector<bool> shownWhileWriting;
  bool fails = false;
  void saveToSynth(std::uint64_t job) override {
    // Noted before the possible throw, so a failed attempt leaves an entry too.
    shownWhileWriting.push_back(sheet && sheet->isVisible());
    if (fails) throw ZVError::error("the instrument is gone");
    BasicSynthSaveDelegate::saveToSynth(job);
  }
};

}  // namespace

TEST(SaveSheet, WithoutADelegateThereIsNothingToOffer) {
  BasicSynthSaveController sheet;
  EXPECT_EQ(sheet.table()->rowCount(), 0);
  EXPECT_EQ(sheet.table()->columnCount(), 3);
  // The menu is made without a table cell to hold it, so the test has to delete it.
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
  // The items are the no-save line, the header of bank A, its 64 slots, a separator, the header of
  // bank B and its 32 slots, 100 in all. Slots of A therefore sit at 2 to 65, the separator at 66,
  // the second header at 67 and slots of B at 68 to 99.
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
  // Item 73: past the header at 67, then five slots on.
  EXPECT_EQ(first.currentIndex(), 67 + 1 + 5) << "the row's own destination";

  QComboBox& second = *sheet.destinationMenu(1);
  EXPECT_EQ(second.itemText(0), "Bank A") << "no \"--No Save--\" where the row must be saved";
  EXPECT_EQ(second.currentIndex(), 0) << "a destination no item stands for shows the first item";

  // Picks go to the delegate, rows keep what they proposed, and a pick shows again after a reload.
  Q_EMIT first.activated(0);
  // Emitting the signal reports a pick as a user's click would, yet leaves the menu's current
  // index alone. Item 0 of this row is the no-save line, which is stored as the off slot.
  EXPECT_EQ(sheet.delegate()->destinations[0], MemSlot::off());
  Q_EMIT second.activated(0);
  EXPECT_EQ(sheet.delegate()->destinations[1], (MemSlot{librarianBankA, 999})) << "the header is no destination";
  Q_EMIT second.activated(10);
  // With the header at item 0 and no no-save line, item 10 is slot 9.
  EXPECT_EQ(sheet.delegate()->destinations[1], (MemSlot{librarianBankA, 9}));
  // Picks live in destinations, apart from the rows, so the proposed slot 999 is still there after
  // the pick.
  EXPECT_EQ(sheet.delegate()->infoArray[1].dest, (MemSlot{librarianBankA, 999}));
  sheet.reload();
  // The signals above moved no menu, so index 10 can only come from the pick the delegate holds.
  // The menus are asked for again here because the reload fills the table anew.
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
  // A child of the window, which deletes it at the end of the test.
  auto* sheet = new BasicSynthSaveController(&window);
  sheet->setWindowModality(Qt::WindowModal);
  auto delegate = std::make_shared<WatchingDelegate>(f.module, twoRows());
  delegate->sheet = sheet;
  sheet->setDelegate(delegate);
  sheet->open();
  ASSERT_TRUE(sheet->isVisible());
  sheet->saveButton()->click();
  // One entry means one write, and false means the sheet was already hidden when it began.
  EXPECT_EQ(delegate->shownWhileWriting, std::vector<bool>{false});
  // The first row's patch arrived at its proposed slot, so the watching delegate did pass the
  // write on to its base.
  EXPECT_EQ(f.editor().bank(librarianBankB)->patch(5)->name(), "MINE");
  EXPECT_FALSE(sheet->errorAlert());

  // The same sheet is opened again with a delegate that throws before it writes anything.
  delegate->fails = true;
  sheet->open();
  sheet->saveButton()->click();
  EXPECT_EQ(delegate->shownWhileWriting, (std::vector<bool>{false, false}));
  ASSERT_TRUE(sheet->errorAlert()) << "a failure is not passed over";
  EXPECT_EQ(sheet->errorAlert()->informativeText(), "the instrument is gone");
  // The alert hangs on the window behind, since the sheet itself has closed by then.
  EXPECT_EQ(sheet->errorAlert()->parentWidget(), &window);
}

namespace {

/// An M1 on the fake MIDI system whose program bank holds programs of its own, named "Theirs".
struct M1WithItsPrograms : OmberlyFixtures::ModuleRun {
  M1WithItsPrograms() : OmberlyFixtures::ModuleRun(Drell::M1::moduleTruss(), "2B7E41C9-5D03-4A8F-B6E2-73C1F09A4D58", 62) {
    auto theirs = createBank(Drell::M1::m1ProgramBankTruss());
    for (int k = 0; k < theirs->patchCount(); ++k) {
      auto program = theirs->patch(k);
      program->setName("Theirs " + std::to_string(k));
      theirs->setPatch(k, program);
    }
    // Taken after the loop so that the dump carries the new names. The handler below captures it
    // by value and does not depend on the bank built here.
    const Bytes dump = theirs->fileData();
    instrument = [dump](const Bytes& m) -> std::vector<Bytes> {
      // The program bank's request: F0 42 30 19 1C 00 F7.
      if (m == Bytes{0xF0, 0x42, 0x30, 0x19, 0x1C, 0x00, 0xF7}) return {dump};
      // Other messages get no answer, so nothing but a real fetch can bring these programs into
      // the module.
      return {};
    };
  }
  /// The program bank dumps that reached the instrument since `from`.
  std::vector<Bytes> bankDumps(std::size_t from) const {
    std::vector<Bytes> out;
    // Dumps are told from other messages by their length alone, which is enough to leave out the
    // short fetch request.
    const auto size = static_cast<std::size_t>(Drell::M1::m1ProgramBankTruss()->fileDataCount());
    for (const auto& m : sent(from)) {
      if (m.size() == size) out.push_back(m);
    }
    return out;
  }
};

}  // namespace

TEST(SaveSheet, ABankTheInstrumentTakesOnlyWholeIsFetchedBeforeOneSlotIsSaved) {
  M1WithItsPrograms run;
  auto program = createPatch(Drell::M1::m1ProgramTruss());
  program->setName("Mine");
  const SynthPath bankPath{sp::bank};
  BasicSynthSaveController sheet;
  sheet.set(run.module, {{.title = "Program", .srcPath = {sp::patch}, .patch = program, .dest = {bankPath, 5}}});
  // The sheet has not been shown yet, so isVisible would be false for any child. This asks whether
  // the note would show once the sheet does.
  ASSERT_TRUE(sheet.noteLabel()->isVisibleTo(&sheet));
  EXPECT_EQ(sheet.noteLabel()->text().toStdString(),
            "Saving into Program Bank sends the whole bank: all 100 of its slots on the instrument take what this module holds for them.");

  // Never fetched: no word from the user sends it, and the sheet says why.
  const std::size_t from = run.mark();
  sheet.show();
  sheet.saveButton()->click();
  // Called directly, the delegate throws; through the button, the sheet catches the error and
  // shows it as an alert.
  EXPECT_THROW(sheet.delegate()->saveToSynth(), ZVError);
  // Longer than the dump needs, so a dump that had been started would be seen by the next check.
  run.play(8000ms);  // a bank dump takes 5.2 s on the wire
  EXPECT_TRUE(run.sent(from).empty());
  // The refusal comes before any change: the module's own slot 5 still has its initial name, not
  // "Mine".
  EXPECT_EQ(run.editor().bank(bankPath)->patch(5)->name(), createBank(Drell::M1::m1ProgramBankTruss())->patch(5)->name());
  EXPECT_TRUE(sheet.isVisible()) << "the sheet stays for another choice";
  const auto refusal = sheet.delegate()->refusal();
  ASSERT_TRUE(refusal);
  // A result of 0 from rfind with position 0 means the text begins with this sentence.
  EXPECT_EQ(refusal->rfind("Program Bank holds this module's initial data, which the instrument may not have", 0), 0u) << *refusal;
  ASSERT_TRUE(sheet.errorAlert());
  // The alert's text holds word joiners and no-break spaces to control its line breaks. They are
  // taken out here before it is compared with the plain refusal.
  EXPECT_EQ(sheet.errorAlert()->informativeText().remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), u' ').toStdString(), *refusal)
      << "as read";

  // Fetched: the save sends the instrument's programs back with only slot 6 changed.
  run.editor().fetch(bankPath);
  run.play(8000ms);
  ASSERT_EQ(run.editor().bank(bankPath)->patch(0)->name(), "Theirs 0");
  EXPECT_FALSE(sheet.delegate()->refusal());
  sheet.delegate()->saveToSynth();
  run.play(8000ms);
  const auto dumps = run.bankDumps(from);
  // Counted from the mark set before the refused attempts, so one dump proves that neither of them
  // sent anything, then or later.
  ASSERT_EQ(dumps.size(), 1u);
  // The sent bytes are read back as a bank, to check what the instrument would now hold: the new
  // program in slot 5 and its own programs in the neighbouring and last slots.
  const auto sentBank = createBank(Drell::M1::m1ProgramBankTruss(), dumps[0]);
  EXPECT_EQ(sentBank->patch(5)->name(), "Mine");
  EXPECT_EQ(sentBank->patch(4)->name(), "Theirs 4");
  EXPECT_EQ(sentBank->patch(99)->name(), "Theirs 99");

  // A bank the module sends slot by slot needs no such word.
  LibrarianModuleFixture f;
  BasicSynthSaveController slotBySlot;
  slotBySlot.set(f.module, twoRows());
  EXPECT_FALSE(slotBySlot.noteLabel()->isVisibleTo(&slotBySlot));
  EXPECT_FALSE(slotBySlot.delegate()->refusal());
}

// An instrument that cannot be asked for its bank is given it by a Send or from a file: the
// refusal names what the module offers, never a Fetch it lacks.
TEST(SaveSheet, TheRefusalOfABankThatCannotBeFetchedAsksForASendOrABankFile) {
  OmberlyFixtures::ModuleRun run(Drell::VolcaFM::moduleTruss(), "5C1E8A37-2F94-4B0D-9A63-E7D2B48F1C05", 64);
  const SynthPath bankPath{sp::bank};
  ASSERT_FALSE(run.editor().canFetch(bankPath));
  // Neither the bank nor a single patch can be asked for, so advice to fetch would lead nowhere.
  ASSERT_FALSE(run.editor().canFetch({sp::patch}));
  BasicSynthSaveController sheet;
  sheet.set(run.module,
            {{.title = "Voice", .srcPath = {sp::patch}, .patch = createPatch(Drell::VolcaFM::Voice::patchTruss()), .dest = {bankPath, 3}}});
  const auto refusal = sheet.delegate()->refusal();
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->rfind("Voice Bank holds this module's initial data, which the instrument may not have", 0), 0u) << *refusal;
  EXPECT_NE(refusal->find("Send this bank to give the instrument all of it, or open a bank file, which is sent whole, then save again."),
            std::string::npos)
      << *refusal;
  EXPECT_EQ(refusal->find("Fetch"), std::string::npos) << *refusal;

  // The M1 answers a request for its programs: its refusal asks for a fetch, or a Send.
  M1WithItsPrograms m1;
  // The same bank path on a module that can fetch must give the other wording, which shows that
  // the text follows canFetch.
  ASSERT_TRUE(m1.editor().canFetch(bankPath));
  BasicSynthSaveController m1Sheet;
  m1Sheet.set(m1.module,
              {{.title = "Program", .srcPath = {sp::patch}, .patch = createPatch(Drell::M1::m1ProgramTruss()), .dest = {bankPath, 5}}});
  const auto m1Refusal = m1Sheet.delegate()->refusal();
  ASSERT_TRUE(m1Refusal);
  EXPECT_NE(m1Refusal->find("Fetch the instrument's bank, or Send this one to give the instrument all of it, then save again."),
            std::string::npos)
      << *m1Refusal;
}

TEST(SaveSheet, DestinationsOfABankWithoutSlotNamesAreNumberedWithTheirPrograms) {
  OmberlyFixtures::ModuleRun run(Drell::Minilogue::moduleTruss(), "7A2D90E4-1B6C-4F35-8E07-C4B9A15D23F6", 63);
  const SynthPath bankPath{sp::bank};
  auto held = run.editor().bank(bankPath);
  ASSERT_TRUE(held);
  // The last of 200 slots counted from zero, so the menu numbers it 200.
  auto renamed = held->patch(199);
  renamed->setName("Last One");
  run.editor().changeBank(bankPath, BankChange::patchChange({{199, renamed}}), false);
  run.play(200ms);
  // Read again after the change has been played through, since the menu is compared with the names
  // the module holds now.
  held = run.editor().bank(bankPath);

  BasicSynthSaveController sheet;
  sheet.set(
      run.module,
      {{.title = "Voice", .srcPath = {sp::patch}, .patch = createPatch(Drell::Minilogue::Voice::patchTruss()), .dest = {bankPath, 0}}});
  QComboBox& menu = *sheet.destinationMenu(0);
  // One header and 200 slots: the row has no no-save option, and a single bank needs no separator.
  ASSERT_EQ(menu.count(), 1 + 200);
  EXPECT_EQ(menu.itemText(0), "Voice Bank");
  for (int k : {0, 1, 98, 199}) {
    // Item 0 is the header, so slot k stands at item k + 1 and is numbered k + 1: slot 98 is item
    // 99 and begins with "99: ".
    EXPECT_EQ(menu.itemText(1 + k).toStdString(), std::to_string(k + 1) + ": " + held->patch(k)->name()) << k;
  }
  EXPECT_EQ(menu.itemText(200).toStdString(), "200: Last One");
  for (int k = 1; k <= 200; ++k) EXPECT_NE(menu.itemText(k).left(4), "Off:") << k;
}

}  // namespace SaveSheetTests
