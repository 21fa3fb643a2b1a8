// The bank, backup and full-reference windows of a running module, and the save sheet's model.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Access/VirusA/VirusA.h"
#include "Fennix/Blofeld/Blofeld.h"
#include "Fixtures/AlertAnswer.h"
#include "Fixtures/TempHome.h"
#include "ModuleWindowsRun.h"
#include "Omberly/DX7/DX7.h"
#include "Omberly/ModuleRunFixture.h"
#include "ZVAPI/Editors/BasicModuleTruss.h"
#include "ZVAPI/Trusses/PatchChange.h"
#include "ZVCore/Editor/CompositeStateManager.h"
#include "ZVCore/Editor/SynthEditor.h"
#include "ZVCore/Editor/TrussExtensions.h"
#include "ZVCore/EditorStateFixture.h"
#include "ZVCore/Modules/ModuleSaveInfo.h"
#include "ZVCore/Modules/SynthModule.h"
#include "ZVCore/Modules/ZVOptions.h"
#include "ZVCore/UI/LabeledViews.h"
#include "ZVCore/UI/Librarian/SaveToSynth.h"
#include "ZVCore/UI/ModulesWindow/ModuleWindows.h"
#include "ZVCore/UI/Windows/CollectionWindows.h"
#include "ZVCore/UI/Windows/ModuleWindowFactory.h"
#include "ZVCore/UI/Windows/PlayPanel.h"
#include "ZVCore/UI/Windows/SectionControllers.h"

namespace CollectionWindowTests {

using namespace zv;
using namespace zv::testing;
using namespace std::chrono_literals;

namespace {

/// A voice, a bank of voices and a backup of both.
std::shared_ptr<const BasicModuleTruss> backupModuleTruss() {
  // Built once, on the first call, so every test in the process shares one immutable truss.
  static const auto truss = [] {
    using Item = ModuleTrussSection::Item;
    const auto page = PatchController::patch(std::nullopt, std::nullopt, std::nullopt, {});
    // The order of the sections fixes the index paths the tests open: section 0 holds the voice,
    // section 1 the bank and section 2 the backup. The bank's window is therefore {1, 0} and the
    // backup's {2, 0}; a section put in front would shift both.
    return std::make_shared<const BasicModuleTruss>(
        documentEditorTruss(), Manufacturer::Case::omberly, "Backup Test", "backuptest",
        BasicModuleTrussOptions{.sections = {ModuleTrussSection::first({Item::voice("Voice", {sp::voice}, page)}),
                                             ModuleTrussSection::banks({Item::bank("Bank", {sp::bank, sp::i(1)})}),
                                             ModuleTrussSection::backup()}});
  }();
  return truss;
}

/// The librarian's backup editor stands in here as a recorder of what it is fed.
struct StandInBackupEditor : ViewController, NuRxMultiSysexController {
  // Elements in order of arrival. In each pair the first part is the change and the second the
  // state that goes with it.
  std::vector<Element> received;
  Disposable subscription;
  // The callback keeps a plain pointer to the received list, so the subscription must end before
  // this object does; the destructor sees to that.
  void subscribe(Observable<Element> changes) override {
    subscription = changes.subscribe([list = &received](const Element& e) { list->push_back(e); });
  }
  // The destructor's body runs before the members are destroyed, so no change can reach a list
  // that is already gone.
  ~StandInBackupEditor() override { subscription.dispose(); }
};

// A running module together with the factory that makes its windows. The order of the members
// matters: the factory is given the run's main object and engine and the address of backupEditor,
// so it comes last, and is destroyed first.
struct Windows {
  OmberlyFixtures::ModuleRun run{backupModuleTruss(), "6D3B9E2A-1F47-4C85-A9E0-3B7C5D2F8A16", 51};
  // Stays null until the factory is asked for a backup editor. It only observes: nothing in this
  // struct deletes the editor.
  StandInBackupEditor* backupEditor = nullptr;
  // The lambda holds the address of the backupEditor member, so a Windows object must stay where
  // it was constructed.
  ModuleWindows windows{moduleWindowFactory({.main = run.main,
                                             .engine = *run.engine,
                                             .backupEditor = [slot = &backupEditor]() -> ViewController* {
                                               *slot = new StandInBackupEditor;
                                               return *slot;
                                             }})};

