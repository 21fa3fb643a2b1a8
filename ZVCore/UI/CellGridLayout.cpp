/*
 * Turns item counts and the grid's width into frames, which prepare() caches and the lookups by
 * index read back. The equal-cell layout works arithmetically, so it can estimate the item under a
 * point and walk just the index range a rectangle spans. The flow layout wraps cells of differing
 * sizes into rows and tests its cached frames against the rectangle. Changed counts or sizes reach
 * the cached frames at the next prepare().
 */
#include "ZVCore/UI/CellGridLayout.h"

#include <algorithm>
#include <cmath>

namespace zv {

void FlexFlowLayout::setItemHeight(double height) {
  itemHeight_ = height;
  if (collectionView) collectionView->invalidateLayout();
}

void FlexFlowLayout::prepare() {
  if (!collectionView) return;
  // The column count comes from the frame width, the cell width from the bounds. With both at 500:
  // floor(500 / 160) = 3 columns, floor((500 - 4 * 5) / 3) = 160 wide, at x = 5, 170 and 335.
  const double columns = std::floor(collectionView->frameWidth() / 160);
  columnCount_ = columns;
  // Too narrow for one column: what was laid out before stays.
  if (!(columns > 0)) return;
  const double boundsWidth = collectionView->bounds().width;
  const double contentWidth = std::floor(boundsWidth - 10);
  const double candidate = std::min(std::floor((boundsWidth - 5 * (columns + 1)) / columns), contentWidth);
  itemWidth_ = std::max(100.0, candidate);
  const int sections = collectionView->numberOfSections();
  // A lone section gets no header space; its header frame is still stored, with height 0.
  headerHeight_ = sections < 2 ? 0 : preferredHeaderHeight;
  headerAttrs_.clear();
  attrs_.clear();
  const int k = static_cast<int>(columns);
  double y = 5;
  for (int s = 0; s < sections; ++s) {
    headerAttrs_.push_back({CellElementKind::sectionHeader, {0, s}, {5, y, contentWidth, headerHeight_}});
    const int count = collectionView->numberOfItems(s);
    std::vector<CellLayoutAttributes> items;
    items.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      items.push_back({CellElementKind::item,
                       {i, s},
                       {5 + (i % k) * (itemWidth_ + 5), y + 5 + headerHeight_ + (i / k) * (itemHeight_ + 5), itemWidth_, itemHeight_}});
    }
    attrs_.push_back(std::move(items));
    y += sectionHeight(count, columns);
  }
  contentSize_ = {(itemWidth_ + 5) * columns + 5, y};
}

// Counts the gap between header and items, the header, and the rows with a gap under each. Seven
// 25 point items in 3 columns under a 40 point header take 5 + 40 + 3 * 30 = 135. prepare() and
// heightFor() both advance by this, so their heights agree for the same column count.
double FlexFlowLayout::sectionHeight(int count, double columns) const {
  const double header = collectionView && collectionView->numberOfSections() < 2 ? 0 : preferredHeaderHeight;
  return 5 + header + std::ceil(std::max(count, 0) / columns) * (itemHeight_ + 5);
}

double FlexFlowLayout::heightFor(int columns) const {
  double y = 5;
  if (!collectionView || columns < 1) return y;
  for (int s = 0; s < collectionView->numberOfSections(); ++s) y += sectionHeight(collectionView->numberOfItems(s), columns);
  return y;
}

std::optional<CellLayoutAttributes> FlexFlowLayout::layoutAttributesForItem(CellIndexPath indexPath) const {
  if (indexPath.section < 0 || indexPath.item < 0 || indexPath.section >= static_cast<int>(attrs_.size())) return std::nullopt;
  const auto& section = attrs_[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.item >= static_cast<int>(section.size())) return std::nullopt;
  return section[static_cast<std::size_t>(indexPath.item)];
}

std::optional<CellLayoutAttributes> FlexFlowLayout::layoutAttributesForSupplementaryView(CellElementKind kind,
                                                                                         CellIndexPath indexPath) const {
  if (kind != CellElementKind::sectionHeader || indexPath.section < 0 || indexPath.section >= static_cast<int>(headerAttrs_.size()))
    return std::nullopt;
  return headerAttrs_[static_cast<std::size_t>(indexPath.section)];
}

// Remembers the width it reports as changed, so asking again with the same width answers false;
// the caller must act on the first true.
bool FlexFlowLayout::shouldInvalidateLayout(const CellRect& newBounds) {
  const bool changed = newBounds.width != lastWidth_ || std::isnan(newBounds.width);
  if (changed) lastWidth_ = newBounds.width;
  return changed;
}

