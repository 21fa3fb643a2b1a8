#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include <QScrollArea>

#include "ZVCore/UI/CellGridLayout.h"

namespace zv {

/// What fills a cell grid.
class CellGridDataSource {
 public:
  virtual ~CellGridDataSource() = default;
  virtual int numberOfSections() const = 0;
  virtual int numberOfItems(int section) const = 0;
  /// A new cell for the item; the grid owns it.
  virtual QWidget* makeCell(CellIndexPath indexPath) = 0;
  /// A new header for the section, or null for none.
  virtual QWidget* makeHeader(int /*section*/) { return nullptr; }
};

/// A scrolling grid of positioned cells: its layout places them, its data source makes them.
class CellGridView : public QScrollArea, public CellGridSource {
 public:
  explicit CellGridView(std::unique_ptr<CellGridLayout> layout, QWidget* parent = nullptr);
  ~CellGridView() override;

  CellGridLayout& layout() const { return *layout_; }
  void setDataSource(CellGridDataSource* dataSource);
  /// Makes every cell anew and places them.
  void reloadData();
  /// The cell shown for the item, or null.
  QWidget* cellForItem(CellIndexPath indexPath) const;
  QWidget* header(int section) const;

  // CellGridSource
  double frameWidth() const override;
  CellRect bounds() const override;
  int numberOfSections() const override;
  int numberOfItems(int section) const override;
  void invalidateLayout() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void place();

  std::unique_ptr<CellGridLayout> layout_;
  CellGridDataSource* dataSource_ = nullptr;
  QWidget* canvas_;
  std::map<std::pair<int, int>, QWidget*> cells_;
  std::map<int, QWidget*> headers_;
  bool needsPrepare_ = true;
};

}  // namespace zv
