#pragma once
// The rendering step of the batch: the photo with its filter, border and
// shadow, and every enabled watermark of the job drawn on it, at the photo's
// own pixel size plus any border.

#include "batch/photojob.h"
#include "macros/macroexpansion.h"

#include <QImage>

// `photo` is drawn on in place when moved in unshared.
QImage MakeWatermarkImage(QImage photo, const PhotoJob &job, const MacroContext &context);
