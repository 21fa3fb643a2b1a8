/*
 * Runs the module list against a live manager, changing modules both through manager actions and
 * through the list's own button, menu, alert and drops. The list asks and the manager decides: its
 * model follows the manager's outputs, so a dropped row stays where it was until settle() has let
 * the pending work run. Where a test must show which events a step caused, it notes the number of
 * recorded outputs first and counts from there. Signal spies on the model check that rows change
 * one at a time and not by a reset.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>
#include <string>
#include <vector>

#include "ModulesWindowFixture.h"
#include "TestPaths.h"
#include "ZVCore/UI/ModulesWindow/AllModulesController.h"
#include "ZVCore/UI/ModulesWindow/ModuleListController.h"

// Names of this file stay its own where test files are compiled together.
namespace ModuleListTests {

using namespace zv;
using namespace zv::testing;

namespace {

// One shown list for each test, built from the fixture's services, with helpers to compare its
// rows with the manager's items and to drop data on it.
struct ModuleListTest : ModulesWindowFixture {
  std::unique_ptr<ModuleListController> list;

  // The fixture has to be started before its services are used. The list is sized and shown
  // because drop() works from the rows' real positions.
  void SetUp() override {
    start();
    list = std::make_unique<ModuleListController>(services());
    list->view()->resize(240, 300);
    list->view()->show();
    settle();
  }
  // The list goes before the base fixture's manager and services, which it uses.
  void TearDown() override { list.reset(); }

  // In the order shown. Tests hold it against managerUUIDs() to prove that following single events
  // ends in the manager's own order.
  std::vector<std::string> rowUUIDs() const {
    std::vector<std::string> out;
    for (const auto& item : list->model().items()) out.push_back(item.uuid);
    return out;
  }
  std::vector<std::string> managerUUIDs() const {
    std::vector<std::string> out;
    for (const auto& item : manager->state().items) out.push_back(item.uuid);
    return out;
  }
  void select(int row) { list->listView()->setCurrentIndex(list->model().index(row)); }
  /// Drops the data at the top edge (or the middle) of a row, as the list would take it.
  bool drop(const QMimeData& data, int row, bool topEdge) {
    const QRect r = list->listView()->visualRect(list->model().index(row));
    // One pixel below the top edge is still inside the row, yet close enough to mean "before this
    // row"; the centre means the row itself.
    const QPoint point(r.center().x(), topEdge ? r.top() + 1 : r.center().y());
    QWidget* viewport = list->listView()->viewport();
    // Enter, move and drop are sent in the order of a real drag, straight to the viewport, so no
    // window system takes part.
    QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    QDropEvent event(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
    // Qt creates a drop event as ignored, so true here means that the list took the data.
    return event.isAccepted();
  }
};

TEST_F(ModuleListTest, RowsFollowAddRemoveAndMoveEvents) {
  QSignalSpy inserted(&list->model(), &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(&list->model(), &QAbstractItemModel::rowsRemoved);
  QSignalSpy moved(&list->model(), &QAbstractItemModel::rowsMoved);
  // Must stay at zero to the end: a reset would also throw away the view's selection.
  QSignalSpy reset(&list->model(), &QAbstractItemModel::modelReset);
  const auto uuids = addFixtures(3);
  settle();
  EXPECT_EQ(inserted.count(), 3);
  EXPECT_EQ(rowUUIDs(), uuids);

  // The target is a position in the list as it was before the move. With three rows, 3 is the
  // place after the last, so the order becomes 1, 2, 0.
  manager->handle(Action::moveModule(3, uuids[0]));
  settle();
  EXPECT_EQ(moved.count(), 1);
  EXPECT_EQ(rowUUIDs(), managerUUIDs());
  EXPECT_EQ(rowUUIDs().back(), uuids[0]);

  manager->handle(Action::removeModule(uuids[1]));
  settle();
  EXPECT_EQ(removed.count(), 1);
  EXPECT_EQ(rowUUIDs(), managerUUIDs());

  manager->handle(Action::setName("Renamed", uuids[2]));
  settle();
  // After the move and the removal of module 1, rows 2 and 0 are left, so the renamed module is in
  // row 0.
  EXPECT_EQ(list->model().data(list->model().index(0), Qt::DisplayRole).toString(), "Renamed");
  EXPECT_EQ(reset.count(), 0);
}

TEST_F(ModuleListTest, DeleteAsksAndSendsOneRemovalOnlyForDelete) {
  addDX7();
  settle();
  select(0);
  ASSERT_TRUE(list->respondsToAction("delete:"));
  std::size_t before = outputs.size();
  // Returns with the alert still open, so the test can read and click it.
  list->performAction("delete:", nullptr);
  QMessageBox* alert = list->presentedAlert();
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->text(), "Are you sure you want to delete \"DX7\"?");
  ASSERT_EQ(alert->buttons().size(), 2);
  ASSERT_TRUE(alert->defaultButton());
  EXPECT_EQ(alert->defaultButton()->text(), "Delete");
  auto button = [](QMessageBox* box, const QString& title) {
    for (QAbstractButton* b : box->buttons()) {
      if (b->text() == title) return b;
    }
    // The cast gives both returns of the lambda the same type, which its deduced return type
    // needs.
    return static_cast<QAbstractButton*>(nullptr);
  };
  // The title is looked up before the click, since a button not found comes back as null.
  ASSERT_TRUE(button(alert, "Cancel"));
  button(alert, "Cancel")->click();
  settle();
  EXPECT_EQ(eventsSince(before, "removed"), 0);
  EXPECT_EQ(manager->state().items.size(), 1u);

  // The cancelled alert left the row selected, so the question can be asked again. The new alert
  // has to be fetched anew.
  list->confirmDelete();
  alert = list->presentedAlert();
  ASSERT_NE(alert, nullptr);
  // Counted from here, so the event below can come from this click alone.
  before = outputs.size();
  button(alert, "Delete")->click();
  settle();
  EXPECT_EQ(eventsSince(before, "removed DX7"), 1);
  EXPECT_EQ(list->model().rowCount(), 0);
  EXPECT_FALSE(list->respondsToAction("delete:"));
}

TEST_F(ModuleListTest, OnlyOwnRowsAreDroppedAndTheManagerMovesThem) {
  const auto uuids = addFixtures(3);
  settle();
  // The model hands over a new object that belongs to the caller, hence the unique_ptr.
  std::unique_ptr<QMimeData> dragged(list->model().mimeData({list->model().index(2)}));
  ASSERT_TRUE(dragged);
  EXPECT_TRUE(drop(*dragged, 0, true));
  // Nothing moves until the manager says so.
  EXPECT_EQ(rowUUIDs(), uuids);
  settle();
  // Row 2 was dropped on the top edge of row 0, so it now comes first and the others move down.
  EXPECT_EQ(rowUUIDs(), (std::vector<std::string>{uuids[2], uuids[0], uuids[1]}));

  // Onto the middle of a row: above the row after it.
  EXPECT_EQ(list->listView()->dropTarget(dragged.get(), list->listView()->visualRect(list->model().index(0)).center()),
            std::make_pair(uuids[2], 1));

  QMimeData text;
  text.setText(QString::fromStdString(uuids[0]));
  // Another list's row, for all it names a module of this list.
  ModuleListModel other;
  // Fed the same output as the tested list, so its first row names a module that both know; just
  // the model it was dragged from differs.
  other.follow(outputs.back());
  std::unique_ptr<QMimeData> foreign(other.mimeData({other.index(0)}));
  ASSERT_TRUE(foreign);
  QMimeData forged;
  // The right format and a real module's id, but with a first line made up here: neither is enough
  // for the drop to be taken.
  forged.setData(ModuleListModel::dragFormat, "1:2\n" + QByteArray::fromStdString(uuids[0]));
  const std::size_t before = outputs.size();
  EXPECT_FALSE(drop(text, 0, true));
  EXPECT_FALSE(drop(forged, 0, true));
  EXPECT_FALSE(drop(*foreign, 0, true));
  // A wrongly accepted drop would show as an event only after settling, so the count waits for it.
  settle();
  EXPECT_EQ(eventsSince(before, "moved"), 0);
}

TEST_F(ModuleListTest, HandAndMenuOnlyWhileExternalControlIsOn) {
  const auto uuid = addDX7();
  settle();
  // Asks the model anew at each call, so the same check serves before and after each change.
  auto hand = [this] { return list->model().data(list->model().index(0), ModuleListModel::handRole).toBool(); };
  QMenu menu;
  list->fillMenu(menu, 0);
  EXPECT_TRUE(menu.isEmpty());
  EXPECT_FALSE(hand());

  const auto module = manager->state().module(uuid);
  ASSERT_TRUE(module);
  QSignalSpy changed(&list->model(), &QAbstractItemModel::dataChanged);
  module->setMidiMapEnabled(true, SynthPath{sp::patch});
  settle();
  // At least one, as the row must be redrawn for the hand to appear; how many signals that takes
  // is left open.
  EXPECT_GE(changed.count(), 1);
  EXPECT_TRUE(hand());
  list->fillMenu(menu, 0);
  ASSERT_EQ(menu.actions().size(), 1);
  EXPECT_EQ(menu.actions()[0]->text(), "Disable External MIDI Control");
  // The entry switches the module's maps off, and the hand goes with them.
  menu.actions()[0]->trigger();
  settle();
  EXPECT_FALSE(module->anyMidiMapEnabled());
  EXPECT_FALSE(hand());

  // A disabled module shows no hand, even with its maps on.
  module->setMidiMapEnabled(true, SynthPath{sp::patch});
  manager->handle(Action::setEnabled(false, uuid));
  settle();
  EXPECT_FALSE(hand());
  EXPECT_FALSE(list->model().data(list->model().index(0), ModuleListModel::enabledRole).toBool());
  // The list has one row, so 5 is out of range. The menu must come out empty although the fill
  // before left an entry in it.
  list->fillMenu(menu, 5);
  EXPECT_TRUE(menu.isEmpty());
}

// Switched off and on again at once, a module starts once its last instance has ended: its row
// says so meanwhile, and is drawn anew when it runs.
TEST_F(ModuleListTest, ARowSwitchedOnWhileItsModuleEndsSaysItStartsLater) {
  const auto uuid = addDX7();
  settle();
  manager->handle(Action::setEnabled(false, uuid));
  // Sent with no settling between the two, so the last instance is still ending when the module is
  // switched on again.
  manager->handle(Action::setEnabled(true, uuid));
  // Kept across the settling below. That works because the row's data changes while no row is
  // added, removed or moved.
  const QModelIndex row = list->model().index(0);
  EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), QStringLiteral("Starts once what it was sending has left"));
  // Paints without settle(), which would let the module start and so end the state to be pictured.
  QApplication::processEvents();
  QDir().mkpath(ZV_SCREENSHOT_DIR);
  EXPECT_TRUE(list->view()->grab().save(QString(ZV_SCREENSHOT_DIR) + "/module-list-starting.png"));
  QSignalSpy changed(&list->model(), &QAbstractItemModel::dataChanged);
  settle();
  ASSERT_TRUE(manager->state().module(uuid));
  EXPECT_FALSE(row.data(Qt::ToolTipRole).isValid());
  EXPECT_GE(changed.count(), 2) << "drawn as switched on, then as running";
}

TEST_F(ModuleListTest, AddEditorOpensThePickerWhichAddsAndCloses) {
  addFixtures(1);
  settle();
  list->addEditorButton()->click();
  // The sheet may be deleted when it closes. The QPointer then turns null, and the check after the
  // choice accepts either a deleted or a hidden sheet.
  QPointer<QDialog> sheet = list->presentedPicker();
  ASSERT_TRUE(sheet);
  EXPECT_TRUE(sheet->isVisible());
  EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
  auto* picker = sheet->findChild<AllModulesController*>();
  ASSERT_NE(picker, nullptr);
  picker->collectionView()->selectItem({0, 0});
  // Selecting alone adds nothing here; activating the selection both adds the module and closes
  // the sheet.
  picker->collectionView()->activateSelection();
  EXPECT_TRUE(!sheet || !sheet->isVisible());
  settle();
  EXPECT_EQ(list->model().rowCount(), 2);
  // The new module is expected after the one that was there before.
  EXPECT_EQ(list->model().items().back().name, "Fixture");
}

}  // namespace
}  // namespace ModuleListTests
