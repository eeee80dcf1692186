#include "rendering/photoeffectsrenderer.h"

#include "rendering/canvaslimits.h"
#include "rendering/dropshadow.h"
#include "rendering/premultipliedpixel.h"
#include "rendering/rowbands.h"
#include "rendering/shadowgeometry.h"

#include <QColorSpace>
#include <algorithm>

namespace {

struct Thickness {
    int64_t left = 0, top = 0, right = 0, bottom = 0;
};

Thickness thicknessOf(const PhotoEffects &e)
{
    return {e.LeftThickness, e.TopThickness, e.RightThickness, e.BottomThickness};
}

bool hasBorder(const PhotoEffects &e)
{
    return e.TopThickness > 0 || e.LeftThickness > 0 || e.RightThickness > 0 ||
           e.BottomThickness > 0;
}

// A thickness far beyond any canvas is as good as its bound and keeps the
// size sums from overflowing.
int64_t bounded(int64_t v)
{
    return std::clamp<int64_t>(v, -(int64_t(1) << 32), int64_t(1) << 32);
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
    const int64_t left = bounded(effect.LeftThickness), top = bounded(effect.TopThickness);
    const int64_t width = photo.width() + left + bounded(effect.RightThickness);
    const int64_t height = photo.height() + top + bounded(effect.BottomThickness);
    if (!canvasSizeAllowed(width, height))
        return QImage();
    const QImage source = photo.format() == QImage::Format_ARGB32_Premultiplied ||
                                  photo.format() == QImage::Format_RGB32
                              ? photo
                              : photo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || out.isNull())
        return QImage();
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    out.setColorSpace(source.colorSpace());

    const QColor color = effect.BorderColor.isValid() ? effect.BorderColor.toRgb() : Qt::black;
    const QRgb border = qPremultiply(color.rgba());
    const bool sourceHasAlpha = source.format() != QImage::Format_RGB32;
    // Columns of the canvas the photo covers; a negative thickness cuts the photo.
    const int x0 = int(std::clamp<int64_t>(left, 0, width));
    const int x1 = int(std::clamp<int64_t>(left + source.width(), 0, width));
    forEachRowBand(out.height(), out.width(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            const int64_t sy = y - top;
            if (sy < 0 || sy >= source.height() || x0 >= x1) {
                std::fill_n(line, out.width(), border);
                continue;
            }
            std::fill(line, line + x0, border);
            std::fill(line + x1, line + out.width(), border);
            const QRgb *src =
                reinterpret_cast<const QRgb *>(source.constScanLine(int(sy))) + (x0 - left);
            for (int x = x0; x < x1; ++x)
                line[x] =
                    sourceHasAlpha ? sourceOver(src[x - x0], border) : (src[x - x0] | 0xff000000u);
        }
    });
    return out;
}

QImage imagewithEffects(const QImage &photo, const std::optional<PhotoEffects> &effect,
                        QRectF *imageRect, QRectF *borderRect, bool withShadow)
{
    const QRectF whole(0, 0, photo.width(), photo.height());
    if (!effect || photo.isNull()) {
        setRects(imageRect, whole, borderRect, whole);
        return photo;
    }

    // Without a border drawn the photo is its own bordered image, so the
    // thicknesses (all 0 or less) must not move the image rectangle.
    const bool bordered = hasBorder(*effect);
    const Thickness t = bordered ? thicknessOf(*effect) : Thickness{};
    const QImage base = bordered ? ImagewithBorderEffect(photo, *effect) : photo;
    if (base.isNull()) {
        setRects(imageRect, QRectF(), borderRect, QRectF());
        return QImage();
    }

    QImage result = base;
    QPoint at(0, 0); // lower-left corner of the bordered photo, y up
    if (withShadow && effect->EnableShadow) {
        const ShadowGeometry g = shadowGeometry(*effect);
        const QSize canvas = base.size() + g.extra;
        // Top-left positions on the canvas, from the y-up table.
        const QPoint imageAt(g.photoAt.x(), canvas.height() - g.photoAt.y() - base.height());
        const QPoint shadowAt(imageAt.x() + g.offset.x(), imageAt.y() - g.offset.y());
        const double sigma = std::max<int64_t>(0, g.blurRadius) / 2.0;
        result = drawWithShadow(base, canvas, imageAt, shadowAt, effect->ShadowColor, sigma);
        if (result.isNull()) {
            setRects(imageRect, QRectF(), borderRect, QRectF());
            return QImage();
        }
        at = g.photoAt;
    }

    const QRectF borderArea(at.x(), at.y(), base.width(), base.height());
    const QRectF imageArea(at.x() + t.left, at.y() + t.bottom, base.width() - t.left - t.right,
                           base.height() - t.top - t.bottom);
    setRects(imageRect, imageArea, borderRect, borderArea);
    return result;
}
