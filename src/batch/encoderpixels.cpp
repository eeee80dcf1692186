/*
 * Picks the 8-bit layout for an encoder by looking at the pixels: four channels when one is not
 * fully opaque, otherwise three.
 */
#include "batch/encoderpixels.h"

#include <utility>

bool hasTransparentPixels(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return false;
    // Both ARGB32 formats keep alpha in the same bits, so premultiplied pixels need no conversion.
    const QImage argb = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return true;
        }
    }
    return false;
}

EncoderPixels encoderPixels(QImage image)
{
    EncoderPixels result;
    // An alpha channel that is 255 throughout is dropped; a single 254 keeps it.
    result.alpha = hasTransparentPixels(image);
    const QImage::Format format = result.alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    result.image =
        image.format() == format ? std::move(image) : std::move(image).convertToFormat(format);
    return result;
}
