#include "rendering/imageoperations.h"

#include "rendering/canvaslimits.h"
#include "rendering/filtersteps.h"
#include "rendering/lanczosresampler.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

QImage premultiplied(const QImage &image)
{
    if (image.format() == QImage::Format_ARGB32_Premultiplied)
        return image;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QSize canvasSizeFor(const QSizeF &size)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return QSize();
    // Trigonometry leaves 100.00000001 where 100 is meant; that must not grow
    // the canvas by a whole pixel.
    const double w = std::ceil(size.width() - 1e-6);
    const double h = std::ceil(size.height() - 1e-6);
    // Checked in doubles first: a hostile size may not even fit an integer.
    if (w > 65535.0 || h > 65535.0)
        return QSize();
    const QSize pixels(int(std::max(1.0, w)), int(std::max(1.0, h)));
    if (!canvasSizeAllowed(pixels.width(), pixels.height()))
        return QSize();
    return pixels;
}

QImage transparentCanvas(const QSizeF &size)
{
    const QSize pixels = canvasSizeFor(size);
    if (pixels.isEmpty())
        return QImage();
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    if (canvas.isNull())
        return QImage();
    canvas.fill(Qt::transparent);
    return canvas;
}

QSizeF rotatedBoundingSize(const QSizeF &size, double degrees)
{
    const double r = degrees * M_PI / 180.0;
    const double c = std::fabs(std::cos(r));
    const double s = std::fabs(std::sin(r));
    return QSizeF(size.width() * c + size.height() * s, size.width() * s + size.height() * c);
}

QImage resizedImage(const QImage &image, const QSize &newSize)
{
    if (image.isNull() || newSize.isEmpty() || canvasSizeFor(newSize).isEmpty())
        return QImage();
    // Qt's smooth scaling samples too few source pixels once a side shrinks
    // to half or less: fine lines of a logo turn into moiré. The Lanczos
    // filter averages all of them; it rings slightly at hard edges, which
    // only pays off where so much detail is lost.
    const bool muchSmaller =
        newSize.width() * 2 <= image.width() || newSize.height() * 2 <= image.height();
    if (muchSmaller)
        return lanczosResized(premultiplied(image), newSize);
    return premultiplied(image).scaled(newSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage GetImagewithAlpha(const QImage &image, float alpha)
{
    if (image.isNull())
        return QImage();
    QImage result = premultiplied(image);
    if (alpha >= 1.0f)
        return result;
    result.detach();
    // Premultiplied pixels: scaling every channel scales the opacity. Two
    // channels at a time, each rounded to the nearest of c * a / 255.
    const uint a = uint(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
    auto scale = [a](uint x) {
        uint rb = (x & 0xff00ffu) * a + 0x800080u;
        rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
        uint ag = ((x >> 8) & 0xff00ffu) * a + 0x800080u;
        ag = (ag + ((ag >> 8) & 0xff00ffu)) & 0xff00ff00u;
        return ag | rb;
    };
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x)
            line[x] = scale(line[x]);
    }
    return result;
}

QImage replaceColor(const QImage &image, const QColor &color, float)
{
    if (image.isNull())
        return QImage();
    // QColor keeps 16-bit channels; k/255 is stored as exactly k * 257, so this
    // test matches whole byte values and nothing in between.
    const QRgba64 c = color.toRgb().rgba64();
    auto byteOf = [](quint16 v) { return v % 257 == 0 ? int(v / 257) : -1; };
    const int r = byteOf(c.red()), g = byteOf(c.green()), b = byteOf(c.blue());
    QImage buffer = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (r >= 0 && g >= 0 && b >= 0) {
        for (int y = 0; y < buffer.height(); ++y) {
            uchar *p = buffer.scanLine(y);
            for (int x = 0; x < buffer.width(); ++x, p += 4) {
                if (p[0] == r && p[1] == g && p[2] == b)
                    p[0] = p[1] = p[2] = p[3] = 0;
            }
        }
    }
    return buffer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage MakeSepiaScaleImage(const QImage &image)
{
    if (image.isNull())
        return QImage();
    // Toned on straight (unpremultiplied) bytes, as the "Vintage" filter does,
    // so translucent pixels keep valid colours once premultiplied again.
    QImage buffer = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < buffer.height(); ++y)
        FilterSteps::sepia(reinterpret_cast<QRgb *>(buffer.scanLine(y)), buffer.width());
    return buffer.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage imageRotatedByDegrees(const QImage &image, double degrees, float opacity)
{
    if (image.isNull())
        return QImage();
    const QSizeF box = rotatedBoundingSize(image.size(), degrees);
    QImage canvas = transparentCanvas(box);
    if (canvas.isNull())
        return QImage();
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(double(opacity), 0.0, 1.0));
    // Counter-clockwise on a y-up photo is a negative QPainter angle.
    painter.translate(canvas.width() / 2.0, canvas.height() / 2.0);
    painter.rotate(-degrees);
    painter.drawImage(QPointF(-image.width() / 2.0, -image.height() / 2.0), premultiplied(image));
    painter.end();
    return canvas;
}

QImage SetDPI(const QImage &image, double dpi)
{
    if (image.isNull() || !(dpi > 0) || !std::isfinite(dpi))
        return image;
    QImage result = image;
    const int dotsPerMeter = int(std::lround(std::min(dpi, 1e6) / 0.0254));
    result.setDotsPerMeterX(dotsPerMeter);
    result.setDotsPerMeterY(dotsPerMeter);
    return result;
}
