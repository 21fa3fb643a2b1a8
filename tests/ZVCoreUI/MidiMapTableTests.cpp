// The MIDI-map table over a setup: what each column shows, range edits, encodings and removal.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ZVCore/Kernel/VirtualScheduler.h"
#include "ZVCore/Modules/MidiMapSetup.h"
#include "ZVCore/UI/Windows/MidiMapController.h"

namespace MidiMapTableTests {

using namespace zv;
using Encoding = MidiMap::Input::Encoding;

namespace {

// Makes a map from a control change to a parameter path. The channel counts from 0, so 3 is shown
// in the table as channel 4, and the range is the full 0 to 127 unless a test narrows it.
MidiMap ccMap(std::uint8_t channel, std::uint8_t number, SynthPath path, std::int16_t lo = 0, std::int16_t hi = 127) {
  MidiMap map;
  map.input.midiCtrl = MidiControl::cc(channel, number);
  map.input.range = {lo, hi};
  map.path = std::move(path);
  return map;
}

// A setup, its table and a clock that moves only when told to. The clock is declared before the
// controller because the controller is built with an executor from it, and so it is also destroyed
// after the controller.
struct Table {
  VirtualScheduler clock;
  std::shared_ptr<MidiMapSetup> setup = std::make_shared<MidiMapSetup>();
  MidiMapController controller{clock.executor("main")};

