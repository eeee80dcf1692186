#include "batch/heifencoder.h"

#include "batch/encoderpixels.h"
#include "batch/encoderthreads.h"

#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <libheif/heif.h>
#include <memory>
#include <mutex>
#include <utility>

namespace {

// x265 and aom use more threads than this only for far larger pictures.
constexpr int kMostEncoderThreads = 8;

QString failed(HeifCodec codec, const heif_error &error)
{
    const QString name = codec == HeifCodec::Hevc ? QStringLiteral("HEIC") : QStringLiteral("AVIF");
    return QCoreApplication::translate("ImageEncoder", "The %1 image cannot be encoded: %2")
        .arg(name, QString::fromUtf8(error.message ? error.message : ""));
}

void initialiseLibheif()
{
    // Reference counted by libheif; held for the life of the process.
    static std::once_flag once;
    std::call_once(once, [] { heif_init(nullptr); });
}

struct ContextDeleter {
    void operator()(heif_context *c) const { heif_context_free(c); }
};
struct EncoderDeleter {
    void operator()(heif_encoder *e) const { heif_encoder_release(e); }
};
struct ImageDeleter {
    void operator()(heif_image *i) const { heif_image_release(i); }
};
struct HandleDeleter {
    void operator()(heif_image_handle *h) const { heif_image_handle_release(h); }
};
struct OptionsDeleter {
    void operator()(heif_encoding_options *o) const { heif_encoding_options_free(o); }
};
struct NclxDeleter {
    void operator()(heif_color_profile_nclx *n) const { heif_nclx_color_profile_free(n); }
};

heif_error writeToDevice(heif_context *, const void *data, size_t size, void *userdata)
{
    auto *device = static_cast<QIODevice *>(userdata);
    if (device->write(static_cast<const char *>(data), qint64(size)) != qint64(size))
        return {heif_error_Encoding_error, heif_suberror_Cannot_write_output_data,
                "the file cannot be written"};
    return {heif_error_Ok, heif_suberror_Unspecified, "Success"};
}

// The colour the pixels are in: sRGB. The matrix is the one JPEG uses.
std::unique_ptr<heif_color_profile_nclx, NclxDeleter> srgbNclx()
{
    std::unique_ptr<heif_color_profile_nclx, NclxDeleter> nclx(heif_nclx_color_profile_alloc());
    if (!nclx)
        return nclx;
    nclx->color_primaries = heif_color_primaries_ITU_R_BT_709_5;
    nclx->transfer_characteristics = heif_transfer_characteristic_IEC_61966_2_1;
    nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
    nclx->full_range_flag = 1;
    return nclx;
}

// Speed against size, measured on 2048 px phone photos on one thread:
// aom's speed 9 takes 0.25 and 0.34 s of CPU where its default 6 takes 1.2
// and 2.3 s, at the same size (-4 % and 0 %) and an SSIM lower by 0.001;
// x265's "fast" preset takes about 55 % of the time of its default "slow",
// at 0.2 dB more PSNR and a 15 % larger file.
heif_error tuneEncoder(heif_encoder *encoder, HeifCodec codec, int threads)
{
    heif_error error{heif_error_Ok, heif_suberror_Unspecified, ""};
    if (codec == HeifCodec::Av1) {
        error = heif_encoder_set_parameter_integer(encoder, "speed", 9);
        // aom codes a large picture differently on one thread than on
        // several (on two and more alike), and the thread count depends on
        // the run; at least two keeps every run's bytes the same.
        if (error.code == heif_error_Ok)
            error = heif_encoder_set_parameter_integer(encoder, "threads", std::max(threads, 2));
        return error;
    }
    const QByteArray pools = QByteArray::number(threads);
    error = heif_encoder_set_parameter_string(encoder, "preset", "fast");
    if (error.code == heif_error_Ok)
        error = heif_encoder_set_parameter_string(encoder, "x265:pools", pools.constData());
    if (error.code == heif_error_Ok)
        error = heif_encoder_set_parameter_string(encoder, "x265:frame-threads", "1");
    return error;
}

} // namespace

