#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ModulesWindow/SectionFlowLayout.h"
#include "ZVCore/UI/ModulesWindow/ZVActionCollectionView.h"

// Names of this file stay its own where test files are compiled together.
namespace ActionCollectionViewTests {

using namespace zv;

namespace {

/// The first answerer of "activateCell:" above the grid: counts what it is sent.
class Host : public QWidget, public ActionResponder {
 public:
  std::vector<QObject*> senders;
  bool respondsToAction(const std::string& action) const override { return action == "activateCell:"; }
  void performAction(const std::string&, QObject* sender) override { senders.push_back(sender); }
};

/// Three 100 × 40 items in a row; item 1 has a menu, item 0 a provider that answers none.
class Source : public CellGridDataSource, public CollectionViewDelegate, public ZVCollectionViewCellMenuProvider {
 public:
  int numberOfSections() const override { return 1; }
  int numberOfItems(int) const override { return 3; }
  QWidget* makeCell(CellIndexPath) override { return new CollectionViewItem; }
  QMenu* menuForItem(ZVActionCollectionView&, CellIndexPath indexPath) override {
    if (indexPath.item != 1) return nullptr;
    auto* menu = new QMenu;
    menu->addAction("Only");
    return menu;
  }
};

struct Grid {
  Host host;
  Source source;
  ZVActionCollectionView* view;
  Grid() {
    auto layout = std::make_unique<SectionFlowLayout>();
    layout->itemSize = {100, 40};
    layout->minimumInteritemSpacing = 0;
    view = new ZVActionCollectionView(std::move(layout));
    auto* box = new QVBoxLayout(&host);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view);
    view->setDelegate(&source);
    view->setDataSource(&source);
    host.resize(300, 100);
    host.show();
  }
  /// The middle of an item's cell, in the view.
  QPoint centre(int item) const { return view->widget()->mapTo(view, view->cellForItem({item, 0})->geometry().center()); }
  QWidget* target() const { return view->viewport(); }
  QPoint at(int item) const { return target()->mapFrom(view, centre(item)); }
  bool isSelected(int item) const { return static_cast<CollectionViewItem*>(view->cellForItem({item, 0}))->isSelected(); }
  /// Whether Return went no further than the view.
  bool pressReturn() {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    press.setAccepted(false);
    QCoreApplication::sendEvent(view, &press);
    return press.isAccepted();
  }
};

TEST(ActionCollectionView, DoubleClickAndReturnActivateOnlyWhenSelectable) {
  Grid g;
  // A double click reaches the view as a press, a release, and the double click event.
  QTest::mouseClick(g.target(), Qt::LeftButton, Qt::NoModifier, g.at(2));
  QTest::mouseDClick(g.target(), Qt::LeftButton, Qt::NoModifier, g.at(2));
  ASSERT_EQ(g.host.senders.size(), 1u);
  EXPECT_EQ(g.host.senders[0], g.view);
  // The first click of the pair selected the item.
  EXPECT_EQ(g.view->selectionIndexPaths(), (std::vector<CellIndexPath>{{2, 0}}));
  EXPECT_TRUE(g.isSelected(2));
  EXPECT_TRUE(g.pressReturn());
  EXPECT_EQ(g.host.senders.size(), 2u);

  g.view->setSelectable(false);
  QTest::mouseClick(g.target(), Qt::LeftButton, Qt::NoModifier, g.at(1));
  QTest::mouseDClick(g.target(), Qt::LeftButton, Qt::NoModifier, g.at(1));
  // Return is still taken, though nothing is sent.
  EXPECT_TRUE(g.pressReturn());
  EXPECT_EQ(g.host.senders.size(), 2u);
  EXPECT_EQ(g.view->selectionIndexPaths(), (std::vector<CellIndexPath>{{2, 0}}));
}

TEST(ActionCollectionView, ControlClickShowsTheItemMenuAndKeepsTheSelection) {
  Grid g;
  QTest::mouseClick(g.target(), Qt::LeftButton, Qt::NoModifier, g.at(2));
  QTest::mouseClick(g.target(), Qt::LeftButton, Qt::ControlModifier, g.at(1));
  QPointer<QMenu> menu = g.view->poppedUpMenu();
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->isVisible());
  EXPECT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(g.view->selectionIndexPaths(), (std::vector<CellIndexPath>{{2, 0}}));
  EXPECT_FALSE(g.isSelected(1));
  menu->close();

  // A provider that answers none: an ordinary click.
  QTest::mouseClick(g.target(), Qt::LeftButton, Qt::ControlModifier, g.at(0));
  EXPECT_EQ(g.view->selectionIndexPaths(), (std::vector<CellIndexPath>{{0, 0}}));
  EXPECT_TRUE(g.isSelected(0));
  EXPECT_FALSE(g.isSelected(2));
}

TEST(ButtonyTableCell, FillLiesInsetAndNoneIsTransparent) {
  ButtonyTableCell cell;
  cell.resize(200, 24);
  EXPECT_EQ(cell.buttonFrame(), QRectF(6, 3, 188, 18));
  cell.setButtonBackgroundColor(Rgba{1, 0, 0, 1});
  QImage image = cell.grab().toImage();
  EXPECT_EQ(image.pixelColor(100, 12), QColor(255, 0, 0));
  // Outside the inset nothing is painted.
  EXPECT_NE(image.pixelColor(2, 12), QColor(255, 0, 0));
  EXPECT_NE(image.pixelColor(100, 1), QColor(255, 0, 0));
  cell.setButtonBackgroundColor(std::nullopt);
  image = cell.grab().toImage();
  EXPECT_NE(image.pixelColor(100, 12), QColor(255, 0, 0));
}

}  // namespace
}  // namespace ActionCollectionViewTests
