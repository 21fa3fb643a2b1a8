/*
 * Checks the preferences pane that gives each MIDI destination a table row with its transmit speed
 * and chunk size, and the notice a preferences window shows while saving fails. Destinations go
 * from a fake MIDI service through the engine to the pane's rows; an edit in a row goes to the
 * preferences manager and from there back to the engine. All the executors belong to one virtual
 * clock, so a test must advance it before it looks at anything that was queued. Edits are the
 * exception: they can be read back from the preferences at once.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QSlider>
#include <QTableWidget>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Fixtures/TempHome.h"
#include "TestPaths.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "ZVCore/UI/NoticeBar.h"
#include "Zorvane/GeneralPreferencesController.h"
#include "Zorvane/TransmitSpeedPrefController.h"

namespace TransmitSpeedTests {

using namespace Zorvane;
using namespace std::chrono_literals;

namespace {

// Members are built in the order declared, so `home` exists before `prefs` asks for the default
// folder, and `clock` before the executors taken from it.
struct PaneFixture {
  zv::testing::TempHome home;
  zv::VirtualScheduler clock;
  zv::Executor& main = clock.executor("main");
  zv::FakeMidiService fake;
  std::unique_ptr<zv::ZVPrefsManager> prefs = std::make_unique<zv::ZVPrefsManager>(
      zv::ZVPrefsManager::Options{.folder = zv::ZVPrefsManager::defaultFolder(), .main = main, .io = clock.executor("io")});
  std::unique_ptr<zv::ZVMidiEngine> engine;
  std::unique_ptr<TransmitSpeedPrefController> pane;

  PaneFixture() { fake.addDestination("Synth A", 101); }
  // The pane was built from the engine and the preferences, so it goes first, then the engine,
  // while the preferences, the fake service and the clock still exist.
  ~PaneFixture() {
    pane.reset();
    engine.reset();
  }
  // Call it once in a test and before `cell`, which reads the pane's table without checking that
  // there is a pane.
  TransmitSpeedPrefController& open() {
    engine = std::make_unique<zv::ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"),
                                                prefs->midiDestPrefs());
    // Runs what is already due without moving time, so that the engine knows its destinations when
    // the pane is built and the first row is there on return.
    clock.advanceBy(0s);
    pane = std::make_unique<TransmitSpeedPrefController>(TransmitSpeedPrefController::Options{.midiEngine = *engine, .prefs = *prefs, .main = main});
    return *pane;
  }
  // Reads what the output hands over during the subscribe call itself, then drops the
  // subscription. Empty where nothing was stored for that destination.
  std::optional<zv::ZVMidiDestPref> destPref(std::int32_t id) const {
    std::optional<zv::ZVMidiDestPref> found;
    prefs->output()
        .subscribe([&](const zv::ZVPrefsManager::Output& pair) {
          for (const auto& dest : pair.state.midiDests) {
            if (dest.midiOut == id) found = dest;
          }
        })
        .dispose();
    return found;
  }
  template <class W>
  W* cell(int row, int column) const {
    // Null where the cell is empty or holds another kind of widget. Column 0 is the name, 1 the
    // speed slider, 2 the speed as text, 3 the chunk size.
    return qobject_cast<W*>(pane->tableView()->cellWidget(row, column));
  }
};

}  // namespace

TEST(TransmitSpeed, RowsFollowTheEnginesDestinations) {
  PaneFixture f;
  TransmitSpeedPrefController& pane = f.open();
  ASSERT_EQ(pane.tableView()->rowCount(), 1) << "filled before the pane is shown";
  EXPECT_EQ(f.cell<QLabel>(0, 0)->text(), "Synth A");
  EXPECT_EQ(pane.tableView()->rowHeight(0), 40);

  const auto added = f.fake.addDestination("Synth B", 102);
  f.fake.notify({zv::MidiService::Notification::Message::added, zv::MidiService::EndpointKind::destination, added});
  f.clock.advanceBy(0s);
  ASSERT_EQ(pane.tableView()->rowCount(), 2);
  EXPECT_EQ(f.cell<QLabel>(1, 0)->text(), "Synth B");
  // A destination the engine just made a sender for shows the sender's pace.
  EXPECT_EQ(f.cell<QSlider>(1, 1)->value(), 3125);
  EXPECT_EQ(f.cell<QComboBox>(1, 3)->currentText(), "32");
}

TEST(TransmitSpeed, ADestinationWithoutAKnownPaceShowsTheFullSpeedAndNoChunk) {
  PaneFixture f;
  TransmitSpeedPrefController& pane = f.open();
  // Given straight to the pane, past the engine, which would supply a pace. The id and the ref
  // differ, so a mix-up of the two would show.
  zv::ZVMidiEngine::State bare;
  bare.destinations = {{.id = 7, .name = "Unpaced", .ref = 9}};
  pane.setMidiEngineState(bare);
  auto* slider = f.cell<QSlider>(0, 1);
  ASSERT_TRUE(slider);
  // The full speed of a MIDI cable: 31,250 bits a second at 10 bits a byte make 3,125 bytes.
  EXPECT_EQ(slider->value(), 3125);
  EXPECT_EQ(slider->minimum(), 10);
  EXPECT_EQ(slider->maximum(), 3125);
  EXPECT_EQ(f.cell<QLabel>(0, 2)->text(), "3125");
  auto* chunk = f.cell<QComboBox>(0, 3);
  EXPECT_EQ(chunk->currentIndex(), -1) << "asked for the item titled 0, which there is not";
  QStringList items;
  for (int k = 0; k < chunk->count(); ++k) items << chunk->itemText(k);
  EXPECT_EQ(items, (QStringList{"16", "32", "64", "128", "256", "512"}));
  EXPECT_FALSE(f.destPref(7)) << "showing a row stores nothing";
}

TEST(TransmitSpeed, EditsStoreThePaceOfTheirRowsDestination) {
  PaneFixture f;
  TransmitSpeedPrefController& pane = f.open();
  // Kept to compare after the edit: a reload would put a new label in the cell, and would end a
  // drag of the slider half way.
  QLabel* nameCell = f.cell<QLabel>(0, 0);
  QLabel* speedText = f.cell<QLabel>(0, 2);
  f.cell<QSlider>(0, 1)->setValue(1000);
  ASSERT_TRUE(f.destPref(101));
  EXPECT_EQ(f.destPref(101)->bytesPerSecond, 1000);
  // The stored pace holds both values, so moving only the slider also stores the chunk size the
  // row showed.
  EXPECT_EQ(f.destPref(101)->chunkSize, 32);
  EXPECT_EQ(speedText->text(), "1000");
  EXPECT_EQ(f.cell<QLabel>(0, 0), nameCell) << "the table is not reloaded";

  auto* chunk = f.cell<QComboBox>(0, 3);
  chunk->setCurrentIndex(chunk->findText("64"));
  EXPECT_EQ(f.destPref(101)->chunkSize, 64);
  // A title that is no number stores 32, not the 64 chosen before it, and leaves the speed alone.
  chunk->addItem("lots");
  chunk->setCurrentIndex(chunk->findText("lots"));
  EXPECT_EQ(f.destPref(101)->chunkSize, 32);
  EXPECT_EQ(f.destPref(101)->bytesPerSecond, 1000);

  // The engine takes the new pace, and a reload shows it.
  f.clock.advanceBy(0s);
  pane.reloadData();
  EXPECT_EQ(f.cell<QSlider>(0, 1)->value(), 1000);
}

TEST(TransmitSpeed, AControlWhoseRowIsGoneChangesNothing) {
  PaneFixture f;
  TransmitSpeedPrefController& pane = f.open();
  // The tag is the row a control stands for. With one row only 0 is valid, so 3 lies past the end
  // and -1 before the start.
  QSlider stale;
  stale.setValue(500);
  stale.setProperty("tag", 3);
  pane.setSpeed(&stale);
  QComboBox stalePopUp;
  stalePopUp.addItem("64");
  stalePopUp.setProperty("tag", -1);
  pane.setChunk(&stalePopUp);
  EXPECT_FALSE(f.destPref(101));
}

// A preference that cannot be saved is said once in the preferences window, as the editor's
// state is in its window; the change is kept, written once the file can be, and the next start
// has it. A file where the preferences folder should be stops root too.
TEST(PrefsWindowNotice, APreferenceThatCannotBeSavedIsSaidOnceAndSavedWhenItCan) {
  zv::testing::TempHome home;
  const std::filesystem::path blocker = home.root() / "config";
  // The folder's parent is a regular file, so making the folder fails until that file is removed.
  const std::filesystem::path folder = blocker / "Zorvane" / "";
  zv::testing::writeFile(blocker, "a file where the folder should be");
  zv::VirtualScheduler clock;
  zv::Executor& main = clock.executor("main");
  zv::FakeMidiService fake;
  auto prefs = std::make_unique<zv::ZVPrefsManager>(
      zv::ZVPrefsManager::Options{.folder = folder, .main = main, .io = clock.executor("io")});
  zv::PatchManager patchManager({.prefs = prefs->output()});
  zv::ZVMidiEngine engine(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"), prefs->midiDestPrefs());
  clock.advanceBy(0s);
  auto window = std::make_unique<PrefsWindow>(TransmitSpeedPrefController::Options{.midiEngine = engine, .prefs = *prefs, .main = main},
                                              patchManager);
  window->show();
  zv::NoticeBar& bar = *window->noticeBar();
  const std::string topic = PrefsWindow::saveNoticeTopic;
  EXPECT_FALSE(bar.isVisible()) << "nothing to say";

  // Choice 2 is the dark appearance, which the last check of this test expects back from the file.
  window->general()->changeAppearance(2);
  // A change is written only after this delay, so the first failure comes here and not at the
  // change.
  clock.advanceBy(zv::ZVPrefsManager::saveDelay);
  const std::string said = bar.text(topic);
  EXPECT_TRUE(said.starts_with("The preferences cannot be saved (cannot make the folder ")) << said;
  EXPECT_NE(said.find((folder / "preferences.json").string()), std::string::npos) << said;
  EXPECT_TRUE(bar.isVisible());
  EXPECT_EQ(bar.timesShown(), 1);
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(window->grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-preferences-save-failure.png"));

  // Further changes and the attempts between them fail alike: still the one notice.
  window->general()->changeAppearance(1);
  clock.advanceBy(zv::ZVPrefsManager::saveDelay);
  window->general()->changeAppearance(2);
  // Time for several more attempts, each failing; the count of notices must not follow the count
  // of failures.
  clock.advanceBy(zv::ZVPrefsManager::saveRetryInterval * 3);
  EXPECT_EQ(bar.timesShown(), 1);

  // The folder can be made again: the change waiting is written with no other, and the bar goes.
  std::filesystem::remove(blocker);
  // No change is made here, so only the repeated attempt can write what was waiting.
  clock.advanceBy(zv::ZVPrefsManager::saveRetryInterval);
  EXPECT_FALSE(bar.isVisible());
  EXPECT_EQ(bar.text(topic), "");
  // The window, built from the manager, goes before it, and the manager before the next one opens
  // the folder: what `next` reports can then only come from the file.
  window.reset();
  prefs.reset();
  zv::ZVPrefsManager next({.folder = folder, .main = main, .io = clock.executor("io")});
  std::optional<zv::ZVAppearance> started;
  next.output().subscribe([&](const zv::ZVPrefsManager::Output& pair) { started = pair.state.appearance; }).dispose();
  EXPECT_EQ(started, zv::ZVAppearance::dark);
}

}  // namespace TransmitSpeedTests
