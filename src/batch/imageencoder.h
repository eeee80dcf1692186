#pragma once
// Encoding of a finished output image in the format its extension names, and
// writing it so that a failure never leaves a partial file under the final
// name.

#include <QImage>
#include <QString>
#include <functional>

class QIODevice;

// The encodings the writer knows, by extension without the dot, any case:
// jpg, jpeg, png, bmp, gif, tif, tiff, pdf, webp, avif, jxl, heic, heif.
bool isSupportedOutputFormat(const QString &extension);

// Encodes `image` with `dpi` recorded as its resolution (PDF: a page of
// width x height points). `quality` is the JPEG quality in percent; WebP,
// AVIF, HEIC/HEIF and JPEG XL map it each their own way (see their encoders),
// and quality 100 makes WebP and JPEG XL lossless. JPEG and
// BMP have no alpha: their transparent pixels are laid on white first; PNG,
// TIFF, GIF (one transparent index) and PDF keep the transparency. An image
// moved in unshared is encoded without a copy.
bool encodeImage(QImage image, const QString &extension, int quality, double dpi, QIODevice *device,
                 QString *error);

// Called with the private path of a completely written output just before it
// is moved to its final name (see OutputFile), to finish it in place.
using BeforeCommit = std::function<void(const QString &temporaryPath)>;

// Encodes into a temporary file next to `filePath` and renames it into place.
// `storageFailed` as writeFileAtomically sets it.
bool writeImageFile(QImage image, const QString &filePath, const QString &extension, int quality,
                    double dpi, QString *error, const BeforeCommit &beforeCommit = {},
                    bool *storageFailed = nullptr);

// Runs `encode` on a temporary file next to `filePath`, then `beforeCommit`,
// and renames the file into place when all went well; otherwise removes it.
// Errors opening, writing or committing the file are reported in `error`
// with the system's reason, those of `encode` as it sets them. A failure
// sets `storageFailed`, when given, to whether the storage caused it (see
// isStorageError).
bool writeFileAtomically(const QString &filePath,
                         const std::function<bool(QIODevice *, QString *)> &encode, QString *error,
                         const BeforeCommit &beforeCommit = {}, bool *storageFailed = nullptr);

// The dots per metre an image records for `dpi` (more than 0).
int dotsPerMeterForDpi(double dpi);
