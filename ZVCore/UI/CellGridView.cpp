/*
 * Builds widgets from a data source and moves them to the frames a layout computes. The view is
 * also the layout's source of widths and counts, so the two call each other. Invalidating just
 * sets a flag; place() does the work on the next reload or resize.
 */
#include "ZVCore/UI/CellGridView.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

namespace zv {

CellGridView::CellGridView(std::unique_ptr<CellGridLayout> layout, QWidget* parent)
    : QScrollArea(parent), layout_(std::move(layout)), canvas_(new QWidget) {
  layout_->collectionView = this;
  setWidget(canvas_);
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// The base class deletes the canvas, and the cells and headers with it, as they are its children.
CellGridView::~CellGridView() { layout_->collectionView = nullptr; }

void CellGridView::setDataSource(CellGridDataSource* dataSource) {
  dataSource_ = dataSource;
  reloadData();
}

void CellGridView::reloadData() {
  for (auto& [key, cell] : cells_) delete cell;
  for (auto& [key, header] : headers_) delete header;
  cells_.clear();
  headers_.clear();
  if (dataSource_) {
    for (int s = 0; s < dataSource_->numberOfSections(); ++s) {
      if (QWidget* header = dataSource_->makeHeader(s)) {
        header->setParent(canvas_);
        headers_[s] = header;
      }
      for (int i = 0; i < dataSource_->numberOfItems(s); ++i) {
        QWidget* cell = dataSource_->makeCell({i, s});
        cell->setParent(canvas_);
        // Keyed section first, the reverse of CellIndexPath's member order, so place() swaps the
        // pair back.
        cells_[{s, i}] = cell;
      }
    }
  }
  invalidateLayout();
  place();
}

QWidget* CellGridView::cellForItem(CellIndexPath indexPath) const {
  auto it = cells_.find({indexPath.section, indexPath.item});
  return it == cells_.end() ? nullptr : it->second;
}

QWidget* CellGridView::header(int section) const {
  auto it = headers_.find(section);
  return it == headers_.end() ? nullptr : it->second;
}

// The whole widget's width, scroll bar included, whereas bounds() measures the viewport. A
// vertical scroll bar therefore narrows the cells without changing the column count.
double CellGridView::frameWidth() const { return width(); }

CellRect CellGridView::bounds() const {
  return {static_cast<double>(horizontalScrollBar()->value()), static_cast<double>(verticalScrollBar()->value()),
          static_cast<double>(viewport()->width()), static_cast<double>(viewport()->height())};
}

int CellGridView::numberOfSections() const { return dataSource_ ? dataSource_->numberOfSections() : 0; }

int CellGridView::numberOfItems(int section) const { return dataSource_ ? dataSource_->numberOfItems(section) : 0; }

void CellGridView::invalidateLayout() { needsPrepare_ = true; }

void CellGridView::resizeEvent(QResizeEvent* event) {
  // The base class goes first so that bounds() reads the updated viewport.
  QScrollArea::resizeEvent(event);
  if (layout_->shouldInvalidateLayout(bounds())) invalidateLayout();
  // Runs even when the width is unchanged, to carry out an invalidation left pending by others,
  // such as a new item height.
  place();
}

void CellGridView::place() {
  if (!needsPrepare_) return;
  // Cleared before the work: resizing the canvas can toggle the scroll bar and re-enter
  // resizeEvent(), and an invalidation raised there must not be wiped.
  needsPrepare_ = false;
  layout_->prepare();
  const CellSize content = layout_->collectionViewContentSize();
  canvas_->resize(static_cast<int>(std::ceil(content.width)), static_cast<int>(std::ceil(content.height)));
  auto toRect = [](const CellRect& r) {
    return QRect(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)), static_cast<int>(std::lround(r.width)),
                 static_cast<int>(std::lround(r.height)));
  };
  for (auto& [key, cell] : cells_) {
    if (auto a = layout_->layoutAttributesForItem({key.second, key.first})) {
      cell->setGeometry(toRect(a->frame));
      cell->show();
    } else {
      // The layout has no frame for this cell, for instance when the source now reports fewer
      // items than at the last reload.
      cell->hide();
    }
  }
  for (auto& [section, header] : headers_) {
    auto a = layout_->layoutAttributesForSupplementaryView(CellElementKind::sectionHeader, {0, section});
    if (a && a->frame.height > 0) {
      header->setGeometry(toRect(a->frame));
      header->show();
    } else {
      header->hide();
    }
  }
}

}  // namespace zv
