#include "ZVCore/UI/PageScrollArea.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "ZVCore/UI/ZVEnvelopeDisplay.h"
#include "ZVCore/UI/ZVKnob.h"
#include "ZVCore/UI/ZVLabel.h"
#include "ZVCore/UI/ZVLabeledControl.h"

namespace zv {

namespace {

// Past this the page would be a scroll through a page laid out for nobody: a control that
// needs that much more room is sized by its description, not by the window.
constexpr double maxGrowth = 4;
// Controls laid out smaller than this on purpose (a collapsed panel, an item hidden by
// sizing it away) ask for no room.
constexpr int collapsed = 4;

}  // namespace

PageScrollArea::PageScrollArea(QWidget* parent) : QScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The window's colour shows through, as it did with the page straight in the window.
  setAttribute(Qt::WA_NoSystemBackground);
  setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
  viewport()->setAttribute(Qt::WA_NoSystemBackground);
}

void PageScrollArea::setPage(QWidget* page) {
  // Whoever made the page before keeps it: it is handed back, not deleted.
  if (widget() && widget() != page) takeWidget();
  if (!page) return;
  setWidget(page);
  page->show();
  scheduleFit();
}

void PageScrollArea::scheduleFit() {
  if (scheduled_) return;
  scheduled_ = true;
  QTimer::singleShot(0, this, [self = QPointer<PageScrollArea>(this)] {
    if (!self) return;
    self->scheduled_ = false;
    self->fit();
  });
}

void PageScrollArea::refitAround(QWidget* view) {
  for (QWidget* w = view; w; w = w->parentWidget()) {
    if (auto* area = dynamic_cast<PageScrollArea*>(w)) {
      area->scheduleFit();
      return;
    }
  }
}

void PageScrollArea::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  fit();
}

void PageScrollArea::showEvent(QShowEvent* event) {
  QScrollArea::showEvent(event);
  scheduleFit();
}

bool PageScrollArea::viewportEvent(QEvent* event) {
  const bool handled = QScrollArea::viewportEvent(event);
  // A scroll bar that comes or goes changes the room without resizing the area.
  if (event->type() == QEvent::Resize && !fitting_) scheduleFit();
  return handled;
}

QSizeF PageScrollArea::shortfall() const { return shortfallOf(widget()); }

QSizeF PageScrollArea::shortfallOf(const QWidget* content) {
  QSizeF out(1, 1);
  if (!content) return out;
  const QRect bounds = content->rect();
  for (QWidget* w : content->findChildren<QWidget*>()) {
    // The controls declare no meta-object of their own: a cast by meta-object would take any widget.
    auto* control = dynamic_cast<ZVLabeledControl*>(w);
    if (!control || !control->isVisibleTo(content) || control->width() < collapsed || control->height() < collapsed) continue;
    // A display is looked at, not handled: it draws in whatever room it gets.
    if (!dynamic_cast<ZVDisplayable*>(control)) {
      const QSize need = control->sizeHint();
      if (need.width() - PageScrollArea::slack > control->width())
        out.setWidth(std::max(out.width(), double(need.width()) / control->width()));
      if (need.height() - PageScrollArea::slack > control->height()) {
        out.setHeight(std::max(out.height(), double(need.height()) / control->height()));
      }
    }
    // A control pushed past the page's edge is cut whatever its size.
    const QRect at(control->mapTo(content, QPoint(0, 0)), control->size());
    if (at.right() > bounds.right() && bounds.width() > 0) {
      out.setWidth(std::max(out.width(), double(at.right() + 1) / bounds.width()));
    }
    if (at.bottom() > bounds.bottom() && bounds.height() > 0) {
      out.setHeight(std::max(out.height(), double(at.bottom() + 1) / bounds.height()));
    }
  }
  return out;
}

QSize PageScrollArea::openingRoom(bool mayShrink) {
  const QSize room = (size() - QSize(frameWidth() * 2, frameWidth() * 2)).expandedTo(QSize(0, 0));
  const QSize opening = mayShrink ? openingRoomOf(widget(), room) : room;
  fit();
  return opening;
}

