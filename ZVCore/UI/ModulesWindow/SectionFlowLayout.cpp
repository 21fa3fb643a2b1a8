/*
 * Flows cells left to right into rows, stacking the sections downwards, each under its header if
 * it has one. prepare() computes all frames in one pass and stores them; the query methods only
 * read those stored frames, so they reflect the grid as it was at the last pass.
 */
#include "ZVCore/UI/ModulesWindow/SectionFlowLayout.h"

#include <algorithm>

namespace zv {

void SectionFlowLayout::prepare() {
  // Old results go first, so a layout without a grid answers every query with nothing.
  attrs_.clear();
  headers_.clear();
  contentSize_ = {};
  if (!collectionView) return;
  if (willPrepare) willPrepare(*this);
  const double width = collectionView->bounds().width;
  double y = 0, widest = 0;
  for (int s = 0; s < collectionView->numberOfSections(); ++s) {
    const double headerHeight = headerSize ? headerSize(s).height : headerReferenceSize.height;
    if (headerHeight > 0) {
      headers_.push_back(CellLayoutAttributes{CellElementKind::sectionHeader, {0, s}, {0, y, width, headerHeight}});
      y += headerHeight;
    } else {
      // An empty entry keeps headers_ indexed by section number.
      headers_.push_back(std::nullopt);
    }
    const Insets inset = insetForSection ? insetForSection(s) : sectionInset;
    y += inset.top;
    double x = inset.left, rowHeight = 0;
    std::vector<CellLayoutAttributes> items;
    for (int i = 0; i < collectionView->numberOfItems(s); ++i) {
      const CellSize size = sizeForItem ? sizeForItem({i, s}) : itemSize;
      // The first test keeps a cell wider than the grid on its row instead of leaving an empty row
      // above it. With width 200, no insets, 50 by 50 cells and spacings of 10, cells start at 0,
      // 60 and 120; the fourth would end at 230, so it moves to x 0, 60 lower.
      if (x > inset.left && x + size.width > width - inset.right) {
        x = inset.left;
        y += rowHeight + minimumLineSpacing;
        rowHeight = 0;
      }
      items.push_back({CellElementKind::item, {i, s}, {x, y, size.width, size.height}});
      x += size.width + minimumInteritemSpacing;
      // x already includes the gap after this cell, so the gap is taken off again to get the
      // cell's right edge.
      widest = std::max(widest, x - minimumInteritemSpacing + inset.right);
      rowHeight = std::max(rowHeight, size.height);
    }
    // A section without items adds only its header and insets, as rowHeight is still 0.
    y += rowHeight + inset.bottom;
    attrs_.push_back(std::move(items));
  }
  contentSize_ = {std::max(widest, width), y};
}

std::vector<CellLayoutAttributes> SectionFlowLayout::layoutAttributesForElements(const CellRect& rect) const {
  // Edges count as meeting: a frame that merely touches the rectangle is included.
  auto meets = [&rect](const CellRect& f) { return f.maxX() >= rect.x && f.x <= rect.maxX() && f.maxY() >= rect.y && f.y <= rect.maxY(); };
  std::vector<CellLayoutAttributes> out;
  for (const auto& header : headers_) {
    if (header && meets(header->frame)) out.push_back(*header);
  }
  for (const auto& section : attrs_) {
    for (const auto& a : section) {
      if (meets(a.frame)) out.push_back(a);
    }
  }
  return out;
}

std::optional<CellLayoutAttributes> SectionFlowLayout::layoutAttributesForItem(CellIndexPath indexPath) const {
  // Negative indexes are refused before the casts to size_t, which would turn them into huge
  // values.
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(attrs_.size()) || indexPath.item < 0) return std::nullopt;
  const auto& section = attrs_[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.item >= static_cast<int>(section.size())) return std::nullopt;
  return section[static_cast<std::size_t>(indexPath.item)];
}

// Only the section of the path is used. A section without a header gives nullopt, just like a
// section out of range.
std::optional<CellLayoutAttributes> SectionFlowLayout::layoutAttributesForSupplementaryView(CellElementKind kind,
                                                                                            CellIndexPath indexPath) const {
  if (kind != CellElementKind::sectionHeader || indexPath.section < 0 || indexPath.section >= static_cast<int>(headers_.size())) {
    return std::nullopt;
  }
  return headers_[static_cast<std::size_t>(indexPath.section)];
}

}  // namespace zv
