#include "ZVCore/UI/WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace zv {

namespace {

QSize framedSize(QSize size, QMargins frame) {
  return {size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom()};
}

// The frame the window system draws, once the window has been framed. Asked of the window
// itself: the widget keeps the frame it was told of at its last move or resize, and a window
// manager may tell its frame after the window has last moved.
QMargins drawnFrame(const QWidget* window) {
  if (!window || !window->testAttribute(Qt::WA_WState_Created) || !window->isWindow() || !window->windowHandle()) return {};
  const QMargins margins = window->windowHandle()->frameMargins();
  if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) return {};
  return margins;
}

// Moves the window back within the room whenever its measured frame leaves it, until the window
// manager has framed it whole at the size it was given, or it hides.
class FrameKeeper final : public QObject {
 public:
  FrameKeeper(QWidget* window, const QRect& room) : QObject(window), window_(window) {
    setObjectName(QString::fromLatin1(name));
    window->installEventFilter(this);
    watchHandle();
    setRoom(room);
  }
  static constexpr const char* name = "zvFrameKeeper";
  void setRoom(const QRect& room) {
    room_ = room;
    given_ = window_ ? window_->geometry() : QRect();
  }
  void setAnchor(const QRect& anchor) { anchor_ = anchor; }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!window_) return false;
    // A window manager frames a window, and may move or size it, after it maps; the window
    // learns of the frame as it is exposed, moved or sized, in whichever order the window
    // system reports them.
    if (watched == window_->windowHandle() && window_->windowHandle()) {
      if (event->type() == QEvent::Expose) keep();
      return false;
    }
    if (watched != window_) return false;
    if (event->type() == QEvent::Hide) {
      stop();
    } else if (event->type() == QEvent::Show) {
      watchHandle();
    } else if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) && window_->isVisible()) {
      keepLater();
    }
    return false;
  }

  // Measured once the program has done placing the window: a move reported before the size
  // that goes with it, or before the program says where it wants the window, is no frame yet.
  void keepLater() {
    if (pending_) return;
    pending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
          pending_ = false;
          keep();
        },
        Qt::QueuedConnection);
  }

  void watchHandle() {
    if (!window_ || !window_->windowHandle() || handle_ == window_->windowHandle()) return;
    handle_ = window_->windowHandle();
    handle_->installEventFilter(this);
  }

  // Until the frame is whole where and at the size the window was given: where the musician
  // moves the window after that is theirs.
  void keep() {
    if (!window_ || placing_ || stopped_) return;
    const QMargins frame = drawnFrame(window_);
    if (frame.isNull()) return;
    const QRect shown = window_->geometry(), framed = shown.marginsAdded(frame);
    // A window manager frames a window around where it was put, or puts the frame's corner
    // there. A window reported elsewhere is where it was before the manager told where it put
    // it, as it takes the window into a frame of its own: the frame then measured is that frame
    // half made.
    const QPoint corner = given_.topLeft();
    if (shown.topLeft() != corner && shown.topLeft() != corner + QPoint(frame.left(), frame.top())) return;
    // Placed beside an anchor by a frame guessed at (another window's), it is placed again by
    // its own, once: opened again it is placed by that one from the start, and stands where it
    // stood.
    if (const auto anchor = std::exchange(anchor_, std::nullopt)) {
      const QRect wanted = frameBeside(*anchor, shown.size(), frame, room_);
      if (wanted != framed) {
        placing_ = true;
        placeWithinFrame(window_, wanted, frame);
        placing_ = false;
        if (window_) given_ = window_->geometry();
        return;
      }
    }
    if (room_.contains(framed)) {
      // A size other than the one given is one reported before the window manager answered:
      // the frame it then draws may still leave the screen.
      if (shown.size() == given_.size()) stop();
      return;
    }
    // Put where the keeper put it and still not whole: the window cannot be made smaller, or the
    // window manager keeps it where it is.
    if (moved_ && shown == given_) {
      stop();
      return;
    }
    // A window manager may frame the window otherwise than it was guessed at, a title bar put
    // above where the window was asked to be, a foot below, borders at its sides: a window then
    // as large as the guess allowed gives up the difference rather than leave its frame off the
    // screen. It is put by what it shows, the frame now known: the widget's own idea of its
    // frame, which a move by the frame's corner goes by, may still be none.
    const QSize size = window_->size().boundedTo(room_.size().shrunkBy(frame));
    placing_ = true;
    placeWithinFrame(window_, frameWithin(framed.topLeft(), size, frame, room_), frame);
    placing_ = false;
    moved_ = true;
    if (window_) given_ = window_->geometry();
  }

  void stop() {
    stopped_ = true;
    if (window_) window_->removeEventFilter(this);
    if (handle_) handle_->removeEventFilter(this);
    setObjectName(QString());
    deleteLater();
  }

 private:
  QPointer<QWidget> window_;
  QPointer<QWindow> handle_;
  QRect room_;
  std::optional<QRect> anchor_;
  // Where and how large the window was last put.
  QRect given_;
  bool placing_ = false;
  bool moved_ = false;
  bool pending_ = false;
  bool stopped_ = false;
};

