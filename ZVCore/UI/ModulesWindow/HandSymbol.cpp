/*
 * Builds a hand from overlapping rounded rectangles, measured in sixteenths of the largest centred
 * square, and fills their merged outline in one colour.
 */
#include "ZVCore/UI/ModulesWindow/HandSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zv {

void paintHand(QPainter& painter, const QRectF& rect, const QColor& color) {
  const double side = std::min(rect.width(), rect.height());
  const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
  const double u = side / 16;
  QPainterPath hand;
  // With the default odd-even rule the overlaps of fingers and palm would turn into holes.
  hand.setFillRule(Qt::WindingFill);
  // Four fingers of slightly different lengths over a rounded palm, and the thumb to the left.
  const double tops[4] = {3, 1, 1.5, 3.5};
  for (int k = 0; k < 4; ++k) {
    hand.addRoundedRect(QRectF(box.x() + (4.5 + k * 2.6) * u, box.y() + tops[k] * u, 2.2 * u, 9 * u), 1.1 * u, 1.1 * u);
  }
  hand.addRoundedRect(QRectF(box.x() + 4.5 * u, box.y() + 7.5 * u, 10 * u, 8 * u), 3 * u, 3 * u);
  QPainterPath thumb;
  thumb.addRoundedRect(QRectF(-1.1 * u, -4.5 * u, 2.2 * u, 7 * u), 1.1 * u, 1.1 * u);
  QTransform turn;
  // The thumb is drawn around the origin, so it first turns there, leaning left, and is then moved
  // to the palm's edge.
  turn.translate(box.x() + 4 * u, box.y() + 10.5 * u);
  turn.rotate(-35);
  hand.addPath(turn.map(thumb));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(hand.simplified(), color);
  painter.restore();
}

}  // namespace zv
