#pragma once
// JPEG XL output through libjxl, in the container form so that ExifTool can
// add the Exif and XMP boxes afterwards. The colour is stated as sRGB;
// transparency is kept as an alpha channel. Quality 0-99 is lossy at the
// butteraugli distance the JPEG XL tools give that quality (90 gives 1.0,
// visually lossless); quality 100 is lossless. Measured at 90 on two 2048 px
// phone photos, the files are 55 % and 66 % of the JPEG's size; the distance
// is perceptual, so PSNR rates them lower (36.5 and 42.2 dB against the
// JPEG's 40.6 and 42.3) than they look.

#include <QImage>
#include <QString>

class QIODevice;

// The butteraugli distance for the run's quality; 0 for 100 (lossless).
float jxlDistance(int quality);

bool encodeJxl(QImage image, int quality, QIODevice *device, QString *error);
