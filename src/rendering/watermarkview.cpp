#include "rendering/watermarkview.h"

#include "rendering/imageoperations.h"
#include "rendering/photocoordinates.h"
#include "rendering/watermarkplacement.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

bool WatermarkView::hasContent() const
{
    if (contentDeferred)
        return contentSize.width() > 0 && contentSize.height() > 0;
    if (tiling)
        return !tiling->tile().isNull();
    return !contentImage.isNull() && contentSize.width() > 0 && contentSize.height() > 0;
}

void WatermarkView::drawContent(QPainter &painter, const QPointF &origin, double canvasHeight) const
{
    if (!hasContent())
        return;
    // Boxes entirely off the canvas (custom positions have no upper bound) are
    // not handed to the painter at all. The canvas is the part of the photo
    // the device shows: all of it, a band of rows (the streamed batch), or
    // the photo scaled and perhaps only a window of it (the preview).
    const QRectF device(0, 0, painter.device()->width(), painter.device()->height());
    bool invertible = false;
    const QTransform toCanvas = painter.worldTransform().inverted(&invertible);
    const QRectF shown = invertible ? toCanvas.mapRect(device) : device;
    const QRectF canvas = shown & QRectF(shown.left(), 0, shown.width(), canvasHeight);
    if (tiling) {
        // Paddings wider than the photo leave an area of negative size. It is
        // tested before intersecting, which would normalise it into a band.
        if (!(frame.width() > 0) || !(frame.height() > 0))
            return;
        const QRectF area =
            PhotoCoordinates::toPainterRect(QRectF(origin, frame.size()), canvasHeight);
        if (area.intersects(canvas))
            tiling->drawRect(painter, area & canvas, area.bottomLeft());
        return;
    }
    const QRectF target =
        PhotoCoordinates::toPainterRect(QRectF(origin, contentSize), canvasHeight);
    if (!target.intersects(canvas))
        return;
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (scalesContent) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, contentImage);
    } else {
        // Drawn unscaled from the box's top edge; the image is the box rounded
        // up to whole pixels.
        painter.drawImage(QPointF(std::round(target.left()), std::round(target.top())),
                          contentImage);
    }
    painter.restore();
}

QImage WatermarkView::renderContent() const
{
    QImage canvas = transparentCanvas(frame.size());
    if (canvas.isNull())
        return canvas;
    QPainter painter(&canvas);
    drawContent(painter, QPointF(0, 0), frame.height());
    return canvas;
}

void WatermarkView::mouseDown(const QPointF &position)
{
    if (WatermarkPlacement::isTiled(wmark))
        return;
    DragInProgress = true;
    DragOrigin = position;
    ViewOrigin = QPointF(frame.x(), frame.y());
}

void WatermarkView::mouseDragged(const QPointF &position)
{
    if (!DragInProgress)
        return;
    frame.translate(position - DragOrigin);
    DragOrigin = position;
}

bool WatermarkView::mouseUp(double previewHeight)
{
    if (WatermarkPlacement::isTiled(wmark))
        return false;
    DragInProgress = false;
    wmark.Position = PositionCustom;
    auto whole = [](double v) {
        return std::isfinite(v) ? int64_t(std::trunc(std::clamp(v, -1e15, 1e15))) : 0;
    };
    wmark.CustomPositionLeft = whole(frame.x());
    wmark.CustomPositionTop = whole(previewHeight - (frame.y() + frame.height()));
    return true;
}
