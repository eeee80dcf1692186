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

int keepError(TIFF *, void *data, const char *module, const char *format, va_list args)
{
    auto *errors = static_cast<Errors *>(data);
    if (errors->first.isEmpty()) {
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
    if (!TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x) ||
        !TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y) || !(x > 0) || !(y > 0))
        return;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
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
        (bits != 8 && bits != 16) || planar != PLANARCONFIG_CONTIG || TIFFIsTiled(tiff.get()) ||
        width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff)
        return {};

    QImage inks(int(width), int(height), QImage::Format_RGB32);
    if (inks.isNull())
        return {};
    std::vector<uint8_t> line(size_t(TIFFScanlineSize64(tiff.get())));
    if (line.size() < size_t(width) * 4 * (bits / 8))
        return {};
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff.get(), line.data(), y, 0) < 0) {
            if (damage)
                *damage = errors.first.isEmpty() ? QStringLiteral("unreadable row %1").arg(y)
                                                 : errors.first;
            return {};
        }
        uchar *out = inks.scanLine(int(y));
        if (bits == 8) {
            std::copy_n(line.data(), size_t(width) * 4, out);
        } else {
            // 16-bit samples in the machine's order; the high byte is enough
            // for an 8-bit conversion.
            const auto *wide = reinterpret_cast<const uint16_t *>(line.data());
            for (size_t i = 0; i < size_t(width) * 4; ++i)
                out[i] = uchar(wide[i] >> 8);
        }
    }
    setDensity(tiff.get(), &inks);
    return inks;
}
