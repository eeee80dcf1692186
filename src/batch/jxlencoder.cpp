/*
 * Encodes a QImage as JPEG XL with libjxl and writes the result to a device piece by piece.
 * encodeJxl lays out the pixels, describes them to the encoder, adds them as a single frame,
 * closes the input and then drains the output until libjxl reports success. jxlDistance supplies
 * the strength of lossy coding. A failure returns false with a text in `error`, which must not be
 * null; the device may already hold part of the file by then.
 */
#include "batch/jxlencoder.h"

#include "batch/encoderpixels.h"
#include "batch/encoderthreads.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <jxl/encode_cxx.h>
#include <jxl/thread_parallel_runner_cxx.h>
#include <utility>
#include <vector>

namespace {

constexpr int kMostEncoderThreads = 8;

QString failed()
{
    return QCoreApplication::translate("ImageEncoder", "The JPEG XL image cannot be encoded.");
}

} // namespace

float jxlDistance(int quality)
{
    const int q = std::clamp(quality, 0, 100);
    // Quality 90 gives 0.1 + 10 * 0.09 = 1.0, and 99 gives 0.19.
    if (q >= 100)
        return 0.0f;
    // The JPEG XL reference tools' scale: linear from 1.0 at 90 down to 0.1
    // near 100; below 30 a quadratic that reaches 25 at 0.
    if (q >= 30)
        return 0.1f + float(100 - q) * 0.09f;
    // At 30 this would give 15.9 - 34.5 + 25 = 6.4, the same as the linear part, so the scale has
    // no jump where the two meet.
    return float(53.0 / 3000.0 * q * q - 23.0 / 20.0 * q + 25.0);
}

bool encodeJxl(QImage image, int quality, QIODevice *device, QString *error)
{
    const bool lossless = quality >= 100;
    EncoderPixels pixels = encoderPixels(std::move(image));
    if (pixels.image.isNull()) {
        *error = QCoreApplication::translate("ImageEncoder",
                                             "There is not enough memory to encode the image.");
        return false;
    }
    JxlEncoderPtr encoder = JxlEncoderMake(nullptr);
    if (!encoder) {
        *error = failed();
        return false;
    }
    EncoderThreads threads(kMostEncoderThreads);
    JxlThreadParallelRunnerPtr runner;
    // Without a runner libjxl encodes on the calling thread.
    if (threads.count() > 1) {
        runner = JxlThreadParallelRunnerMake(nullptr, size_t(threads.count()));
        if (!runner || JxlEncoderSetParallelRunner(encoder.get(), JxlThreadParallelRunner,
                                                   runner.get()) != JXL_ENC_SUCCESS) {
            *error = failed();
            return false;
        }
    }

    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = uint32_t(pixels.image.width());
    info.ysize = uint32_t(pixels.image.height());
    info.bits_per_sample = 8;
    info.num_color_channels = 3;
    // Alpha depth, extra channel count and the channels of `format` below must agree: 8, 1 and 4
    // with alpha, 0, 0 and 3 without.
    info.alpha_bits = pixels.alpha ? 8 : 0;
    info.num_extra_channels = pixels.alpha ? 1 : 0;
    // Lossless keeps the samples as they are; lossy works in XYB and states
    // the colour encoding the decoder should give back.
    info.uses_original_profile = lossless ? JXL_TRUE : JXL_FALSE;
    JxlColorEncoding srgb;
    JxlColorEncodingSetToSRGB(&srgb, JXL_FALSE);

    JxlEncoderFrameSettings *settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    // The last value is the row alignment, matching QImage's padding to 4 bytes: 101 RGB pixels
    // take 303 bytes and the next row starts at 304.
    const JxlPixelFormat format{pixels.alpha ? 4u : 3u, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 4};
    const QImage &source = pixels.image;
    // The chain stops at the first failure and its order matters: the basic info precedes the
    // colour encoding, and both precede the frame. Lossless coding is accepted only with
    // uses_original_profile set above.
    const bool ready =
        JxlEncoderUseContainer(encoder.get(), JXL_TRUE) == JXL_ENC_SUCCESS &&
        JxlEncoderSetBasicInfo(encoder.get(), &info) == JXL_ENC_SUCCESS &&
        JxlEncoderSetColorEncoding(encoder.get(), &srgb) == JXL_ENC_SUCCESS && settings &&
        JxlEncoderFrameSettingsSetOption(settings, JXL_ENC_FRAME_SETTING_EFFORT, 7) ==
            JXL_ENC_SUCCESS &&
        (lossless
             ? JxlEncoderSetFrameLossless(settings, JXL_TRUE)
             : JxlEncoderSetFrameDistance(settings, jxlDistance(quality))) == JXL_ENC_SUCCESS &&
        JxlEncoderAddImageFrame(settings, &format, source.constBits(),
                                size_t(source.sizeInBytes())) == JXL_ENC_SUCCESS;
    // libjxl has copied the samples, so this frees memory before the costly encoding. `source`
    // refers to this image and is null from here on.
    pixels.image = QImage();
    if (!ready) {
        *error = failed();
        return false;
    }
    // Without this libjxl would wait for more frames and not finish the file.
    JxlEncoderCloseInput(encoder.get());

    std::vector<uint8_t> buffer(1 << 20);
    for (;;) {
        uint8_t *next = buffer.data();
        size_t available = buffer.size();
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &available);
        const auto produced = qint64(next - buffer.data());
        // Written before the status is looked at, because the final successful call can also leave
        // bytes in the buffer. A short write counts as a failure.
        if (produced > 0 &&
            device->write(reinterpret_cast<const char *>(buffer.data()), produced) != produced) {
            *error = device->errorString();
            return false;
        }
        if (status == JXL_ENC_SUCCESS)
            return true;
        if (status != JXL_ENC_NEED_MORE_OUTPUT) {
            *error = failed();
            return false;
        }
    }
}
