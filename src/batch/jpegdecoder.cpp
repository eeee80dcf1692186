#include "batch/jpegcodec.h"
#include "batch/jpegerrors.h"

#include <jerror.h>

#include <QColorSpace>
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>
#include <cstring>
#include <memory>

namespace {

using namespace jpegdirect;

Q_LOGGING_CATEGORY(lcJpeg, "orlisk.jpeg", QtWarningMsg)

// Warnings about data the decoder could not use: it ran out, or met codes it
// had to skip, and filled in the pixels they held. Bytes left over before the
// end-of-image marker mean the same: the entropy-coded data held more than
// the decoder took from it, so it lost its place in it somewhere. Every other
// warning (bytes between segments, an unknown JFIF revision, odd scan
// parameters of a baseline file) leaves the pixels as they are.
bool isDamage(const jpeg_error_mgr &err)
{
    // JWRN_EXTRANEOUS_DATA carries the byte count and then the marker.
    if (err.msg_code == JWRN_EXTRANEOUS_DATA)
        return err.msg_parm.i[1] == JPEG_EOI;
    switch (err.msg_code) {
    case JWRN_ARITH_BAD_CODE:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC:
        return true;
    default:
        return false;
    }
}

void keepDamage(j_common_ptr info)
{
    auto *errors = reinterpret_cast<ErrorManager *>(info->err);
    if (errors->damage[0] == 0)
        info->err->format_message(info, errors->damage);
}

// Damage is kept for the photo's error text; the rest is logged, never
// printed.
void noteMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return; // trace messages
    ++info->err->num_warnings;
    if (isDamage(*info->err)) {
        keepDamage(info);
        return;
    }
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    qCInfo(lcJpeg, "%s", text);
}

void stopOnError(j_common_ptr info)
{
    keepDamage(info);
    jumpOnError(info);
}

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
        // A short file decodes on with grey filled in, as the decoders of
        // other programs do; the warning marks the photo as damaged.
        WARNMS(info, JWRN_JPEG_EOF);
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
        errors.base.emit_message = noteMessage;
        errors.base.error_exit = stopOnError;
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

bool hasExif(j_decompress_ptr info)
{
    for (jpeg_saved_marker_ptr m = info->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1 && m->data_length >= 6 &&
            std::memcmp(m->data, "Exif\0", 6) == 0)
            return true;
    }
    return false;
}

} // namespace

struct JpegRowDecoder::State {
    QFile file;
    Decompressor d{&file};
    QSize size;
    QColorSpace colorSpace;
    bool started = false;
    bool broken = false;
    int reduction = 1;
    JpegRowDecoder::Output output = JpegRowDecoder::Rgb32;
    State(const QString &path, int reduction, JpegRowDecoder::Output output)
        : file(path), reduction(reduction), output(output)
    {
    }
};

JpegRowDecoder::JpegRowDecoder(const QString &path, int reduction, Output output)
    : m(std::make_unique<State>(path, reduction, output))
{
}

namespace {

// Whether a luminance decoding gives the brightness of the photo as a
// reader converting it to sRGB sees it: stored as luminance and colour
// differences (or grey), in sRGB or untagged, and not to be turned.
bool luminanceAsStored(j_decompress_ptr info, const QByteArray &icc)
{
    const bool stored = (info->num_components == 3 && info->jpeg_color_space == JCS_YCbCr) ||
                        (info->num_components == 1 && info->jpeg_color_space == JCS_GRAYSCALE);
    return stored && info->data_precision == 8 && !hasExif(info) &&
           (icc.isEmpty() || QColorSpace::fromIccProfile(icc) == QColorSpace(QColorSpace::SRgb));
}

} // namespace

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
    if (m->output == Luminance)
        jpeg_save_markers(info, JPEG_APP0 + 1, 6);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return false;
    if (m->output == Luminance) {
        if (!collectIcc(info, &icc) || !luminanceAsStored(info, icc))
            return false;
        info->out_color_space = JCS_GRAYSCALE;
    } else {
        if (info->num_components != 3 || info->data_precision != 8 ||
            (info->jpeg_color_space != JCS_YCbCr && info->jpeg_color_space != JCS_RGB) ||
            hasComment(info) || !collectIcc(info, &icc))
            return false;
        info->out_color_space = kRgb32Space;
    }
    if (m->reduction == 2 || m->reduction == 4 || m->reduction == 8) {
        info->scale_num = 1;
        info->scale_denom = unsigned(m->reduction);
    }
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
    // The rest of a damaged photo is not worth decoding: it fails whatever
    // follows.
    if (m->d.errors.damage[0] != 0) {
        m->broken = true;
        return false;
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
    return m->d.errors.damage[0] == 0 && !m->d.source.ranOut;
}

