/*
 * Checks one module's overview pane against the fixture's manager, with fake MIDI ports and a
 * clock moved by hand. A test acts on the pane's widgets, its setters or the manager, lets pending
 * work through with settle(), and then compares the manager's state with what the widgets show.
 * Windows opened from tiles are gathered in the fixture's `made` list, and events are counted from
 * a remembered position in `outputs`, so earlier ones stay out of the count.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "ModulesWindowFixture.h"
#include "ZVCore/UI/ModulesWindow/ModuleOverviewController.h"
#include "ZVCore/UI/ModulesWindow/ModuleSectionsController.h"
#include "ZVCore/UI/ScalingTextField.h"

// Names of this file stay its own where test files are compiled together.
namespace ModuleOverviewTests {

using namespace zv;
using namespace zv::testing;

namespace {

struct ModuleOverviewTest : ModulesWindowFixture {
  std::unique_ptr<ModuleOverviewController> overview;
  std::string uuid;

  // The module exists before the pane is pointed at it, and the closing settle() lets the pane
  // take in its state, so a test can read the widgets at once.
  void SetUp() override {
    start();
    uuid = addDX7();
    overview = std::make_unique<ModuleOverviewController>(services());
    overview->view()->resize(460, 420);
    overview->view()->show();
    overview->setUUID(uuid);
    settle();
  }
  // Drops the pane while the fixture, whose services it was built from, is still whole.
  void TearDown() override { overview.reset(); }

  // Reads the menu as pairs of text and endpoint id. Data that is not a number also reads as 0,
  // the id of the off row.
  static std::vector<std::pair<std::string, int>> entries(QComboBox* menu) {
    std::vector<std::pair<std::string, int>> out;
    for (int k = 0; k < menu->count(); ++k) out.emplace_back(menu->itemText(k).toStdString(), menu->itemData(k).toInt());
    return out;
  }
  ModuleSectionsController& sections() { return *overview->sectionsController(); }
  ZVActionCollectionView& grid() { return *sections().collectionView(); }
  /// Lays the grid out at a width and answers the tile size it asks for.
  CellSize tileAt(int width) {
    // A vertical bar would take part of the viewport, and the tile size would then depend on the
    // style's bar width.
    grid().setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid().resize(width, 1000);
    return sections().itemSize();
  }
};

TEST_F(ModuleOverviewTest, PortMenusListTheEnginesEndpointsAndSendTheirIds) {
  using Entries = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(entries(overview->midiInMenu()), (Entries{{"-off-", 0}}));
  EXPECT_EQ(entries(overview->midiOutMenu()), (Entries{{"-off-", 0}}));
  EXPECT_EQ(overview->midiInMenu()->currentIndex(), 0);

  // Two sources share a name, so only the ids tell them apart in the checks below.
  fake.addSource("Port", 101);
  fake.addSource("Port", 102);
  fake.addDestination("Synth", 201);
  clock.advanceBy(std::chrono::seconds(2));
  EXPECT_EQ(entries(overview->midiInMenu()), (Entries{{"-off-", 0}, {"Port", 101}, {"Port", 102}}));
  EXPECT_EQ(entries(overview->midiOutMenu()), (Entries{{"-off-", 0}, {"Synth", 201}}));

  // The setters take a row, not an id: row 2 of the inputs is {"Port", 102}, row 1 of the outputs
  // is {"Synth", 201}.
  overview->setMidiIn(2);
  overview->setMidiOut(1);
  settle();
  EXPECT_EQ(manager->state().midiIn(uuid), 102);
  EXPECT_EQ(manager->state().midiOut(uuid), 201);
  EXPECT_EQ(overview->midiInMenu()->currentText(), "Port");
  EXPECT_EQ(overview->midiInMenu()->currentData().toInt(), 102);

  overview->setMidiIn(0);
  settle();
  EXPECT_EQ(manager->state().moduleItem(uuid)->midiIn, 0);
  EXPECT_EQ(overview->midiInMenu()->currentText(), "-off-");
}

// The port menu tells of a choice made again as of a new one: the port already chosen, chosen
// again, changes nothing, and the module keeps the connection its sends go through.
TEST_F(ModuleOverviewTest, ChoosingThePortAlreadyChosenKeepsTheConnection) {
  fake.addDestination("Synth", 201);
  fake.addDestination("Other", 202);
  clock.advanceBy(std::chrono::seconds(2));
  // QComboBox emits activated even when the user picks the current row, so the signal is sent by
  // hand to act out such a pick. Row 1 is Synth, since row 0 is off.
  Q_EMIT overview->midiOutMenu()->activated(1);
  settle();
  const auto module = manager->state().module(uuid);
  ASSERT_TRUE(module);
  // Held here so that the old connection can still be asked whether it is active after the module
  // has moved to another port.
  const auto connection = module->midiOutSubscription();
  ASSERT_TRUE(connection && connection->isActive());
  const std::size_t before = outputs.size();
  Q_EMIT overview->midiOutMenu()->activated(1);
  settle();
  EXPECT_EQ(module->midiOutSubscription(), connection);
  EXPECT_TRUE(connection->isActive());
  EXPECT_EQ(eventsSince(before, "changed"), 0);
  // Another port is another choice.
  Q_EMIT overview->midiOutMenu()->activated(2);
  settle();
  EXPECT_EQ(manager->state().midiOut(uuid), 202);
  EXPECT_FALSE(connection->isActive());
}

TEST_F(ModuleOverviewTest, TitleReturnAndCheckboxSendTheirActions) {
  EXPECT_EQ(overview->titleTextField()->text(), "DX7");
  EXPECT_EQ(overview->titleTextField()->maxFontSize(), 25);
  EXPECT_TRUE(overview->enabledCheckbox()->isChecked());
  const std::size_t before = outputs.size();
  // Typing replaces the selected text; without the selection the old name would remain part of the
  // new one.
  overview->titleTextField()->selectAll();
  QTest::keyClicks(overview->titleTextField(), "Studio DX");
  QTest::keyClick(overview->titleTextField(), Qt::Key_Return);
  // A line edit finishes editing on Return and may do so again when it loses focus; the count of
  // one below shows that the name is sent only once.
  overview->titleTextField()->clearFocus();
  settle();
  EXPECT_EQ(eventsSince(before, "changed"), 1);
  EXPECT_EQ(manager->state().moduleItem(uuid)->name, "Studio DX");

  overview->enabledCheckbox()->click();
  settle();
  // Disabling keeps the module's item in the state but leaves no running module behind it.
  EXPECT_FALSE(manager->state().moduleItem(uuid)->enabled);
  EXPECT_FALSE(manager->state().module(uuid));
  EXPECT_FALSE(overview->enabledCheckbox()->isChecked());
}

TEST_F(ModuleOverviewTest, TilesFitTheWidthUnderSectionHeaders) {
  // More width can mean smaller tiles: 400 gives one column of 320, while 460 gives two of 200,
  // together 400.
  EXPECT_EQ(tileAt(400), (CellSize{320, 56}));
  EXPECT_EQ(sections().columnCount(), 1);
  EXPECT_EQ(tileAt(460), (CellSize{200, 56}));
  EXPECT_EQ(sections().columnCount(), 2);
  // Too narrow for a column: the size stays.
  EXPECT_EQ(tileAt(220), (CellSize{200, 56}));

  ASSERT_EQ(grid().numberOfSections(), 3);
  EXPECT_EQ(sections().headerHeight(0), 0);
  EXPECT_EQ(sections().headerHeight(1), 40);
  EXPECT_EQ(sections().headerHeight(2), 40);
  EXPECT_EQ(static_cast<ModuleSectionsHeader*>(grid().header(1))->textField()->text(), "BANKS");
  EXPECT_EQ(static_cast<ModuleSectionsHeader*>(grid().header(2))->textField()->text(), "BACKUP");
  // The grid's paths give the item first and the section second: {2, 1} is the third tile under
  // BANKS.
  EXPECT_EQ(static_cast<ModuleSectionsCell*>(grid().cellForItem({2, 1}))->sectionLabel(), "Voice Again");
}

TEST_F(ModuleOverviewTest, ActivatingATileTwiceOpensOneWindow) {
  grid().selectItem({0, 0});
  ASSERT_TRUE(grid().isSelectable());
  grid().activateSelection();
  grid().activateSelection();
  ASSERT_EQ(made->size(), 1u);
  EXPECT_TRUE((*made)[0]->widget->isVisible());
  EXPECT_EQ((*made)[0]->indexPath, (IndexPath{0, 0}));
  EXPECT_EQ((*made)[0]->widget->objectName().toStdString(), uuid + "___0___0");
  // The backup row has no data in this editor: nothing opens.
  grid().selectItem({0, 2});
  grid().activateSelection();
  EXPECT_EQ(made->size(), 1u);
}

// Another module's grid opens at its top, where a double click at the top finds its first
// tile; a change of the enabled flag alone keeps the place the user scrolled to.
TEST_F(ModuleOverviewTest, AnotherModulesTilesOpenAtTheirTop) {
  const std::string other = addDX7();
  overview->view()->resize(460, 260);
  settle();
  QScrollBar* scroll = grid().verticalScrollBar();
  // The range must exceed one tile's height of 56. With less, a grid that kept its old place could
  // still have the first tile under the pointer.
  ASSERT_GT(scroll->maximum(), 56) << "the grid does not scroll at this height";
  scroll->setValue(scroll->maximum());

  // Each change settles by itself, so the pane really passes through the disabled state before the
  // module returns.
  manager->handle(Action::setEnabled(false, uuid));
  settle();
  manager->handle(Action::setEnabled(true, uuid));
  settle();
  EXPECT_EQ(scroll->value(), scroll->maximum()) << "re-enabling the module moved its grid";

  overview->setUUID(other);
  settle();
  ASSERT_EQ(sections().uuid(), other);
  EXPECT_EQ(scroll->value(), 0);
  // A double click at the top of the grid, as the pointer gives it: a click, then the second.
  const QPoint top(40, 28);
  // The first section has no header and tiles are 56 high, so y = 28 falls on the first row.
  QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, top);
  QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, top);
  ASSERT_EQ(made->size(), 1u);
  EXPECT_EQ((*made)[0]->indexPath, (IndexPath{0, 0}));
  EXPECT_EQ((*made)[0]->widget->objectName().toStdString(), other + "___0___0");
}

TEST_F(ModuleOverviewTest, ExternalControlMenuAndHandFollowTheMaps) {
  ASSERT_EQ(sections().menuForItem(grid(), {0, 1}), nullptr);  // a bank has no map
  // The caller owns the menu it is handed.
  std::unique_ptr<QMenu> menu(sections().menuForItem(grid(), {0, 0}));
  ASSERT_TRUE(menu);
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), "Enable External MIDI Control");
  menu->actions()[0]->trigger();
  settle();
  EXPECT_TRUE(manager->state().module(uuid)->isMidiMapEnabled(SynthPath{sp::patch}));
  EXPECT_TRUE(static_cast<ModuleSectionsCell*>(grid().cellForItem({0, 0}))->showsMidiIndicator());
  EXPECT_FALSE(static_cast<ModuleSectionsCell*>(grid().cellForItem({0, 1}))->showsMidiIndicator());
  menu.reset(sections().menuForItem(grid(), {0, 0}));
  EXPECT_EQ(menu->actions()[0]->text(), "Disable External MIDI Control");
}

TEST_F(ModuleOverviewTest, ADisabledModuleDimsItsGridAndTakesNoActions) {
  manager->handle(Action::setEnabled(false, uuid));
  settle();
  EXPECT_FALSE(grid().isSelectable());
  auto* tile = static_cast<ModuleSectionsCell*>(grid().cellForItem({0, 0}));
  EXPECT_EQ(tile->opacity(), 0.4);
  EXPECT_EQ(static_cast<ModuleSectionsHeader*>(grid().header(1))->opacity(), 0.4);
  EXPECT_EQ(sections().menuForItem(grid(), {0, 0}), nullptr);
  // Selection from code is tried as well, so the empty `made` list shows that a disabled grid
  // ignores activation itself.
  grid().selectItem({0, 0});
  grid().activateSelection();
  EXPECT_TRUE(made->empty());

  manager->handle(Action::setEnabled(true, uuid));
  settle();
  EXPECT_TRUE(grid().isSelectable());
  EXPECT_EQ(static_cast<ModuleSectionsCell*>(grid().cellForItem({0, 0}))->opacity(), 1.0);
}

}  // namespace
}  // namespace ModuleOverviewTests
