#pragma once
// Watermark geometry is kept in photo pixels with the origin at the photo's
// lower-left corner and y growing upward, the way settings files and paddings
// describe it. QPainter and QImage run y downward from the top-left corner.
// Every conversion between the two goes through these helpers, so the sign
// flip lives in exactly one place.

#include <QPointF>
#include <QRectF>

namespace PhotoCoordinates {

// The rectangle `yUp` (origin lower-left, y up) as a QPainter rectangle on a
// canvas `canvasHeight` pixels high.
inline QRectF toPainterRect(const QRectF &yUp, double canvasHeight)
{
    return QRectF(yUp.x(), canvasHeight - yUp.y() - yUp.height(), yUp.width(), yUp.height());
}

// The inverse of toPainterRect: the flip is its own inverse.
inline QRectF fromPainterRect(const QRectF &painterRect, double canvasHeight)
{
    return toPainterRect(painterRect, canvasHeight);
}

// A point given with y up as a QPainter point on a canvas `canvasHeight` high.
inline QPointF toPainterPoint(const QPointF &yUp, double canvasHeight)
{
    return QPointF(yUp.x(), canvasHeight - yUp.y());
}

// A y-up offset (dx, dy) as a QPainter offset: upward is negative y.
inline QPointF toPainterOffset(double dx, double dy)
{
    return QPointF(dx, -dy);
}

} // namespace PhotoCoordinates
