#include "batch/markreader.h"

#include "batch/photodecoder.h"
#include "rendering/markdetector.h"

MarkFileReading readMarkFromFile(const QString &path)
{
    MarkFileReading reading;
    const QSize size = photoPixelSize(path);
    // The DCT reductions are 1, 2, 4 and 8; take the largest the detector
    // would reduce to anyway.
    int reduction = 1;
    if (!size.isEmpty())
        while (reduction < 8 && reduction * 2 <= markReadingReduction(size))
            reduction *= 2;
    DecodedPhoto decoded = decodePhoto(path, reduction);
    if (decoded.image.isNull()) {
        reading.error = decoded.error;
        return reading;
    }
    reading.readable = true;
    reading.text = readInvisibleMark(decoded.image).text;
    return reading;
}
