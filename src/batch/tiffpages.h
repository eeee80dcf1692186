#pragma once
// The pages of a TIFF: a scanner's or fax's multi-page file, of which a
// photo takes the first page only.

#include <QString>

// The full-resolution images in the TIFF at `path`: its directories less
// reduced-resolution copies (thumbnails, previews) and transparency masks.
// 0 when the file cannot be read as a TIFF.
int tiffPageCount(const QString &path);
