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

// Rows of tiles a first reading takes from the top of a large photo.
constexpr int kFirstTileRows = 2;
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
    const int rows = std::min(whole.height(), int(std::ceil(kFirstTileRows * tile)));
    QImage top(whole.width(), rows, QImage::Format_Grayscale8);
    if (top.isNull())
        return false;
    for (int y = 0; y < rows; y += 4) {
        uchar *lines[4];
        const int count = std::min(4, rows - y);
        for (int i = 0; i < count; ++i)
            lines[i] = top.scanLine(y + i);
        if (!decoder.read(lines, count))
            return false;
    }
    return invisibleMarkReadsFromTop(top, whole, markedSize, text);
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
