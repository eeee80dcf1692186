#pragma once
// Direct libjpeg-turbo decoding into, and encoding from, 32-bit QImage pixels.
// Qt's own JPEG plugin goes through 24-bit scanlines and converts every row;
// for the common colour photo that copy costs more than the rest of the I/O.
// Both paths give exactly what Qt's plugin gives with its default settings,
// and decline whatever they do not reproduce, so callers use Qt for that.

#include <QImage>
#include <QString>

class QIODevice;

// The pixels of an 8-bit, three-channel JPEG in Format_RGB32 as stored (no
// orientation applied), with the resolution and colour space Qt would record.
// A null image when the file is anything else, carries comments, or decodes
// with warnings.
QImage decodeJpegDirect(const QString &path);

// Whether encodeJpegDirect writes what Qt's JPEG writer would for `image`.
bool canEncodeJpegDirect(const QImage &image);

// Encodes `image` (see canEncodeJpegDirect) at `quality` (0-100).
bool encodeJpegDirect(const QImage &image, int quality, QIODevice *device, QString *error);
