#include "rendering/compositor.h"

#include "rendering/photoeffectsrenderer.h"
#include "rendering/photofilters.h"
#include "rendering/watermarklayout.h"

#include <QPainter>
#include <algorithm>
#include <utility>

namespace {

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

} // namespace

void addWatermarkTo(QImage &output, const std::optional<PhotoEffects> &effect,
                    const QRectF &imageRect, const QRectF &borderRect, const QList<Watermark> &list,
                    const QList<WatermarkView> &views)
{
    if (output.isNull() || views.isEmpty())
        return;
    // RGB32 words are 0xffRRGGBB, which already are opaque premultiplied
    // pixels: relabelling them spares a pass over the whole photo that would
    // only set bits that are set.
    if (output.format() == QImage::Format_RGB32)
        output.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
    else if (output.format() != QImage::Format_ARGB32_Premultiplied)
        output.convertTo(QImage::Format_ARGB32_Premultiplied);

    QPointF shift(0, 0);
    if (effect) {
        const QRectF &reference = effect->ApplyWatermarkOnBorder ? borderRect : imageRect;
        shift = QPointF(reference.x(), reference.y());
    }
    QPainter painter(&output);
    drawViews(painter, output.height(), shift, list, views);
}

void addWatermarkToBand(QImage &band, int top, int photoHeight, const QList<Watermark> &list,
                        const QList<WatermarkView> &views)
{
    if (band.isNull() || views.isEmpty() || band.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    QPainter painter(&band);
    painter.translate(0, -top);
    drawViews(painter, photoHeight, QPointF(0, 0), list, views);
}

QImage renderWatermarkedPhoto(QImage decoded, int32_t filter,
                              const std::optional<PhotoEffects> &effect,
                              const QList<Watermark> &list, const MacroContext &context)
{
    if (decoded.isNull())
        return QImage();
    QImage filtered = filter != 0 ? ApplyFilter(filter, decoded) : std::move(decoded);
    decoded = QImage();
    // The views need only the layout's size; letting go of its image (and of
    // `filtered` once the output exists) leaves a photo handed over by the
    // caller unshared, so the watermarks are drawn on it without a
    // full-size copy.
    PhotoLayout layout = layoutFilteredPhoto(filtered, effect, list, context);
    layout.image = QImage();
    QRectF imageRect, borderRect;
    QImage output = imagewithEffects(filtered, effect, &imageRect, &borderRect, true);
    filtered = QImage();
    addWatermarkTo(output, effect, imageRect, borderRect, list, layout.views);
    return output;
}
