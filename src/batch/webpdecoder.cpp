/*
 * Reads WebP photos from a mapped file into a QImage. decodeWebpPhoto() checks the declared
 * features and size first, then takes one of two routes: stillImage() lets libwebp write straight
 * into the image, firstFrame() copies the canvas of the animation decoder. Both give straight
 * alpha, which is premultiplied only after the conversion to sRGB. The libwebp structures borrow
 * the mapped bytes, so the MappedFile has to outlive them.
 */
#include "batch/webpdecoder.h"

#include "batch/colormanagement.h"
#include "batch/mappedfile.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <cstring>
#include <memory>

namespace {

struct DemuxDeleter {
    void operator()(WebPDemuxer *demux) const { WebPDemuxDelete(demux); }
};
struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder *decoder) const { WebPAnimDecoderDelete(decoder); }
};

QString statusReason(VP8StatusCode status)
{
    switch (status) {
    case VP8_STATUS_OUT_OF_MEMORY:
        return QStringLiteral("libwebp ran out of memory");
    case VP8_STATUS_INVALID_PARAM:
        return QStringLiteral("libwebp was given an invalid parameter");
    case VP8_STATUS_BITSTREAM_ERROR:
        return QStringLiteral("the WebP bitstream is corrupt");
    case VP8_STATUS_UNSUPPORTED_FEATURE:
        return QStringLiteral("the WebP file uses a feature libwebp does not support");
    case VP8_STATUS_NOT_ENOUGH_DATA:
    case VP8_STATUS_SUSPENDED:
        return QStringLiteral("the WebP data ends early");
    default:
        return QStringLiteral("libwebp status %1").arg(int(status));
    }
}

// The order of QImage's 32-bit words in memory.
WEBP_CSP_MODE argbMode()
{
    // A QImage word is 0xAARRGGBB, which a little-endian machine stores as B, G, R, A.
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? MODE_BGRA : MODE_ARGB;
}

QByteArray iccProfile(const WebPData &data)
{
    const std::unique_ptr<WebPDemuxer, DemuxDeleter> demux(WebPDemux(&data));
    // The container's flags tell whether a profile exists, so a file without one skips the chunk
    // search.
    if (!demux || !(WebPDemuxGetI(demux.get(), WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG))
        return {};
    WebPChunkIterator chunk;
    QByteArray icc;
    // This constructor copies the bytes; the chunk itself only points into the file data and ends
    // with the iterator.
    if (WebPDemuxGetChunk(demux.get(), "ICCP", 1, &chunk))
        icc = QByteArray(reinterpret_cast<const char *>(chunk.chunk.bytes),
                         qsizetype(chunk.chunk.size));
    WebPDemuxReleaseChunkIterator(&chunk);
    return icc;
}

// The first frame of an animation, composed on its canvas.
QImage firstFrame(const WebPData &data, QString *reason)
{
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) {
        *reason = statusReason(VP8_STATUS_INVALID_PARAM);
        return {};
    }
    // Set before the decoder is created, which takes its pixel layout from these options.
    options.color_mode = argbMode();
    const std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(
        WebPAnimDecoderNew(&data, &options));
    WebPAnimInfo info;
    if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info)) {
        *reason = statusReason(VP8_STATUS_BITSTREAM_ERROR);
        return {};
    }
    uint8_t *canvas = nullptr;
    int timestamp = 0;
    // The canvas belongs to the decoder and goes away with it, hence the copy into `frame` below.
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas) {
        *reason = statusReason(VP8_STATUS_BITSTREAM_ERROR);
        return {};
    }
    QImage frame(int(info.canvas_width), int(info.canvas_height), QImage::Format_ARGB32);
    if (frame.isNull()) {
        *reason = statusReason(VP8_STATUS_OUT_OF_MEMORY);
        return {};
    }
    // Canvas rows are packed at 4 bytes a pixel, so row y starts at y * width * 4; scanLine()
    // supplies the QImage's own row start.
    const size_t row = size_t(info.canvas_width) * 4;
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(frame.scanLine(y), canvas + row * size_t(y), row);
    return frame;
}

QImage stillImage(const MappedFile &file, const WebPBitstreamFeatures &features, QString *reason)
{
    QImage image(features.width, features.height,
                 features.has_alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    WebPDecoderConfig config;
    if (image.isNull() || !WebPInitDecoderConfig(&config)) {
        *reason = statusReason(VP8_STATUS_OUT_OF_MEMORY);
        return {};
    }
    // Decoded straight into the image; an opaque photo gets 0xff alpha
    // bytes, which is what Format_RGB32 wants.
    config.output.colorspace = argbMode();
    // Tells libwebp to write into the buffer given here instead of allocating one. The stride and
    // size must describe that very buffer, or rows would land in the wrong place.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = image.bits();
    config.output.u.RGBA.stride = int(image.bytesPerLine());
    config.output.u.RGBA.size = size_t(image.sizeInBytes());
    const VP8StatusCode status = WebPDecode(file.data(), file.size(), &config);
    // Leaves the pixels alone, since external memory stays with its owner, the QImage.
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) {
        *reason = statusReason(status);
        return {};
    }
    return image;
}

} // namespace

QSize webpPixelSize(const QString &path)
{
    const MappedFile file(path);
    WebPBitstreamFeatures features;
    // Only the header is parsed here; no pixel is decoded.
    if (!file.data() || WebPGetFeatures(file.data(), file.size(), &features) != VP8_STATUS_OK)
        return {};
    return QSize(features.width, features.height);
}

DecodedPhoto decodeWebpPhoto(const QString &path)
{
    DecodedPhoto result;
    const MappedFile file(path);
    if (!file.data()) {
        result.error = damagedPhotoError(QStringLiteral("the file cannot be read"));
        return result;
    }
    WebPBitstreamFeatures features;
    const VP8StatusCode status = WebPGetFeatures(file.data(), file.size(), &features);
    if (status != VP8_STATUS_OK) {
        result.error = damagedPhotoError(statusReason(status));
        return result;
    }
    const QSize declared(features.width, features.height);
    // Multiplied in 64 bits: a declared canvas of 50000 x 50000 has 2,500,000,000 pixels, more
    // than a 32-bit int holds. Testing before decoding avoids allocating for such a file.
    if (int64_t(declared.width()) * declared.height() > kMaxPhotoPixels) {
        result.error = tooLargePhotoError(declared);
        return result;
    }
    const WebPData data = {file.data(), file.size()};
    QString reason;
    // WebPDecode() does not take animated files, so those go through the animation decoder. Either
    // route sets `reason` when it returns a null image.
    QImage pixels =
        features.has_animation ? firstFrame(data, &reason) : stillImage(file, features, &reason);
    if (pixels.isNull()) {
        result.error = damagedPhotoError(reason);
        return result;
    }
    if (features.has_animation)
        result.warning = QCoreApplication::translate(
            "PhotoDecoder", "The photo is an animation; only its first frame is used.");
    // Converted while the alpha is still straight, so that the profile applies to the real colours
    // and not to values already scaled by their alpha.
    pixels = convertToSrgb(std::move(pixels), iccProfile(data));
    if (pixels.format() == QImage::Format_ARGB32)
        pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    // Read before the move below, which leaves `pixels` empty.
    result.fullSize = pixels.size();
    result.image = std::move(pixels);
    return result;
}
