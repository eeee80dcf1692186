/*
 * Draws the watermarks of a full-size photo onto a smaller decode of it. The views stay in
 * full-size coordinates until reducedMarks multiplies their rectangles by the output-to-full ratio
 * and resamples each content image once. drawReducedMarks then paints those finished marks, either
 * on the whole photo or on bands of its rows. A caller checks rendersReduced first, because
 * nothing later in this path rejects an effect or a tiled mark.
 */
#include "rendering/reducedrendering.h"

#include "rendering/compositor.h"
#include "rendering/lanczosresampler.h"
#include "rendering/photocoordinates.h"
#include "rendering/photofilters.h"
#include "rendering/watermarklayout.h"
#include "rendering/watermarkplacement.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Where the full-size rendering puts the view's content, in painter
// coordinates of the full-size photo (see WatermarkView::drawContent).
QRectF fullSizeTarget(const WatermarkView &view, double fullHeight)
{
    const QRectF target = PhotoCoordinates::toPainterRect(
        QRectF(QPointF(view.frame.x(), view.frame.y()), view.contentSize), fullHeight);
    if (view.scalesContent)
        return target;
    // Text boxes are drawn unscaled from whole pixels.
    return QRectF(std::round(target.left()), std::round(target.top()), view.contentImage.width(),
                  view.contentImage.height());
}

} // namespace

bool rendersReduced(const std::optional<PhotoEffects> &effect, const QList<Watermark> &list)
{
    if (effect)
        return false;
    // Disabled records do not count, since reducedMarks skips them, and an empty list passes.
    return std::none_of(list.begin(), list.end(), [](const Watermark &w) {
        return w.IsEnabled && WatermarkPlacement::usesTilingContainer(w);
    });
}

QList<ReducedMark> reducedMarks(const QSize &output, const QSize &fullSize,
                                const QList<Watermark> &list, const QList<WatermarkView> &views)
{
    QList<ReducedMark> marks;
    if (output.isEmpty() || fullSize.isEmpty())
        return marks;
    // Each axis has its own factor because the reduced size is in whole pixels: 4001 x 3000
    // decoded to 1000 x 750 gives about 0.24994 across and 0.25 down.
    const double sx = double(output.width()) / fullSize.width();
    const double sy = double(output.height()) / fullSize.height();
    const QRectF canvas(0, 0, output.width(), output.height());
    auto reduce = [sx, sy](const QRectF &r) {
        return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
    };
    // View i belongs to record i, so both lists must keep the same order; entries past the shorter
    // one are ignored.
    const qsizetype count = std::min(list.size(), views.size());
    for (qsizetype i = 0; i < count; ++i) {
        const WatermarkView &view = views.at(i);
        if (!list.at(i).IsEnabled || !view.hasContent())
            continue;
        QRectF full = view.tiling ? PhotoCoordinates::toPainterRect(view.frame, fullSize.height())
                                  : fullSizeTarget(view, fullSize.height());
        // Testing before the content is rendered spares an off-canvas tiling view its full-size
        // drawing.
        if (!reduce(full).intersects(canvas))
            continue;
        QImage content = view.contentImage;
        if (view.tiling) {
            // A tiling pattern is anchored to full-size pixels, so its area
            // is drawn at full size first (rendersReduced keeps the pipeline
            // from paying for that).
            content = view.renderContent();
            // The position stays, but the size becomes that of the pixels really rendered, so
            // resampling shrinks them by exactly sx and sy.
            full.setSize(QSizeF(content.size()));
        }
        ReducedMark mark;
        mark.image = lanczosPlaced(content, reduce(full), &mark.topLeft);
        if (!mark.image.isNull())
            marks.append(mark);
    }
    return marks;
}

void drawReducedMarks(QImage &band, int top, const QList<ReducedMark> &marks)
{
    const QRect rows(0, top, band.width(), band.height());
    QPainter painter;
    for (const ReducedMark &mark : marks) {
        if (!QRect(mark.topLeft, mark.image.size()).intersects(rows))
            continue;
        // The painter opens at the first mark that reaches these rows, so a band without marks is
        // never painted on.
        if (!painter.isActive()) {
            painter.begin(&band);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        // A mark at y 100 in a band starting at row 128 is drawn at -28, and the painter clips the
        // rows above.
        painter.drawImage(mark.topLeft - QPoint(0, top), mark.image);
    }
}

void addWatermarkToReduced(QImage &output, const QSize &fullSize, const QList<Watermark> &list,
                           const QList<WatermarkView> &views)
{
    if (output.isNull() || views.isEmpty() || fullSize.isEmpty())
        return;
    makeDrawable(output);
    drawReducedMarks(output, 0, reducedMarks(output.size(), fullSize, list, views));
}

QImage renderReducedWatermarkedPhoto(QImage reduced, const QSize &fullSize, int32_t filter,
                                     const QList<Watermark> &list, const MacroContext &context)
{
    if (reduced.isNull() || fullSize.isEmpty())
        return QImage();
    QImage output = filter != 0 ? ApplyFilter(filter, reduced) : std::move(reduced);
    // After a filter this frees the unfiltered pixels before layout; if ApplyFilter returned the
    // same image, it also drops the second reference that would force a copy on painting.
    reduced = QImage();
    const PhotoLayout layout = layoutPlainPhoto(QSizeF(fullSize), list, context);
    addWatermarkToReduced(output, fullSize, list, layout.views);
    return output;
}
