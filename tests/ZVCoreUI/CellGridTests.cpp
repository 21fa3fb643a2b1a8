#include <gtest/gtest.h>

#include <QLabel>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <memory>

#include "Screenshot.h"
#include "ZVCore/UI/CellGridLayout.h"
#include "ZVCore/UI/ControllerBases.h"
#include "ZVCore/UI/ViewExtensions.h"

// Names of this file stay its own where test files are compiled together.
namespace CellGridTests {

using namespace zv;

namespace {

// A grid of a given width with given sections, for the layouts alone.
struct FakeGrid : CellGridSource {
  double width = 500;
  double boundsWidth = -1;  // as wide as the frame unless set
  std::vector<int> items{12};
  int invalidations = 0;
  double frameWidth() const override { return width; }
  CellRect bounds() const override { return {0, 0, boundsWidth < 0 ? width : boundsWidth, 300}; }
  int numberOfSections() const override { return static_cast<int>(items.size()); }
  int numberOfItems(int section) const override { return items[static_cast<std::size_t>(section)]; }
  void invalidateLayout() override { ++invalidations; }
};

}  // namespace

TEST(FlexFlowLayout, ColumnsFromTheWidth) {
  struct Case {
    double width;
    double columns;
    double itemWidth;
  };
  for (const Case& c : {Case{500, 3, 160}, Case{700, 4, 168}, Case{320, 2, 152}}) {
    SCOPED_TRACE(c.width);
    FakeGrid grid;
    grid.width = c.width;
    FlexFlowLayout layout;
    layout.collectionView = &grid;
    layout.prepare();
    EXPECT_EQ(layout.columnCount(), c.columns);
    EXPECT_EQ(layout.itemWidth(), c.itemWidth);
  }
  FakeGrid grid;
  FlexFlowLayout layout;
  layout.collectionView = &grid;
  layout.prepare();
  EXPECT_EQ(layout.collectionViewContentSize().width, 500);
  // 12 items in 3 columns: 4 rows of 25 + 5, starting 10 down.
  EXPECT_EQ(layout.collectionViewContentSize().height, 5 + 5 + 4 * 30);
  const auto first = layout.layoutAttributesForItem({0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame, (CellRect{5, 10, 160, 25}));
  EXPECT_EQ(layout.layoutAttributesForItem({4, 0})->frame, (CellRect{170, 40, 160, 25}));

  // Narrower than a column: the previous layout stays.
  grid.width = 150;
  layout.prepare();
  EXPECT_EQ(layout.itemWidth(), 160);
  EXPECT_EQ(layout.layoutAttributesForItem({4, 0})->frame.x, 170);
  // Bounds much narrower than the frame: cells no narrower than 100.
  grid.width = 320;
  grid.boundsWidth = 150;
  layout.prepare();
  EXPECT_EQ(layout.itemWidth(), 100);
}

TEST(FlexFlowLayout, SectionsHeadersAndLookups) {
  FakeGrid grid;
  grid.items = {5, 0, 2};
  FlexFlowLayout layout;
  layout.collectionView = &grid;
  layout.setItemHeight(30);
  EXPECT_EQ(grid.invalidations, 1);
  layout.prepare();
  EXPECT_EQ(layout.headerHeight(), 40);
  const auto header0 = layout.layoutAttributesForSupplementaryView(CellElementKind::sectionHeader, {0, 0});
  ASSERT_TRUE(header0);
  EXPECT_EQ(header0->frame, (CellRect{5, 5, 490, 40}));
  // Section 0: 5 items, 2 rows of 35 → next section at 5 + 5 + 40 + 70 = 120; the empty
  // section still has its header and moves the next one down by 45.
  EXPECT_EQ(layout.layoutAttributesForSupplementaryView(CellElementKind::sectionHeader, {0, 1})->frame.y, 120);
  EXPECT_EQ(layout.layoutAttributesForSupplementaryView(CellElementKind::sectionHeader, {0, 2})->frame.y, 165);
  EXPECT_EQ(layout.layoutAttributesForItem({0, 2})->frame.y, 165 + 5 + 40);
  EXPECT_FALSE(layout.layoutAttributesForItem({7, 0}));
  EXPECT_FALSE(layout.layoutAttributesForItem({0, 3}));
  EXPECT_FALSE(layout.layoutAttributesForItem({-1, 0}));
  EXPECT_FALSE(layout.layoutAttributesForSupplementaryView(CellElementKind::item, {0, 0}));
  EXPECT_FALSE(layout.layoutAttributesForSupplementaryView(CellElementKind::sectionHeader, {0, 3}));

  // A point over item 4 of section 0 (second row, second column), below the header; a point
  // in the header counts as the first row; one in the third section's first row.
  const auto under = layout.indexPath(200, 5 + 5 + 40 + 35 + 10);
  ASSERT_TRUE(under);
  EXPECT_EQ(*under, (CellIndexPath{4, 0}));
  EXPECT_EQ(layout.indexPath(400, 20), (CellIndexPath{2, 0}));
  EXPECT_EQ(layout.indexPath(10, 165 + 5 + 40 + 10), (CellIndexPath{0, 2}));
  EXPECT_EQ(layout.indexPath(10, 2000), std::nullopt);
  // A rectangle starting inside the second row holds that row's cells.
  const auto visible = layout.layoutAttributesForElements({0, 90, 500, 20});
  ASSERT_FALSE(visible.empty());
  EXPECT_EQ(visible.front().indexPath, (CellIndexPath{3, 0}));
  // Everything: 7 items and 3 headers.
  EXPECT_EQ(layout.layoutAttributesForElements({0, 0, 500, 1000}).size(), 10u);

  // One section has no header height: its first row starts at 10.
  FakeGrid one;
  FlexFlowLayout single;
  single.collectionView = &one;
  single.prepare();
  EXPECT_EQ(single.headerHeight(), 0);
  EXPECT_EQ(single.layoutAttributesForItem({0, 0})->frame.y, 10);

  // Only a change of width invalidates.
  EXPECT_TRUE(single.shouldInvalidateLayout({0, 0, 500, 300}));
  EXPECT_EQ(single.lastWidth(), 500);
  EXPECT_FALSE(single.shouldInvalidateLayout({0, 80, 500, 900}));
  EXPECT_TRUE(single.shouldInvalidateLayout({0, 0, 480, 300}));
}

TEST(SimpleFitLayout, AsksItsDelegateOnEveryBoundsChange) {
  FakeGrid grid;
  grid.width = 250;
  grid.items = {4};
  SimpleFitLayout layout;
  layout.collectionView = &grid;
  int asked = 0;
  layout.sizeForItem = [&asked](CellIndexPath) {
    ++asked;
    return CellSize{100, 40};
  };
  EXPECT_TRUE(layout.shouldInvalidateLayout({0, 0, 250, 10}));
  EXPECT_TRUE(layout.invalidationContext({0, 0, 250, 10}).invalidateFlowLayoutDelegateMetrics);
  layout.prepare();
  EXPECT_EQ(asked, 4);
  // Two a row in 250 points.
  EXPECT_EQ(layout.layoutAttributesForItem({2, 0})->frame, (CellRect{0, 50, 100, 40}));
  EXPECT_EQ(layout.collectionViewContentSize().height, 90);
}

namespace {

struct BankGrid : CollectionViewController {
  int numberOfSections() const override { return 2; }
  int numberOfItems(int section) const override { return section == 0 ? 10 : 4; }
  QWidget* itemAt(CellIndexPath indexPath) override {
    auto* cell = new QLabel(QString("%1-%2 Patch").arg(indexPath.section + 1).arg(indexPath.item + 1, 2, 10, QChar('0')));
    cell->setAlignment(Qt::AlignCenter);
    setBackgroundColor(cell, Rgba::fromHexString(indexPath.section ? "#15a9e8" : "#ec9a2c").lighter(0.25));
    return cell;
  }
  QWidget* makeHeader(int section) override { return new QLabel(section ? "Performances" : "Voices"); }
  std::vector<CellIndexPath> selected;
  void didSelectItem(CellIndexPath indexPath) override { selected.push_back(indexPath); }
};

}  // namespace

TEST(CellGridView, PlacesCellsByItsLayout) {
  BankGrid controller;
  CellGridView* grid = controller.collectionView();
  grid->resize(520, 260);
  grid->show();
  auto* flex = dynamic_cast<FlexFlowLayout*>(&grid->layout());
  ASSERT_TRUE(flex);
  ASSERT_TRUE(grid->cellForItem({9, 0}));
  EXPECT_FALSE(grid->cellForItem({4, 1}));
  const double columns = flex->columnCount();
  EXPECT_EQ(columns, 3);
  EXPECT_EQ(grid->cellForItem({3, 0})->geometry().topLeft(), QPoint(5, 5 + 40 + 5 + 30));
  EXPECT_EQ(grid->header(1)->geometry().height(), 40);
  EXPECT_TRUE(saveScreenshot(*grid, "cell-grid-two-sections"));

  controller.didSelectItems({});
  controller.didSelectItems({{2, 1}, {0, 0}});
  EXPECT_EQ(controller.selected, (std::vector<CellIndexPath>{CellIndexPath{2, 1}}));

  // A wider grid takes a column more.
  grid->resize(700, 260);
  EXPECT_EQ(flex->columnCount(), 4);
}

TEST(AutoPaddingController, ContainerTakesTheContentsSize) {
  AutoPaddingController padding;
  auto* content = new ViewController;
  auto* label = new QLabel("content");
  fill(content->view(), label);
  padding.embed(content);
  EXPECT_EQ(padding.containerView()->sizeHint(), content->view()->sizeHint());
  EXPECT_EQ(backgroundColor(padding.view()), std::nullopt);
  AutoPaddingView empty;
  EXPECT_EQ(empty.sizeHint(), QSize(-1, -1));
}

TEST(TableViewController, SelectRowReplacesTheSelection) {
  TableViewController controller;
  QTableView* table = controller.tableView();
  QStandardItemModel model(5, 1);
  table->setModel(&model);
  table->setSelectionMode(QAbstractItemView::MultiSelection);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->selectRow(0);
  table->selectRow(2);
  ASSERT_EQ(table->selectionModel()->selectedRows().size(), 2);
  selectRow(table, 4);
  const auto rows = table->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.front().row(), 4);
  selectRow(table, 9);  // no such row: the selection stays
  EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
}

TEST(SplitViewController, ItemsBecomePanes) {
  SplitViewController split;
  auto* left = new ViewController;
  auto* right = new ViewController;
  split.addSplitViewItem(left);
  split.addSplitViewItem(right);
  EXPECT_EQ(split.splitView()->count(), 2);
  EXPECT_EQ(split.splitView()->widget(1), right->view());
  EXPECT_EQ(split.childControllers(), (std::vector<ViewController*>{left, right}));
}

}  // namespace CellGridTests
