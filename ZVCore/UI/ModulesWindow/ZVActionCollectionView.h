#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QMenu>
#include <QWidget>

#include "ZVCore/UI/CellGridView.h"
#include "ZVCore/UI/Color.h"


namespace zv {

class ZVActionCollectionView;

/// A cell of a collection view that shows whether it is selected.
class CollectionViewItem : public QWidget {
 public:
  using QWidget::QWidget;
  bool isSelected() const { return selected_; }
  virtual void setSelected(bool selected) { selected_ = selected; }

 private:
  bool selected_ = false;
};

/// What the owner of a collection view hears of its selection.
class CollectionViewDelegate {
 public:
  virtual ~CollectionViewDelegate() = default;
  virtual void didSelectItems(ZVActionCollectionView& /*view*/, const std::vector<CellIndexPath>& /*paths*/) {}
  /// Asked before items lose their selection; false keeps them.
  virtual bool shouldDeselectItems(ZVActionCollectionView& /*view*/, const std::vector<CellIndexPath>& /*paths*/) { return true; }
};

/// A delegate that gives items their own context menu.
class ZVCollectionViewCellMenuProvider {
 public:
  virtual ~ZVCollectionViewCellMenuProvider() = default;
  /// A new menu for the item (the view takes it), or null for none.
  virtual QMenu* menuForItem(ZVActionCollectionView& view, CellIndexPath indexPath) = 0;
};

/// A grid whose items are opened or chosen by a double click or Return: either sends
/// "activateCell:" along the responder chain with the view as sender, and whoever answers
/// decides what activation means from the view's selection. Items take their context menu from
/// the delegate; a Control-click asks for it as a right click does.
///
/// Cells do not take the mouse themselves: the view selects by what lies under the pointer.
class ZVActionCollectionView : public CellGridView {
 public:
  static constexpr const char* activateCellAction = "activateCell:";

  explicit ZVActionCollectionView(std::unique_ptr<CellGridLayout> layout, QWidget* parent = nullptr);

  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable) { selectable_ = selectable; }
  const std::vector<CellIndexPath>& selectionIndexPaths() const { return selection_; }
  /// Replaces the selection with the item, as a click does (the delegate hears of it).
  void selectItem(CellIndexPath indexPath);
  /// Clears the selection when the delegate allows it.
  void deselectAll();

  void setDelegate(CollectionViewDelegate* delegate) { delegate_ = delegate; }
  CollectionViewDelegate* delegate() const { return delegate_; }

  /// Makes the cells anew, keeping the selected items that still exist.
  void reload();

  /// Sends "activateCell:" when the view is selectable.
  virtual void activateSelection();
  /// The item whose cell lies under a point of the view.
  std::optional<CellIndexPath> indexPathForItem(QPoint viewPoint) const;
  /// The menu for a point of the view: the delegate's item menu when an item lies there and
  /// the delegate gives menus (even none), else the view's own.
  virtual QMenu* menuFor(QPoint viewPoint);
  /// The last menu that popped up while it is open.
  QMenu* poppedUpMenu() const { return poppedUp_.data(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void mousePressed(QPoint viewPoint, Qt::KeyboardModifiers modifiers, QPoint globalPoint);
  bool popUp(QMenu* menu, QPoint globalPoint);
  void applySelection();

  bool selectable_ = true;
  std::vector<CellIndexPath> selection_;
  CollectionViewDelegate* delegate_ = nullptr;
  QPointer<QMenu> defaultMenu_;
  QPointer<QMenu> poppedUp_;
};

/// A table cell with a rounded, button-like fill behind its content.
class ButtonyTableCell : public QWidget {
 public:
  static constexpr double buttonInset = 3;

  explicit ButtonyTableCell(QWidget* parent = nullptr);
  const std::optional<Rgba>& buttonBackgroundColor() const { return buttonBackgroundColor_; }
  /// None leaves the fill transparent.
  void setButtonBackgroundColor(const std::optional<Rgba>& color);
  /// Where the fill lies: the bounds less 6 at either side and 3 above and below.
  QRectF buttonFrame() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<Rgba> buttonBackgroundColor_;
};

}  // namespace zv