  // Asks for the window at {section, item} and hands out its controller. A missing window, or one
  // of another kind, throws instead of giving a null reference, so the calling test fails at once.
  EditorWindowController& controller(const IndexPath& at) {
    auto* held = dynamic_cast<EditorModuleWindow*>(windows.windowController(run.module, at));
    if (!held) throw std::runtime_error("no window");
    return held->controller();
  }
};

// Every slot gets the prefix and its own index: "NEW" gives NEW0 in slot 0, NEW1 in slot 1 and so
// on. A name read back thus tells both which bank it came from and which slot.
std::shared_ptr<AnySysexPatchBank> bankOfNames(const std::string& prefix) {
  auto bank = createBank(fixtureVoiceBankTruss());
  for (int k = 0; k < bank->patchCount(); ++k) bank->setPatch(k, voiceNamed(prefix + std::to_string(k)));
  return bank;
}

}  // namespace

TEST(CollectionWindows, ABankIsReplacedOnlyAfterOverwrite) {
  Windows w;
  // Must be the same path as the bank item of the truss, or the editor would be asked about
  // another bank than the one the window shows.
  const SynthPath path{sp::bank, sp::i(1)};
  auto& window = dynamic_cast<BankEditorWindowController&>(w.controller({1, 0}));
  EXPECT_EQ(window.initialContentSize(), QSize(840, 400));
  // Read before anything is offered, as the value that Cancel has to preserve.
  const std::string before = w.run.editor().bank(path)->patch(0)->name();

  // This call only raises the question; the bank is exchanged once the alert is answered.
  window.replaceZevudedov(bankOfNames("NEW"));
  ASSERT_TRUE(window.presentedAlert());
  EXPECT_EQ(window.presentedAlert()->text().toStdString(), overwriteBankTitle);
  answer(window, "Cancel");
  EXPECT_EQ(w.run.editor().bank(path)->patch(0)->name(), before);

  // Cancel dropped the first offer, so the bank has to be offered again to get a second alert.
  window.replaceZevudedov(bankOfNames("NEW"));
  answer(window, "Overwrite");
  EXPECT_EQ(w.run.editor().bank(path)->patch(0)->name(), "NEW0");

  // A single voice dropped on a bank window changes nothing, even after Overwrite.
  window.replaceZevudedov(voiceNamed("LONE"));
  answer(window, "Overwrite");
  EXPECT_EQ(w.run.editor().bank(path)->patch(0)->name(), "NEW0");
}

TEST(CollectionWindows, TheBackupWindowAsksBeforeSendingAndItsEditorFollowsTheBackup) {
  Windows w;
  auto& window = w.controller({2, 0});
  ASSERT_TRUE(dynamic_cast<BackupEditorWindowController*>(&window));
  // Set by the factory while the window was being made, so this check makes sense only after the
  // controller has been fetched.
  ASSERT_TRUE(w.backupEditor);
  // This editor fetches nothing, so the window offers no Fetch either.
  EXPECT_EQ(window.filteredToolbarIds(), (std::vector<std::string>{"keys", "midimap", "fetch"}));
  // The stand-in got the backup's changes, starting with the current backup.
  ASSERT_FALSE(w.backupEditor->received.empty());
  EXPECT_TRUE(w.backupEditor->received.front().second);

  // Marks the present end of the outgoing traffic; sent(from) then returns only what left after
  // this point.
  const std::size_t from = w.run.mark();
  window.send();
  ASSERT_TRUE(window.presentedAlert());
  EXPECT_EQ(window.presentedAlert()->text().toStdString(), overwriteBackupTitle);
  EXPECT_EQ(window.presentedAlert()->informativeText().toStdString(), overwriteBackupMessage);
  // Serves twice: as the count that must not grow after Cancel, and later as the index of the
  // first element that Overwrite adds.
  const std::size_t seen = w.backupEditor->received.size();
  answer(window, "Cancel");
  // Two seconds of running time, so that a transmission that starts late would be caught too.
  w.run.play(2000ms);
  EXPECT_TRUE(w.run.sent(from).empty());
  EXPECT_EQ(w.backupEditor->received.size(), seen);

  window.send();
  answer(window, "Overwrite");
  w.run.play(2000ms);
  // Has to be an ASSERT: the next line indexes the list at seen, which exists only if something
  // was added.
  ASSERT_GT(w.backupEditor->received.size(), seen);
  EXPECT_TRUE(w.backupEditor->received[seen].first.get<MultiSysexChange::Push>());
}

TEST(CollectionWindows, TheSaveSheetWritesRowsInSaveOrderAndOffersNoSaveOnlyWhenAllowed) {
  Windows w;
  const SynthPath bank{sp::bank, sp::i(1)};
  auto first = voiceNamed("FIRST");
  auto second = voiceNamed("SECOND");
  // Row 0 is A and row 1 is B, but saveOrder runs the other way: B (0) is written first, then A
  // (1). With the same slot as the target, the result shows which of the two orders the delegate
  // follows. Only B carries the option to skip saving.
  auto delegate = std::make_shared<BasicSynthSaveDelegate>(
      w.run.module, std::vector<SaveRow>{{.title = "A", .srcPath = {sp::voice}, .patch = first, .dest = {bank, 3}, .saveOrder = 1},
                                          {.title = "B",
                                           .srcPath = {sp::voice},
                                           .patch = second,
                                           .dest = {bank, 3},
                                           .saveOrder = 0,
                                           .options = {InfoSaveOption::noSave()}}});
  // The truss has a single bank that takes voices, so a voice has one group of destinations.
  EXPECT_EQ(delegate->bankCount(0), 1);
  EXPECT_FALSE(delegate->allowsNoSave(0));
  EXPECT_TRUE(delegate->allowsNoSave(1));
  const auto groups = delegate->destOptionGroups(0);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].bankTitle, "Bank");
  ASSERT_EQ(groups[0].slots.size(), 32u);
  // Slot titles count from 1, so slot 0 reads "I-1: ". Only these five characters are compared,
  // because the voice's name follows them.
  EXPECT_EQ(groups[0].slots[0].title.substr(0, 5), "I-1: ");

  // Both rows aim at slot 3: the one saved last (order 1) is what stays.
  delegate->saveToSynth();
  EXPECT_EQ(w.run.editor().bank(bank)->patch(3)->name(), "FIRST");

  // The sheet lists "--No Save--" first only for the row that allows it.
  BasicSynthSaveController sheet;
  sheet.setDelegate(delegate);
  EXPECT_NE(sheet.destinationMenu(0)->itemText(0), BasicSynthSaveController::noSaveTitle);
  EXPECT_EQ(sheet.destinationMenu(1)->itemText(0), BasicSynthSaveController::noSaveTitle);
  // Destinations are indexed by row and may be changed between saves. Row A is now switched off
  // and row B moved to slot 5.
  delegate->destinations[0] = MemSlot::off();
  delegate->destinations[1] = MemSlot{bank, 5};
  delegate->saveToSynth();
  // Slot 3 still holds FIRST from the earlier save: A was not written again, and B went to slot 5
  // instead of overwriting it.
  EXPECT_EQ(w.run.editor().bank(bank)->patch(3)->name(), "FIRST");
  EXPECT_EQ(w.run.editor().bank(bank)->patch(5)->name(), "SECOND");
}

