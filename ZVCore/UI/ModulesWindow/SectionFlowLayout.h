#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ZVCore/UI/CellGridLayout.h"

namespace zv {

/// A vertical flow of cells in sections, each section under an optional full-width header:
/// the flow layout of the module windows' grids. Sizes, header heights and insets come from
/// the delegate functions when set, else from the fixed values; every change of the bounds
/// asks them again.
class SectionFlowLayout : public CellGridLayout {
 public:
  struct Insets {
    double top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
  };

  CellSize itemSize{50, 50};
  /// Only the height counts: a header always spans the grid.
  CellSize headerReferenceSize{0, 0};
  Insets sectionInset;
  double minimumInteritemSpacing = 10;
  double minimumLineSpacing = 10;

  std::function<CellSize(CellIndexPath)> sizeForItem;
  std::function<CellSize(int section)> headerSize;
  std::function<Insets(int section)> insetForSection;
  /// Runs before each pass, while the grid's bounds are known.
  std::function<void(SectionFlowLayout&)> willPrepare;

  void prepare() override;
  CellSize collectionViewContentSize() const override { return contentSize_; }
  std::vector<CellLayoutAttributes> layoutAttributesForElements(const CellRect& rect) const override;
  std::optional<CellLayoutAttributes> layoutAttributesForItem(CellIndexPath indexPath) const override;
  std::optional<CellLayoutAttributes> layoutAttributesForSupplementaryView(CellElementKind kind,
                                                                           CellIndexPath indexPath) const override;
  bool shouldInvalidateLayout(const CellRect&) override { return true; }

 private:
  std::vector<std::vector<CellLayoutAttributes>> attrs_;
  std::vector<std::optional<CellLayoutAttributes>> headers_;
  CellSize contentSize_;
};

}  // namespace zv
