#pragma once
// QR code symbols for QR code watermarks.

#include "document/watermark.h"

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

// The smallest module, in pixels, that reads reliably. Measured with zbarimg
// on codes of 1 to 4 pixels a module on photos, written as PNG and as JPEG at
// quality 75, at the size they were drawn and scaled after drawing: below
// this some codes did not read (up to 2.4 pixels a module once scaled, 1.8
// pixels drawn in two-pixel units), and from 2.48 up every one did.
constexpr double kMinQrModulePixels = 2.5;

// The symbol's edge in pixels for the QR code watermark `watermark` on a photo
// `photoWidth` pixels wide: a share of that width or a length in pixels; 0
// when the record gives no size.
double qrCodeEdge(const Watermark &watermark, double photoWidth);
// The pixels one module of a symbol of `modules` modules gets when
// qrImageForString draws it with an edge of `edge` pixels (margin and whole
// module units included); 0 when nothing is drawn.
double qrModulePixels(int modules, double edge);
// The same for `watermark` on a photo `photoWidth` pixels wide, encoding
// `text` (its macros already expanded for the photo).
double qrModulePixels(const Watermark &watermark, const QString &text, double photoWidth);
// A module that is drawn but smaller than kMinQrModulePixels.
bool qrTooSmallToScan(double modulePixels);
// The smallest whole edge at which a symbol of `modules` modules gets
// kMinQrModulePixels a module; 0 when `modules` is not positive.
int qrScannableEdge(int modules);
