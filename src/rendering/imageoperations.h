#pragma once
// Small pure operations on images shared by logos, shapes, filters and output.
// Angles follow the watermark convention: positive turns counter-clockwise
// with y up, so a watermark's clockwise `Rotation` r is passed as -r.

#include <QColor>
#include <QImage>
#include <QSize>

// Scales to exactly `newSize` pixels with smooth filtering.
QImage resizedImage(const QImage &image, const QSize &newSize);
// The image with opacity `alpha` baked into its pixels (alpha >= 1: unchanged).
QImage GetImagewithAlpha(const QImage &image, float alpha);
// Pixels equal to `color` within `tolerance` (0..1) become transparent.
QImage replaceColor(const QImage &image, const QColor &color, float tolerance);
// Sepia-toned copy of 8-bit pixels.
QImage MakeSepiaScaleImage(const QImage &image);
// Rotated copy on a canvas as large as the rotated bounding box, drawn with
// opacity `opacity`.
QImage imageRotatedByDegrees(const QImage &image, double degrees, float opacity);
// The same pixels recorded at `dpi` dots per inch.
QImage SetDPI(const QImage &image, double dpi);
