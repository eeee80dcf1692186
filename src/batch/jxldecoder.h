#pragma once
// Decoding of JPEG XL files (bare codestream or ISO BMFF container) through
// libjxl: the first frame, turned upright by the orientation the codestream
// states, converted to sRGB from the colour profile libjxl reports.

#include "batch/photodecoder.h"

#include <QSize>
#include <QString>

// The upright size the codestream declares, or an invalid size.
QSize jxlPixelSize(const QString &path);

// A file that declares more than kMaxPhotoPixels is refused before any pixel
// is decoded; a damaged one fails with libjxl's reason. An animation gives
// its first frame, with a warning.
DecodedPhoto decodeJxlPhoto(const QString &path);
