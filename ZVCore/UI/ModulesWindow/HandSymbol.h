#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace zv {

/// The small raised hand shown while external MIDI control is on, drawn in one colour within
/// the rectangle (kept square, centred).
void paintHand(QPainter& painter, const QRectF& rect, const QColor& color);

}  // namespace zv
