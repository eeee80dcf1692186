/*
 * Unpacks a PhotoJob into the filter, effect and watermarks that the rendering functions take. A
 * photo is drawn either at its own size or already reduced, and reducesBeforeDrawing tells which
 * applies. The QR check draws nothing: it only measures the codes at their output size. No state
 * is kept between calls.
 */
#include "batch/photorenderer.h"

#include "macros/macroexpansion.h"
#include "rendering/compositor.h"
#include "rendering/photoeffectsrenderer.h"
#include "rendering/qrcodeimage.h"
#include "rendering/reducedrendering.h"

#include <utility>

QImage MakeWatermarkImage(QImage photo, const PhotoJob &job, const MacroContext &context)
{
    // The same layout computation as the preview, made for this photo at its
    // full resolution, so nothing depends on what the preview shows.
    return renderWatermarkedPhoto(std::move(photo), job.filterNumber, job.effect, job.watermarks,
                                  context);
}

bool rendersReduced(const PhotoJob &job)
{
    return rendersReduced(job.effect, job.watermarks);
}

bool reducesBeforeDrawing(const PhotoJob &job, const QSize &photo, const QSize &target)
{
    // Equal sizes, or a target larger on either side, give false: 4000x3000 to 2000x1500 can
    // qualify, to 5000x1000 cannot.
    return job.options.ResizeImage && target != photo && target.width() <= photo.width() &&
           target.height() <= photo.height() && rendersReduced(job);
}

QImage MakeReducedWatermarkImage(QImage photo, const QSize &fullSize, const PhotoJob &job,
                                 const MacroContext &context)
{
    // The job's effect is not passed on, so rendersReduced must hold for the job first.
    return renderReducedWatermarkedPhoto(std::move(photo), fullSize, job.filterNumber,
                                         job.watermarks, context);
}

bool hasUnscannableQrCode(const PhotoJob &job, const QSize &photo, const MacroContext &context,
                          double outputScale)
{
    // Watermarks on the border are sized on the bordered photo.
    const int width = job.effect && job.effect->ApplyWatermarkOnBorder
                          ? effectsGeometry(photo, job.effect, false).canvas.width()
                          : photo.width();
    for (const Watermark &w : job.watermarks) {
        if (!w.IsEnabled || w.Type != WatermarkTypeQRCode)
            continue;
        // Macros are expanded first because longer text can need more, hence smaller, modules; 3
        // pixels at outputScale 0.5 are judged as 1.5.
        const QString text = ParseMacros(w.Text.value_or(QString()), context);
        if (qrTooSmallToScan(qrModulePixels(w, text, width) * outputScale))
            return true;
    }
    return false;
}
