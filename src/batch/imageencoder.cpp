/*
 * Turns a finished image into bytes of the format an extension names and puts them into a file
 * under its final name only once complete. encodeImage picks the encoder: PDF and the web formats
 * leave early, GIF follows once the resolution is set, and the rest go through Qt's writer or the
 * direct JPEG path. writeImageFile passes encodeImage as the callback to writeFileAtomically,
 * which also takes other callbacks. That function fixes the order: open, encode, finish writing,
 * run the hook, commit.
 */
#include "batch/imageencoder.h"

#include "batch/failurereasons.h"
#include "batch/gifencoder.h"
#include "batch/heifencoder.h"
#include "batch/jpegcodec.h"
#include "batch/jxlencoder.h"
#include "batch/outputfile.h"
#include "batch/pdfencoder.h"
#include "batch/webpencoder.h"
#include "rendering/rowbands.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageWriter>
#include <algorithm>
#include <cmath>
#include <utility>

// 300 dpi becomes 11811 dots per metre (300 / 0.0254 = 11811.02, rounded).
int dotsPerMeterForDpi(double dpi)
{
    // Files may state absurd resolutions; keep the value representable.
    return int(std::min(std::round(dpi / 0.0254), 2.0e9));
}

namespace {

// Taken by value: an image moved in unshared gets its resolution without the
// full-size copy that changing a shared one costs.
QImage withResolution(QImage image, double dpi)
{
    QImage result = std::move(image);
    // A dpi of zero or less leaves the resolution the image already carries.
    if (dpi > 0) {
        result.setDotsPerMeterX(dotsPerMeterForDpi(dpi));
        result.setDotsPerMeterY(dotsPerMeterForDpi(dpi));
    }
    return result;
}

// JPEG and BMP keep no alpha: a transparent margin, such as the canvas around
// a drop shadow, would come out black. Those pixels are laid on white paper,
// where a shadow falls; opaque pixels stay exactly as they are.
QImage flattenedOntoWhite(QImage image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat = image.format() == QImage::Format_ARGB32_Premultiplied
                      ? std::move(image)
                      : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // bits() detaches a shared image here, once, so that scanLine() inside the bands finds an
    // unshared buffer and has nothing to copy. A failed conversion or copy is returned as a null
    // image, which encodeImage reports as lack of memory.
    if (flat.isNull() || flat.bits() == nullptr)
        return QImage();
    forEachRowBand(flat.height(), flat.width(), [&flat](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto *line = reinterpret_cast<QRgb *>(flat.scanLine(y));
            for (int x = 0; x < flat.width(); ++x) {
                const QRgb p = line[x];
                const int paper = 255 - qAlpha(p);
                // Premultiplied colours never exceed their alpha, so adding the paper's share
                // cannot pass 255. Black at alpha 128 becomes grey 127; alpha 255 adds 0, and
                // alpha 0 gives pure white.
                line[x] = qRgb(qRed(p) + paper, qGreen(p) + paper, qBlue(p) + paper);
            }
        }
    });
    // qRgb() has set each alpha to 255 and both formats are 32 bits a pixel, so relabelling is
    // enough and no second buffer is needed.
    flat.reinterpretAsFormat(QImage::Format_RGB32);
    return flat;
}

// Expects lower case. An empty result means Qt's writer is not used for the extension, which
// covers GIF, PDF and the web formats as well as unknown ones.
QByteArray qtFormat(const QString &extension)
{
    if (extension == QStringLiteral("jpg") || extension == QStringLiteral("jpeg"))
        return QByteArrayLiteral("jpeg");
    if (extension == QStringLiteral("tif") || extension == QStringLiteral("tiff"))
        return QByteArrayLiteral("tiff");
    if (extension == QStringLiteral("png"))
        return QByteArrayLiteral("png");
    if (extension == QStringLiteral("bmp"))
        return QByteArrayLiteral("bmp");
    return {};
}

// The formats with encoders of their own, which state no resolution in the
// picture data (the EXIF added afterwards does).
bool isWebFormat(const QString &extension)
{
    return extension == QStringLiteral("webp") || extension == QStringLiteral("avif") ||
           extension == QStringLiteral("jxl") || extension == QStringLiteral("heic") ||
           extension == QStringLiteral("heif");
}