QSize PageScrollArea::openingRoomOf(QWidget* content, QSize room) {
  if (!content || room.isEmpty()) return room;
  // A caption shrinks its letters and a knob its ring to the room they get: a page is no
  // snugger than the room in which every caption that reads in the whole room still does and
  // every knob keeps its ring, the value clear of it.
  std::vector<const ZVLabel*> reading;
  std::vector<std::pair<const ZVKnob*, double>> rings;
  for (const QWidget* w : content->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(content) || w->width() < collapsed) continue;
    if (const auto* label = dynamic_cast<const ZVLabel*>(w); label && label->reads()) reading.push_back(label);
    if (const auto* knob = dynamic_cast<const ZVKnob*>(w); knob && !knob->ringHidden()) rings.emplace_back(knob, knob->knobRadius());
  }
  const auto fitsIn = [&](const QSize& at) {
    content->resize(at);
    if (content->layout()) content->layout()->activate();
    const QSizeF grow = shortfallOf(content);
    return grow.width() <= 1.001 && grow.height() <= 1.001 &&
           std::all_of(reading.begin(), reading.end(), [](const ZVLabel* label) { return label->reads(); }) &&
           std::all_of(rings.begin(), rings.end(), [](const auto& ring) { return ring.first->knobRadius() >= ring.second - 0.5; });
  };
  // Fitting narrows as the page narrows: the least that fits is found by halving.
  const auto least = [&](int from, const std::function<QSize(int)>& at) {
    int lo = collapsed, hi = from;
    while (hi - lo > 4) {
      const int mid = (lo + hi) / 2;
      if (fitsIn(at(mid))) hi = mid;
      else lo = mid;
    }
    return hi;
  };
  // Only a page that needs less than half its room in a direction gives the rest back: one that
  // needs most of it keeps all of it, its controls drawn large.
  QSize opening = room;
  if (fitsIn(room)) {
    if (fitsIn(QSize(room.width() / 2, room.height())))
      opening.setWidth(least(room.width() / 2, [&](int w) { return QSize(w, room.height()); }));
    if (fitsIn(QSize(opening.width(), room.height() / 2)))
      opening.setHeight(least(room.height() / 2, [&](int h) { return QSize(opening.width(), h); }));
  }
  content->resize(room);
  if (content->layout()) content->layout()->activate();
  return opening;
}

void PageScrollArea::fit() {
  QWidget* content = widget();
  if (!content || fitting_) return;
  fitting_ = true;
  // The room without scroll bars: a page that fits shows none.
  QSize room = size() - QSize(frameWidth() * 2, frameWidth() * 2);
  room = room.expandedTo(QSize(0, 0));
  QSize size = room;
  const QSize limit(static_cast<int>(room.width() * maxGrowth), static_cast<int>(room.height() * maxGrowth));
  content->resize(size);
  if (content->layout()) content->layout()->activate();
  if (isVisible()) {
    for (int pass = 0; pass < 6; ++pass) {
      const QSizeF grow = shortfall();
      if (grow.width() <= 1.001 && grow.height() <= 1.001) break;
      const QSize next(std::min(limit.width(), static_cast<int>(std::ceil(size.width() * grow.width()))),
                       std::min(limit.height(), static_cast<int>(std::ceil(size.height() * grow.height()))));
      if (next == size) break;
      size = next;
      // Scroll bars take room from the other side: the page is sized to what is left.
      if (size.height() > room.height() && size.width() == room.width()) {
        size.setWidth(std::max(0, room.width() - verticalScrollBar()->sizeHint().width()));
      }
      if (size.width() > room.width() && size.height() == room.height()) {
        size.setHeight(std::max(0, room.height() - horizontalScrollBar()->sizeHint().height()));
      }
      content->resize(size);
      if (content->layout()) content->layout()->activate();
    }
  }
  fitting_ = false;
}

}  // namespace zv
