/*
 * Adds selection, activation and context menus to a cell grid. Cells are made transparent to the
 * mouse, so clicks land on the canvas or viewport, where an event filter translates them into view
 * coordinates and finds the cell by its geometry. The selection is kept here as index paths and
 * pushed out to the cells; the delegate can refuse to give up a selection and is told of a new
 * one. Double-click and Return send the same activation action.
 */
#include "ZVCore/UI/ModulesWindow/ZVActionCollectionView.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "ZVCore/UI/ActionDispatch.h"
#include "ZVCore/UI/ViewExtensions.h"

namespace zv {

ZVActionCollectionView::ZVActionCollectionView(std::unique_ptr<CellGridLayout> layout, QWidget* parent)
    : CellGridView(std::move(layout), parent) {
  setFocusPolicy(Qt::StrongFocus);
  // Both are watched because a press may land on the canvas or on viewport area outside it.
  widget()->installEventFilter(this);
  viewport()->installEventFilter(this);
}

void ZVActionCollectionView::selectItem(CellIndexPath indexPath) {
  // Clicking the only selected item again neither asks nor notifies the delegate.
  if (selection_.size() == 1 && selection_.front() == indexPath) return;
  if (!selection_.empty() && delegate_ && !delegate_->shouldDeselectItems(*this, selection_)) return;
  // The selection is stored and shown on the cells before the delegate hears of it, so the
  // delegate sees the finished state.
  selection_ = {indexPath};
  applySelection();
  if (delegate_) delegate_->didSelectItems(*this, selection_);
}

// The delegate may refuse, but gets no didSelectItems call after the clearing.
void ZVActionCollectionView::deselectAll() {
  if (selection_.empty()) return;
  if (delegate_ && !delegate_->shouldDeselectItems(*this, selection_)) return;
  selection_.clear();
  applySelection();
}

void ZVActionCollectionView::reload() {
  reloadData();
  // Paths whose cell no longer exists are dropped without asking the delegate. A path is a
  // position, so one that survives selects whatever item now stands there.
  std::erase_if(selection_, [this](const CellIndexPath& p) { return !cellForItem(p); });
  applySelection();
}

void ZVActionCollectionView::applySelection() {
  for (int s = 0; s < numberOfSections(); ++s) {
    for (int i = 0; i < numberOfItems(s); ++i) {
      if (auto* item = dynamic_cast<CollectionViewItem*>(cellForItem({i, s}))) {
        const bool selected = std::find(selection_.begin(), selection_.end(), CellIndexPath{i, s}) != selection_.end();
        // Cells already in the right state are left alone, which avoids needless setSelected
        // calls.
        if (item->isSelected() != selected) item->setSelected(selected);
      }
    }
  }
}

// The selection is not checked here: in a selectable grid the action goes out even when nothing is
// selected.
void ZVActionCollectionView::activateSelection() {
  if (!selectable_) return;
  ActionDispatch::sendAction(activateCellAction, nullptr, this, this);
}

std::optional<CellIndexPath> ZVActionCollectionView::indexPathForItem(QPoint viewPoint) const {
  // Cell geometry is relative to the canvas, which moves when scrolled, so the point is converted
  // first.
  const QPoint onCanvas = widget()->mapFrom(this, viewPoint);
  for (int s = 0; s < numberOfSections(); ++s) {
    for (int i = 0; i < numberOfItems(s); ++i) {
      const QWidget* cell = cellForItem({i, s});
      // isVisibleTo asks whether the cell itself is hidden within the canvas, so the test also
      // works while the window is not on screen.
      if (cell && cell->isVisibleTo(widget()) && cell->geometry().contains(onCanvas)) return CellIndexPath{i, s};
    }
  }
  return std::nullopt;
}

QMenu* ZVActionCollectionView::menuFor(QPoint viewPoint) {
  if (const auto indexPath = indexPathForItem(viewPoint)) {
    // On a cell, the provider's answer is final, even null. The default menu serves points beside
    // the cells and delegates that provide no menus.
    if (auto* provider = dynamic_cast<ZVCollectionViewCellMenuProvider*>(delegate_)) return provider->menuForItem(*this, *indexPath);
  }
  return defaultMenu_.data();
}

bool ZVActionCollectionView::popUp(QMenu* menu, QPoint globalPoint) {
  if (!menu) return false;
  if (menu != defaultMenu_) {
    // Passing the window flags keeps the menu a popup; setParent with a parent alone would clear
    // them. popup() returns while the menu is still open, so a provided menu is left to delete
    // itself on closing, whereas the default menu is kept for reuse.
    menu->setParent(this, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
  }
  poppedUp_ = menu;
  menu->popup(globalPoint);
  return true;
}

void ZVActionCollectionView::mousePressed(QPoint viewPoint, Qt::KeyboardModifiers modifiers, QPoint globalPoint) {
  setFocus(Qt::MouseFocusReason);
  // A Control-click is the one-button mouse's right click: the menu, and no change of selection.
  if (modifiers.testFlag(Qt::MetaModifier) || modifiers.testFlag(Qt::ControlModifier)) {
    // Without a menu to show, the click goes on as an ordinary selecting click.
    if (popUp(menuFor(viewPoint), globalPoint)) return;
  }
  if (!selectable_) return;
  if (const auto indexPath = indexPathForItem(viewPoint)) {
    selectItem(*indexPath);
  } else {
    deselectAll();
  }
}

bool ZVActionCollectionView::eventFilter(QObject* watched, QEvent* event) {
  if (watched != widget() && watched != viewport()) return CellGridView::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::ChildAdded:
      // The cells are the grid's business; the view takes their clicks.
      if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
      }
      break;
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Other buttons go to the base class; the right button's menu comes through the ContextMenu
      // event.
      if (mouse->button() != Qt::LeftButton) break;
      mousePressed(static_cast<QWidget*>(watched)->mapTo(this, mouse->position().toPoint()), mouse->modifiers(),
                   mouse->globalPosition().toPoint());
      return true;
    }
    case QEvent::MouseButtonDblClick: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      // Qt delivers a normal press before the double-click, so mousePressed has already dealt with
      // the selection.
      activateSelection();
      return true;
    }
    case QEvent::ContextMenu: {
      auto* menuEvent = static_cast<QContextMenuEvent*>(event);
      // A Control-click has shown its menu already at the press.
      if (menuEvent->reason() == QContextMenuEvent::Mouse && menuEvent->modifiers().testFlag(Qt::ControlModifier)) return true;
      popUp(menuFor(static_cast<QWidget*>(watched)->mapTo(this, menuEvent->pos())), menuEvent->globalPos());
      return true;
    }
    default:
      break;
  }
  return CellGridView::eventFilter(watched, event);
}

void ZVActionCollectionView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Return ends here whether or not anything is activated.
    activateSelection();
    event->accept();
    return;
  }
  CellGridView::keyPressEvent(event);
}

// ---- ButtonyTableCell ----

ButtonyTableCell::ButtonyTableCell(QWidget* parent) : QWidget(parent) {}

// nullopt removes the button background altogether.
void ButtonyTableCell::setButtonBackgroundColor(const std::optional<Rgba>& color) {
  buttonBackgroundColor_ = color;
  update();
}

// Takes 6 off each side and buttonInset off top and bottom: a cell 100 wide gets a button 88 wide.
QRectF ButtonyTableCell::buttonFrame() const { return QRectF(rect()).adjusted(6, buttonInset, -6, -buttonInset); }

void ButtonyTableCell::paintEvent(QPaintEvent*) {
  if (!buttonBackgroundColor_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(buttonFrame(), 3, 3);
  painter.fillPath(path, toQColor(*buttonBackgroundColor_));
}

}  // namespace zv
