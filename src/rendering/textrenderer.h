#pragma once
// Text watermarks as text boxes: the expanded text in the record's font,
// colour, opacity, decorations and alignment, plain with an optional soft
// shadow or embossed. The box is the measured text widened by 10 pixels.

#include "document/watermark.h"
#include "rendering/textblock.h"

#include <QImage>
#include <QSizeF>
#include <QString>

struct TextBox {
    QImage image; // the box drawn at one pixel per unit, top-left aligned
    QSizeF size;  // (w, h), the box size before rotation
};

namespace TextRenderer {

// The point size of a text watermark on a photo of `photo` pixels: `FontSize`,
// or a percentage of three quarters of the side named by `FontRelativeSize`.
double fontSize(const Watermark &watermark, const QSizeF &photo);
// The style of the text: font, foreground colour with `Transparency` as its
// alpha, alignment. A family that does not exist falls back to the default
// family at the same size.
TextAttributes attributes(const Watermark &watermark, double pointSize);
// The text box of `expandedText` (macros already replaced). Without
// `withImage` only its size is measured, which is much cheaper.
TextBox buildTextBox(const Watermark &watermark, const QString &expandedText, const QSizeF &photo,
                     bool withImage = true);

} // namespace TextRenderer
