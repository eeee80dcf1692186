#pragma once
// Decoding of HEIF files (HEIC from phones, AVIF, other HEIF) through
// libheif: the primary image at full size, with the container's rotation,
// mirroring and crop applied as libheif applies them, converted to sRGB. The
// EXIF orientation is not applied on top: the container's transformations
// are what makes these photos upright.

#include "batch/photodecoder.h"

#include <QSize>
#include <QString>

// The upright size of the file's primary image, or an invalid size when
// libheif cannot read the file.
QSize heifPixelSize(const QString &path);

// The primary image, never a thumbnail. A file that declares more than
// kMaxPhotoPixels is refused before any pixel is decoded; a damaged one fails
// with libheif's own reason.
DecodedPhoto decodeHeifPhoto(const QString &path);
