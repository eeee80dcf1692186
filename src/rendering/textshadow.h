#pragma once
// The soft shadow under watermark text: the glyph coverage blurred with a
// Gaussian and tinted with one colour.

#include <QColor>
#include <QImage>

// Blurs an 8-bit coverage image (Format_Alpha8) in place with a Gaussian of
// standard deviation `sigma`; pixels outside count as empty.
void gaussianBlurAlpha(QImage &coverage, double sigma);

// A premultiplied image of `coverage`'s size whose pixels are `colour` at the
// coverage's opacity times `opacity` (the colour's own alpha is ignored).
QImage tintCoverage(const QImage &coverage, const QColor &colour, double opacity);
