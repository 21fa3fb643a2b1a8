/*
 * Supplies the stock views of the controller base classes and puts child views into them. Each
 * loadView() fixes the concrete widget type, and the typed accessors cast view() back to it
 * unchecked, so an override of loadView() must keep that type. Child views reach a plain container
 * through fill(), or a splitter through addWidget().
 */
#include "ZVCore/UI/ControllerBases.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace zv {

// An existing QVBoxLayout is reused as it stands, so a second call stacks its subview below the
// first instead of replacing it.
void fill(QWidget* view, QWidget* subview) {
  auto* layout = qobject_cast<QVBoxLayout*>(view->layout());
  if (!layout) {
    // A widget takes no new layout while it still has one, so any other kind goes first.
    delete view->layout();
    layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
  }
  layout->addWidget(subview);
}

QWidget* SplitViewController::loadView() { return new QSplitter; }

QSplitter* SplitViewController::splitView() { return static_cast<QSplitter*>(view()); }

void SplitViewController::addSplitViewItem(ViewController* child) {
  addChild(child);
  splitView()->addWidget(child->view());
}

std::unique_ptr<CellGridLayout> CollectionViewController::makeLayout() { return std::make_unique<FlexFlowLayout>(); }

QWidget* CollectionViewController::loadView() { return new CellGridView(makeLayout()); }

void CollectionViewController::viewDidLoad() { collectionView()->setDataSource(this); }

CellGridView* CollectionViewController::collectionView() { return static_cast<CellGridView*>(view()); }

void CollectionViewController::didSelectItems(const std::vector<CellIndexPath>& indexPaths) {
  if (!indexPaths.empty()) didSelectItem(indexPaths.front());
}

QWidget* TableViewController::loadView() {
  auto* table = new QTableView;
  table->verticalHeader()->hide();
  return table;
}

QTableView* TableViewController::tableView() { return static_cast<QTableView*>(view()); }

void selectRow(QTableView* table, int row) {
  if (!table->model() || row < 0 || row >= table->model()->rowCount()) return;
  const QModelIndex index = table->model()->index(row, 0);
  // The index names only column 0; the Rows flag widens the selection to the whole row.
  table->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table->scrollTo(index);
}

QSize AutoPaddingView::sizeHint() const {
  for (QObject* child : children()) {
    // children() also lists the layout that fill() installs, so the cast skips whatever is not a
    // widget.
    if (auto* first = qobject_cast<QWidget*>(child)) return first->sizeHint();
  }
  return QSize(-1, -1);
}

QWidget* AutoPaddingController::loadView() {
  auto* view = new QWidget;
  container_ = new AutoPaddingView;
  fill(view, container_);
  return view;
}

// No background of its own: the content shows through.
void AutoPaddingController::viewDidLoad() {
  if (!childControllers().empty() && container_) fill(container_, childControllers().front()->view());
}

AutoPaddingView* AutoPaddingController::containerView() {
  // container_ is null until loadView() has run, so the view is asked for first.
  view();
  return container_.data();
}

void AutoPaddingController::embed(ViewController* child) {
  addChild(child);
  if (container_) fill(container_, child->view());
}

}  // namespace zv
