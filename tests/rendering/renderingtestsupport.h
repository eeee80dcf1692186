#pragma once
// Small helpers shared by the rendering tests: plain photos, logo files and
// where two images differ.

#include "document/watermark.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

namespace RenderingTest {

inline QImage solidImage(int w, int h, const QColor &colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The smallest rectangle (QPainter coordinates) holding every pixel that
// differs between `a` and `b`; empty when they are equal.
inline QRect changedBounds(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRect bounds;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            if (p[col] != q[col])
                bounds |= QRect(col, row, 1, 1);
        }
    }
    return bounds;
}

// An image watermark whose logo is `logo`, saved as PNG in `dir`.
inline Watermark logoWatermark(const QTemporaryDir &dir, const QImage &logo,
                               const QString &name = QStringLiteral("logo.png"))
{
    const QString path = dir.filePath(name);
    logo.save(path, "PNG");
    Watermark w(WatermarkTypeImage);
    w.ImagePath = path;
    w.Transparency = 1.0f;
    return w;
}

inline Watermark textWatermark(const QString &text, int64_t size)
{
    Watermark w = Watermark::newTextWatermark();
    w.Text = text;
    w.IsRelative = false;
    w.FontSize = size;
    w.Shadow = false;
    w.Transparency = 1.0f;
    w.TextColor = QColor(Qt::black);
    return w;
}

} // namespace RenderingTest
