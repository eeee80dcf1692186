/*
 * Draws laid-out watermarks onto a photo, whole, in part or scaled down. renderWatermarkedPhoto
 * runs the full chain: filter, layout, border and shadow, then watermarks. Bands and regions of a
 * photo go through their own entry points, while the preview first builds a scaledBackground and
 * then passes its full-size geometry to addWatermarkScaled. Every route ends in drawViews with
 * views in full-size coordinates; the painter's transform alone fits them to the image at hand.
 */
#include "rendering/compositor.h"

#include "rendering/photoeffectsrenderer.h"
#include "rendering/photofilters.h"
#include "rendering/watermarklayout.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// `height` is that of the whole composition, even when the painter's image is a band or a scaled
// copy, because the views are placed against it. Should the lists differ in length, the surplus
// entries are ignored.
void drawViews(QPainter &painter, int height, const QPointF &shift, const QList<Watermark> &list,
               const QList<WatermarkView> &views)
{
    const qsizetype count = std::min(list.size(), views.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (!list.at(i).IsEnabled)
            continue;
        const WatermarkView &view = views.at(i);
        view.drawContent(painter, QPointF(view.frame.x(), view.frame.y()) + shift, height);
    }
}

QPointF viewShift(const std::optional<PhotoEffects> &effect, const QRectF &imageRect,
                  const QRectF &borderRect)
{
    if (!effect)
        return QPointF(0, 0);
    const QRectF &reference = effect->ApplyWatermarkOnBorder ? borderRect : imageRect;
    return QPointF(reference.x(), reference.y());
}

// A length of the effect at `scale`; one that was there stays at least a pixel.
int64_t scaledLength(int64_t length, double scale)
{
    // At scale 0.1 a length of 3 rounds to 0 and is raised to 1, and -3 becomes -1, so a thin
    // border stays visible and keeps its sign. A length of 0 stays 0, so no border appears where
    // there was none.
    const auto scaled = int64_t(std::llround(double(length) * scale));
    if (length > 0)
        return std::max<int64_t>(1, scaled);
    return length < 0 ? std::min<int64_t>(-1, scaled) : 0;
}

} // namespace

void makeDrawable(QImage &image)
{
    // RGB32 words are 0xffRRGGBB, which already are opaque premultiplied
    // pixels: relabelling them spares a pass over the whole photo that would
    // only set bits that are set.
    if (image.format() == QImage::Format_RGB32)
        image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    else if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
}

void addWatermarkTo(QImage &output, const std::optional<PhotoEffects> &effect,
                    const QRectF &imageRect, const QRectF &borderRect, const QList<Watermark> &list,
                    const QList<WatermarkView> &views)
{
    if (output.isNull() || views.isEmpty())
        return;
    // Must come before the painter opens, as it may change the image's format and buffer.
    makeDrawable(output);
    QPainter painter(&output);
    drawViews(painter, output.height(), viewShift(effect, imageRect, borderRect), list, views);
}

