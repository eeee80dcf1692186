#pragma once
// Decoding of WebP files through libwebp, still or animated (the first
// frame, with a warning), converted to sRGB from an embedded ICC profile.

#include "batch/photodecoder.h"

#include <QSize>
#include <QString>

// The size the bitstream declares (the canvas of an animation), or an
// invalid size.
QSize webpPixelSize(const QString &path);

// A file that declares more than kMaxPhotoPixels is refused before any pixel
// is decoded; a damaged one fails with libwebp's status.
DecodedPhoto decodeWebpPhoto(const QString &path);
