/*
 * Computes box geometry from a watermark's tiling flags, rotation, position and paddings, without
 * keeping any state. A rotated box is measured first, because both the tiling area and the placed
 * origin depend on its final size. Tiled text and logos take their rectangle from the tiling area,
 * while other boxes get an origin from the position. With y pointing up, bottom paddings add to y
 * and top paddings are subtracted from the photo height.
 */
#include "rendering/watermarkplacement.h"

#include "rendering/imageoperations.h"

#include <cmath>

namespace WatermarkPlacement {

bool isTiled(const Watermark &w)
{
    return w.HorizontalTiling || w.VerticalTiling;
}

// The type test matters even when flags are set: a shape with a rotation or tiling flag still
// returns false and is placed as a plain box.
bool usesTilingContainer(const Watermark &w)
{
    const bool turnsOrTiles = isTiled(w) || w.Rotation != 0;
    return turnsOrTiles && (w.Type == WatermarkTypeText || w.Type == WatermarkTypeImage);
}

QSizeF rotatedBox(const Watermark &w, const QSizeF &box)
{
    return rotatedBoundingSize(box, double(w.Rotation));
}

QRectF tilingArea(const Watermark &w, const QSizeF &box, const QSizeF &photo)
{
    const double W = photo.width(), H = photo.height();
    const double bw = box.width(), bh = box.height();
    const double PL = double(w.PaddingLeft), PT = double(w.PaddingTop);
    const double PR = double(w.PaddingRight), PB = double(w.PaddingBottom);

    // Tiling both ways ignores the position and the box size. A 1000 pixel wide photo with
    // paddings 10 and 20 gives a width of 970.
    if (w.HorizontalTiling && w.VerticalTiling)
        return QRectF(PL, PB, W - PL - PR, H - PT - PB);
    // One row of repeats, as high as the box. Positions other than top centre and centre put it at
    // the bottom padding.
    if (w.HorizontalTiling) {
        double y = PB;
        if (w.Position == PositionTopCenter)
            y = H - bh - PT;
        else if (w.Position == PositionCenter)
            y = (H - bh) / 2 - PT + PB;
        return QRectF(PL, y, W - PR - PL, bh);
    }
    // One column, as wide as the box; positions other than centre and middle right put it at the
    // left padding.
    if (w.VerticalTiling) {
        double x = PL;
        if (w.Position == PositionCenter)
            x = (W - bw) / 2 + PL - PR;
        else if (w.Position == PositionMiddleRight)
            x = W - bw - PR;
        return QRectF(x, PB, bw, H - PT - PB);
    }
    return QRectF(0, 0, bw, bh);
}

QPointF placementOrigin(const Watermark &w, const QSizeF &box, const QSizeF &photo,
                        double previewHeight)
{
    const double W = photo.width(), H = photo.height();
    const double bw = box.width(), bh = box.height();
    const double PL = double(w.PaddingLeft), PT = double(w.PaddingTop);
    const double PR = double(w.PaddingRight), PB = double(w.PaddingBottom);
    const double left = PL, centre = (W - bw) / 2 + PL, right = W - bw - PR;
    const double top = H - bh - PT, middle = (H - bh) / 2 - PT, bottom = PB;

    // An unlisted position keeps these values, the top left corner without paddings.
    double x = 0, y = H - bh;
    switch (w.Position) {
    case PositionTopLeft:
        x = left, y = top;
        break;
    case PositionTopCenter:
        x = centre, y = top;
        break;
    case PositionTopRight:
        x = right, y = top;
        break;
    case PositionMiddleLeft:
        x = left, y = middle;
        break;
    case PositionCenter:
        x = centre, y = middle;
        break;
    case PositionMiddleRight:
        x = right, y = middle;
        break;
    case PositionBottomLeft:
        x = left, y = bottom;
        break;
    case PositionBottomCenter:
        x = centre, y = bottom;
        break;
    case PositionBottomRight:
        x = right, y = bottom;
        break;
    case PositionCustom:
        x = w.CustomPositionLeft > 0 ? double(w.CustomPositionLeft) : 0.0;
        // The custom top is a distance down from the upper edge, so it is flipped: height 800, top
        // 100 and box height 50 give y = 650. Values below 1 put the box against the top.
        y = w.CustomPositionTop >= 1 ? previewHeight - double(w.CustomPositionTop) - bh : H - bh;
        break;
    default:
        break;
    }
    // A box never starts left of or below the photo; it may run past the
    // right or top edge.
    auto whole = [](double v) { return std::isfinite(v) && v > 0 ? std::trunc(v) : 0.0; };
    // Fractions are dropped, so 400.5 becomes 400; negative and non-finite values become 0.
    return QPointF(whole(x), whole(y));
}

} // namespace WatermarkPlacement
