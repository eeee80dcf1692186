#include "rendering/dropshadow.h"

#include "rendering/canvaslimits.h"
#include "rendering/gaussianblur.h"
#include "rendering/premultipliedpixel.h"
#include "rendering/rowbands.h"

#include <QColorSpace>
#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// The blurred alpha of the image, `pad` pixels wider on every side than the
// image so that nothing the blur spreads is cut off. An opaque image is a
// rectangle, whose blur is the product of two blurred edges: that case needs
// two short profiles instead of a whole plane.
class ShadowMask {
public:
    ShadowMask(const BorderedPhoto &image, int imageWidth, int imageHeight, bool opaque,
               double sigma)
        : pad_(GaussianBlur::extent(sigma)), width_(imageWidth + 2 * pad_),
          height_(imageHeight + 2 * pad_), separable_(opaque)
    {
        if (separable_) {
            columns_.assign(size_t(width_), 0.0f);
            rows_.assign(size_t(height_), 0.0f);
            std::fill_n(columns_.begin() + pad_, imageWidth, 1.0f);
            std::fill_n(rows_.begin() + pad_, imageHeight, 1.0f);
            GaussianBlur::blurLine(columns_.data(), width_, sigma);
            GaussianBlur::blurLine(rows_.data(), height_, sigma);
            return;
        }
        // Uninitialised, then every row written whole by the workers: zeroing
        // a plane this size up front would be a serial pass of its own.
        // A huge blur radius pads the plane far beyond the canvas: refuse what
        // could not be allocated instead of failing inside the allocator.
        if (!canvasSizeAllowed(width_, height_))
            return;
        plane_.reset(new (std::nothrow) float[size_t(width_) * size_t(height_)]);
        if (!plane_)
            return;
        forEachRowBand(height_, width_, [&](int first, int end) {
            std::vector<QRgb> line(static_cast<size_t>(imageWidth));
            for (int y = first; y < end; ++y) {
                float *out = plane_.get() + size_t(y) * size_t(width_);
                std::fill_n(out, width_, 0.0f);
                if (y < pad_ || y >= pad_ + imageHeight)
                    continue;
                image.row(y - pad_, 0, imageWidth, line.data());
                for (int x = 0; x < imageWidth; ++x)
                    out[pad_ + x] = float(qAlpha(line[size_t(x)])) * (1.0f / 255.0f);
            }
        });
        GaussianBlur::blurPlane(plane_.get(), width_, height_, sigma);
    }

    // Whether the mask could be made (a plane too large to allocate cannot).
    bool valid() const { return separable_ || plane_ != nullptr; }
    int pad() const { return pad_; }

    // Mask values of row `y` (mask coordinates) for columns [x0, x0 + n),
    // zero outside the mask.
    void row(int y, int x0, int n, float *out) const
    {
        std::fill_n(out, n, 0.0f);
        if (y < 0 || y >= height_)
            return;
        const int from = std::max(0, -x0);
        const int to = std::min(n, width_ - x0);
        if (separable_) {
            const float weight = rows_[size_t(y)];
            for (int i = from; i < to; ++i)
                out[i] = weight * columns_[size_t(x0 + i)];
        } else {
            const float *line = plane_.get() + size_t(y) * size_t(width_);
            for (int i = from; i < to; ++i)
                out[i] = line[x0 + i];
        }
    }

private:
    int pad_;
    int width_;
    int height_;
    bool separable_;
    std::vector<float> columns_, rows_;
    std::unique_ptr<float[]> plane_;
};

} // namespace

QImage drawWithShadow(const BorderedPhoto &source, const QSize &canvas, const QPoint &imageAt,
                      const QPoint &shadowAt, const QColor &color, double sigma)
{
    if (source.width() <= 0 || source.height() <= 0 ||
        !canvasSizeAllowed(source.width(), source.height()) ||
        !canvasSizeAllowed(canvas.width(), canvas.height()))
        return QImage();
    const int sourceWidth = int(source.width()), sourceHeight = int(source.height());
    const bool opaque = source.isOpaque();
    const ShadowMask mask(source, sourceWidth, sourceHeight, opaque, sigma);
    if (!mask.valid())
        return QImage();
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return QImage();
    out.setDotsPerMeterX(source.photo().dotsPerMeterX());
    out.setDotsPerMeterY(source.photo().dotsPerMeterY());
    out.setColorSpace(source.photo().colorSpace());

    const QColor tint = color.isValid() ? color.toRgb() : QColor(Qt::black);
    const float tintAlpha = float(tint.alphaF());
    const float tintRed = float(tint.redF()), tintGreen = float(tint.greenF()),
                tintBlue = float(tint.blueF());

    auto shade = [&](int y, int from, int to, QRgb *line, float *weights) {
        if (from >= to)
            return;
        mask.row(y - shadowAt.y() + mask.pad(), from - shadowAt.x() + mask.pad(), to - from,
                 weights);
        for (int x = from; x < to; ++x) {
            const float a = std::clamp(weights[x - from], 0.0f, 1.0f) * tintAlpha * 255.0f;
            line[x] = qRgba(int(a * tintRed + 0.5f), int(a * tintGreen + 0.5f),
                            int(a * tintBlue + 0.5f), int(a + 0.5f));
        }
    };
    // Under an opaque image the shadow is hidden: only the margins are shaded.
    const int x0 = std::clamp(imageAt.x(), 0, canvas.width());
    const int x1 = std::clamp(imageAt.x() + sourceWidth, 0, canvas.width());

    forEachRowBand(canvas.height(), canvas.width(), [&](int first, int end) {
        std::vector<float> weights(size_t(canvas.width()));
        std::vector<QRgb> pixels(size_t(canvas.width()));
        for (int y = first; y < end; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            const int sy = y - imageAt.y();
            if (sy < 0 || sy >= sourceHeight || x0 >= x1) {
                shade(y, 0, canvas.width(), line, weights.data());
                continue;
            }
            if (opaque) {
                shade(y, 0, x0, line, weights.data());
                shade(y, x1, canvas.width(), line, weights.data());
                source.row(sy, x0 - imageAt.x(), x1 - imageAt.x(), line + x0);
                continue;
            }
            shade(y, 0, canvas.width(), line, weights.data());
            source.row(sy, x0 - imageAt.x(), x1 - imageAt.x(), pixels.data());
            for (int x = x0; x < x1; ++x)
                line[x] = sourceOver(pixels[size_t(x - x0)], line[x]);
        }
    });
    return out;
}