// Moves a sheet as far as its window moves. Its place is kept as the distance of its corner
// from the window's centre: a sheet centred over its window stays so as the window is resized.
class SheetKeeper final : public QObject {
 public:
  explicit SheetKeeper(QWidget* sheet) : QObject(sheet), sheet_(sheet) {
    setObjectName(QString::fromLatin1(name));
    sheet->installEventFilter(this);
    shown();
  }
  static constexpr const char* name = "zvSheetKeeper";

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!sheet_) return false;
    if (watched == sheet_) {
      if (event->type() == QEvent::Show) shown();
      if (event->type() == QEvent::Move && !placing_) moved();
      return false;
    }
    if (watched != window_) return false;
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) follow();
    // Brought back from the taskbar, the window may come elsewhere than it went from.
    if (event->type() == QEvent::WindowStateChange && !window_->isMinimized()) follow();
    return false;
  }

 private:
  // The toolkit has placed the sheet over its window as that stands now: from there it goes with it.
  void shown() {
    QWidget* parent = sheet_->parentWidget();
    QWidget* window = parent ? parent->window() : nullptr;
    if (window != window_) {
      if (window_) window_->removeEventFilter(this);
      window_ = window;
      if (window_) window_->installEventFilter(this);
    }
    asked_.clear();
    take();
  }

  void take() {
    if (window_) offset_ = sheet_->geometry().topLeft() - window_->geometry().center();
  }

  // The window system tells of each place the sheet was sent to, in turn, after the window may
  // have moved on: those are no places of the musician's. Any other is where the sheet now
  // stands over the window, put there by the musician or by the window manager.
  void moved() {
    const auto mine = std::find(asked_.begin(), asked_.end(), sheet_->geometry().topLeft());
    if (mine == asked_.end()) {
      take();
      return;
    }
    asked_.erase(asked_.begin(), std::next(mine));
  }

  void follow() {
    if (!window_ || !sheet_->isVisible() || !offset_) return;
    const QPoint at = sheet_->geometry().topLeft();
    const QPoint wanted = window_->geometry().center() + *offset_;
    if (wanted == at) return;
    // A window system that never tells of some leaves no more than these behind.
    if (asked_.size() >= 32) asked_.erase(asked_.begin());
    asked_.push_back(wanted);
    placing_ = true;
    // The toolkit moves a window by its frame's corner: by as much as its content is to go.
    sheet_->move(sheet_->pos() + (wanted - at));
    placing_ = false;
    // No place of the program's choosing: shown again, the sheet is centred over its window
    // anew, as every dialog is.
    sheet_->setAttribute(Qt::WA_Moved, false);
  }

  QPointer<QWidget> sheet_;
  QPointer<QWidget> window_;
  std::optional<QPoint> offset_;
  // Where the sheet was sent that the window system has not told of yet, oldest first.
  std::vector<QPoint> asked_;
  bool placing_ = false;
};

}  // namespace

