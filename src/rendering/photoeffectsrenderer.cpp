#include "rendering/photoeffectsrenderer.h"

#include "rendering/borderedphoto.h"
#include "rendering/canvaslimits.h"
#include "rendering/dropshadow.h"
#include "rendering/rowbands.h"
#include "rendering/shadowgeometry.h"

#include <QColorSpace>
#include <algorithm>

namespace {

bool hasBorder(const PhotoEffects &e)
{
    return e.TopThickness > 0 || e.LeftThickness > 0 || e.RightThickness > 0 ||
           e.BottomThickness > 0;
}

// The photo on its border canvas; without a border drawn, the photo alone (its
// thicknesses, all 0 or less, then neither shrink it nor move it).
BorderedPhoto borderedPhoto(const QImage &photo, const PhotoEffects &e)
{
    if (!hasBorder(e))
        return BorderedPhoto(photo);
    return BorderedPhoto(photo, e.LeftThickness, e.TopThickness, e.RightThickness,
                         e.BottomThickness, e.BorderColor);
}

QImage render(const BorderedPhoto &bordered)
{
    if (!canvasSizeAllowed(bordered.width(), bordered.height()))
        return QImage();
    QImage out(int(bordered.width()), int(bordered.height()), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return QImage();
    out.setDotsPerMeterX(bordered.photo().dotsPerMeterX());
    out.setDotsPerMeterY(bordered.photo().dotsPerMeterY());
    out.setColorSpace(bordered.photo().colorSpace());
    forEachRowBand(out.height(), out.width(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            bordered.row(y, 0, out.width(), reinterpret_cast<QRgb *>(out.scanLine(y)));
    });
    return out;
}

void setRects(QRectF *imageRect, const QRectF &image, QRectF *borderRect, const QRectF &border)
{
    if (imageRect)
        *imageRect = image;
    if (borderRect)
        *borderRect = border;
}

} // namespace

QImage ImagewithBorderEffect(const QImage &photo, const PhotoEffects &effect)
{
    if (photo.isNull())
        return QImage();
    return render(BorderedPhoto(photo, effect.LeftThickness, effect.TopThickness,
                                effect.RightThickness, effect.BottomThickness, effect.BorderColor));
}

QImage imagewithEffects(const QImage &photo, const std::optional<PhotoEffects> &effect,
                        QRectF *imageRect, QRectF *borderRect, bool withShadow)
{
    const QRectF whole(0, 0, photo.width(), photo.height());
    if (!effect || photo.isNull()) {
        setRects(imageRect, whole, borderRect, whole);
        return photo;
    }

    const bool bordered = hasBorder(*effect);
    const BorderedPhoto base = borderedPhoto(photo, *effect);
    const bool shadowed = withShadow && effect->EnableShadow;
    QImage result;
    QPoint at(0, 0); // lower-left corner of the bordered photo, y up
    if (shadowed) {
        const ShadowGeometry g = shadowGeometry(*effect);
        const QSize canvas(int(base.width()) + g.extra.width(),
                           int(base.height()) + g.extra.height());
        // Top-left positions on the canvas, from the y-up table.
        const QPoint imageAt(g.photoAt.x(), canvas.height() - g.photoAt.y() - int(base.height()));
        const QPoint shadowAt(imageAt.x() + g.offset.x(), imageAt.y() - g.offset.y());
        const double sigma = std::max<int64_t>(0, g.blurRadius) / 2.0;
        if (canvasSizeAllowed(base.width(), base.height()))
            result = drawWithShadow(base, canvas, imageAt, shadowAt, effect->ShadowColor, sigma);
        at = g.photoAt;
    } else {
        result = bordered ? render(base) : photo;
    }
    if (result.isNull()) {
        setRects(imageRect, QRectF(), borderRect, QRectF());
        return QImage();
    }

    const int64_t left = bordered ? effect->LeftThickness : 0;
    const int64_t top = bordered ? effect->TopThickness : 0;
    const int64_t right = bordered ? effect->RightThickness : 0;
    const int64_t bottom = bordered ? effect->BottomThickness : 0;
    const qreal bw = qreal(base.width()), bh = qreal(base.height());
    setRects(imageRect,
             QRectF(at.x() + left, at.y() + bottom, bw - left - right, bh - top - bottom),
             borderRect, QRectF(at.x(), at.y(), bw, bh));
    return result;
}
