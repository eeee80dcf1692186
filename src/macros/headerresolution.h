#pragma once
// Resolution stated in the header of a JPEG (JFIF density), PNG (pHYs) or BMP
// file, read without decoding any pixels.

#include <QIODevice>
#include <QSizeF>
#include <optional>

// Dots per inch horizontally and vertically, or nothing when the header
// states no physical resolution (or the file is of another kind).
std::optional<QSizeF> HeaderResolution(QIODevice &device);
