#include "batch/markreader.h"

#include "batch/jpegcodec.h"
#include "batch/photodecoder.h"
#include "rendering/markdetector.h"

#include <QImage>
#include <algorithm>
#include <cmath>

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

// Rows of tiles the first readings take from the top of a large photo, each
// decoding on from where the one before stopped.
constexpr int kFirstTileRows[] = {1, 3};
// Photos with fewer rows of tiles than this are read whole at once.
constexpr int kLeastTileRowsToSplit = 5;

// Whether the JPEG at `path` reads back as `text` from the luminance of its
// first rows of tiles alone, decoded as far reduced as the full check
// decodes it: most of the file is then never decoded at all.
bool readsFromFirstTiles(const QString &path, const QSize &markedSize, const QString &text)
{
    JpegRowDecoder decoder(path, decodeReduction(markedSize), JpegRowDecoder::Luminance);
    if (!decoder.start())
        return false;
    const QSize whole = decoder.size();
    const int shortSide = std::min(whole.width(), whole.height());
    const int chips = chipsPerShortSide(std::min(markedSize.width(), markedSize.height()));
    const double tile = shortSide * double(kTileChips) / chips;
    if (tile <= 0 || whole.height() < kLeastTileRowsToSplit * tile)
        return false;
    QImage image(whole, QImage::Format_Grayscale8);
    if (image.isNull())
        return false;
    int decoded = 0;
    for (const int tileRows : kFirstTileRows) {
        const int rows = std::min(whole.height(), int(std::ceil(tileRows * tile)));
        for (; decoded < rows; decoded += 4) {
            uchar *lines[4];
            const int count = std::min(4, rows - decoded);
            for (int i = 0; i < count; ++i)
                lines[i] = image.scanLine(decoded + i);
            if (!decoder.read(lines, count))
                return false;
        }
        decoded = rows;
        const QImage top(image.constBits(), whole.width(), rows, image.bytesPerLine(),
                         image.format());
        if (invisibleMarkReadsFromTop(top, whole, markedSize, text))
            return true;
    }
    return false;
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
    // The text coming back from part of the file proves the mark reads; a
    // first reading that fails proves nothing, and the whole file decides.
    if (readsFromFirstTiles(path, markedSize, text))
        return true;
    const DecodedPhoto decoded = decodePhoto(path, decodeReduction(markedSize));
    return invisibleMarkReadsBack(decoded.image, markedSize, text);
}
