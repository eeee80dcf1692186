#pragma once
// WebP output through libwebp. Quality 0-99 is lossy at libwebp's quality of
// the same number, whose scale was made to look like the JPEG quality of that
// number at a smaller size; quality 100 is lossless. Transparency is kept.
// WebP has no resolution field of its own: the EXIF added afterwards holds it.

#include <QImage>
#include <QString>

class QIODevice;

// The libwebp lossy quality for the run's quality; 100 or more means lossless.
float webpQuality(int quality);

bool encodeWebp(QImage image, int quality, QIODevice *device, QString *error);
