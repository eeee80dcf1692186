#pragma once
// The pixel size of an output photo, worked out from the photo's own size and
// the resize options of the run.

#include "document/outputoptions.h"

#include <QSize>

// Width and height of the output for a photo of `source` pixels. A zero or
// negative dimension means no valid size results from the options.
QSize outputTargetSize(const OutputOptions &options, const QSize &source);

// The size a rendered image of `rendered` pixels is written at, for a photo of
// `source` pixels whose target is `target` (outputTargetSize). A border or a
// shadow grows the canvas beyond the photo; that image is never distorted:
// with resizing off it keeps its own size, with resizing on it is scaled by
// one factor to fit inside the target. A rendered image of the photo's own
// size takes the target as it is.
QSize renderedOutputSize(const OutputOptions &options, const QSize &source, const QSize &target,
                         const QSize &rendered);
