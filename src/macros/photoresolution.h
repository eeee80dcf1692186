#pragma once
// The resolution a photo file states for itself, shared by the DPI macros and
// the batch output.

#include <QSizeF>
#include <QString>

// Dots per inch horizontally and vertically from the file's EXIF/TIFF
// resolution tags (with their unit), else its JFIF, PNG or BMP header
// density; 72 x 72 when the file states none or cannot be read.
QSizeF PhotoResolution(const QString &path);
