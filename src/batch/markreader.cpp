#include "batch/markreader.h"

#include "batch/photodecoder.h"
#include "rendering/markdetector.h"

namespace {

// The DCT reductions are 1, 2, 4 and 8; the largest the detector would
// reduce to anyway.
int decodeReduction(const QSize &size)
{
    int reduction = 1;
    if (!size.isEmpty())
        while (reduction < 8 && reduction * 2 <= markReadingReduction(size))
            reduction *= 2;
    return reduction;
}

} // namespace

MarkFileReading readMarkFromFile(const QString &path)
{
    MarkFileReading reading;
    DecodedPhoto decoded = decodePhoto(path, decodeReduction(photoPixelSize(path)));
    if (decoded.image.isNull()) {
        reading.error = decoded.error;
        return reading;
    }
    reading.readable = true;
    reading.text = readInvisibleMark(decoded.image).text;
    return reading;
}

bool markReadsBackFromFile(const QString &path, const QSize &markedSize, const QString &text)
{
    const DecodedPhoto decoded = decodePhoto(path, decodeReduction(markedSize));
    return invisibleMarkReadsBack(decoded.image, markedSize, text);
}
