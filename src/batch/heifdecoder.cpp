#include "batch/heifdecoder.h"

#include "batch/colormanagement.h"

#include <libheif/heif.h>

#include <QColorSpace>
#include <QFile>
#include <QPointF>
#include <memory>
#include <mutex>

namespace {

// libheif refuses images wider or taller than 32768 pixels while reading the
// file, with a reason that tells the user nothing about our own limit. The
// declared size is checked against kMaxPhotoPixels before anything is
// decoded, so the reader may accept any size that check can tell apart.
constexpr int kHeifDimensionLimit = 1 << 20;

struct ContextDeleter {
    void operator()(heif_context *context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(heif_image_handle *handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(heif_image *image) const { heif_image_release(image); }
};
struct OptionsDeleter {
    void operator()(heif_decoding_options *options) const { heif_decoding_options_free(options); }
};
struct NclxDeleter {
    void operator()(heif_color_profile_nclx *nclx) const { heif_nclx_color_profile_free(nclx); }
};

using Context = std::unique_ptr<heif_context, ContextDeleter>;
using Handle = std::unique_ptr<heif_image_handle, HandleDeleter>;

void initializeOnce()
{
    static std::once_flag once;
    // Reference counted by libheif; held for the life of the process.
    std::call_once(once, [] { heif_init(nullptr); });
}

QString reasonOf(const heif_error &error)
{
    const QString message = QString::fromUtf8(error.message ? error.message : "");
    return message.isEmpty() ? QStringLiteral("libheif error %1").arg(int(error.code)) : message;
}

// The file's primary image, or the reason there is none.
Handle primaryImage(const QString &path, Context *context, QString *reason)
{
    initializeOnce();
    context->reset(heif_context_alloc());
    if (!*context) {
        *reason = QStringLiteral("out of memory");
        return {};
    }
    heif_context_set_maximum_image_size_limit(context->get(), kHeifDimensionLimit);
    heif_error error =
        heif_context_read_from_file(context->get(), QFile::encodeName(path).constData(), nullptr);
    if (error.code != heif_error_Ok) {
        *reason = reasonOf(error);
        return {};
    }
    heif_image_handle *handle = nullptr;
    error = heif_context_get_primary_image_handle(context->get(), &handle);
    if (error.code != heif_error_Ok) {
        *reason = reasonOf(error);
        return {};
    }
    return Handle(handle);
}

// The colour space an nclx box states, as an ICC profile for the colour
// conversion; empty for sRGB or anything the conversion cannot describe.
QByteArray nclxProfile(const heif_color_profile_nclx &nclx)
{
    QColorSpace::TransferFunction transfer = QColorSpace::TransferFunction::SRgb;
    float gamma = 0;
    switch (nclx.transfer_characteristics) {
    case heif_transfer_characteristic_linear:
        transfer = QColorSpace::TransferFunction::Linear;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.2f;
        break;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        transfer = QColorSpace::TransferFunction::Gamma;
        gamma = 2.8f;
        break;
    default:
        // sRGB, and the video curves (BT.709, BT.601, BT.2020) that viewers
        // show as sRGB. PQ and HLG would need tone mapping, which no output
        // of ours carries; they are shown as sRGB too.
        break;
    }
    QColorSpace space;
    switch (nclx.color_primaries) {
    case heif_color_primaries_SMPTE_EG_432_1:
        space = QColorSpace(QColorSpace::Primaries::DciP3D65, transfer, gamma);
        break;
    case heif_color_primaries_ITU_R_BT_2020_2_and_2100_0:
        space = QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.708, 0.292), QPointF(0.170, 0.797),
                            QPointF(0.131, 0.046), transfer, gamma);
        break;
    default:
        // BT.709 (sRGB's own primaries), unspecified and the rare others.
        if (transfer == QColorSpace::TransferFunction::SRgb)
            return {};
        space = QColorSpace(QColorSpace::Primaries::SRgb, transfer, gamma);
        break;
    }
    return space.isValid() ? space.iccProfile() : QByteArray();
}

// The ICC profile or nclx colour of the image, as a profile for
// convertToSrgb.
QByteArray colourProfile(const heif_image_handle *handle)
{
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        QByteArray icc(qsizetype(heif_image_handle_get_raw_color_profile_size(handle)), '\0');
        if (icc.isEmpty() ||
            heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    heif_color_profile_nclx *nclx = nullptr;
    const heif_error error = heif_image_handle_get_nclx_color_profile(handle, &nclx);
    // libheif hands out the profile also with an error (unknown primaries),
    // so it is ours to free either way.
    const std::unique_ptr<heif_color_profile_nclx, NclxDeleter> owned(nclx);
    if (error.code != heif_error_Ok || !nclx)
        return {};
    return nclxProfile(*nclx);
}

// One channel value of `bits` bits (stored in 8 or 16) as 8 bits, rounded.
inline uint to8Bits(uint value, uint maximum)
{
    return (value * 255 + maximum / 2) / maximum;
}

// The interleaved RGB or RGBA plane of `image` as 32-bit pixels.
QImage toQImage(const heif_image *image, bool alpha, bool premultiplied)
{
    int stride = 0;
    const uint8_t *plane = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    const int bits = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
    if (!plane || width <= 0 || height <= 0 || bits < 1 || bits > 16)
        return {};
    QImage result(width, height,
                  !alpha          ? QImage::Format_RGB32
                  : premultiplied ? QImage::Format_ARGB32_Premultiplied
                                  : QImage::Format_ARGB32);
    if (result.isNull())
        return {};
    const int channels = alpha ? 4 : 3;
    const uint maximum = (1u << bits) - 1;
    for (int y = 0; y < height; ++y) {
        const uint8_t *in = plane + qsizetype(y) * stride;
        auto *out = reinterpret_cast<QRgb *>(result.scanLine(y));
        if (bits == 8) {
            for (int x = 0; x < width; ++x, in += channels)
                out[x] = qRgba(in[0], in[1], in[2], alpha ? in[3] : 255);
            continue;
        }
        // Deeper samples come as little-endian 16-bit words.
        for (int x = 0; x < width; ++x, in += 2 * channels) {
            uint value[4] = {0, 0, 0, maximum};
            for (int c = 0; c < channels; ++c)
                value[c] = std::min<uint>(uint(in[2 * c]) | uint(in[2 * c + 1]) << 8, maximum);
            out[x] = qRgba(int(to8Bits(value[0], maximum)), int(to8Bits(value[1], maximum)),
                           int(to8Bits(value[2], maximum)), int(to8Bits(value[3], maximum)));
        }
    }
    return result;
}

QSize handleSize(const heif_image_handle *handle)
{
    return QSize(heif_image_handle_get_width(handle), heif_image_handle_get_height(handle));
}

} // namespace

QSize heifPixelSize(const QString &path)
{
    Context context;
    QString reason;
    const Handle handle = primaryImage(path, &context, &reason);
    return handle ? handleSize(handle.get()) : QSize();
}

DecodedPhoto decodeHeifPhoto(const QString &path)
{
    DecodedPhoto result;
    Context context;
    QString reason;
    const Handle handle = primaryImage(path, &context, &reason);
    if (!handle) {
        result.error = damagedPhotoError(reason);
        return result;
    }
    const QSize declared = handleSize(handle.get());
    if (declared.isEmpty()) {
        result.error = damagedPhotoError(QStringLiteral("no image size"));
        return result;
    }
    if (int64_t(declared.width()) * declared.height() > kMaxPhotoPixels) {
        result.error = tooLargePhotoError(declared);
        return result;
    }

    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8;
    const heif_chroma chroma =
        deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
             : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
    const std::unique_ptr<heif_decoding_options, OptionsDeleter> options(
        heif_decoding_options_alloc());
    heif_image *decoded = nullptr;
    const heif_error error =
        heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, chroma, options.get());
    const std::unique_ptr<heif_image, ImageDeleter> image(decoded);
    if (error.code != heif_error_Ok || !image) {
        result.error = damagedPhotoError(reasonOf(error));
        return result;
    }
    QImage pixels =
        toQImage(image.get(), alpha, heif_image_handle_is_premultiplied_alpha(handle.get()) != 0);
    if (pixels.isNull()) {
        result.error = damagedPhotoError(QStringLiteral("no decoded pixels"));
        return result;
    }
    pixels = convertToSrgb(std::move(pixels), colourProfile(handle.get()));
    if (pixels.format() == QImage::Format_ARGB32)
        pixels.convertTo(QImage::Format_ARGB32_Premultiplied);
    result.fullSize = pixels.size();
    result.image = std::move(pixels);
    return result;
}
