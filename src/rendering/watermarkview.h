#pragma once
// The placed box of one watermark on the current photo. Its frame is in photo
// pixels with the origin at the photo's lower-left corner and y up. It holds
// one content: a TilingView for tiled or rotated text and logos, otherwise the
// content image (a text box, a prepared logo, a shape or a QR symbol). The
// preview shows these boxes and the compositor draws the very same boxes into
// the output, so placement is computed once.
//
// A view carries a copy of its record (`wmark`) as it was when the view was
// built; views pair with list entries by their index.

#include "document/watermark.h"
#include "rendering/tilingview.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>

class QPainter;

class WatermarkView {
public:
    QRectF frame; // photo pixels, y up
    Watermark wmark;
    bool hidden = false; // disabled watermarks keep a hidden view

    // Plain content: drawn into (0, 0, contentSize) of the frame. Text boxes
    // are drawn at one pixel per unit; every other kind is scaled into that
    // rectangle on both axes.
    QImage contentImage;
    QSizeF contentSize;
    bool scalesContent = true;
    // Tiled or rotated content fills the whole frame.
    std::optional<TilingView> tiling;
    // A text view laid out without its pixels: the frame and box are final,
    // the content is drawn from `deferredText` later (completeTextView).
    bool contentDeferred = false;
    QString deferredText;

    // Dragging in the preview, in the preview image view's coordinates (y up).
    bool DragInProgress = false;
    QPointF DragOrigin;
    QPointF ViewOrigin;

    bool hasContent() const;
    // Draws the content with the frame's lower-left corner at `origin` (y up)
    // on a canvas `canvasHeight` pixels high. Hidden views draw too: skipping
    // disabled watermarks is the caller's decision.
    void drawContent(QPainter &painter, const QPointF &origin, double canvasHeight) const;
    // The content alone in a transparent image of the frame's size, for a
    // preview that shows each box as a picture of its own.
    QImage renderContent() const;

    // Tiled watermarks stay where their tiling puts them.
    void mouseDown(const QPointF &position);
    void mouseDragged(const QPointF &position);
    // Ends a drag: the watermark switches to the custom position at the box's
    // present place. `previewHeight` is the height of the view holding the
    // boxes. Returns whether `wmark` changed.
    bool mouseUp(double previewHeight);
};
