#include "batch/photorenderer.h"

#include "rendering/photoeffectsrenderer.h"
#include "rendering/photofilters.h"

QImage MakeWatermarkImage(const QImage &photo, const PhotoJob &job, const MacroContext &context)
{
    Q_UNUSED(context);
    const QImage filtered = job.filterNumber != 0 ? ApplyFilter(job.filterNumber, photo) : photo;
    QRectF imageRect;
    QRectF borderRect;
    QImage result = imagewithEffects(filtered, job.effect, &imageRect, &borderRect, true);
    return result;
}
