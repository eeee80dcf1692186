#pragma once
// Resolution stated in the header of a JPEG (JFIF density), PNG (pHYs) or BMP
// file, read without decoding any pixels.

#include <QIODevice>
#include <QSizeF>
#include <optional>

// Dots per inch horizontally and vertically, or nothing when the header
// states no physical resolution (or the file is of another kind).
std::optional<QSizeF> HeaderResolution(QIODevice &device);

enum class DensityUnit { Inch, Centimetre, Metre };

// Dots per inch for a density stated per `unit`, the one conversion for every
// source of resolution. Metric densities are stored as whole numbers, so a
// result within 0.05 of a whole number of dots per inch is that number (2835
// per metre is 72); anything else stays unrounded for the reader to round.
double DotsPerInch(double density, DensityUnit unit);