  // The setup is filled and handed over before the view is shown, since showing is when the
  // controller subscribes to it.
  explicit Table(const std::vector<MidiMap>& maps) {
    for (const auto& map : maps) setup->handle(MidiMapSetup::Action::addMap(map));
    controller.setMidiMapSetup(setup);
    controller.view()->resize(700, 300);
    controller.view()->show();
    settle();
  }
  // Call this after each action and before reading the table: the clock's step runs what was
  // queued on the executor, and Qt's events follow.
  void settle() {
    clock.advanceBy(std::chrono::milliseconds(1));
    QApplication::processEvents();
  }
  // Reads the first map from the setup, not from the table, so an edit is seen to have arrived
  // there. With no maps, at() throws.
  MidiMap only() const { return setup->state().allMaps().at(0); }
  // Gives the text the model holds for a cell, without causing the view to be built; before there
  // is a view the answer is an empty string.
  QString shown(int row, int column) const {
    auto* model = controller.viewIfLoaded() ? static_cast<QTableView*>(controller.viewIfLoaded())->model() : nullptr;
    return model ? model->data(model->index(row, column)).toString() : QString();
  }
};

}  // namespace

TEST(MidiMapTable, ColumnsAndEncodingTitles) {
  Table t({ccMap(3, 7, {sp::volume})});
  EXPECT_EQ(t.controller.numberOfRows(), 1);
  // Channels are shown from 1, so the stored 3 reads "4"; the controller number 7 is shown as it
  // is.
  EXPECT_EQ(t.shown(0, MidiMapController::channelColumn), "4");
  EXPECT_EQ(t.shown(0, MidiMapController::controlColumn), "CC 7");
  EXPECT_EQ(t.shown(0, MidiMapController::encodingColumn), "Absolute");
  EXPECT_EQ(t.shown(0, MidiMapController::pathColumn).toStdString(), SynthPath{sp::volume}.stringPath());
  EXPECT_EQ(MidiMapController::orderedEncodingTitles(),
            (std::vector<std::string>{"Absolute", "Absolute (14-bit)", "Data Inc/Dec", "Relative (2's complement)", "Relative (binary offset)"}));
  EXPECT_EQ(t.controller.tableView()->verticalHeader()->defaultSectionSize(), MidiMapController::rowHeight);
  // The encoding is a pop-up listing the titles with the map's selected.
  auto* popUp = qobject_cast<QComboBox*>(t.controller.tableView()->indexWidget(t.controller.tableView()->model()->index(0, MidiMapController::encodingColumn)));
  ASSERT_TRUE(popUp);
  EXPECT_EQ(popUp->count(), 5);
  EXPECT_EQ(popUp->currentText(), "Absolute");
  popUp->setCurrentIndex(3);
  // Setting the index from code does not emit activated, which Qt keeps for a choice by the user,
  // so the signal is sent by hand. Index 3 is "Relative (2's complement)" in the ordered titles.
  Q_EMIT popUp->activated(3);
  t.settle();
  EXPECT_EQ(t.only().input.encoding, Encoding::relTwosComp);
}

TEST(MidiMapTable, RangeEditsKeepTheRangeOrderedAndRefuseWhatIsNoNumber) {
  struct Case {
    std::int16_t lo, hi;
    int column;
    const char* typed;
    std::int16_t wantLo, wantHi;
  };
  const int min = MidiMapController::minColumn, max = MidiMapController::maxColumn;
  // A number that would cross the other end stops at it: 200 as the minimum of 0 to 127 gives 127,
  // and -5 as the maximum of 10 to 20 gives 10. Text that is no number, or one too big for 16 bits
  // such as 40000, leaves the range alone instead of being cut to fit.
  for (const auto& c : {Case{0, 127, min, "200", 127, 127}, Case{10, 20, max, "-5", 10, 10}, Case{10, 20, min, "abc", 10, 20},
                        Case{10, 20, min, "", 10, 20}, Case{10, 20, min, "40000", 10, 20}, Case{10, 20, min, "1 2", 10, 20},
                        Case{10, 20, min, "-0", 0, 20}, Case{10, 20, max, "+12", 10, 12}, Case{10, 20, min, "+-3", 10, 20}}) {
    Table t({ccMap(0, 1, {sp::cutoff}, c.lo, c.hi)});
    t.controller.tableView()->model()->setData(t.controller.tableView()->model()->index(0, c.column), QString(c.typed), Qt::EditRole);
    t.settle();
    EXPECT_EQ(t.only().input.range.lo, c.wantLo) << c.typed;
    EXPECT_EQ(t.only().input.range.hi, c.wantHi) << c.typed;
    // The cell is checked as well as the setup, so refused text must not stay on show.
    EXPECT_EQ(t.shown(0, c.column), QString::number(c.column == min ? c.wantLo : c.wantHi)) << c.typed;
  }
}

TEST(MidiMapTable, AnEditThatChangesNothingPushesNothing) {
  Table t({ccMap(0, 1, {sp::cutoff}, 10, 20)});
  int pushed = 0;
  auto counting = t.setup->output().subscribe([&pushed](const MidiMapSetup::Output&) { ++pushed; });
  // Counted after subscribing, so that anything delivered by the subscription itself is not taken
  // for an edit.
  const int initial = pushed;
  // Each of the three calls repeats what row 0 already holds: a minimum of 10, and the absolute
  // encoding given once as a value and once by its title.
  t.controller.setRangeMin(10, 0);
  t.controller.setEncoding(Encoding::absCoarse, 0);
  t.controller.encodingChanged(0, "Absolute");
  EXPECT_EQ(pushed, initial);
  counting.dispose();
}

TEST(MidiMapTable, DeleteAndBackspaceRemoveTheSelectedMapOnly) {
  Table t({ccMap(0, 1, {sp::cutoff}), ccMap(0, 2, {sp::reson}), ccMap(0, 3, {sp::volume})});
  QTableView* table = t.controller.tableView();
  table->setFocus();
  ASSERT_TRUE(t.controller.deleteAction());
  EXPECT_FALSE(t.controller.deleteAction()->isEnabled());
  // With no row selected the key must do nothing, and all three maps remain.
  QTest::keyClick(table, Qt::Key_Delete);
  t.settle();
  EXPECT_EQ(t.controller.numberOfRows(), 3);

  for (auto key : {Qt::Key_Delete, Qt::Key_Backspace}) {
    // Taken before the key is pressed, since row 0 holds another map afterwards. Each key so
    // removes a different map, and 3 - 2 = 1 is left at the end.
    const auto doomed = t.controller.mapAt(0);
    table->selectRow(0);
    EXPECT_TRUE(t.controller.deleteAction()->isEnabled());
    QTest::keyClick(table, key);
    t.settle();
    const auto maps = t.setup->state().allMaps();
    EXPECT_EQ(std::count(maps.begin(), maps.end(), *doomed), 0);
  }
  EXPECT_EQ(t.controller.numberOfRows(), 1);
}

// Checks the order of calls: a setup given while the view is already showing is not followed until
// the view is hidden and shown again.
TEST(MidiMapTable, WithoutASetupThereAreNoRowsAndASetupSetLaterIsFollowedOnTheNextShow) {
  VirtualScheduler clock;
  MidiMapController controller(clock.executor("main"));
  controller.view()->show();
  EXPECT_EQ(controller.numberOfRows(), 0);
  EXPECT_EQ(controller.tableView()->model()->rowCount(), 0);
  EXPECT_FALSE(controller.subscribed());
  auto setup = std::make_shared<MidiMapSetup>();
  controller.setMidiMapSetup(setup);
  EXPECT_FALSE(controller.subscribed());
  controller.view()->hide();
  controller.view()->show();
  EXPECT_TRUE(controller.subscribed());
  // The map is added after the subscription, so the row that appears proves the table follows
  // later changes; the clock must move first for the update to run.
  setup->handle(MidiMapSetup::Action::addMap(ccMap(1, 74, {sp::cutoff})));
  clock.advanceBy(std::chrono::milliseconds(1));
  EXPECT_EQ(controller.tableView()->model()->rowCount(), 1);
}

}  // namespace MidiMapTableTests