int heifQuality(HeifCodec codec, int quality)
{
    // Linear from 0 to the knot at the run's 90, then linear up to 100 at
    // 100. At 90, measured on two 2048 px phone photos against the JPEG of
    // quality 90 (40.6 and 42.3 dB PSNR): libheif's AVIF quality 85 gives
    // 40.8 and 41.6 dB at 61 % and 67 % of the JPEG's size; its HEIC
    // quality 55 (x265 CRF 22.5) 41.2 and 40.9 dB at 64 % and 55 %.
    const double q = std::clamp(quality, 0, 100);
    const double knot = codec == HeifCodec::Av1 ? 85 : 55;
    const double mapped = q <= 90 ? q * knot / 90 : knot + (q - 90) * (100 - knot) / 10;
    return int(std::lround(mapped));
}

bool encodeHeif(QImage image, HeifCodec codec, int quality, QIODevice *device, QString *error)
{
    initialiseLibheif();
    EncoderPixels pixels = encoderPixels(std::move(image));
    if (pixels.image.isNull()) {
        *error = QCoreApplication::translate("ImageEncoder",
                                             "There is not enough memory to encode the image.");
        return false;
    }
    const int width = pixels.image.width();
    const int height = pixels.image.height();

    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context) {
        *error = failed(codec, {heif_error_Memory_allocation_error, heif_suberror_Unspecified,
                                "out of memory"});
        return false;
    }
    heif_encoder *rawEncoder = nullptr;
    heif_error result = heif_context_get_encoder_for_format(
        context.get(), codec == HeifCodec::Hevc ? heif_compression_HEVC : heif_compression_AV1,
        &rawEncoder);
    std::unique_ptr<heif_encoder, EncoderDeleter> encoder(rawEncoder);
    if (result.code != heif_error_Ok) {
        *error = failed(codec, result);
        return false;
    }

    heif_image *rawImage = nullptr;
    result = heif_image_create(
        width, height, heif_colorspace_RGB,
        pixels.alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &rawImage);
    std::unique_ptr<heif_image, ImageDeleter> heifImage(rawImage);
    if (result.code == heif_error_Ok)
        result = heif_image_add_plane(heifImage.get(), heif_channel_interleaved, width, height, 8);
    if (result.code != heif_error_Ok) {
        *error = failed(codec, result);
        return false;
    }
    int stride = 0;
    uint8_t *plane = heif_image_get_plane(heifImage.get(), heif_channel_interleaved, &stride);
    if (!plane) {
        *error = failed(codec, {heif_error_Memory_allocation_error, heif_suberror_Unspecified,
                                "out of memory"});
        return false;
    }
    const size_t rowBytes = size_t(width) * (pixels.alpha ? 4 : 3);
    for (int y = 0; y < height; ++y)
        std::memcpy(plane + size_t(y) * size_t(stride), pixels.image.constScanLine(y), rowBytes);
    pixels.image = QImage();

    const auto nclx = srgbNclx();
    if (nclx)
        heif_image_set_nclx_color_profile(heifImage.get(), nclx.get());

    EncoderThreads threads(kMostEncoderThreads);
    result = heif_encoder_set_lossy_quality(encoder.get(), heifQuality(codec, quality));
    if (result.code == heif_error_Ok)
        result = tuneEncoder(encoder.get(), codec, threads.count());
    if (result.code != heif_error_Ok) {
        *error = failed(codec, result);
        return false;
    }

    std::unique_ptr<heif_encoding_options, OptionsDeleter> options(heif_encoding_options_alloc());
    options->save_alpha_channel = pixels.alpha ? 1 : 0;
    options->output_nclx_profile = nclx.get();
    heif_image_handle *rawHandle = nullptr;
    result = heif_context_encode_image(context.get(), heifImage.get(), encoder.get(), options.get(),
                                       &rawHandle);
    std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
    heifImage.reset();
    if (result.code != heif_error_Ok) {
        *error = failed(codec, result);
        return false;
    }
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = writeToDevice;
    result = heif_context_write(context.get(), &writer, device);
    if (result.code != heif_error_Ok) {
        *error = result.subcode == heif_suberror_Cannot_write_output_data ? device->errorString()
                                                                          : failed(codec, result);
        return false;
    }
    return true;
}
