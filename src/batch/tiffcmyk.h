#pragma once
// The inks of a CMYK TIFF as they are stored, for conversion through the
// photo's own profile. Qt's TIFF reader mixes the inks as if they were ideal,
// which turns greys green or red.

#include <QImage>
#include <QString>

// The C, M, Y and K bytes of each pixel of the CMYK TIFF at `path`, in file
// order in the four bytes of a Format_RGB32 pixel, 0 for no ink. A null image
// without `damage` for a file that is not an 8- or 16-bit CMYK TIFF with its
// inks interleaved, in strips or tiles (Qt's reader takes it); with `damage`
// set when its data cannot be read.
QImage decodeTiffCmyk(const QString &path, QString *damage);
