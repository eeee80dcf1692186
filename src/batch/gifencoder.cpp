#include "batch/gifencoder.h"

#include <QCoreApplication>
#include <QIODevice>

#include <gif_lib.h>
#include <libimagequant.h>

#include <memory>
#include <vector>

namespace {

// These deleters let unique_ptr release the C libraries' objects on every early return.
struct AttrDeleter {
    void operator()(liq_attr *attr) const { liq_attr_destroy(attr); }
};
struct ImageDeleter {
    void operator()(liq_image *image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
    void operator()(liq_result *result) const { liq_result_destroy(result); }
};
struct HistogramDeleter {
    void operator()(liq_histogram *histogram) const { liq_histogram_destroy(histogram); }
};
struct MapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

// libimagequant reads the pixels in place, so `rgba` must outlive the image.
// RGBA8888 rows are exactly width x 4 bytes, as it expects.
std::unique_ptr<liq_image, ImageDeleter> rgbaImage(liq_attr *attr, const QImage &rgba)
{
    return std::unique_ptr<liq_image, ImageDeleter>(
        liq_image_create_rgba(attr, rgba.constBits(), rgba.width(), rgba.height(), 0));
}

int writeToDevice(GifFileType *gif, const GifByteType *data, int length)
{
    // UserData is the device handed to EGifOpen(). A short count or -1 differs from the requested
    // length, which giflib takes as a write error.
    auto *device = static_cast<QIODevice *>(gif->UserData);
    return int(device->write(reinterpret_cast<const char *>(data), length));
}

QString gifError(int code)
{
    const char *text = GifErrorString(code);
    return QCoreApplication::translate("GifEncoder", "GIF encoding failed: %1")
        .arg(text != nullptr ? QString::fromUtf8(text) : QString::number(code));
}

// The palette index every pixel under half opacity takes. The quantiser is
// held to one colour fewer, so the index is always free.
constexpr int kTransparentIndex = 255;

// GIF has one level of transparency: a pixel is either shown or not. Pixels
// under half opacity are cleared and the rest made opaque before the palette
// is chosen, so that no palette entry stands for a faint pixel and shows it
// as an opaque colour. True when any pixel was cleared.
bool splitTransparency(QImage &rgba)
{
    if (!rgba.hasAlphaChannel())
        return false;
    bool cleared = false;
    for (int y = 0; y < rgba.height(); ++y) {
        uchar *p = rgba.scanLine(y);
        for (int x = 0; x < rgba.width(); ++x, p += 4) {
            if (p[3] < 128) {
                p[0] = p[1] = p[2] = p[3] = 0;
                cleared = true;
            } else {
                p[3] = 255;
            }
        }
    }
    return cleared;
}

} // namespace

bool encodeGif(const QImage &image, QIODevice *device, QString *error)
{
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width();
    const int height = rgba.height();
    if (rgba.isNull() || width > 65535 || height > 65535) {
        *error =
            QCoreApplication::translate("GifEncoder", "GIF cannot hold an image of %1 x %2 pixels.")
                .arg(image.width())
                .arg(image.height());
        return false;
    }

    const bool transparent = splitTransparency(rgba);
    std::unique_ptr<liq_attr, AttrDeleter> attr(liq_attr_create());
    liq_set_max_colors(attr.get(), transparent ? kTransparentIndex : 256);
    liq_set_speed(attr.get(), 4);
    // The palette is chosen from a sample of at most about a megapixel: the
    // colours of a photo are all there, and a 24 MP histogram costs seconds.
    // Nearest-pixel sampling keeps real colours instead of averaged ones.
    const QImage sample =
        int64_t(width) * height > 1024 * 1024
            ? rgba.scaled(QSize(1024, 1024), Qt::KeepAspectRatio, Qt::FastTransformation)
            : rgba;
    std::unique_ptr<liq_image, ImageDeleter> sampleImage = rgbaImage(attr.get(), sample);
    std::unique_ptr<liq_image, ImageDeleter> liqImage = rgbaImage(attr.get(), rgba);
    std::unique_ptr<liq_histogram, HistogramDeleter> histogram(liq_histogram_create(attr.get()));
    liq_result *rawResult = nullptr;
    if (!sampleImage || !liqImage || !histogram ||
        liq_histogram_add_image(histogram.get(), attr.get(), sampleImage.get()) != LIQ_OK ||
        liq_histogram_quantize(histogram.get(), attr.get(), &rawResult) != LIQ_OK) {
        *error = QCoreApplication::translate(
            "GifEncoder", "GIF encoding failed: the colours could not be reduced.");
        return false;
    }
    std::unique_ptr<liq_result, ResultDeleter> quantized(rawResult);
    liq_set_dithering_level(quantized.get(), 1.0f);

    std::vector<unsigned char> indices(size_t(width) * size_t(height));
    if (liq_write_remapped_image(quantized.get(), liqImage.get(), indices.data(), indices.size()) !=
        LIQ_OK) {
        *error = QCoreApplication::translate(
            "GifEncoder", "GIF encoding failed: the colours could not be reduced.");
        return false;
    }
    const liq_palette *palette = liq_get_palette(quantized.get());

    std::unique_ptr<ColorMapObject, MapDeleter> colorMap(GifMakeMapObject(256, nullptr));
    for (unsigned i = 0; i < 256; ++i) {
        GifColorType &entry = colorMap->Colors[i];
        if (i < palette->count) {
            entry.Red = palette->entries[i].r;
            entry.Green = palette->entries[i].g;
            entry.Blue = palette->entries[i].b;
        } else {
            entry.Red = entry.Green = entry.Blue = 0;
        }
    }
    // Which pixels are hidden is decided by their own opacity, not by the
    // entry dithering picked for them.
    const int transparentIndex = transparent ? kTransparentIndex : NO_TRANSPARENT_COLOR;
    if (transparent) {
        for (int y = 0; y < height; ++y) {
            const uchar *p = rgba.constScanLine(y);
            unsigned char *row = indices.data() + size_t(y) * size_t(width);
            for (int x = 0; x < width; ++x)
                if (p[4 * x + 3] == 0)
                    row[x] = kTransparentIndex;
        }
    }

    int code = 0;
    GifFileType *gif = EGifOpen(device, writeToDevice, &code);
    if (gif == nullptr) {
        *error = gifError(code);
        return false;
    }
    bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, colorMap.get()) == GIF_OK;
    if (ok && transparentIndex != NO_TRANSPARENT_COLOR) {
        EGifSetGifVersion(gif, true);
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.DelayTime = 0;
        control.TransparentColor = transparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
    }
    ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, indices.data() + size_t(y) * size_t(width), width) == GIF_OK;
    if (!ok)
        code = gif->Error;
    int closeCode = 0;
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
        ok = false;
        code = closeCode;
    }
    if (!ok)
        *error = gifError(code);
    return ok;
}
