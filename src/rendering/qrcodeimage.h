#pragma once
// QR code symbols for QR code watermarks.

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

// The symbol encoding `text` (UTF-8, byte mode, smallest version, level L) as
// an S x S image, S = ceil(max(modules, size)), on `background` (invalid
// colour: transparent), with a margin of size / 20 on every side. A null image
// when the text is empty, cannot be encoded, or `size` is not positive. Images
// are capped at 4096 pixels a side; the view scales them to `size`.
QImage qrImageForString(const QString &text, double size, const QColor &background);

// The modules on a side of the symbol encoding `text`, as above; 0 when it
// cannot be encoded.
int qrModuleCount(const QString &text);

// Draws the dark modules of an encoded symbol (`modules` x `modules` bytes in
// row order, bit 0 set for a dark module) in black, centred in a square of `size`
// pixels at the painter's origin, rows from the top. Edges stay sharp: the
// squares are filled without antialiasing.
void drawQRCode(int modules, const unsigned char *data, QPainter &painter, double size);