bool encodeWebFormat(QImage image, const QString &extension, int quality, QIODevice *device,
                     QString *error)
{
    if (extension == QStringLiteral("webp"))
        return encodeWebp(std::move(image), quality, device, error);
    if (extension == QStringLiteral("jxl"))
        return encodeJxl(std::move(image), quality, device, error);
    // heic and heif both end up as HEVC, as does anything else that gets this far, so callers must
    // check isWebFormat() first.
    const HeifCodec codec = extension == QStringLiteral("avif") ? HeifCodec::Av1 : HeifCodec::Hevc;
    return encodeHeif(std::move(image), codec, quality, device, error);
}

} // namespace

// Must accept the same extensions as the branches of encodeImage; a new format has to be added to
// both.
bool isSupportedOutputFormat(const QString &extension)
{
    const QString ext = extension.toLower();
    return !qtFormat(ext).isEmpty() || ext == QStringLiteral("gif") ||
           ext == QStringLiteral("pdf") || isWebFormat(ext);
}

bool encodeImage(QImage image, const QString &extension, int quality, double dpi, QIODevice *device,
                 QString *error)
{
    const QString ext = extension.toLower();
    if (ext == QStringLiteral("pdf"))
        return encodePdfPage(image, device, error);
    if (isWebFormat(ext))
        return encodeWebFormat(std::move(image), ext, std::clamp(quality, 0, 100), device, error);
    // PDF and the web formats have returned by now, so `dpi` affects only GIF and the formats
    // below.
    QImage output = withResolution(std::move(image), dpi);
    if (ext == QStringLiteral("gif"))
        return encodeGif(output, device, error);
    const QByteArray format = qtFormat(ext);
    if (format.isEmpty()) {
        *error = unsupportedOutputFormatText(ext);
        return false;
    }
    if (format == "jpeg" || format == "bmp") {
        // Taken before the move, because a failed flattening leaves `output` null and the error
        // text still needs the dimensions.
        const QSize size = output.size();
        output = flattenedOntoWhite(std::move(output));
        if (output.isNull()) {
            *error = outOfMemoryText(
                QCoreApplication::translate("ImageEncoder", "flatten the photo onto white"), size);
            return false;
        }
    }
    // Asked after flattening, so the check sees the image that would really be encoded. A JPEG it
    // turns down goes to Qt's writer below.
    if (format == "jpeg" && canEncodeJpegDirect(output))
        return encodeJpegDirect(output, quality, device, error);
    QImageWriter writer(device, format);
    if (format == "jpeg")
        writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(output)) {
        *error = writer.errorString();
        return false;
    }
    return true;
}

bool writeImageFile(QImage image, const QString &filePath, const QString &extension, int quality,
                    double dpi, QString *error, const BeforeCommit &beforeCommit,
                    bool *storageFailed)
{
    return writeFileAtomically(
        filePath,
        [&](QIODevice *device, QString *encodeError) {
            // Moving out of the captured image is sound only because writeFileAtomically runs its
            // callback at most once; a retry would encode an empty image.
            return encodeImage(std::move(image), extension, quality, dpi, device, encodeError);
        },
        error, beforeCommit, storageFailed);
}

bool writeFileAtomically(const QString &filePath,
                         const std::function<bool(QIODevice *, QString *)> &encode, QString *error,
                         const BeforeCommit &beforeCommit, bool *storageFailed)
{
    OutputFile file(filePath);
    // Sets `storageFailed` on failure only; after a success the caller's variable keeps its
    // earlier value.
    const auto fail = [&](const QString &text) {
        *error = text;
        if (storageFailed)
            *storageFailed = file.storageFailed();
        return false;
    };
    QString reason;
    if (!file.open(&reason))
        return fail(reason);
    QString encodeError;
    const bool encoded = encode(file.device(), &encodeError);
    // A write the disk refused explains a failed encoding better than the
    // encoder does, and fails an encoding that did not notice it.
    if (!file.finishWriting(&reason))
        return fail(reason);
    if (!encoded)
        return fail(encodeError);
    // The hook runs after writing has finished and before the rename, so it sees the complete file
    // while the final name is still untouched. It returns nothing and so cannot report a failure
    // from here.
    if (beforeCommit)
        beforeCommit(file.temporaryPath());
    if (!file.commit(&reason))
        return fail(reason);
    return true;
}
