#include "batch/photorenderer.h"

#include "rendering/compositor.h"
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

QImage MakeReducedWatermarkImage(QImage photo, const QSize &fullSize, const PhotoJob &job,
                                 const MacroContext &context)
{
    return renderReducedWatermarkedPhoto(std::move(photo), fullSize, job.filterNumber,
                                         job.watermarks, context);
}
