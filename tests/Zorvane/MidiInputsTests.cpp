/*
 * Runs the MIDI inputs table against a fake MIDI service and checks both directions: sources
 * appearing as rows, and box clicks ending up in the preferences. Preferences, engine and pane
 * share one virtual clock, so the engine's sources show up in the table only after a test advances
 * it. Box clicks are read back from the preferences without advancing. The last test finds the
 * same pane as a tab of the preferences window and saves a picture of it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "Fixtures/TempHome.h"
#include "TestPaths.h"
#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Midi/FakeMidiService.h"
#include "ZVCore/Midi/ZVMidiEngine.h"
#include "ZVCore/Modules/PatchManager.h"
#include "ZVCore/Modules/ZVPrefsManager.h"
#include "Zorvane/ExtMidiController.h"
#include "Zorvane/TransmitSpeedPrefController.h"

namespace MidiInputsTests {

using namespace Zorvane;
using namespace std::chrono_literals;
using Column = ExtMidiController::Column;

namespace {

// Member order matters here: the home exists before the constructor asks for the default folder,
// and the clock before the reference to its main executor is bound. Both outlive the preferences,
// engine and pane declared after them.
struct InputsFixture {
  zv::testing::TempHome home;
  zv::VirtualScheduler clock;
  zv::Executor& main = clock.executor("main");
  zv::FakeMidiService fake;
  std::unique_ptr<zv::ZVPrefsManager> prefs;
  std::unique_ptr<zv::ZVMidiEngine> engine;
  std::unique_ptr<ExtMidiController> pane;
  // Keys is added first, so it takes row 0 and Surface row 1, although 42 is greater than 7.
  zv::MidiService::Ref keys = fake.addSource("Keys", 42);
  zv::MidiService::Ref surface = fake.addSource("Surface", 7);

  InputsFixture() { startPrefs(); }
  // The pane is built on the engine and the preferences, so it goes first, then the engine; the
  // preferences follow with the remaining members.
  ~InputsFixture() {
    pane.reset();
    engine.reset();
  }
  // Also used for a second start: after a reset, the new manager works from the same folder.
  void startPrefs() {
    prefs = std::make_unique<zv::ZVPrefsManager>(
        zv::ZVPrefsManager::Options{.folder = zv::ZVPrefsManager::defaultFolder(), .main = main, .io = clock.executor("io")});
  }
  // Needs the preferences to exist. The returned pane is still empty until the clock runs.
  ExtMidiController& open() {
    engine = std::make_unique<zv::ZVMidiEngine>(fake, clock.executor("ZVMidiEngine.actions"), clock.executor("timer"),
                                                prefs->midiDestPrefs());
    pane = std::make_unique<ExtMidiController>(ExtMidiController::Options{.midiEngine = *engine, .prefs = *prefs, .main = main});
    return *pane;
  }
  std::optional<zv::ZVMidiSrcPref> srcPref(std::int32_t id) const {
    std::optional<zv::ZVMidiSrcPref> found;
    // Relies on the current state being delivered during subscribe. The subscription is disposed
    // at once because the lambda writes to a local; an empty result means the source has no
    // preference.
    prefs->output().subscribe([&](const zv::ZVPrefsManager::Output& pair) { found = pair.state.midiSrc(id); }).dispose();
    return found;
  }
  // The order is play, control, NRPN. A missing box reads as false, so false alone does not prove
  // that the box exists.
  std::vector<bool> boxes(int row) const {
    std::vector<bool> out;
    for (int column : {Column::playColumn, Column::controlColumn, Column::nrpnColumn}) {
      QCheckBox* box = pane->checkBox(row, column);
      out.push_back(box && box->isChecked());
    }
    return out;
  }
  QString name(int row) const {
    auto* label = qobject_cast<QLabel*>(pane->tableView()->cellWidget(row, Column::nameColumn));
    return label ? label->text() : QString();
  }
};

}  // namespace

TEST(MidiInputs, RowsFollowTheEnginesSources) {
  InputsFixture f;
  ExtMidiController& pane = f.open();
  EXPECT_EQ(pane.tableView()->rowCount(), 0) << "nothing before the engine's first state reaches the main thread";
  // Advancing by zero runs the work already due without letting time pass.
  f.clock.advanceBy(0s);
  ASSERT_EQ(pane.tableView()->rowCount(), 2);
  EXPECT_EQ(f.name(0), "Keys");
  EXPECT_EQ(f.name(1), "Surface");
  EXPECT_EQ(pane.tableView()->rowHeight(1), 40);
  EXPECT_EQ(f.boxes(0), (std::vector<bool>{false, false, false})) << "a source without a preference";

  // One source comes and one goes, so the count stays two and only the names reveal the update.
  // Row 1 changes from Surface to Pads, and a click there must reach id 9, not 7.
  f.fake.addSource("Pads", 9);
  f.fake.remove(f.keys);
  f.clock.advanceBy(1s);
  ASSERT_EQ(pane.tableView()->rowCount(), 2);
  EXPECT_EQ(f.name(0), "Surface");
  EXPECT_EQ(f.name(1), "Pads");
  ASSERT_TRUE(pane.checkBox(1, Column::playColumn));
  pane.checkBox(1, Column::playColumn)->click();
  EXPECT_TRUE(f.srcPref(9) && f.srcPref(9)->isPlay) << "the row stands for the source now in it";
  EXPECT_FALSE(f.srcPref(42));
}

// Each box changes only its own flag; the two control boxes write both control flags, taking
// the other one from the preferences.
TEST(MidiInputs, TheBoxesSetTheSourcesPreference) {
  InputsFixture f;
  ExtMidiController& pane = f.open();
  f.clock.advanceBy(0s);
  // Kept to compare pointers later: rebuilt rows would hold a different widget.
  QWidget* nameCell = pane.tableView()->cellWidget(0, Column::nameColumn);

  pane.checkBox(0, Column::nrpnColumn)->click();
  EXPECT_EQ(f.srcPref(42), (zv::ZVMidiSrcPref{.midiIn = 42, .isPlay = false, .isCtrl = false, .withNRPN = true}))
      << "NRPN remembered while control is off";
  pane.checkBox(0, Column::controlColumn)->click();
  EXPECT_EQ(f.srcPref(42), (zv::ZVMidiSrcPref{.midiIn = 42, .isPlay = false, .isCtrl = true, .withNRPN = true}));
  pane.checkBox(0, Column::playColumn)->click();
  pane.checkBox(0, Column::controlColumn)->click();
  EXPECT_EQ(f.srcPref(42), (zv::ZVMidiSrcPref{.midiIn = 42, .isPlay = true, .isCtrl = false, .withNRPN = true}))
      << "unchecking control keeps NRPN";
  EXPECT_FALSE(f.srcPref(7)) << "the other row's source is untouched";
  EXPECT_EQ(pane.tableView()->cellWidget(0, Column::nameColumn), nameCell) << "a listed source's change does not reload the rows";
  EXPECT_EQ(f.boxes(0), (std::vector<bool>{true, false, true}));

  // A stale box, of a row that is no longer there, changes nothing.
  QCheckBox stale;
  stale.setChecked(true);
  // Only rows 0 and 1 exist, so 5 lies past the end. The box is checked, so a handler that acted
  // on it would set a flag.
  stale.setProperty("tag", 5);
  pane.setPlay(&stale);
  pane.setCtrl(&stale);
  EXPECT_FALSE(f.srcPref(7));
  EXPECT_EQ(f.srcPref(42)->isCtrl, false);
}

// What was chosen comes back with the preferences at the next start, and the rows show it.
TEST(MidiInputs, TheStoredRolesAreShownAtTheNextStart) {
  InputsFixture f;
  f.prefs->handle(zv::ZVPrefsManager::Action::setCtrl(true, 7, true));
  f.prefs->handle(zv::ZVPrefsManager::Action::setPlay(true, 42));
  // Lets the delayed save come due while the first manager still exists.
  f.clock.advanceBy(zv::ZVPrefsManager::saveDelay);
  // Reset first, since plain reassignment would build the new manager while the old one was still
  // alive.
  f.prefs.reset();
  f.startPrefs();
  f.open();
  f.clock.advanceBy(0s);
  EXPECT_EQ(f.boxes(0), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(f.boxes(1), (std::vector<bool>{false, true, true}));
}

TEST(MidiInputs, ThePreferencesWindowShowsTheInputs) {
  InputsFixture f;
  f.prefs->handle(zv::ZVPrefsManager::Action::setPlay(true, 42));
  f.prefs->handle(zv::ZVPrefsManager::Action::setCtrl(true, 7, false));
  // Built directly instead of through open(), because the window brings its own pane; the
  // fixture's pane stays null, so boxes() and name() cannot be used here.
  f.engine = std::make_unique<zv::ZVMidiEngine>(f.fake, f.clock.executor("ZVMidiEngine.actions"), f.clock.executor("timer"),
                                                f.prefs->midiDestPrefs());
  zv::PatchManager patchManager({.prefs = f.prefs->output()});
  PrefsWindow window(TransmitSpeedPrefController::Options{.midiEngine = *f.engine, .prefs = *f.prefs, .main = f.main}, patchManager);
  f.clock.advanceBy(0s);
  auto* tabs = window.findChild<QTabWidget*>();
  ASSERT_TRUE(tabs);
  ASSERT_TRUE(window.midiInputs());
  // indexOf gives -1 for a widget that is not a page of these tabs.
  const int at = tabs->indexOf(window.midiInputs());
  ASSERT_GE(at, 0);
  EXPECT_EQ(tabs->tabText(at), "MIDI Inputs");
  tabs->setCurrentIndex(at);
  window.show();
  ASSERT_EQ(window.midiInputs()->numberOfRows(), 2);
  // Saving an image does not create missing folders.
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(window.grab().save(QString(ZV_SCREENSHOT_DIR) + "/zorvane-preferences-midi-inputs.png"));
  window.hide();
}

}  // namespace MidiInputsTests
