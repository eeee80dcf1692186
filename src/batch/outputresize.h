#pragma once
// The pixel size of an output photo, worked out from the photo's own size and
// the resize options of the run.

#include "document/outputoptions.h"

#include <QSize>

// Width and height of the output for a picture of `source` pixels: the
// finished picture, with any border and shadow, so that a longer side, a box
// or a percentage is what the written file measures. A zero or negative
// dimension means no valid size results from the options.
QSize outputTargetSize(const OutputOptions &options, const QSize &source);