QString JpegRowDecoder::damage() const
{
    return QString::fromLocal8Bit(m->d.errors.damage);
}

void JpegRowDecoder::recordDensity(QImage *image) const
{
    setDensity(image, &m->d.info);
}

QImage decodeJpegDirect(const QString &path, QString *damage, int reduction)
{
    JpegRowDecoder decoder(path, reduction);
    const auto declined = [&decoder, damage] {
        if (damage)
            *damage = decoder.damage();
        return QImage();
    };
    if (!decoder.start())
        return declined();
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
            return declined();
    }
    if (!decoder.finish())
        return declined();
    decoder.recordDensity(&image);
    image.setColorSpace(decoder.colorSpace());
    return image;
}

QString jpegDamage(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto d = std::make_unique<Decompressor>(&file);
    j_decompress_ptr info = &d->info;
    if (setjmp(d->errors.jump) != 0)
        return QString::fromLocal8Bit(d->errors.damage);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return QString::fromLocal8Bit(d->errors.damage);
    // Every coefficient is still read at an eighth of the size, which is
    // what finds the damage, without the cost of the full inverse transform.
    info->scale_num = 1;
    info->scale_denom = 8;
    jpeg_start_decompress(info);
    // From libjpeg's own pool: an error jumps out of this frame, past any
    // destructor, and jpeg_destroy_decompress frees the pool.
    JSAMPARRAY rows = (*info->mem->alloc_sarray)(
        reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
        JDIMENSION(info->output_width * JDIMENSION(info->output_components)), 1);
    while (info->output_scanline < info->output_height && d->errors.damage[0] == 0)
        jpeg_read_scanlines(info, rows, 1);
    if (d->errors.damage[0] == 0)
        jpeg_finish_decompress(info);
    return QString::fromLocal8Bit(d->errors.damage);
}

QImage decodeJpegCmyk(const QString &path, bool *inverted, QString *damage)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    auto d = std::make_unique<Decompressor>(&file);
    j_decompress_ptr info = &d->info;
    QImage image;
    const auto declined = [&d, damage] {
        if (damage)
            *damage = QString::fromLocal8Bit(d->errors.damage);
        return QImage();
    };
    if (setjmp(d->errors.jump) != 0)
        return declined();
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK || info->num_components != 4 ||
        info->data_precision != 8 ||
        (info->jpeg_color_space != JCS_CMYK && info->jpeg_color_space != JCS_YCCK))
        return declined();
    info->out_color_space = JCS_CMYK;
    jpeg_start_decompress(info);
    image = QImage(int(info->output_width), int(info->output_height), QImage::Format_RGB32);
    if (image.isNull())
        return declined();
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = image.scanLine(int(info->output_scanline));
        jpeg_read_scanlines(info, &row, 1);
        if (d->errors.damage[0] != 0)
            return declined();
    }
    jpeg_finish_decompress(info);
    if (d->errors.damage[0] != 0 || d->source.ranOut)
        return declined();
    // Adobe's writers store CMYK inverted (0 is full ink) and mark it so.
    *inverted = info->saw_Adobe_marker;
    setDensity(&image, info);
    return image;
}