TEST(CollectionWindows, UseNotesNameTheFirstReferenceAndCountTheOthers) {
  Windows w;
  const SynthPath bank{sp::bank, sp::i(1)};
  // The bank gets known names before the delegate builds its titles, since the titles quote them.
  w.run.editor().changeBank(bank, BankChange::replace(bankOfNames("REF")), false);
  // One entry per location, listing the slots that location uses. Slot 0 occurs in one entry and
  // slot 1 in four, so the note for slot 1 names the first use and counts 4 - 1 = 3 more. Slot 2
  // occurs in none and its title carries no note.
  const std::vector<std::vector<MemSlot>> perLocation{{MemSlot{bank, 0}}, {MemSlot{bank, 1}}, {MemSlot{bank, 1}}, {MemSlot{bank, 1}},
                                                       {MemSlot{bank, 1}}};
  BasicSynthSaveDelegate delegate(w.run.module, {{.title = "A",
                                                  .srcPath = {sp::voice},
                                                  .patch = voiceNamed("X"),
                                                  .dest = {bank, 0},
                                                  .options = {InfoSaveOption::usedSlots(bank, perLocation)}}});
  const auto groups = delegate.destOptionGroups(0);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].slots[0].title, "I-1: REF0 (I-1: REF0)");
  EXPECT_EQ(groups[0].slots[1].title, "I-2: REF1 (I-2: REF1 + 3 more)");
  EXPECT_EQ(groups[0].slots[2].title, "I-3: REF2");
}