QRect frameWithin(QPoint wanted, QSize size, QMargins frame, const QRect& room) {
  const QSize outer = framedSize(size, frame);
  const int x = std::max(room.left(), std::min(wanted.x(), room.left() + room.width() - outer.width()));
  const int y = std::max(room.top(), std::min(wanted.y(), room.top() + room.height() - outer.height()));
  return {QPoint(x, y), outer};
}

QRect frameBeside(const QRect& anchor, QSize size, QMargins frame, const QRect& room) {
  const QSize outer = framedSize(size, frame);
  int x = anchor.left() + anchor.width();
  const bool rightFits = x + outer.width() <= room.left() + room.width();
  if (!rightFits && anchor.left() - outer.width() >= room.left()) x = anchor.left() - outer.width();
  // Without room below the anchor's top it rises from the anchor's foot, as a menu does: only
  // pushed up by the screen's foot, it would stand level with whatever lies higher up, another
  // row's item among them.
  int y = anchor.top();
  const bool downFits = y + outer.height() <= room.top() + room.height();
  const int up = anchor.top() + anchor.height() - outer.height();
  if (!downFits && up >= room.top()) y = up;
  return frameWithin(QPoint(x, y), size, frame, room);
}

QRect rowAround(const QWidget* item, const QWidget* within) {
  if (!item) return {};
  auto shownChildren = [](const QWidget* parent) {
    int count = 0;
    for (const QObject* child : parent->children()) {
      const auto* w = qobject_cast<const QWidget*>(child);
      if (w && !w->isWindow() && w->isVisibleTo(parent)) ++count;
    }
    return count;
  };
  const QWidget* row = item;
  while (row != within && row->parentWidget() && row->parentWidget() != within && !row->parentWidget()->isWindow() &&
         shownChildren(row->parentWidget()) == 1) {
    row = row->parentWidget();
  }
  QRect area = row->geometry();
  if (const QWidget* parent = row->parentWidget(); parent && row != within && !row->isWindow()) {
    for (const QObject* child : parent->children()) {
      const auto* w = qobject_cast<const QWidget*>(child);
      if (!w || w == row || w->isWindow() || !w->isVisibleTo(parent)) continue;
      const QRect r = w->geometry();
      if (r.top() < area.bottom() && r.bottom() > area.top()) area = area.united(r);
    }
    return QRect(parent->mapToGlobal(area.topLeft()), area.size());
  }
  return QRect(row->mapToGlobal(QPoint(0, 0)), row->size());
}

QRect frameCentredOver(const QRect& over, QSize size, QMargins frame, const QRect& room) {
  const QSize outer = framedSize(size, frame);
  const QPoint corner(over.left() + (over.width() - outer.width()) / 2, over.top() + (over.height() - outer.height()) / 2);
  return frameWithin(corner, size, frame, room);
}

QRect frameClearOf(const std::vector<QRect>& shown, QSize size, QMargins frame, const QRect& room) {
  const QSize outer = framedSize(size, frame);
  std::vector<QRect> places;
  for (const QRect& other : shown) {
    for (const QPoint corner : {QPoint(other.left() + other.width(), other.top()), QPoint(other.left() - outer.width(), other.top()),
                                QPoint(other.left(), other.top() + other.height()), QPoint(other.left(), other.top() - outer.height())}) {
      places.push_back(frameWithin(corner, size, frame, room));
    }
  }
  places.push_back(frameCentredOver(room, size, frame, room));
  const auto covered = [&shown](const QRect& framed) {
    long long area = 0;
    for (const QRect& other : shown) {
      const QRect both = framed.intersected(other);
      if (!both.isEmpty()) area += static_cast<long long>(both.width()) * both.height();
    }
    return area;
  };
  const QRect* best = &places.front();
  long long least = covered(*best);
  for (const QRect& place : places) {
    if (const long long area = covered(place); area < least) {
      least = area;
      best = &place;
    }
  }
  return *best;
}

QMargins frameMarginsOf(const QWidget* window, const QWidget* like) {
  QMargins margins = drawnFrame(window);
  if (margins.isNull() && like) margins = drawnFrame(like->window());
  if (margins.isNull() && window) {
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    margins.setTop(std::max(margins.top(), titleBar));
  }
  return margins;
}