void addWatermarkToBand(QImage &band, int top, int photoHeight, const QList<Watermark> &list,
                        const QList<WatermarkView> &views)
{
    // A band in another format is left undrawn rather than converted, so the caller has to supply
    // premultiplied ARGB.
    if (band.isNull() || views.isEmpty() || band.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    QPainter painter(&band);
    // Moves photo row `top` to band row 0: with `top` at 512, photo row 520 lands on band row 8.
    // Whatever falls outside the band is clipped by the painter.
    painter.translate(0, -top);
    drawViews(painter, photoHeight, QPointF(0, 0), list, views);
}

void addWatermarkToRegion(QImage &region, const QPoint &topLeft, int photoHeight,
                          const QList<Watermark> &list, const QList<WatermarkView> &views)
{
    if (region.isNull() || views.isEmpty() ||
        region.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    QPainter painter(&region);
    // With the corner at (100, 40), photo pixel (130, 50) lands at (30, 10) of the region.
    painter.translate(-topLeft);
    drawViews(painter, photoHeight, QPointF(0, 0), list, views);
}

QImage renderWatermarkedPhoto(QImage decoded, int32_t filter,
                              const std::optional<PhotoEffects> &effect,
                              const QList<Watermark> &list, const MacroContext &context)
{
    if (decoded.isNull())
        return QImage();
    // Filter 0 means none: the photo is moved through, which keeps it unshared.
    QImage filtered = filter != 0 ? ApplyFilter(filter, decoded) : std::move(decoded);
    // Drops this function's hold on the unfiltered pixels before the output is made, so it does
    // not keep them in memory beside the filtered ones.
    decoded = QImage();
    // The views need only the photo's size; letting go of `filtered` once
    // the output exists leaves a photo handed over by the caller unshared, so
    // the watermarks are drawn on it without a full-size copy.
    const PhotoLayout layout = layoutSizedPhoto(filtered.size(), effect, list, context);
    QRectF imageRect, borderRect;
    QImage output = imagewithEffects(filtered, effect, &imageRect, &borderRect, true);
    filtered = QImage();
    addWatermarkTo(output, effect, imageRect, borderRect, list, layout.views);
    return output;
}

ScaledBackground scaledBackground(const QImage &photo, const QSize &fullPhoto, double scale,
                                  const std::optional<PhotoEffects> &effect)
{
    ScaledBackground result;
    // Written as a negation so that a NaN scale is refused too.
    if (photo.isNull() || fullPhoto.isEmpty() || !(scale > 0))
        return result;
    // Taken from the unscaled effect and photo size, because the views were laid out in that
    // space.
    result.full = effectsGeometry(fullPhoto, effect, true);
    // Thicknesses can leave no canvas; the image then stays null and addWatermarkScaled draws
    // nothing for this geometry.
    if (result.full.canvas.isEmpty())
        return result;
    // Derived from the full photo, not from the decoded one, whose resolution may be anything:
    // 6000 x 4000 at 0.1 gives 600 x 400 either way. The lower bound of 1 keeps a very narrow
    // photo from vanishing.
    const QSize size(std::max(1, int(std::lround(fullPhoto.width() * scale))),
                     std::max(1, int(std::lround(fullPhoto.height() * scale))));
    const QImage scaled = photo.size() == size
                              ? photo
                              : photo.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A copy, so fields that are not lengths carry over unchanged and each length is scaled from
    // the caller's original.
    std::optional<PhotoEffects> small = effect;
    if (small) {
        small->LeftThickness = scaledLength(effect->LeftThickness, scale);
        small->TopThickness = scaledLength(effect->TopThickness, scale);
        small->RightThickness = scaledLength(effect->RightThickness, scale);
        small->BottomThickness = scaledLength(effect->BottomThickness, scale);
        small->BlurRadius = scaledLength(effect->BlurRadius, scale);
        small->Distance = scaledLength(effect->Distance, scale);
    }
    // The scaled rectangles are not asked for, since watermarks are placed through `full`.
    result.image = imagewithEffects(scaled, small, nullptr, nullptr, true);
    return result;
}

void addWatermarkScaled(QImage &picture, const EffectsGeometry &full,
                        const std::optional<PhotoEffects> &effect, const QList<Watermark> &list,
                        const QList<WatermarkView> &views, const QPoint &offset, QSize scaledSize)
{
    if (picture.isNull() || views.isEmpty() || full.canvas.isEmpty())
        return;
    if (scaledSize.isEmpty())
        scaledSize = picture.size();
    makeDrawable(picture);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Translating before scaling keeps `offset` in scaled pixels. With a canvas 6000 wide, a
    // scaled width of 600 and an offset of 200, x = 3000 lands at 300 - 200 = 100.
    painter.translate(-offset);
    // Each axis gets its own ratio, measured from the real sizes: rounding and the one-pixel
    // minimum for lengths can make the background differ slightly from the canvas times the scale.
    painter.scale(double(scaledSize.width()) / full.canvas.width(),
                  double(scaledSize.height()) / full.canvas.height());
    drawViews(painter, full.canvas.height(), viewShift(effect, full.imageRect, full.borderRect),
              list, views);
}
