/*
 * Reads the four ink samples of an interleaved CMYK TIFF through libtiff and packs them,
 * unconverted, into the 32-bit pixels of a QImage, one byte per ink. The tags are checked first,
 * so an unsuitable file is turned down before any pixels are read; then tiles or scanlines are
 * copied row by row, and the density is set last. Both layouts share one copying step and one
 * failure path, which drops the partly filled image and passes on the first message libtiff gave.
 */
#include "batch/tiffcmyk.h"

#include <QFile>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <tiffio.h>
#include <vector>

namespace {

// The first error libtiff reports for one file; warnings are dropped. Kept
// per file, so decoding in several threads never shares it.
struct Errors {
    QString first;
};

// The result of 1 tells libtiff that the message is dealt with, so its process-wide handler is not
// called as well.
int keepError(TIFF *, void *data, const char *module, const char *format, va_list args)
{
    auto *errors = static_cast<Errors *>(data);
    if (errors->first.isEmpty()) {
        // vsnprintf cuts a longer message to 511 bytes and still terminates it.
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        errors->first = QString::fromLocal8Bit(text);
        if (module && *module)
            errors->first = QString::fromLocal8Bit(module) + QStringLiteral(": ") + errors->first;
    }
    return 1;
}

int dropWarning(TIFF *, void *, const char *, const char *, va_list)
{
    return 1;
}

struct OptionsDeleter {
    void operator()(TIFFOpenOptions *options) const { TIFFOpenOptionsFree(options); }
};
struct TiffCloser {
    void operator()(TIFF *tiff) const { TIFFClose(tiff); }
};

void setDensity(TIFF *tiff, QImage *image)
{
    float x = 0, y = 0;
    uint16_t unit = RESUNIT_INCH;
    // Written as !(x > 0) so that a NaN is turned down along with zero and negative values.
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) ||
        !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) || !(x > 0) || !(y > 0))
        return;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    // 300 dots per inch give 300 * 100 / 2.54, stored as 11811 per metre. A file without an
    // absolute unit gives 0, and the image keeps the density it was created with.
    const double perMeter = unit == RESUNIT_CENTIMETER ? 100.0
                            : unit == RESUNIT_INCH     ? 100 / 2.54
                                                       : 0;
    if (perMeter > 0) {
        image->setDotsPerMeterX(int(x * perMeter));
        image->setDotsPerMeterY(int(y * perMeter));
    }
}

} // namespace

QImage decodeTiffCmyk(const QString &path, QString *damage)
{
    // Declared before the handle, so destroyed after it: libtiff holds this pointer for as long as
    // the file is open.
    Errors errors;
    std::unique_ptr<TIFFOpenOptions, OptionsDeleter> options(TIFFOpenOptionsAlloc());
    if (!options)
        return {};
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), keepError, &errors);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), dropWarning, nullptr);
    std::unique_ptr<TIFF, TiffCloser> tiff(
        TIFFOpenExt(QFile::encodeName(path).constData(), "r", options.get()));
    if (!tiff)
        return {};

    uint32_t width = 0, height = 0;
    uint16_t photometric = 0, samples = 0, bits = 0, planar = PLANARCONFIG_CONTIG;
    uint16_t inkSet = INKSET_CMYK;
    // A missing tag leaves the zero set above, which the check below rejects.
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff.get(), TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_INKSET, &inkSet);
    // Extra samples (such as alpha) after the four inks are not read; a file
    // with them is left to Qt's reader rather than shown without them.
    if (photometric != PHOTOMETRIC_SEPARATED || inkSet != INKSET_CMYK || samples != 4 ||
        (bits != 8 && bits != 16) || planar != PLANARCONFIG_CONTIG || width == 0 || height == 0 ||
        width > 0x7fffffff || height > 0x7fffffff)
        return {};

    QImage inks(int(width), int(height), QImage::Format_RGB32);
    if (inks.isNull())
        return {};
    // For a tiled file, `y` is the top row of the tile that failed.
    const auto failed = [&](uint32_t y) {
        if (damage)
            *damage =
                errors.first.isEmpty() ? QStringLiteral("unreadable row %1").arg(y) : errors.first;
        return QImage();
    };
    // `count` pixels of samples as stored, into `out` as bytes. 16-bit
    // samples come in the machine's order; the high byte is enough for an
    // 8-bit conversion.
    const auto put = [bits](const uint8_t *stored, uint32_t count, uchar *out) {
        if (bits == 8) {
            std::copy_n(stored, size_t(count) * 4, out);
            return;
        }
        const auto *wide = reinterpret_cast<const uint16_t *>(stored);
        for (size_t i = 0; i < size_t(count) * 4; ++i)
            out[i] = uchar(wide[i] >> 8);
    };
    const size_t pixelBytes = 4 * size_t(bits / 8);

    if (TIFFIsTiled(tiff.get())) {
        uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tiff.get(), TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff.get(), TIFFTAG_TILELENGTH, &tileHeight);
        // The size check keeps the copying below inside the buffer, whatever tile dimensions the
        // file declares.
        std::vector<uint8_t> tile(size_t(TIFFTileSize64(tiff.get())));
        if (tileWidth == 0 || tileHeight == 0 ||
            tile.size() < size_t(tileWidth) * tileHeight * pixelBytes)
            return {};
        for (uint32_t y0 = 0; y0 < height; y0 += tileHeight) {
            for (uint32_t x0 = 0; x0 < width; x0 += tileWidth) {
                if (TIFFReadTile(tiff.get(), tile.data(), x0, y0, 0, 0) < 0)
                    return failed(y0);
                // Edge tiles are stored at full size, so the padding is cut off here: at width
                // 1000 with tiles of 256, the last starts at 768 and gives 232 columns. Rows
                // within the tile still lie tileWidth pixels apart.
                const uint32_t columns = std::min(tileWidth, width - x0);
                for (uint32_t y = y0; y < std::min(height, y0 + tileHeight); ++y)
                    put(tile.data() + size_t(y - y0) * tileWidth * pixelBytes, columns,
                        inks.scanLine(int(y)) + size_t(x0) * 4);
            }
        }
    } else {
        std::vector<uint8_t> line(size_t(TIFFScanlineSize64(tiff.get())));
        if (line.size() < size_t(width) * pixelBytes)
            return {};
        // Rows are read in rising order because compressed strips can only be decoded forwards.
        for (uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(tiff.get(), line.data(), y, 0) < 0)
                return failed(y);
            put(line.data(), width, inks.scanLine(int(y)));
        }
    }
    setDensity(tiff.get(), &inks);
    return inks;
}
