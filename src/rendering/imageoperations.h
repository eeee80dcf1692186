#pragma once
// Small pure operations on images shared by logos, shapes, filters and output.
// Every function leaves its argument alone and returns a new image in
// QImage::Format_ARGB32_Premultiplied (SetDPI keeps the format). A null input
// gives a null result.
//
// Angles follow the watermark convention: positive turns counter-clockwise
// with y up, so a watermark's clockwise `Rotation` r is passed as -r.

#include <QColor>
#include <QImage>
#include <QSize>
#include <QSizeF>

// Scales to exactly `newSize` pixels with smooth filtering, with the Lanczos
// filter (lanczosresampler.h) where a side shrinks to half or less. Comes
// back premultiplied; an empty size gives a null image.
QImage resizedImage(const QImage &image, const QSize &newSize);
// The image with opacity `alpha` baked into its pixels (alpha >= 1: unchanged).
QImage GetImagewithAlpha(const QImage &image, float alpha);
// Pixels whose red, green and blue bytes equal `color` exactly become
// transparent black. The tolerance is accepted for callers but not used: a
// component that is not a whole multiple of 1/255 never matches.
QImage replaceColor(const QImage &image, const QColor &color, float tolerance);
// Sepia-toned copy of 8-bit pixels; alpha is unchanged.
QImage MakeSepiaScaleImage(const QImage &image);
// Rotated copy on a canvas as large as the rotated bounding box, drawn with
// opacity `opacity`.
QImage imageRotatedByDegrees(const QImage &image, double degrees, float opacity);
// The same pixels recorded at `dpi` dots per inch (dpi <= 0: unchanged).
QImage SetDPI(const QImage &image, double dpi);

// The size of the bounding box of a w x h rectangle turned by `degrees`.
QSizeF rotatedBoundingSize(const QSizeF &size, double degrees);
// The whole-pixel size of a canvas that holds `size`, or an empty size when
// that canvas would be unreasonably large for one layer (a hostile settings
// file can ask for a font a million pixels high).
QSize canvasSizeFor(const QSizeF &size);
// A transparent canvas of canvasSizeFor(size), or a null image.
QImage transparentCanvas(const QSizeF &size);