void placeFrame(QWidget* window, const QRect& framed, QMargins frame) {
  if (!window) return;
  // A window shown before and hidden since has forgotten its frame, the window system's and
  // the widget's both: a move by the frame's corner would put the window itself there, and its
  // frame a title bar higher at every opening. It is put by what it shows, as it will be framed.
  if (window->testAttribute(Qt::WA_WState_Created) && !frame.isNull()) {
    placeWithinFrame(window, framed, frame);
    return;
  }
  window->resize(framed.width() - frame.left() - frame.right(), framed.height() - frame.top() - frame.bottom());
  // A window's position is its frame's corner, and a window manager asked so puts the frame
  // there even before it has framed the window, when the frame cannot be measured yet.
  window->move(framed.topLeft());
}

void placeWithinFrame(QWidget* window, const QRect& framed, QMargins frame) {
  if (!window) return;
  const QRect shown = framed.marginsRemoved(frame);
  // A window hidden after it was shown may lie, for the window system, where the window manager
  // left it as it unmapped it, before word of that has come: the widget, and its window, would
  // take the place given for the one they have and map it where it lies. The window is told
  // another place first, so that the one given reaches the window system as it shows.
  QWindow* handle = window->windowHandle();
  if (handle && window->isHidden() && window->testAttribute(Qt::WA_WState_Created)) handle->setGeometry(shown.translated(1, 0));
  window->setGeometry(shown);
}

void takeFrame(QWidget* window, const QRect& framed, QMargins frame) {
  if (!window) return;
  if (auto* keeper = static_cast<FrameKeeper*>(
          window->findChild<QObject*>(QString::fromLatin1(FrameKeeper::name), Qt::FindDirectChildrenOnly))) {
    keeper->stop();
  }
  placeWithinFrame(window, framed, frame);
}

void keepFrameWithin(QWidget* window, const QRect& room) {
  if (!window) return;
  auto* keeper = static_cast<FrameKeeper*>(window->findChild<QObject*>(QString::fromLatin1(FrameKeeper::name), Qt::FindDirectChildrenOnly));
  if (keeper) keeper->setRoom(room);
  else keeper = new FrameKeeper(window, room);
  keeper->keep();
}

void keepFrameBeside(QWidget* window, const QRect& anchor, const QRect& room) {
  if (!window) return;
  auto* keeper = static_cast<FrameKeeper*>(window->findChild<QObject*>(QString::fromLatin1(FrameKeeper::name), Qt::FindDirectChildrenOnly));
  if (keeper) keeper->setRoom(room);
  else keeper = new FrameKeeper(window, room);
  keeper->setAnchor(anchor);
  keeper->keep();
}

void keepWithItsWindow(QWidget* sheet) {
  if (!sheet || !sheet->isWindow() || sheet->findChild<QObject*>(QString::fromLatin1(SheetKeeper::name), Qt::FindDirectChildrenOnly))
    return;
  new SheetKeeper(sheet);
}

bool restoreFrameWithinScreen(QWidget* window, const QByteArray& saved) {
  if (!window || saved.isEmpty() || !window->restoreGeometry(saved)) return false;
  if (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return true;
  // A frame left on a larger screen, or on one no longer there, is brought onto this one.
  QScreen* screen = QGuiApplication::screenAt(window->geometry().center());
  if (!screen) screen = window->screen();
  if (!screen) return true;
  const QRect room = screen->availableGeometry();
  const QMargins frame = frameMarginsOf(window, nullptr);
  const QSize size = window->size().boundedTo(room.size().shrunkBy(frame));
  const QPoint corner = window->geometry().topLeft() - QPoint(frame.left(), frame.top());
  const QRect framed = frameWithin(corner, size, frame, room);
  // Where it fits, the window is left where it was: placed anew by a frame only guessed at, it
  // would creep by the difference at every start.
  if (framed != QRect(corner, framedSize(window->size(), frame))) placeWithinFrame(window, framed, frame);
  keepFrameWithin(window, room);
  return true;
}

}  // namespace zv
