#pragma once
// Decoding of source photos for the batch: the header is read first, so a
// file that declares more pixels than the batch accepts is refused before any
// pixel is allocated; EXIF orientation is applied and the pixels are sRGB.

#include <QImage>
#include <QSize>
#include <QString>
#include <cstdint>

// Largest photo the batch decodes, in pixels.
constexpr int64_t kMaxPhotoPixels = int64_t(200) * 1000 * 1000;

struct DecodedPhoto {
    QImage image;  // upright, sRGB, Format_RGB32 or Format_ARGB32_Premultiplied
    QString error; // set when `image` is null
    // The upright size at full resolution: larger than `image` when the photo
    // was decoded reduced.
    QSize fullSize;
    // Set when the photo was decoded but not all of it is used (the first
    // frame of an animation): told on the entry, the photo is still written.
    QString warning;
};

// The upright pixel size that the file's header declares, or an invalid size.
QSize photoPixelSize(const QString &path);

// Fails, with the decoder's reason, for a photo whose data is damaged: one
// that runs out or holds codes the decoder would fill in with grey.
// With a `reduction` of 2, 4 or 8, a JPEG that the DCT can scale is decoded
// at that fraction of its size (each side rounded up); every other photo
// comes at full size.
DecodedPhoto decodePhoto(const QString &path, int reduction = 1);

// The largest DCT reduction (1, 2, 4 or 8) that leaves a photo of `photo`
// pixels at least `smallest` in both directions.
int jpegReductionFor(const QSize &photo, const QSize &smallest);

// The error text of a photo the decoder found damaged, for `reason`.
QString damagedPhotoError(const QString &reason);

// The error text of a photo whose header declares `declared` pixels, more
// than kMaxPhotoPixels.
QString tooLargePhotoError(const QSize &declared);

// Whether decodePhoto(path) gives exactly the pixels decodeJpegDirect(path)
// gives, when that succeeds: a JPEG within the size limit, with no
// orientation to apply and no colour conversion to make. `size` gets its
// pixel size.
bool decodesAsStoredJpeg(const QString &path, QSize *size);
