#pragma once
// The 8-bit pixels the WebP, HEIF/AVIF and JPEG XL libraries take from a
// finished output image: RGBA with straight (not premultiplied) alpha when
// some pixel is not opaque, otherwise RGB, so an opaque photo is never
// written with an alpha plane it does not need.

#include <QImage>

struct EncoderPixels {
    QImage image; // Format_RGBA8888 or Format_RGB888; null when out of memory
    bool alpha = false;
};

// An image moved in unshared is released as soon as it is converted.
EncoderPixels encoderPixels(QImage image);

// Whether some pixel of `image` is not fully opaque.
bool hasTransparentPixels(const QImage &image);
