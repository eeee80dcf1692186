#pragma once
// HEIC (HEVC, x265) and AVIF (AV1, aom) output through libheif: one primary
// image, no thumbnail, the colour stated as sRGB (nclx: BT.709 primaries,
// sRGB transfer, full-range BT.601 YCbCr), transparency kept as an alpha
// image. The encoders' threads are drawn from the run's core budget.

#include <QImage>
#include <QString>

class QIODevice;

enum class HeifCodec { Hevc, Av1 };

// The libheif quality (0-100) for the run's quality, chosen so that an
// output looks about like the JPEG of the same number at a smaller size:
// 90 gives AVIF 85 and HEIC 55, 100 gives 100, linear in between and below.
int heifQuality(HeifCodec codec, int quality);

bool encodeHeif(QImage image, HeifCodec codec, int quality, QIODevice *device, QString *error);
