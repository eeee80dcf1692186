#include "rendering/dropshadow.h"

#include "rendering/canvaslimits.h"
#include "rendering/gaussianblur.h"
#include "rendering/premultipliedpixel.h"
#include "rendering/rowbands.h"

#include <QColorSpace>
#include <algorithm>
#include <atomic>
#include <vector>

namespace {

bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    std::atomic<bool> opaque{true};
    forEachRowBand(image.height(), image.width(), [&](int first, int end) {
        for (int y = first; y < end && opaque; ++y) {
            const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            unsigned all = 0xffu;
            for (int x = 0; x < image.width(); ++x)
                all &= qAlpha(line[x]);
            if (all != 0xffu)
                opaque = false;
        }
    });
    return opaque;
}

// The blurred alpha of the image, `pad` pixels wider on every side than the
// image so that nothing the blur spreads is cut off. An opaque image is a
// rectangle, whose blur is the product of two blurred edges: that case needs
// two short profiles instead of a whole plane.
class ShadowMask {
public:
    ShadowMask(const QImage &image, double sigma)
        : pad_(GaussianBlur::extent(sigma)), width_(image.width() + 2 * pad_),
          height_(image.height() + 2 * pad_), separable_(isOpaque(image))
    {
        if (separable_) {
            columns_.assign(size_t(width_), 0.0f);
            rows_.assign(size_t(height_), 0.0f);
            std::fill_n(columns_.begin() + pad_, image.width(), 1.0f);
            std::fill_n(rows_.begin() + pad_, image.height(), 1.0f);
            GaussianBlur::blurLine(columns_.data(), width_, sigma);
            GaussianBlur::blurLine(rows_.data(), height_, sigma);
            return;
        }
        plane_.assign(size_t(width_) * size_t(height_), 0.0f);
        forEachRowBand(image.height(), image.width(), [&](int first, int end) {
            for (int y = first; y < end; ++y) {
                const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
                float *out = plane_.data() + size_t(y + pad_) * size_t(width_) + pad_;
                for (int x = 0; x < image.width(); ++x)
                    out[x] = float(qAlpha(line[x])) * (1.0f / 255.0f);
            }
        });
        GaussianBlur::blurPlane(plane_.data(), width_, height_, sigma);
    }

    int pad() const { return pad_; }
    // Whether the image was opaque (and its mask the product of two profiles).
    bool separable() const { return separable_; }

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
            const float *line = plane_.data() + size_t(y) * size_t(width_);
            for (int i = from; i < to; ++i)
                out[i] = line[x0 + i];
        }
    }

private:
    int pad_;
    int width_;
    int height_;
    bool separable_;
    std::vector<float> columns_, rows_, plane_;
};

} // namespace

QImage drawWithShadow(const QImage &image, const QSize &canvas, const QPoint &imageAt,
                      const QPoint &shadowAt, const QColor &color, double sigma)
{
    if (image.isNull() || !canvasSizeAllowed(canvas.width(), canvas.height()))
        return QImage();
    const QImage source = image.format() == QImage::Format_ARGB32_Premultiplied ||
                                  image.format() == QImage::Format_RGB32
                              ? image
                              : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage out(canvas, QImage::Format_ARGB32_Premultiplied);
    if (source.isNull() || out.isNull())
        return QImage();
    out.setDotsPerMeterX(source.dotsPerMeterX());
    out.setDotsPerMeterY(source.dotsPerMeterY());
    out.setColorSpace(source.colorSpace());

    const ShadowMask mask(source, sigma);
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
    const bool opaque = mask.separable();
    const int x0 = std::clamp(imageAt.x(), 0, canvas.width());
    const int x1 = std::clamp(imageAt.x() + source.width(), 0, canvas.width());

    forEachRowBand(canvas.height(), canvas.width(), [&](int first, int end) {
        std::vector<float> weights(size_t(canvas.width()));
        for (int y = first; y < end; ++y) {
            QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
            const int sy = y - imageAt.y();
            if (sy < 0 || sy >= source.height() || x0 >= x1) {
                shade(y, 0, canvas.width(), line, weights.data());
                continue;
            }
            const QRgb *src =
                reinterpret_cast<const QRgb *>(source.constScanLine(sy)) + (x0 - imageAt.x());
            if (opaque) {
                shade(y, 0, x0, line, weights.data());
                shade(y, x1, canvas.width(), line, weights.data());
                for (int x = x0; x < x1; ++x)
                    line[x] = src[x - x0] | 0xff000000u;
                continue;
            }
            shade(y, 0, canvas.width(), line, weights.data());
            for (int x = x0; x < x1; ++x)
                line[x] = sourceOver(src[x - x0], line[x]);
        }
    });
    return out;
}
