#include "batch/jpegcodec.h"
#include "batch/jpegerrors.h"

#include <QColorSpace>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using namespace jpegdirect;

const char kIccSignature[] = "ICC_PROFILE"; // followed by its NUL
constexpr unsigned kIccHeader = 14;         // signature, chunk number, chunk count

// The profile Qt would assemble; false when the chunks are not numbered in
// file order, where readers disagree on what the profile is.
bool collectIcc(j_decompress_ptr info, QByteArray *icc)
{
    int expected = 1;
    for (jpeg_saved_marker_ptr m = info->marker_list; m; m = m->next) {
        if (m->marker != JPEG_APP0 + 2 || m->data_length < kIccHeader ||
            std::memcmp(m->data, kIccSignature, sizeof kIccSignature) != 0)
            continue;
        if (m->data[12] != expected++)
            return false;
        icc->append(reinterpret_cast<const char *>(m->data) + kIccHeader,
                    int(m->data_length - kIccHeader));
    }
    return true;
}

bool hasComment(j_decompress_ptr info)
{
    for (jpeg_saved_marker_ptr m = info->marker_list; m; m = m->next) {
        if (m->marker == JPEG_COM)
            return true;
    }
    return false;
}

void setDensity(QImage *image, j_decompress_ptr info)
{
    // Truncated, not rounded: what Qt's reader records.
    if (info->density_unit == 1) {
        image->setDotsPerMeterX(int(100.0 * info->X_density / 2.54));
        image->setDotsPerMeterY(int(100.0 * info->Y_density / 2.54));
    } else if (info->density_unit == 2) {
        image->setDotsPerMeterX(int(100.0 * info->X_density));
        image->setDotsPerMeterY(int(100.0 * info->Y_density));
    }
}

// Feeds libjpeg from the file in pieces, so no copy of the whole file is
// held next to the pixels.
struct FileSource {
    jpeg_source_mgr base;
    QFile *file;
    bool ranOut = false;
    JOCTET buffer[64 * 1024];
};

void startSource(j_decompress_ptr) {}

boolean refillSource(j_decompress_ptr info)
{
    static const JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};
    auto *src = reinterpret_cast<FileSource *>(info->src);
    const qint64 got = src->file->read(reinterpret_cast<char *>(src->buffer), sizeof src->buffer);
    if (got <= 0) {
        // A short file still decodes, as in Qt; it is declined afterwards.
        src->ranOut = true;
        src->base.next_input_byte = kEndOfImage;
        src->base.bytes_in_buffer = sizeof kEndOfImage;
        return TRUE;
    }
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipSource(j_decompress_ptr info, long count)
{
    auto *src = reinterpret_cast<FileSource *>(info->src);
    while (count > long(src->base.bytes_in_buffer)) {
        count -= long(src->base.bytes_in_buffer);
        refillSource(info);
    }
    if (count > 0) {
        src->base.next_input_byte += count;
        src->base.bytes_in_buffer -= size_t(count);
    }
}

void endSource(j_decompress_ptr) {}

struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    FileSource source;
    explicit Decompressor(QFile *file)
    {
        info.err = &quietErrors(&errors)->base;
        jpeg_create_decompress(&info);
        source.base.init_source = startSource;
        source.base.fill_input_buffer = refillSource;
        source.base.skip_input_data = skipSource;
        source.base.resync_to_restart = jpeg_resync_to_restart;
        source.base.term_source = endSource;
        source.base.bytes_in_buffer = 0;
        source.base.next_input_byte = nullptr;
        source.file = file;
        info.src = &source.base;
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

} // namespace

struct JpegRowDecoder::State {
    QFile file;
    Decompressor d{&file};
    QSize size;
    QColorSpace colorSpace;
    bool started = false;
    bool broken = false;
    explicit State(const QString &path) : file(path) {}
};

JpegRowDecoder::JpegRowDecoder(const QString &path) : m(std::make_unique<State>(path)) {}

JpegRowDecoder::~JpegRowDecoder() = default;

bool JpegRowDecoder::start()
{
    if (m->started || !m->file.open(QIODevice::ReadOnly))
        return false;
    m->started = true;
    j_decompress_ptr info = &m->d.info;
    QByteArray icc;
    if (setjmp(m->d.errors.jump) != 0) {
        m->broken = true;
        return false;
    }
    jpeg_save_markers(info, JPEG_COM, 0xFFFF);
    jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (info->num_components != 3 || info->data_precision != 8 ||
        (info->jpeg_color_space != JCS_YCbCr && info->jpeg_color_space != JCS_RGB) ||
        hasComment(info) || !collectIcc(info, &icc))
        return false;
    info->out_color_space = kRgb32Space;
    jpeg_start_decompress(info);
    m->size = QSize(int(info->output_width), int(info->output_height));
    if (!icc.isEmpty())
        m->colorSpace = QColorSpace::fromIccProfile(icc);
    return true;
}

QSize JpegRowDecoder::size() const
{
    return m->size;
}

QColorSpace JpegRowDecoder::colorSpace() const
{
    return m->colorSpace;
}

bool JpegRowDecoder::read(uchar *const *rows, int count)
{
    if (m->broken || m->size.isEmpty())
        return false;
    j_decompress_ptr info = &m->d.info;
    if (setjmp(m->d.errors.jump) != 0) {
        m->broken = true;
        return false;
    }
    // libjpeg gives one or two rows a call, however many are asked for.
    const JDIMENSION end = info->output_scanline + JDIMENSION(count);
    if (end > info->output_height)
        return false;
    while (info->output_scanline < end) {
        const JDIMENSION done = JDIMENSION(count) - (end - info->output_scanline);
        jpeg_read_scanlines(info, const_cast<JSAMPARRAY>(rows + done), end - info->output_scanline);
    }
    return true;
}

bool JpegRowDecoder::finish()
{
    if (m->broken || m->size.isEmpty())
        return false;
    j_decompress_ptr info = &m->d.info;
    if (setjmp(m->d.errors.jump) != 0) {
        m->broken = true;
        return false;
    }
    if (info->output_scanline < info->output_height)
        return false;
    jpeg_finish_decompress(info);
    // Qt keeps going past damage with only a warning; what it then shows is
    // its business, so damaged files go to it.
    return m->d.errors.base.num_warnings == 0 && !m->d.source.ranOut;
}

void JpegRowDecoder::recordDensity(QImage *image) const
{
    setDensity(image, &m->d.info);
}

QImage decodeJpegDirect(const QString &path)
{
    JpegRowDecoder decoder(path);
    if (!decoder.start())
        return {};
    QImage image(decoder.size(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    uchar *const bits = image.bits();
    const qsizetype bytesPerLine = image.bytesPerLine();
    for (int y = 0; y < image.height(); y += 4) {
        uchar *rows[4];
        const int count = std::min(4, image.height() - y);
        for (int i = 0; i < count; ++i)
            rows[i] = bits + (qsizetype(y) + i) * bytesPerLine;
        if (!decoder.read(rows, count))
            return {};
    }
    if (!decoder.finish())
        return {};
    decoder.recordDensity(&image);
    image.setColorSpace(decoder.colorSpace());
    return image;
}
