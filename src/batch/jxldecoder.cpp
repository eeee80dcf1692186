/*
 * Gets the size or the pixels of a JPEG XL file by running libjxl's event loop over the mapped
 * file. Both entry points map the file first, then let startDecoder hand over the whole mapping as
 * finished input, along with the events to stop at. The size query ends at its first event. The
 * full decode gathers size, profile and pixel buffer from successive events, then converts the
 * pixels once the first frame is complete. Failures come back as an invalid size or as an error in
 * the result.
 */
#include "batch/jxldecoder.h"

#include "batch/colormanagement.h"
#include "batch/mappedfile.h"

#include <jxl/decode.h>

#include <QCoreApplication>
#include <QFile>
#include <memory>

namespace {

struct DecoderDeleter {
    void operator()(JxlDecoder *decoder) const { JxlDecoderDestroy(decoder); }
};
using Decoder = std::unique_ptr<JxlDecoder, DecoderDeleter>;

QString statusReason(JxlDecoderStatus status)
{
    if (status == JXL_DEC_NEED_MORE_INPUT)
        return QStringLiteral("the JPEG XL data ends early");
    if (status == JXL_DEC_ERROR)
        return QStringLiteral("libjxl cannot decode the JPEG XL data");
    return QStringLiteral("unexpected libjxl status %1").arg(int(status));
}

QSize uprightSize(const JxlBasicInfo &info)
{
    // libjxl's sides are unsigned, QSize's are int: a side of 3,000,000,000 is capped at
    // 2,147,483,647 instead of turning negative.
    const QSize stored(int(std::min<uint32_t>(info.xsize, INT32_MAX)),
                       int(std::min<uint32_t>(info.ysize, INT32_MAX)));
    // Orientations 5 to 8 swap the sides.
    return info.orientation > JXL_ORIENT_ROTATE_180 ? stored.transposed() : stored;
}

// Empty when any step fails. libjxl reads the bytes in place, so `file` must outlive the decoder;
// callers declare it first, which destroys it last.
Decoder startDecoder(const MappedFile &file, int events)
{
    Decoder decoder(JxlDecoderCreate(nullptr));
    if (!decoder || !file.data())
        return {};
    if (JxlDecoderSubscribeEvents(decoder.get(), events) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(decoder.get(), file.data(), file.size()) != JXL_DEC_SUCCESS)
        return {};
    // With the input closed, libjxl can tell a finished file from one that was cut short.
    JxlDecoderCloseInput(decoder.get());
    return decoder;
}

QByteArray dataProfile(JxlDecoder *decoder)
{
    // The first call asks for the length, the second fills a buffer of that length. A failure here
    // gives an empty profile, with which decodeJxlPhoto carries on.
    size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
            JXL_DEC_SUCCESS ||
        size == 0 || size > (64u << 20))
        return {};
    QByteArray icc(qsizetype(size), '\0');
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                       reinterpret_cast<uint8_t *>(icc.data()),
                                       size) != JXL_DEC_SUCCESS)
        return {};
    return icc;
}

} // namespace

QSize jxlPixelSize(const QString &path)
{
    const MappedFile file(path);
    const Decoder decoder = startDecoder(file, JXL_DEC_BASIC_INFO);
    if (!decoder || JxlDecoderProcessInput(decoder.get()) != JXL_DEC_BASIC_INFO)
        return {};
    JxlBasicInfo info;
    if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS)
        return {};
    return uprightSize(info);
}

DecodedPhoto decodeJxlPhoto(const QString &path)
{
    DecodedPhoto result;
    const MappedFile file(path);
    const Decoder decoder =
        startDecoder(file, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE);
    if (!decoder) {
        result.error = damagedPhotoError(QStringLiteral("the file cannot be read"));
        return result;
    }
    // Straight alpha, as Format_ARGB32 holds it.
    JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE);
    const JxlPixelFormat format = {4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    JxlBasicInfo info = {};
    QByteArray icc;
    QImage pixels;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(decoder.get());
        switch (status) {
        case JXL_DEC_BASIC_INFO: {
            if (JxlDecoderGetBasicInfo(decoder.get(), &info) != JXL_DEC_SUCCESS) {
                result.error = damagedPhotoError(statusReason(JXL_DEC_ERROR));
                return result;
            }
            const QSize declared = uprightSize(info);
            // Multiplied in 64 bits, since 70,000 x 70,000 is 4,900,000,000. The check must come
            // before the pixel buffer is allocated below.
            if (declared.isEmpty() || int64_t(info.xsize) * int64_t(info.ysize) > kMaxPhotoPixels) {
                result.error = tooLargePhotoError(declared);
                return result;
            }
            if (info.have_animation)
                result.warning = QCoreApplication::translate(
                    "PhotoDecoder", "The photo is an animation; only its first frame is used.");
            break;
        }
        case JXL_DEC_COLOR_ENCODING:
            icc = dataProfile(decoder.get());
            break;
        case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
            const QSize size = uprightSize(info);
            // libjxl writes into this memory until the frame is complete, so `pixels` must not be
            // converted, copied over or reallocated before then. The format asks for unpadded
            // rows, hence the stride check: 101 pixels must take exactly 404 bytes.
            pixels = QImage(size, QImage::Format_RGBA8888);
            size_t needed = 0;
            if (pixels.isNull() ||
                JxlDecoderImageOutBufferSize(decoder.get(), &format, &needed) != JXL_DEC_SUCCESS ||
                needed > size_t(pixels.sizeInBytes()) ||
                size_t(pixels.bytesPerLine()) != size_t(size.width()) * 4 ||
                JxlDecoderSetImageOutBuffer(decoder.get(), &format, pixels.bits(),
                                            size_t(pixels.sizeInBytes())) != JXL_DEC_SUCCESS) {
                result.error = damagedPhotoError(statusReason(JXL_DEC_ERROR));
                return result;
            }
            break;
        }
        case JXL_DEC_FULL_IMAGE:
        case JXL_DEC_SUCCESS: {
            // The first frame is all a still photo has; of an animation it is
            // the one used.
            if (pixels.isNull()) {
                result.error = damagedPhotoError(statusReason(JXL_DEC_ERROR));
                return result;
            }
            const bool opaque = info.alpha_bits == 0;
            pixels.convertTo(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
            // Converted while alpha is still straight: premultiplied, a value of 200 at alpha 128
            // would be about 100 and meet the wrong part of the profile's curve.
            pixels = convertToSrgb(std::move(pixels), icc);
            if (pixels.format() == QImage::Format_ARGB32)
                pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
            result.fullSize = pixels.size();
            result.image = std::move(pixels);
            return result;
        }
        // Ends the loop on errors and on early end of data, which would otherwise repeat without
        // progress.
        default:
            result.error = damagedPhotoError(statusReason(status));
            return result;
        }
    }
}
