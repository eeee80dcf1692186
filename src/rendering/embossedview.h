#pragma once
// Embossed watermark text: the letters drawn three times, offset by a small
// step, so that a white rim shows at the lower left and a black rim at the
// upper right. The see-through variant cuts the letters out and keeps only
// the rims.

#include "rendering/textblock.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

class EmbossedView {
public:
    bool IsTransparent = false; // the see-through variant
    float Transparency = 1.0f;  // opacity of the final draw
    QString Text;               // the expanded text
    TextAttributes attributes;  // the text style without its shadow
    QImage EmbossImage;         // the last rim image of the see-through variant
    QColor TextColor;           // drawn opaque

    // The offset between the layers for a font of `pointSize`: 1 % of the
    // size, never less than one pixel.
    static int embossStep(double pointSize);

    // Draws the view into a transparent image of `viewSize`.
    QImage drawRect(const QSizeF &viewSize);
};
