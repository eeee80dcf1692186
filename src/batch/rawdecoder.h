#pragma once
// Develops camera raw photos (DNG, CR2, CR3, NEF, ARW, RAF, ORF, RW2, ...)
// through LibRaw the way the camera meant them: the camera's white balance
// and colour matrix into sRGB, no automatic brightening, turned upright by
// the camera's orientation. The sensor data is always developed, never the
// embedded thumbnail or preview. The declared size is checked before any
// pixel is allocated, and LibRaw's own memory limit is set from it, so a
// header that lies costs no more than an honest photo of the checked size.

#include "batch/photodecoder.h"

#include <QSize>
#include <QString>

// The upright pixel size the raw at `path` develops to at full size, or an
// invalid size (with LibRaw's reason in `error`, when given) when LibRaw
// cannot open it.
QSize rawPixelSize(const QString &path, QString *error = nullptr);

// The raw at `path` developed into sRGB. With `halfSize`, each 2 x 2 block of
// sensor samples becomes one pixel, with the same colours, about four times
// faster: for the preview. `fullSize` is always the full developed size.
DecodedPhoto decodeRawPhoto(const QString &path, bool halfSize = false);
