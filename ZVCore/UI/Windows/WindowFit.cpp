#include "ZVCore/UI/Windows/WindowFit.h"

#include <QScrollBar>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "ZVCore/UI/CellGridLayout.h"
#include "ZVCore/UI/CellGridView.h"
#include "ZVCore/UI/PageScrollArea.h"
#include "ZVCore/UI/Pages/PatchEditorController.h"
#include "ZVCore/UI/ViewController.h"

namespace zv {

namespace {

/// The first widget of the kind the window shows, the content itself or inside it.
template <class T>
T* shown(QWidget* content, const QWidget& window) {
  // The views declare no meta-object of their own: a cast by meta-object would take any widget.
  if (auto* found = dynamic_cast<T*>(content); found && found->isVisibleTo(&window)) return found;
  for (QWidget* w : content->findChildren<QWidget*>()) {
    if (auto* found = dynamic_cast<T*>(w); found && found->isVisibleTo(&window)) return found;
  }
  return nullptr;
}

/// Whether a page shows tabs: what the tab shown now needs says nothing of what the others do.
bool showsTabs(QWidget* content, const QWidget& window) {
  QList<QWidget*> views = content->findChildren<QWidget*>();
  views.push_back(content);
  return std::any_of(views.begin(), views.end(), [&](QWidget* w) {
    auto* page = dynamic_cast<PatchEditorController*>(ViewController::controllerOf(w));
    return page && page->switchCtrl() && page->switchCtrl()->isVisibleTo(&window);
  });
}

/// The room a grid of cells wants: its rows at the width it has, and where every section has
/// fewer cells than a row holds, only the columns they fill.
QSize gridWants(CellGridView& grid) {
  auto* flow = dynamic_cast<FlexFlowLayout*>(&grid.layout());
  if (!flow || grid.width() < flow->minCellWidth) return grid.size();
  int most = 0;
  for (int s = 0; s < grid.numberOfSections(); ++s) most = std::max(most, grid.numberOfItems(s));
  const auto columnsAt = [&](int width) { return std::max(1, static_cast<int>(std::floor(width / flow->minCellWidth))); };
  int width = grid.width();
  if (most > 0 && most < columnsAt(width)) width = static_cast<int>(std::ceil(most * flow->minCellWidth));
  return {width, static_cast<int>(std::ceil(flow->heightFor(columnsAt(width))))};
}

}  // namespace

QSize openingPageRoom(PageScrollArea& area, const QWidget& window) { return area.openingRoom(!showsTabs(&area, window)); }

QSize fittedWindowSize(const QWidget& window, QWidget* content, const QWidget* toolbar, QSize least, QSize most) {
  if (!content) return window.size();
  QSize room, want;
  if (PageScrollArea* area = shown<PageScrollArea>(content, window)) {
    room = area->size();
    const QSize opening = openingPageRoom(*area, window);
    // Where the page needs more than the room, the area made it larger and scrolls it.
    const QSize page = area->page() ? area->page()->size() : QSize();
    const QSize view = area->viewport()->size();
    want.setWidth(page.width() > view.width() ? page.width() : opening.width());
    want.setHeight(page.height() > view.height() ? page.height() : opening.height());
  } else if (CellGridView* grid = shown<CellGridView>(content, window)) {
    room = grid->size();
    want = gridWants(*grid);
  } else {
    // A page laid straight into the window (a global page, a device ID).
    room = content->size();
    want = showsTabs(content, window) ? room : PageScrollArea::openingRoomOf(content, room);
  }
  if (toolbar) least.setWidth(std::max(least.width(), toolbar->sizeHint().width()));
  return (window.size() - room + want).expandedTo(least).boundedTo(most);
}

}  // namespace zv
