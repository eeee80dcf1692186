#pragma once
// Source-over of premultiplied 32-bit pixels, for the hand-written row loops of
// the border and shadow compositor.

#include <QRgb>

inline QRgb sourceOver(QRgb src, QRgb dst)
{
    const unsigned sa = qAlpha(src);
    if (sa == 255)
        return src;
    const unsigned keep = 255 - sa;
    auto channel = [keep](unsigned s, unsigned d) { return s + (d * keep + 127) / 255; };
    return qRgba(int(channel(qRed(src), qRed(dst))), int(channel(qGreen(src), qGreen(dst))),
                 int(channel(qBlue(src), qBlue(dst))), int(channel(sa, qAlpha(dst))));
}
