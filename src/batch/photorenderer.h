#pragma once
// The rendering step of the batch: the photo with its filter, border and
// shadow, and every enabled watermark of the job drawn on it, at the photo's
// own pixel size plus any border.

#include "batch/photojob.h"
#include "macros/macroexpansion.h"

#include <QImage>

// `photo` is drawn on in place when moved in unshared.
QImage MakeWatermarkImage(QImage photo, const PhotoJob &job, const MacroContext &context);

// Whether MakeReducedWatermarkImage renders `job` as MakeWatermarkImage
// would, only smaller.
bool rendersReduced(const PhotoJob &job);
// Whether a photo of `photo` pixels written at `target` is scaled before its
// watermarks are drawn (see MakeReducedWatermarkImage): a reduction of a job
// whose watermarks can be drawn reduced.
bool reducesBeforeDrawing(const PhotoJob &job, const QSize &photo, const QSize &target);
// The rendering of a photo of `fullSize` pixels from `photo`, the same photo
// at a smaller size: the watermarks are placed and sized as on the full-size
// photo and reduced with it.
QImage MakeReducedWatermarkImage(QImage photo, const QSize &fullSize, const PhotoJob &job,
                                 const MacroContext &context);

// Whether an enabled QR code watermark of `job`, on the photo of `photo`
// pixels laid out as MakeWatermarkImage lays it out, gets modules too small to
// scan once the rendering is scaled by `outputScale` into the output.
bool hasUnscannableQrCode(const PhotoJob &job, const QSize &photo, const MacroContext &context,
                          double outputScale);
