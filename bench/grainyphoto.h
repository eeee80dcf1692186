#pragma once
// A photo-like 6000 x 4000 image for the benchmarks: smooth gradients with
// grain, which compresses like a camera photo rather than like a flat test
// card.

#include <QImage>
#include <QRandomGenerator>

inline QImage grainyPhoto24(QImage::Format format = QImage::Format_RGB32)
{
    QImage result(6000, 4000, format);
    QRandomGenerator random(7);
    for (int y = 0; y < result.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            const int grain = int(random.bounded(24)) - 12;
            line[x] = qRgb(qBound(0, x / 24 + grain, 255), qBound(0, y / 16 + grain, 255),
                           qBound(0, 128 + grain, 255));
        }
    }
    return result;
}
