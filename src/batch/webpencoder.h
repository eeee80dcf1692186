#pragma once
// WebP output through libwebp. Quality 0-99 is lossy at libwebp's quality of
// the same number, whose scale was made to look like the JPEG quality of that
// number at a smaller size (measured at 90 on two 2048 px phone photos: 40.9
// and 41.3 dB PSNR against the JPEG's 40.6 and 42.3, at 66 % and 69 % of its
// size); quality 100 is lossless. Transparency is kept.
// WebP has no resolution field of its own: the EXIF added afterwards holds it.

#include <QImage>
#include <QString>

class QIODevice;

// The libwebp lossy quality for the run's quality; 100 or more means lossless.
float webpQuality(int quality);

bool encodeWebp(QImage image, int quality, QIODevice *device, QString *error);
