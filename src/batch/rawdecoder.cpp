#include "batch/rawdecoder.h"

#include <QCoreApplication>
#include <QFile>
#include <libraw.h>
#include <memory>

namespace {

// Sensors store more samples than the photo shows (masked borders); no
// camera's margins come near this share of the visible area.
constexpr int64_t kMostRawSamplesPerPixel = 2;

// LibRaw's reason for `code`, for the entry's error text.
QString librawReason(int code)
{
    return QString::fromLocal8Bit(libraw_strerror(code));
}

QSize uprightSize(const libraw_image_sizes_t &sizes)
{
    QSize size(sizes.width, sizes.height);
    // Flip bit 4 turns the photo by a quarter.
    if (sizes.flip & 4)
        size.transpose();
    return size;
}

QString tooLargeText(const QSize &size)
{
    return QCoreApplication::translate("PhotoDecoder",
                                       "The photo is too large to process: %1 x %2 pixels "
                                       "(at most %3 megapixels are supported).")
        .arg(size.width())
        .arg(size.height())
        .arg(kMaxPhotoPixels / 1000000);
}

// A damaged stretch of sensor data is decoded as noise without failing; the
// decoder only tells through this callback.
struct DataErrors {
    int count = 0;
    int firstOffset = 0;
};

void noteDataError(void *data, const char * /*file*/, const int offset)
{
    auto *errors = static_cast<DataErrors *>(data);
    if (errors->count++ == 0)
        errors->firstOffset = offset;
}

// Settings for developing as the camera meant it: its white balance, its
// colour matrix into sRGB primaries with the sRGB tone curve, the white level
// the camera states rather than one read from the brightest pixel, and no
// brightening by the histogram.
void setDevelopment(libraw_output_params_t &params, bool halfSize)
{
    params.use_camera_wb = 1;
    params.use_camera_matrix = 1;
    params.output_color = 1; // sRGB
    params.output_bps = 16;
    params.gamm[0] = 1.0 / 2.4;
    params.gamm[1] = 12.92;
    params.no_auto_bright = 1;
    params.adjust_maximum_thr = 0;
    params.user_flip = -1; // the camera's orientation
    params.user_qual = 3;  // AHD demosaicing
    params.half_size = halfSize ? 1 : 0;
}

struct Opened {
    std::unique_ptr<LibRaw> raw;
    QSize size; // upright, full size
    QString error;
};

Opened openRaw(const QString &path)
{
    Opened opened;
    // LibRaw's record holds its tables inline and is too large for a worker's
    // stack.
    opened.raw = std::make_unique<LibRaw>(LIBRAW_OPTIONS_NONE);
    const int code = opened.raw->open_file(QFile::encodeName(path).constData());
    if (code != LIBRAW_SUCCESS) {
        opened.error = damagedPhotoError(librawReason(code));
        return opened;
    }
    const libraw_image_sizes_t &sizes = opened.raw->imgdata.sizes;
    const QSize size = uprightSize(sizes);
    const int64_t pixels = int64_t(sizes.width) * sizes.height;
    const int64_t samples = int64_t(sizes.raw_width) * sizes.raw_height;
    if (size.isEmpty()) {
        opened.error = damagedPhotoError(librawReason(LIBRAW_FILE_UNSUPPORTED));
        return opened;
    }
    if (pixels > kMaxPhotoPixels || samples > kMostRawSamplesPerPixel * kMaxPhotoPixels) {
        opened.error = tooLargeText(size);
        return opened;
    }
    // Unpacking allocates what the header declares: four 16-bit samples a
    // raw pixel at most, so a header that lies costs no more than an honest
    // photo of the checked size.
    opened.raw->imgdata.params.max_raw_memory_mb =
        unsigned(std::max(pixels, samples) * 8 / (1024 * 1024) + 64);
    opened.size = size;
    return opened;
}

struct MemImageDeleter {
    void operator()(libraw_processed_image_t *image) const { LibRaw::dcraw_clear_mem(image); }
};

// The 16-bit RGB bitmap LibRaw made, rounded to 8 bits once; the pipeline
// draws and encodes 8-bit pixels.
QImage toImage(const libraw_processed_image_t &bitmap)
{
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const int channels = bitmap.colors;
    const auto *samples = reinterpret_cast<const uint16_t *>(bitmap.data);
    for (int y = 0; y < bitmap.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uint16_t *in = samples + size_t(y) * bitmap.width * channels;
        for (int x = 0; x < bitmap.width; ++x, in += channels) {
            const auto to8 = [](uint16_t v) { return (uint32_t(v) * 255 + 32767) / 65535; };
            const uint32_t r = to8(in[0]);
            const uint32_t g = channels >= 3 ? to8(in[1]) : r;
            const uint32_t b = channels >= 3 ? to8(in[2]) : r;
            line[x] = qRgb(int(r), int(g), int(b));
        }
    }
    return image;
}

} // namespace

QSize rawPixelSize(const QString &path, QString *error)
{
    Opened opened = openRaw(path);
    if (error)
        *error = opened.error;
    if (!opened.error.isEmpty())
        return QSize();
    // Non-square sensor pixels and turned sensors develop to other sizes than
    // the sensor's; LibRaw works those out without developing.
    if (opened.raw->adjust_sizes_info_only() != LIBRAW_SUCCESS)
        return opened.size;
    return uprightSize(opened.raw->imgdata.sizes);
}

DecodedPhoto decodeRawPhoto(const QString &path, bool halfSize)
{
    DecodedPhoto result;
    Opened opened = openRaw(path);
    if (!opened.error.isEmpty()) {
        result.error = opened.error;
        return result;
    }
    LibRaw &raw = *opened.raw;
    setDevelopment(raw.imgdata.params, halfSize);
    DataErrors dataErrors;
    raw.set_dataerror_handler(noteDataError, &dataErrors);

    int code = raw.unpack();
    if (code == LIBRAW_SUCCESS && dataErrors.count == 0)
        code = raw.dcraw_process();
    if (code != LIBRAW_SUCCESS) {
        result.error = damagedPhotoError(librawReason(code));
        return result;
    }
    if (dataErrors.count > 0) {
        result.error = damagedPhotoError(
            QCoreApplication::translate("PhotoDecoder", "damaged sensor data at byte %1")
                .arg(dataErrors.firstOffset));
        return result;
    }
    std::unique_ptr<libraw_processed_image_t, MemImageDeleter> bitmap(
        raw.dcraw_make_mem_image(&code));
    // The developed bitmap is all that is needed from here on.
    raw.recycle();
    if (!bitmap || code != LIBRAW_SUCCESS) {
        result.error = damagedPhotoError(librawReason(code));
        return result;
    }
    if (bitmap->type != LIBRAW_IMAGE_BITMAP || bitmap->bits != 16 || bitmap->colors < 1) {
        result.error = damagedPhotoError(librawReason(LIBRAW_UNSPECIFIED_ERROR));
        return result;
    }
    result.image = toImage(*bitmap);
    if (result.image.isNull()) {
        result.error = damagedPhotoError(librawReason(LIBRAW_UNSUFFICIENT_MEMORY));
        return result;
    }
    if (halfSize) {
        const QSize full = rawPixelSize(path);
        result.fullSize = full.isValid() ? full : opened.size;
    } else {
        result.fullSize = result.image.size();
    }
    return result;
}
