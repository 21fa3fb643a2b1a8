#include "ZVCore/UI/WindowPlacement.h"

#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace zv {

namespace {

QSize framedSize(QSize size, QMargins frame) {
  return {size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom()};
}

// The frame the window system draws, once the window has been framed.
QMargins drawnFrame(const QWidget* window) {
  if (!window || !window->testAttribute(Qt::WA_WState_Created) || !window->isWindow()) return {};
  const QRect outer = window->frameGeometry(), inner = window->geometry();
  const QMargins margins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
  if (margins.left() < 0 || margins.top() < 0 || margins.right() < 0 || margins.bottom() < 0) return {};
  return margins;
}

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
  return frameWithin(QPoint(x, anchor.top()), size, frame, room);
}

QRect frameCentredOver(const QRect& over, QSize size, QMargins frame, const QRect& room) {
  const QSize outer = framedSize(size, frame);
  const QPoint corner(over.left() + (over.width() - outer.width()) / 2, over.top() + (over.height() - outer.height()) / 2);
  return frameWithin(corner, size, frame, room);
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
  // A window's own geometry is what lies inside the frame, and is honoured as given whether
  // the window manager has framed it yet or not.
  const QSize size(framed.width() - frame.left() - frame.right(), framed.height() - frame.top() - frame.bottom());
  window->setGeometry(QRect(framed.topLeft() + QPoint(frame.left(), frame.top()), size));
}

}  // namespace zv
