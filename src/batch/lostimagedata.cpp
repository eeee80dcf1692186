#include "batch/lostimagedata.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <cstdlib>

namespace {

QString endsAfterRows(qint64 rows, qint64 height)
{
    return QCoreApplication::translate("PhotoDecoder",
                                       "the file ends after %1 of the photo's %2 rows")
        .arg(rows)
        .arg(height);
}

QString endsInsideImageData()
{
    return QCoreApplication::translate("PhotoDecoder", "the file ends inside the image data");
}

// Reads the run-length coded rows of a BMP from the device's position to
// its end-of-bitmap code, and counts the rows they reach.
QString lostRleRows(QIODevice &file, qint64 height, bool fourBits)
{
    qint64 row = 0;
    const QByteArray data = file.readAll();
    qsizetype at = 0;
    const auto byte = [&](uchar *value) {
        if (at >= data.size())
            return false;
        *value = uchar(data.at(at++));
        return true;
    };
    for (;;) {
        uchar count = 0, value = 0;
        if (!byte(&count) || !byte(&value))
            break;
        if (count > 0)
            continue; // a run
        if (value == 0) {
            ++row; // end of line
        } else if (value == 1) {
            return QString(); // end of bitmap
        } else if (value == 2) {
            uchar dx = 0, dy = 0;
            if (!byte(&dx) || !byte(&dy))
                break;
            row += dy;
        } else {
            // Literal pixels, padded to a whole 16-bit word.
            qsizetype bytes = fourBits ? (value + 1) / 2 : value;
            bytes += bytes & 1;
            if (data.size() - at < bytes) {
                at = data.size();
                break;
            }
            at += bytes;
        }
    }
    // The last row may end at the file's end without its own end-of-line.
    if (row + 1 >= height)
        return QString();
    return endsAfterRows(row, height);
}

// Skips data sub-blocks up to their terminator; false when the file ends
// first.
bool skipSubBlocks(QIODevice &file)
{
    for (;;) {
        char length = 0;
        if (!file.getChar(&length))
            return false;
        if (length == 0)
            return true;
        const QByteArray block = file.read(uchar(length));
        if (block.size() != uchar(length))
            return false;
    }
}

} // namespace

QString lostBmpData(QIODevice &file)
{
    const QByteArray header = file.read(54);
    if (header.size() < 26 || !header.startsWith("BM"))
        return QString();
    const auto u16 = [&header](int at) {
        return qFromLittleEndian<quint16>(header.constData() + at);
    };
    const auto u32 = [&header](int at) {
        return qFromLittleEndian<quint32>(header.constData() + at);
    };
    const qint64 pixelsAt = u32(10);
    const quint32 infoSize = u32(14);
    qint64 width = 0, height = 0;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    if (infoSize == 12) {
        width = u16(18);
        height = u16(20);
        bitsPerPixel = u16(24);
    } else if (infoSize >= 40 && header.size() >= 34) {
        width = qint32(u32(18));
        height = std::abs(qint64(qint32(u32(22))));
        bitsPerPixel = u16(28);
        compression = u32(30);
    } else {
        return QString();
    }
    // Files whose layout the reader would have to guess at are left to it.
    if (width <= 0 || height <= 0 || pixelsAt < 14 + qint64(infoSize))
        return QString();

    enum : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };
    if (compression == Rgb || compression == BitFields || compression == AlphaBitFields) {
        if (bitsPerPixel <= 0 || bitsPerPixel > 32)
            return QString();
        const qint64 stride = (width * bitsPerPixel + 31) / 32 * 4;
        const qint64 present = file.size() - pixelsAt;
        if (present >= stride * height)
            return QString();
        return endsAfterRows(std::max<qint64>(0, present) / stride, height);
    }
    if ((compression == Rle8 && bitsPerPixel == 8) || (compression == Rle4 && bitsPerPixel == 4)) {
        if (!file.seek(pixelsAt))
            return endsAfterRows(0, height);
        return lostRleRows(file, height, compression == Rle4);
    }
    return QString();
}

QString lostGifData(QIODevice &file)
{
    const QByteArray header = file.read(13);
    if (header.size() < 13 || !(header.startsWith("GIF87a") || header.startsWith("GIF89a")))
        return QString();
    const auto colourTableBytes = [](uchar packed) {
        return (packed & 0x80) ? 3 * (2 << (packed & 7)) : 0;
    };
    const int globalTable = colourTableBytes(uchar(header.at(10)));
    if (file.read(globalTable).size() != globalTable)
        return endsInsideImageData();
    // Extensions up to the first image, then that image's data: the frame
    // the photo is made of.
    for (;;) {
        char introducer = 0;
        if (!file.getChar(&introducer))
            return endsInsideImageData();
        if (uchar(introducer) == 0x21) {
            char label = 0;
            if (!file.getChar(&label) || !skipSubBlocks(file))
                return endsInsideImageData();
        } else if (uchar(introducer) == 0x2c) {
            const QByteArray descriptor = file.read(9);
            if (descriptor.size() != 9)
                return endsInsideImageData();
            const int localTable = colourTableBytes(uchar(descriptor.at(8)));
            char minimumCodeSize = 0;
            if (file.read(localTable).size() != localTable || !file.getChar(&minimumCodeSize) ||
                !skipSubBlocks(file))
                return endsInsideImageData();
            return QString();
        } else {
            // A trailer before any image, or bytes that are no block: the
            // reader refuses such a file itself.
            return QString();
        }
    }
}

QString lostImageData(const QString &path, const QByteArray &format)
{
    const bool bmp = format == "bmp";
    if (!bmp && format != "gif")
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return bmp ? lostBmpData(file) : lostGifData(file);
}
