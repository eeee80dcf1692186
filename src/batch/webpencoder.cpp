/*
 * Encodes a QImage with libwebp into memory and then writes the result to the device in one go.
 * encodeWebp() settles the configuration first, imports the pixels into a WebPPicture, and
 * releases the QImage before the encoder runs. Nothing reaches the device unless encoding
 * succeeded, and each failure leaves a translated message in `error`. Small owner structs free
 * libwebp's memory on every return path.
 */
#include "batch/webpencoder.h"

#include "batch/encoderpixels.h"
#include "batch/encoderthreads.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <utility>
#include <webp/encode.h>

namespace {

QString failed()
{
    return QCoreApplication::translate("ImageEncoder", "The WebP image cannot be encoded.");
}

// libwebp's own reasons, for the few that a user can act on.
QString reasonFor(WebPEncodingError code)
{
    switch (code) {
    case VP8_ENC_ERROR_OUT_OF_MEMORY:
    case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY:
        return QCoreApplication::translate("ImageEncoder",
                                           "There is not enough memory to encode the WebP image.");
    case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
    case VP8_ENC_ERROR_PARTITION_OVERFLOW:
    case VP8_ENC_ERROR_FILE_TOO_BIG:
        return QCoreApplication::translate(
            "ImageEncoder", "The photo is too large for a WebP file at this quality.");
    default:
        return failed();
    }
}

// Owns the growing output buffer; its memory is freed on destruction, so the bytes must be written
// out before that.
struct MemoryWriter {
    MemoryWriter() { WebPMemoryWriterInit(&writer); }
    ~MemoryWriter() { WebPMemoryWriterClear(&writer); }
    WebPMemoryWriter writer;
};

// `ok` is false when libwebp refuses the initialisation, as it does on a mismatch between header
// and library; the picture must not be used then.
struct Picture {
    Picture() { ok = WebPPictureInit(&picture) != 0; }
    ~Picture() { WebPPictureFree(&picture); }
    WebPPicture picture;
    bool ok = false;
};

} // namespace

float webpQuality(int quality)
{
    return float(std::clamp(quality, 0, 100));
}

bool encodeWebp(QImage image, int quality, QIODevice *device, QString *error)
{
    // Checked up front, so that the user gets the actual limit and size instead of a general
    // encoder error.
    if (image.width() > WEBP_MAX_DIMENSION || image.height() > WEBP_MAX_DIMENSION) {
        *error = QCoreApplication::translate(
                     "ImageEncoder", "WebP images are at most %1 pixels wide and high; this "
                                     "output is %2 x %3.")
                     .arg(WEBP_MAX_DIMENSION)
                     .arg(image.width())
                     .arg(image.height());
        return false;
    }
    const bool lossless = quality >= 100;
    WebPConfig config;
    if (!WebPConfigInit(&config)) {
        *error = failed();
        return false;
    }
    config.lossless = lossless ? 1 : 0;
    // Lossless: quality is the effort spent on compressing, 75 the tool's
    // usual balance of time and size.
    config.quality = lossless ? 75.0f : webpQuality(quality);
    // The methods run from 0 (fastest) to 6 (smallest output).
    config.method = 4;
    // libwebp can analyse and encode on a second thread of its own; it may,
    // when the run has a core to spare for it.
    const EncoderThreads threads(2);
    config.thread_level = threads.count() > 1 ? 1 : 0;
    if (!WebPValidateConfig(&config)) {
        *error = failed();
        return false;
    }

    // The caller's image is moved in, so no second reference to it is kept here during the
    // conversion.
    EncoderPixels pixels = encoderPixels(std::move(image));
    if (pixels.image.isNull()) {
        *error = reasonFor(VP8_ENC_ERROR_OUT_OF_MEMORY);
        return false;
    }
    Picture picture;
    MemoryWriter output;
    if (!picture.ok) {
        *error = failed();
        return false;
    }
    WebPPicture &pic = picture.picture;
    pic.width = pixels.image.width();
    pic.height = pixels.image.height();
    // Must be set before the import, which uses it to choose between storing ARGB, needed for
    // lossless, and YUV, used for lossy.
    pic.use_argb = lossless ? 1 : 0;
    const QImage &source = pixels.image;
    const int imported =
        pixels.alpha ? WebPPictureImportRGBA(&pic, source.constBits(), int(source.bytesPerLine()))
                     : WebPPictureImportRGB(&pic, source.constBits(), int(source.bytesPerLine()));
    // The import made its own copy, so the source pixels are dropped before the encoder allocates
    // its memory. `source` refers to this same image and is empty from here on.
    pixels.image = QImage();
    if (!imported) {
        *error = reasonFor(VP8_ENC_ERROR_OUT_OF_MEMORY);
        return false;
    }
    pic.writer = WebPMemoryWrite;
    pic.custom_ptr = &output.writer;
    if (!WebPEncode(&config, &pic)) {
        *error = reasonFor(pic.error_code);
        return false;
    }
    // A short write counts as a failure too, with the device's own message.
    const auto size = qint64(output.writer.size);
    if (device->write(reinterpret_cast<const char *>(output.writer.mem), size) != size) {
        *error = device->errorString();
        return false;
    }
    return true;
}
