/*
 * Finds the turn that brings a photo upright and applies it to pixels. uprightTransformation asks
 * jpegExifOrientation, which walks the file's segments to the first EXIF block and has
 * orientationInTiff search it; transformationFor then maps the number to Qt's flags. A result of 0
 * means no usable value at every step and leads back to the reader's own answer. oriented applies
 * such flags to an image already decoded.
 */
#include "macros/photoorientation.h"

#include "macros/jpegsegments.h"

#include <QFile>
#include <QImageReader>
#include <QTransform>

namespace {

constexpr uchar kApp1 = 0xe1;
// The length is given because the header ends in two NULs, which a plain literal would lose,
// leaving them in front of the TIFF block.
const QByteArray kExifHeader("Exif\0\0", 6);

// Checks no bounds, so callers must know that `bytes` (at most 4) are there. The bytes 12 01 read
// little-endian give 0x01 << 8 | 0x12 = 0x0112.
uint readUnsigned(const uchar *p, int bytes, bool bigEndian)
{
    uint value = 0;
    for (int i = 0; i < bytes; ++i)
        value |= uint(p[bigEndian ? i : bytes - 1 - i]) << (8 * (bytes - 1 - i));
    return value;
}

// The Orientation entry of IFD0 in a TIFF block, or 0.
int orientationInTiff(const QByteArray &tiff)
{
    const auto *data = reinterpret_cast<const uchar *>(tiff.constData());
    const qsizetype size = tiff.size();
    if (size < 8)
        return 0;
    bool bigEndian = false;
    if (tiff.startsWith(QByteArray("MM\0*", 4)))
        bigEndian = true;
    else if (!tiff.startsWith(QByteArray("II*\0", 4)))
        return 0;
    // Kept in 64 bits, so an offset near 2^32 cannot wrap in the sums below and slip past the size
    // checks.
    const qint64 ifd = readUnsigned(data + 4, 4, bigEndian);
    if (ifd + 2 > size)
        return 0;
    const int entries = int(readUnsigned(data + ifd, 2, bigEndian));
    for (int i = 0; i < entries; ++i) {
        // A 2-byte count precedes the 12-byte entries: with the directory at 8, entry 1 starts at
        // 8 + 2 + 12 = 22. Checking each entry separately lets a truncated table still give an
        // orientation that stands before the cut.
        const qint64 entry = ifd + 2 + 12 * qint64(i);
        if (entry + 12 > size)
            return 0;
        if (readUnsigned(data + entry, 2, bigEndian) != 0x0112)
            continue;
        // A SHORT, stored in the first two bytes of the value field.
        if (readUnsigned(data + entry + 2, 2, bigEndian) != 3)
            return 0;
        const uint value = readUnsigned(data + entry + 8, 2, bigEndian);
        return value >= 1 && value <= 8 ? int(value) : 0;
    }
    return 0;
}

} // namespace

int jpegExifOrientation(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    JpegSegments segments(file);
    while (segments.next()) {
        if (segments.code() != kApp1)
            continue;
        const QByteArray payload = segments.payload();
        // APP1 also carries XMP, so a segment without the EXIF header is passed over. The first
        // EXIF segment decides, even when it yields 0.
        if (payload.startsWith(kExifHeader))
            return orientationInTiff(payload.mid(kExifHeader.size()));
    }
    return 0;
}

QImageIOHandler::Transformations transformationFor(int orientation)
{
    switch (orientation) {
    case 2:
        return QImageIOHandler::TransformationMirror;
    case 3:
        return QImageIOHandler::TransformationRotate180;
    case 4:
        return QImageIOHandler::TransformationFlip;
    case 5:
        return QImageIOHandler::TransformationFlipAndRotate90;
    case 6:
        return QImageIOHandler::TransformationRotate90;
    case 7:
        return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8:
        return QImageIOHandler::TransformationRotate270;
    default:
        return QImageIOHandler::TransformationNone;
    }
}

QImageIOHandler::Transformations uprightTransformation(QImageReader &reader)
{
    if (reader.format() == "jpeg" && !reader.fileName().isEmpty()) {
        if (const int orientation = jpegExifOrientation(reader.fileName()))
            return transformationFor(orientation);
    }
    return reader.transformation();
}

QImage oriented(QImage image, QImageIOHandler::Transformations transformation)
{
    if (transformation == QImageIOHandler::TransformationNone)
        return image;
    // This value has the mirror, flip and quarter-turn bits all set; the steps below would reach
    // the same picture in two passes instead of one.
    if (transformation == QImageIOHandler::TransformationRotate270)
        return image.transformed(QTransform().rotate(270));
    // Mirroring has to come before the quarter turn, since swapping them gives a different picture
    // for orientations 5 and 7. Rotate180 is both mirror bits together and is finished here.
    image = std::move(image).mirrored(transformation & QImageIOHandler::TransformationMirror,
                                      transformation & QImageIOHandler::TransformationFlip);
    if (transformation & QImageIOHandler::TransformationRotate90)
        image = image.transformed(QTransform().rotate(90));
    return image;
}
