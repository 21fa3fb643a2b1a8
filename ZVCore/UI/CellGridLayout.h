#pragma once

#include <functional>
#include <optional>
#include <vector>

namespace zv {

/// An item of a cell grid: its section and its place in the section.
struct CellIndexPath {
  int item = 0;
  int section = 0;
  friend bool operator==(const CellIndexPath&, const CellIndexPath&) = default;
};

struct CellRect {
  double x = 0, y = 0, width = 0, height = 0;
  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

struct CellSize {
  double width = 0, height = 0;
  friend bool operator==(const CellSize&, const CellSize&) = default;
};

enum class CellElementKind { item, sectionHeader };

struct CellLayoutAttributes {
  CellElementKind kind = CellElementKind::item;
  CellIndexPath indexPath;
  CellRect frame;
};

/// What a layout reads of the grid it lays out.
class CellGridSource {
 public:
  virtual ~CellGridSource() = default;
  virtual double frameWidth() const = 0;
  virtual CellRect bounds() const = 0;
  virtual int numberOfSections() const = 0;
  virtual int numberOfItems(int section) const = 0;
  /// The layout's answers changed: prepare again before the next placement.
  virtual void invalidateLayout() = 0;
};

/// Places the cells (and section headers) of a grid.
class CellGridLayout {
 public:
  virtual ~CellGridLayout() = default;
  /// The grid whose cells this places; null when the layout is not installed.
  CellGridSource* collectionView = nullptr;

  virtual void prepare() = 0;
  virtual CellSize collectionViewContentSize() const = 0;
  virtual std::vector<CellLayoutAttributes> layoutAttributesForElements(const CellRect& rect) const = 0;
  virtual std::optional<CellLayoutAttributes> layoutAttributesForItem(CellIndexPath indexPath) const = 0;
  virtual std::optional<CellLayoutAttributes> layoutAttributesForSupplementaryView(CellElementKind kind,
                                                                                   CellIndexPath indexPath) const = 0;
  virtual bool shouldInvalidateLayout(const CellRect& newBounds) = 0;
};

/// Equal cells in as many columns as the width allows (at least 160 points each), under an
/// optional header per section.
class FlexFlowLayout : public CellGridLayout {
 public:
  const double spacing = 5;
  const double minCellWidth = 160;

  double columnCount() const { return columnCount_; }
  double itemHeight() const { return itemHeight_; }
  /// Invalidates the layout.
  void setItemHeight(double height);
  double itemWidth() const { return itemWidth_; }
  double headerHeight() const { return headerHeight_; }
  double preferredHeaderHeight = 40;
  double lastWidth() const { return lastWidth_; }

  void prepare() override;
  CellSize collectionViewContentSize() const override { return contentSize_; }
  std::vector<CellLayoutAttributes> layoutAttributesForElements(const CellRect& rect) const override;
  std::optional<CellLayoutAttributes> layoutAttributesForItem(CellIndexPath indexPath) const override;
  std::optional<CellLayoutAttributes> layoutAttributesForSupplementaryView(CellElementKind kind,
                                                                           CellIndexPath indexPath) const override;
  /// Only a change of width lays the grid out again.
  bool shouldInvalidateLayout(const CellRect& newBounds) override;
  /// An estimate of the item under a point.
  std::optional<CellIndexPath> indexPath(double x, double y) const;
  /// The content height of the grid's items laid out in so many columns.
  double heightFor(int columns) const;

 private:
  double sectionHeight(int count, double columns) const;

  double columnCount_ = 1;
  double itemHeight_ = 25;
  double itemWidth_ = 20;
  double headerHeight_ = 40;
  std::vector<CellLayoutAttributes> headerAttrs_;
  std::vector<std::vector<CellLayoutAttributes>> attrs_;
  double lastWidth_ = 0;
  CellSize contentSize_;
};

/// A flow of cells whose sizes its delegate gives, asked again on every change of the bounds.
class SimpleFitLayout : public CellGridLayout {
 public:
  /// The delegate's size of an item.
  std::function<CellSize(CellIndexPath)> sizeForItem;
  double minimumInteritemSpacing = 10;
  double minimumLineSpacing = 10;
  double sectionInset = 0;

  struct InvalidationContext {
    bool invalidateFlowLayoutDelegateMetrics = false;
  };
  /// Every bounds change re-asks the delegate's sizes.
  InvalidationContext invalidationContext(const CellRect& newBounds) const;

  void prepare() override;
  CellSize collectionViewContentSize() const override { return contentSize_; }
  std::vector<CellLayoutAttributes> layoutAttributesForElements(const CellRect& rect) const override;
  std::optional<CellLayoutAttributes> layoutAttributesForItem(CellIndexPath indexPath) const override;
  std::optional<CellLayoutAttributes> layoutAttributesForSupplementaryView(CellElementKind, CellIndexPath) const override {
    return std::nullopt;
  }
  bool shouldInvalidateLayout(const CellRect&) override { return true; }

 private:
  std::vector<std::vector<CellLayoutAttributes>> attrs_;
  CellSize contentSize_;
};

}  // namespace zv
