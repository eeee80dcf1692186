/*
 * Presents a photo and its border as one canvas whose premultiplied pixels are computed a row at a
 * time. The constructor fixes format, offsets and canvas size, and row() maps canvas coordinates
 * to the photo by subtracting the left and top thickness. Nothing is stored for the border itself
 * but its colour.
 */
#include "rendering/borderedphoto.h"

#include "rendering/premultipliedpixel.h"
#include "rendering/rowbands.h"

#include <algorithm>
#include <atomic>

namespace {

QImage drawable(const QImage &photo)
{
    if (photo.format() == QImage::Format_RGB32 ||
        photo.format() == QImage::Format_ARGB32_Premultiplied)
        return photo;
    return photo.convertToFormat(photo.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

// A thickness far beyond any canvas is as good as its bound and keeps the
// size sums from overflowing.
int64_t bounded(int64_t v)
{
    return std::clamp<int64_t>(v, -(int64_t(1) << 32), int64_t(1) << 32);
}

bool photoIsOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    // Atomic so that bands may run at the same time. It only ever changes from true to false, so
    // their order does not matter, and the loops stop early once it is false.
    std::atomic<bool> opaque{true};
    forEachRowBand(image.height(), image.width(), [&](int first, int end) {
        for (int y = first; y < end && opaque; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // ANDing the alphas of a row leaves 0xff only if each of them is 255; a single 254
            // clears a bit.
            unsigned all = 0xffu;
            for (int x = 0; x < image.width(); ++x)
                all &= qAlpha(line[x]);
            if (all != 0xffu)
                opaque = false;
        }
    });
    return opaque;
}

} // namespace

BorderedPhoto::BorderedPhoto(const QImage &photo, int64_t left, int64_t top, int64_t right,
                             int64_t bottom, const QColor &border)
    : photo_(drawable(photo)), left_(bounded(left)), top_(bounded(top)),
      width_(photo.width() + left_ + bounded(right)),
      height_(photo.height() + top_ + bounded(bottom)),
      border_(qPremultiply((border.isValid() ? border.toRgb() : QColor(Qt::black)).rgba())),
      hasBorderArea_(left > 0 || top > 0 || right > 0 || bottom > 0)
{
}

std::pair<int64_t, int64_t> BorderedPhoto::canvasSize(const QSize &photo, int64_t left, int64_t top,
                                                      int64_t right, int64_t bottom)
{
    // Must bound and add exactly as the constructor does, or a size checked beforehand would
    // differ from the real canvas.
    return {photo.width() + bounded(left) + bounded(right),
            photo.height() + bounded(top) + bounded(bottom)};
}

// Nothing lies under a photo without a border: its transparent pixels stay so.
BorderedPhoto::BorderedPhoto(const QImage &photo)
    : BorderedPhoto(photo, 0, 0, 0, 0, QColor(Qt::transparent))
{
}

bool BorderedPhoto::isOpaque() const
{
    // The border colour counts only where some thickness is positive, because it also lies under
    // the photo there. Without one, the photo's own pixels decide.
    return (!hasBorderArea_ || qAlpha(border_) == 255) && photoIsOpaque(photo_);
}

void BorderedPhoto::row(int y, int x0, int x1, QRgb *out) const
{
    const int n = x1 - x0;
    if (n <= 0)
        return;
    const int64_t sy = y - top_;
    if (sy < 0 || sy >= photo_.height()) {
        std::fill_n(out, n, border_);
        return;
    }
    // Columns of the request the photo covers.
    const int64_t from = std::clamp<int64_t>(left_, x0, x1);
    const int64_t to = std::clamp<int64_t>(left_ + photo_.width(), x0, x1);
    if (from >= to) {
        std::fill_n(out, n, border_);
        return;
    }
    std::fill(out, out + (from - x0), border_);
    std::fill(out + (to - x0), out + n, border_);
    const QRgb *src =
        reinterpret_cast<const QRgb *>(photo_.constScanLine(int(sy))) + (from - left_);
    QRgb *dst = out + (from - x0);
    const int64_t count = to - from;
    if (photo_.format() == QImage::Format_RGB32) {
        // The top byte of an RGB32 pixel carries no meaning in Qt, so it is set to opaque here.
        for (int64_t i = 0; i < count; ++i)
            dst[i] = src[i] | 0xff000000u;
    } else {
        for (int64_t i = 0; i < count; ++i)
            dst[i] = sourceOver(src[i], border_);
    }
}