// A window offers the keyboard's toggle only where its content has keys to play. A voice's
// window shows them, and the computer keyboard plays the instrument from them; a bank's, a
// backup's and a full window's have none, and offer no segment that would stay pressed and do
// nothing.
TEST(CollectionWindows, OnlyAWindowWithKeysOffersTheKeyboardToggle) {
  struct Row {
    const char* name;
    std::shared_ptr<const BasicModuleTruss> truss;
    SynthPath path;
    // Whether the window is expected to have keys, and with them the toggle.
    bool keys;
  };
  const std::vector<Row> rows{
      {"DX7 Voice", Omberly::DX7::moduleTruss(), {sp::patch}, true},
      {"DX7 Voice Bank", Omberly::DX7::moduleTruss(), {sp::bank}, false},
      {"Blofeld Backup", Fennix::Blofeld::moduleTruss(), {sp::backup}, false},
      {"Virus A Full Multi", Access::VirusA::moduleTruss(), {sp::extra, sp::perf}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets a module run of its own, so no window or toggle state carries over from the
    // row before.
    ModuleWindowsRun w(row.truss, "6E2B9A14-3C7D-4F58-A1E0-9B4D2C8F7A35", 63);
    EditorWindowController& window = w.open(row.path);
    auto* item = window.toolbarItem("toggles");
    auto* toggles = item ? dynamic_cast<ZVSegmentedControl*>(item->view.data()) : nullptr;
    // Covers both a missing toolbar item and one whose view is another kind of control.
    ASSERT_NE(toggles, nullptr);
    std::vector<std::string> offered;
    // Tooltips are collected in segment order, so a position in this list is also the segment's
    // index. The click below relies on that.
    for (int k = 0; k < toggles->segmentCount(); ++k) offered.push_back(toggles->segmentToolTip(k).toStdString());
    const auto keysAt = std::find(offered.begin(), offered.end(), "Show/Hide Keyboard");
    ASSERT_EQ(keysAt != offered.end(), row.keys) << "offered: " << ::testing::PrintToString(offered);
    if (!row.keys) {
      // The whole list is compared, so an additional segment would fail as well as a missing one.
      EXPECT_EQ(offered, std::vector<std::string>{"Show/Hide Library"});
      EXPECT_EQ(window.shellController()->keysController(), nullptr);
      window.window()->close();
      continue;
    }
    toggles->clickSegment(static_cast<int>(keysAt - offered.begin()));
    // Lets events queued by the click run before the window's state is read.
    QApplication::processEvents();
    EXPECT_TRUE(window.playToggle()) << "the keys show";
    // The toolbar is brought up to date by hand before the pressed state of the segment is
    // checked.
    window.validateToolbar();
    EXPECT_TRUE(toggles->isSelected(static_cast<int>(keysAt - offered.begin())));
    BasicKeysViewController* keys = window.shellController()->keysController();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(window.shellController()->playContainer()->containerSize(AdornedViewController::Section::bottom), 80);
    // The option is static and outlives this window. It is switched on only around the key press,
    // and no ASSERT stands between the two calls that could return early and leave it on for later
    // tests.
    ZVOptions::setComputerMIDIKeyboardEnabled(true);
    const std::size_t from = w.run.mark();
    // The event goes to the window's handle and not to a chosen widget, so it takes the path of a
    // real key press through the window to whatever has the focus.
    QTest::sendKeyEvent(QTest::Press, window.window()->windowHandle(), Qt::Key_A, "a", Qt::NoModifier);
    w.pass(40ms);
    ZVOptions::setComputerMIDIKeyboardEnabled(false);
    // The messages are joined into one run of bytes, so the note is found among other traffic,
    // wherever it stands.
    Bytes heard;
    for (const auto& m : w.run.sent(from)) heard.insert(heard.end(), m.begin(), m.end());
    // A MIDI note-on on the first channel: note 0x30, which is 48, with velocity 100.
    const Bytes noteOn{0x90, 0x30, 100};
    EXPECT_NE(std::search(heard.begin(), heard.end(), noteOn.begin(), noteOn.end()), heard.end())
        << "the computer keyboard plays from the keys: " << hexString(heard);
    window.window()->close();
  }
}

}  // namespace CollectionWindowTests
