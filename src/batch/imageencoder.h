#pragma once
// Encoding of a finished output image in the format its extension names, and
// writing it so that a failure never leaves a partial file under the final
// name.

#include <QImage>
#include <QString>
#include <functional>

class QIODevice;

// The encodings the writer knows, by extension without the dot, any case:
// jpg, jpeg, png, bmp, gif, tif, tiff, pdf.
bool isSupportedOutputFormat(const QString &extension);

// Encodes `image` with `dpi` recorded as its resolution (PDF: a page of
// width x height points). `quality` is the JPEG quality in percent. JPEG and
// BMP have no alpha: their transparent pixels are laid on white first; PNG,
// TIFF, GIF (one transparent index) and PDF keep the transparency. An image
// moved in unshared is encoded without a copy.
bool encodeImage(QImage image, const QString &extension, int quality, double dpi, QIODevice *device,
                 QString *error);

// Encodes into a temporary file next to `filePath` and renames it into place.
bool writeImageFile(QImage image, const QString &filePath, const QString &extension, int quality,
                    double dpi, QString *error);

// Runs `encode` on a temporary file next to `filePath` and renames that into
// place when it succeeds; otherwise removes it. Errors opening or committing
// the file are reported in `error`, those of `encode` as it sets them.
bool writeFileAtomically(const QString &filePath,
                         const std::function<bool(QIODevice *, QString *)> &encode, QString *error);

// The dots per metre an image records for `dpi` (more than 0).
int dotsPerMeterForDpi(double dpi);
