// ICC profiles as photos embed them, through the colour conversions of the
// decoders: RGB and grey photos to sRGB, CMYK inks through their profile.
#include "batch/colormanagement.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray icc(reinterpret_cast<const char *>(data), qsizetype(size));
    QImage photo(7, 5, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 36, y * 60, (x * y * 7) & 0xFF));
    const bool unchanged = convertsToSrgbUnchanged(icc);
    const QImage converted = convertToSrgb(photo, icc);
    if (converted.size() != photo.size() || (unchanged && converted != photo))
        abort();
    if (isCmykProfile(icc)) {
        const QImage pixels = convertCmykToSrgb(photo, size % 2 == 0, icc);
        if (!pixels.isNull() && pixels.size() != photo.size())
            abort();
    }
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(128);
    (void)convertToSrgb(grey, icc);
    return 0;
}
