#include "rendering/tilingview.h"

#include "rendering/imageoperations.h"

#include <QBrush>
#include <QPainter>
#include <QTransform>
#include <cmath>

TilingView::TilingView(const QImage &tilingImage, float rotationDegrees, int64_t horizontalSpacing,
                       int64_t verticalSpacing)
    : TilingImage(tilingImage), rotation(rotationDegrees), HorizontalSpacing(horizontalSpacing),
      VerticalSpacing(verticalSpacing)
{
    if (rotation == 0 && HorizontalSpacing == 0 && VerticalSpacing == 0)
        m_tile = TilingImage;
    else
        m_tile = imageRotatedByDegrees(-double(rotation));
}

QImage TilingView::imageRotatedByDegrees(double degrees) const
{
    if (TilingImage.isNull())
        return QImage();
    const QSize box = canvasSizeFor(rotatedBoundingSize(TilingImage.size(), degrees));
    if (box.isEmpty())
        return QImage();
    const QSizeF cell(double(box.width()) + double(HorizontalSpacing),
                      double(box.height()) + double(VerticalSpacing));
    QImage canvas = transparentCanvas(cell);
    if (canvas.isNull())
        return QImage();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The content's box is the cell's lower-left part; the spacings are the
    // empty bands along the right and top sides.
    const QPointF centre(box.width() / 2.0, canvas.height() - box.height() / 2.0);
    painter.translate(centre);
    painter.rotate(-degrees); // counter-clockwise with y up
    painter.drawImage(QPointF(-TilingImage.width() / 2.0, -TilingImage.height() / 2.0),
                      TilingImage);
    painter.end();
    return canvas;
}

void TilingView::drawRect(QPainter &painter, const QRectF &painterRect) const
{
    drawRect(painter, painterRect, painterRect.bottomLeft());
}

void TilingView::drawRect(QPainter &painter, const QRectF &painterRect, const QPointF &anchor) const
{
    if (m_tile.isNull() || !(painterRect.width() > 0) || !(painterRect.height() > 0))
        return;
    // The grid is moved by whole cells next to the filled rectangle, so a far
    // away anchor keeps its phase without huge coordinates.
    const double cw = m_tile.width(), ch = m_tile.height();
    const double x = anchor.x() - cw * std::floor((anchor.x() - painterRect.left()) / cw);
    const double y = anchor.y() - ch * std::floor((anchor.y() - painterRect.bottom()) / ch);
    QBrush brush(m_tile);
    // Whole-pixel anchoring keeps repeats sharp and the fill on its fast path;
    // only a scaled painter (the preview) needs the tiles filtered.
    brush.setTransform(QTransform::fromTranslate(std::round(x), std::round(y)));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          painter.worldTransform().type() >= QTransform::TxScale);
    painter.fillRect(painterRect, brush);
    painter.restore();
}