std::optional<CellIndexPath> FlexFlowLayout::indexPath(double x, double y) const {
  if (!collectionView) return std::nullopt;
  const int sections = collectionView->numberOfSections();
  if (sections == 0) return std::nullopt;
  // Sections start at 0 here but at 5 in prepare(), so the gap above a row counts as part of that
  // row. With 3 columns of 160, 25 point rows and a 40 point header, the point (340, 80) gives row
  // floor(35 / 30) = 1, column floor(335 / 165) = 2 and item 1 * 3 + 2 = 5.
  double start = 0;
  for (int s = 0; s < sections; ++s) {
    const double end =
        start + (itemHeight_ + 5) * std::ceil(collectionView->numberOfItems(s) / columnCount_) + 5 + headerHeight_;
    if (end >= y) {
      // The row under the point below the section's header, and the column; a point in the
      // header or the top gap counts as the first row.
      const double b = y - start;
      const double row = std::max(0.0, std::floor((b - 5 - headerHeight_) / (itemHeight_ + 5)));
      const double column = std::clamp(std::floor((x - 5) / (itemWidth_ + 5)), 0.0, std::max(0.0, columnCount_ - 1));
      // In a short last row this can exceed the section's count; layoutAttributesForItem() filters
      // such an index out.
      const double item = row * columnCount_ + column;
      // A grid without columns has no item under any point.
      if (!std::isfinite(item) || std::abs(item) > 1e9) return std::nullopt;
      return CellIndexPath{static_cast<int>(std::trunc(item)), s};
    }
    start = end;
  }
  return std::nullopt;
}

std::vector<CellLayoutAttributes> FlexFlowLayout::layoutAttributesForElements(const CellRect& rect) const {
  std::vector<CellLayoutAttributes> out;
  if (!collectionView) return out;
  const int sections = collectionView->numberOfSections();
  if (sections == 0) return out;
  // A corner without an estimate widens the range: the start falls back to the first item, the end
  // to one section past the last. The last real section is then walked to its full count.
  const CellIndexPath start = indexPath(rect.x, rect.y).value_or(CellIndexPath{0, 0});
  const CellIndexPath end =
      indexPath(rect.maxX(), rect.maxY()).value_or(CellIndexPath{collectionView->numberOfItems(sections - 1), sections});
  for (int s = start.section; s <= end.section; ++s) {
    const int first = s == start.section ? start.item : 0;
    const int limit = s == end.section ? end.item + 1 : collectionView->numberOfItems(s);
    if (limit < first) continue;
    for (int i = first; i < limit; ++i) {
      if (auto a = layoutAttributesForItem({i, s})) out.push_back(*a);
    }
    // A header is added when the walk enters its section at item 0; a start further into the
    // section leaves it out.
    if (first == 0 && s >= 0 && s < static_cast<int>(headerAttrs_.size())) out.push_back(headerAttrs_[static_cast<std::size_t>(s)]);
  }
  return out;
}

// ---- SimpleFitLayout ----

SimpleFitLayout::InvalidationContext SimpleFitLayout::invalidationContext(const CellRect&) const {
  return InvalidationContext{true};
}

void SimpleFitLayout::prepare() {
  attrs_.clear();
  contentSize_ = {};
  if (!collectionView) return;
  const double width = collectionView->bounds().width;
  double y = 0, widest = 0;
  for (int s = 0; s < collectionView->numberOfSections(); ++s) {
    y += sectionInset;
    double x = sectionInset, rowHeight = 0;
    std::vector<CellLayoutAttributes> items;
    for (int i = 0; i < collectionView->numberOfItems(s); ++i) {
      const CellSize size = sizeForItem ? sizeForItem({i, s}) : CellSize{50, 50};
      // The first item of a row never wraps, so one wider than the grid still gets its own row.
      // With width 200, spacing 10 and no inset, 80 wide items sit at x = 0 and 90; the third
      // would end at 260 and moves down.
      if (x > sectionInset && x + size.width > width - sectionInset) {
        x = sectionInset;
        y += rowHeight + minimumLineSpacing;
        rowHeight = 0;
      }
      items.push_back({CellElementKind::item, {i, s}, {x, y, size.width, size.height}});
      x += size.width + minimumInteritemSpacing;
      widest = std::max(widest, x - minimumInteritemSpacing + sectionInset);
      rowHeight = std::max(rowHeight, size.height);
    }
    // Closes the last row; an empty section adds just its two insets.
    y += rowHeight + sectionInset;
    attrs_.push_back(std::move(items));
  }
  contentSize_ = {widest, y};
}

std::vector<CellLayoutAttributes> SimpleFitLayout::layoutAttributesForElements(const CellRect& rect) const {
  std::vector<CellLayoutAttributes> out;
  for (const auto& section : attrs_) {
    for (const auto& a : section) {
      // Edges count as overlap: a cell that merely touches the rectangle is included.
      if (a.frame.maxX() >= rect.x && a.frame.x <= rect.maxX() && a.frame.maxY() >= rect.y && a.frame.y <= rect.maxY()) out.push_back(a);
    }
  }
  return out;
}

std::optional<CellLayoutAttributes> SimpleFitLayout::layoutAttributesForItem(CellIndexPath indexPath) const {
  if (indexPath.section < 0 || indexPath.section >= static_cast<int>(attrs_.size()) || indexPath.item < 0) return std::nullopt;
  const auto& section = attrs_[static_cast<std::size_t>(indexPath.section)];
  if (indexPath.item >= static_cast<int>(section.size())) return std::nullopt;
  return section[static_cast<std::size_t>(indexPath.item)];
}

}  // namespace zv
