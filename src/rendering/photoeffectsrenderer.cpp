/*
 * Draws a photo's border and drop shadow and reports where the photo ends up. `effectsGeometry`
 * works out sizes and rectangles without touching pixels, and `imagewithEffects` relies on it to
 * decide whether anything can be drawn before choosing between the shadow compositor, the plain
 * border renderer and the untouched photo. Both take their border and shadow decisions from the
 * same tests, so a change to one has to be matched in the other or the rectangles stop fitting the
 * image.
 */
#include "rendering/photoeffectsrenderer.h"

#include "rendering/borderedphoto.h"
#include "rendering/canvaslimits.h"
#include "rendering/dropshadow.h"
#include "rendering/rowbands.h"
#include "rendering/shadowgeometry.h"

#include <QColorSpace>
#include <algorithm>

namespace {

// One positive side is enough to turn the border on, and negative sides then take effect as well.
// With left 10 and top -5 the canvas grows on the left and loses 5 rows at the top.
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
    // Has to come before the casts to int below, as the sizes are computed in 64 bits.
    if (!canvasSizeAllowed(bordered.width(), bordered.height()))
        return QImage();
    QImage out(int(bordered.width()), int(bordered.height()), QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return QImage();
    // A new QImage doesn't inherit the photo's resolution or colour space.
    out.setDotsPerMeterX(bordered.photo().dotsPerMeterX());
    out.setDotsPerMeterY(bordered.photo().dotsPerMeterY());
    out.setColorSpace(bordered.photo().colorSpace());
    // Each band writes only its own rows, so bands can run side by side on the one image.
    forEachRowBand(out.height(), out.width(), [&](int first, int end) {
        for (int y = first; y < end; ++y)
            bordered.row(y, 0, out.width(), reinterpret_cast<QRgb *>(out.scanLine(y)));
    });
    return out;
}

// Either pointer may be null when the caller doesn't want that rectangle.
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
    // Skips the `hasBorder` test, so thicknesses that are all negative still shrink the photo
    // here, while `imagewithEffects` ignores them.
    return render(BorderedPhoto(photo, effect.LeftThickness, effect.TopThickness,
                                effect.RightThickness, effect.BottomThickness, effect.BorderColor));
}

EffectsGeometry effectsGeometry(const QSize &photo, const std::optional<PhotoEffects> &effect,
                                bool withShadow)
{
    EffectsGeometry g;
    const QRectF whole(0, 0, photo.width(), photo.height());
    if (!effect || photo.isEmpty()) {
        g.canvas = photo;
        g.imageRect = g.borderRect = whole;
        return g;
    }
    const bool bordered = hasBorder(*effect);
    const auto [bw, bh] =
        bordered ? BorderedPhoto::canvasSize(photo, effect->LeftThickness, effect->TopThickness,
                                             effect->RightThickness, effect->BottomThickness)
                 : std::pair<int64_t, int64_t>(photo.width(), photo.height());
    // Without a border or shadow the photo is returned as it is and no canvas is allocated, so the
    // limit doesn't apply.
    const bool allowed = !bordered || canvasSizeAllowed(bw, bh);
    QPoint at(0, 0); // lower-left corner of the bordered photo, y up
    if (withShadow && effect->EnableShadow) {
        const ShadowGeometry s = shadowGeometry(*effect);
        // The shadow's margin can push a bordered photo that fits past the
        // limit, which drawWithShadow refuses as well.
        const int64_t cw = bw + s.extra.width(), ch = bh + s.extra.height();
        if (canvasSizeAllowed(bw, bh) && canvasSizeAllowed(cw, ch))
            g.canvas = QSize(int(cw), int(ch));
        at = s.photoAt;
    } else if (allowed) {
        g.canvas = QSize(int(bw), int(bh));
    }
    // The canvas is still empty when a size was refused. Callers then get an invalid size and null
    // rectangles, whichever check failed.
    if (g.canvas.isEmpty()) {
        g.canvas = QSize();
        return g;
    }
    const int64_t left = bordered ? effect->LeftThickness : 0;
    const int64_t top = bordered ? effect->TopThickness : 0;
    const int64_t right = bordered ? effect->RightThickness : 0;
    const int64_t bottom = bordered ? effect->BottomThickness : 0;
    // A 400 x 300 photo with left and right 10, top 20 and bottom 30 has a 420 x 350 canvas
    // without a shadow, and the photo lies at (10, 30). The bottom thickness sets y because y
    // grows upward. A negative left thickness gives a negative x, as the cropped part lies outside
    // the canvas.
    g.imageRect =
        QRectF(at.x() + left, at.y() + bottom, qreal(bw) - left - right, qreal(bh) - top - bottom);
    g.borderRect = QRectF(at.x(), at.y(), qreal(bw), qreal(bh));
    return g;
}

QImage imagewithEffects(const QImage &photo, const std::optional<PhotoEffects> &effect,
                        QRectF *imageRect, QRectF *borderRect, bool withShadow)
{
    const QRectF whole(0, 0, photo.width(), photo.height());
    if (!effect || photo.isNull()) {
        setRects(imageRect, whole, borderRect, whole);
        return photo;
    }

    const EffectsGeometry g = effectsGeometry(photo.size(), effect, withShadow);
    const BorderedPhoto base = borderedPhoto(photo, *effect);
    QImage result;
    if (g.canvas.isEmpty()) {
        // Too large a canvas: nothing is drawn.
    } else if (withShadow && effect->EnableShadow) {
        const ShadowGeometry s = shadowGeometry(*effect);
        // Top-left positions on the canvas, from the y-up rectangles.
        const QPoint imageAt(int(g.borderRect.x()),
                             g.canvas.height() - int(g.borderRect.y()) - int(base.height()));
        // The shadow offset is y up, so its y is subtracted: on a 370 pixel high canvas, a 350
        // pixel high bordered photo at y 15 starts at row 5, and an offset of -8 moves the shadow
        // down to row 13.
        const QPoint shadowAt(imageAt.x() + s.offset.x(), imageAt.y() - s.offset.y());
        // Sigma is half the blur radius, so 10 gives 5.0; a negative radius counts as no blur.
        const double sigma = std::max<int64_t>(0, s.blurRadius) / 2.0;
        result = drawWithShadow(base, g.canvas, imageAt, shadowAt, effect->ShadowColor, sigma);
    } else {
        result = hasBorder(*effect) ? render(base) : photo;
    }
    // Catches the refused canvas as well as a failed drawing, and clears the rectangles so that
    // they don't describe an image that isn't there.
    if (result.isNull()) {
        setRects(imageRect, QRectF(), borderRect, QRectF());
        return QImage();
    }
    setRects(imageRect, g.imageRect, borderRect, g.borderRect);
    return result;
}
