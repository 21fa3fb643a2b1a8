#pragma once

#include <QByteArray>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

namespace zv {

/// Where a window's frame lies (its outer rectangle, screen coordinates) when the window of
/// `size` with the window manager's `frame` around it wants its frame's corner at `wanted`:
/// moved up and left as little as keeps all of it in `room`, its top-left corner kept in view
/// where it is the larger.
QRect frameWithin(QPoint wanted, QSize size, QMargins frame, const QRect& room);

/// The frame of a window opened from `anchor` (screen coordinates), as a popover from its right
/// edge: beside it, tops level, or feet level when there is no room below the anchor's top, on
/// the left side when the right has no room, and within `room`.
QRect frameBeside(const QRect& anchor, QSize size, QMargins frame, const QRect& room);

/// Where `item` and what stands beside it in its row lie on the screen: a window opened beside
/// the item leaves the item's neighbours in view too. Wrappers that hold only the item count as
/// the item; nothing outside `within` counts.
QRect rowAround(const QWidget* item, const QWidget* within);

/// The frame of a window of `size` centred over `over` (another window's frame), within `room`.
QRect frameCentredOver(const QRect& over, QSize size, QMargins frame, const QRect& room);

/// The frame of a window of `size` opened while the windows framed by `shown` are on the screen
/// (the one the musician opened it from first): beside them, not over them, so that the next
/// click meant for one of them lands there. The places right of, left of, below and above each
/// of them in that order (tops, or left edges, level), then the room's centre, each within
/// `room`: the first that covers the least of them all.
QRect frameClearOf(const std::vector<QRect>& shown, QSize size, QMargins frame, const QRect& room);

/// The frame the window manager gives `window`; before it has had one, the one it gave `like`'s
/// window; with neither known, a title bar, so nothing is placed as if it could have none.
QMargins frameMarginsOf(const QWidget* window, const QWidget* like);

/// Puts `window` so that its frame is `framed`.
void placeFrame(QWidget* window, const QRect& framed, QMargins frame);

/// Puts `window` inside the frame `framed` by the rectangle it shows itself: a window manager
/// keeps that where it is put and draws its frame around it, so where the frame is only guessed
/// at, the guess holds, be the window created yet or not.
void placeWithinFrame(QWidget* window, const QRect& framed, QMargins frame);

/// Puts `window` at the frame `framed` of a window it takes the place of, as that one stood:
/// where the musician left it, partly beyond the screen's edge or not, nothing brings it back
/// within the screen.
void takeFrame(QWidget* window, const QRect& framed, QMargins frame);

/// Brings `window`'s frame within `room` once its frame can first be measured: a window manager
/// frames a window, and may place it, only after it maps.
void keepFrameWithin(QWidget* window, const QRect& room);

/// As `keepFrameWithin`, for a window placed by `frameBeside` with `anchor`: once its own frame
/// can be measured and differs from the one it was placed by, it is placed beside the anchor
/// again by its own.
void keepFrameBeside(QWidget* window, const QRect& anchor, const QRect& room);

/// Keeps `sheet`, a dialog over a window of the program, where it stands over that window while
/// the window moves, is resized, or comes back from being minimised: a window manager moves only
/// the window the musician drags, and leaves its dialogs where they were on the desktop. Where
/// the sheet stands is taken as it shows and whenever something else moves it (the musician
/// dragging it, the window manager framing it). Called again for the same sheet, nothing changes.
void keepWithItsWindow(QWidget* sheet);

/// Gives the window the frame `saved` (`QWidget::saveGeometry`) keeps, brought whole onto the
/// screen it lies on, or the window's own where that is gone, room left for a title bar. False
/// where `saved` holds no frame.
bool restoreFrameWithinScreen(QWidget* window, const QByteArray& saved);

}  // namespace zv
