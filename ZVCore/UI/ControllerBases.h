#pragma once

#include <set>
#include <vector>

#include <QPointer>

#include "ZVCore/UI/CellGridView.h"
#include "ZVCore/UI/ViewController.h"

class QSplitter;
class QTableView;

namespace zv {

/// Adds the subview to the view, pinned to its four edges.
void fill(QWidget* view, QWidget* subview);

/// A view controller whose view is a splitter of its items' views.
class SplitViewController : public ViewController {
 public:
  QSplitter* splitView();
  /// Adds the child and its view as the next pane.
  void addSplitViewItem(ViewController* child);

 protected:
  QWidget* loadView() override;
};

/// A view controller over a cell grid that it fills: the data source of its grid.
class CollectionViewController : public ViewController, public CellGridDataSource {
 public:
  /// The grid, made with the layout the controller chooses.
  CellGridView* collectionView();

  int numberOfSections() const override { return 0; }
  int numberOfItems(int /*section*/) const override { return 0; }
  QWidget* makeCell(CellIndexPath indexPath) override { return itemAt(indexPath); }
  /// The cell of an item; every grid controller makes its own.
  virtual QWidget* itemAt(CellIndexPath indexPath) = 0;
  virtual void didSelectItem(CellIndexPath /*indexPath*/) {}
  /// Hands the first of a non-empty selection on.
  virtual void didSelectItems(const std::vector<CellIndexPath>& indexPaths);

 protected:
  virtual std::unique_ptr<CellGridLayout> makeLayout();
  QWidget* loadView() override;
  void viewDidLoad() override;
};

/// A view controller over a table with a model of our own.
class TableViewController : public ViewController {
 public:
  QTableView* tableView();

 protected:
  QWidget* loadView() override;
};

/// Selects exactly that row (replacing the selection) and scrolls it into view.
void selectRow(QTableView* table, int row);

/// A container whose natural size is that of its first subview.
class AutoPaddingView : public QWidget {
 public:
  using QWidget::QWidget;
  QSize sizeHint() const override;
};

/// Embeds one child controller's view in a container of its natural size.
class AutoPaddingController : public ViewController {
 public:
  AutoPaddingView* containerView();
  void embed(ViewController* child);

 protected:
  QWidget* loadView() override;
  void viewDidLoad() override;

 private:
  QPointer<AutoPaddingView> container_;
};

}  // namespace zv
