#pragma once

#include <QSize>

class QWidget;

namespace zv {

class PageScrollArea;

/// The size a window opened for the first time takes: the size of what its content shows, as
/// far as the screen lets it. A page that needs more room than the window has makes the window
/// larger; a page of a few controls, lost in it, gives the rest back (a page of tabs keeps its
/// room, as another tab may need it); a grid of cells is as tall as its rows and, when it has
/// fewer cells than columns, no wider than they are. The window is never narrower than its
/// toolbar, nor smaller than `least`, nor larger than `most`.
QSize fittedWindowSize(const QWidget& window, QWidget* content, const QWidget* toolbar, QSize least, QSize most);

/// The room a window opening with the page area's room leaves its page (see
/// `PageScrollArea::openingRoom`): a page of tabs keeps it all. `window` is what the area shows in.
QSize openingPageRoom(PageScrollArea& area, const QWidget& window);

}  // namespace zv
