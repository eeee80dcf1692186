#include "batch/losslessjpeg.h"

#include "batch/codedscan.h"
#include "batch/colormanagement.h"
#include "batch/earlymetadata.h"
#include "batch/imageencoder.h"
#include "batch/jpegerrors.h"
#include "batch/jpegtables.h"
#include "batch/losslessheader.h"
#include "batch/storedframe.h"
#include "rendering/compositor.h"
#include "rendering/photocoordinates.h"
#include "rendering/watermarklayout.h"

#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QImageIOHandler>
#include <QImageReader>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace jpegdirect;

// Why a photo cannot keep its JPEG data, in the catalogue's LosslessJpeg
// context: lupdate finds only tr() called through a class that declares it.
struct Reasons {
    Q_DECLARE_TR_FUNCTIONS(LosslessJpeg)
};

// Any warning means the decoder filled something in or guessed: such a
// photo goes through the usual path, which reports what it finds.
void countWarning(j_common_ptr info, int level)
{
    if (level < 0)
        ++info->err->num_warnings;
}

struct Decompressor {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    Decompressor()
    {
        info.err = &quietErrors(&errors)->base;
        errors.base.emit_message = countWarning;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;
};

struct Compressor {
    jpeg_compress_struct info{};
    ErrorManager errors;
    unsigned char *buffer = nullptr; // jpeg_mem_dest's, freed here
    unsigned long size = 0;
    Compressor()
    {
        info.err = &quietErrors(&errors)->base;
        jpeg_create_compress(&info);
    }
    ~Compressor()
    {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;
};

void useMemory(j_decompress_ptr info, const QByteArray &data)
{
    jpeg_mem_src(info, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
}

// Reads the header of `data`; an empty text when the photo can keep its
// coded data, otherwise why not.
QString readHeader(Decompressor &d, const QByteArray &data)
{
    j_decompress_ptr info = &d.info;
    if (setjmp(d.errors.jump) != 0)
        return Reasons::tr("its JPEG data cannot be read");
    useMemory(info, data);
    jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return Reasons::tr("its JPEG data cannot be read");
    if (info->num_components == 4)
        return Reasons::tr("it is a CMYK JPEG");
    if (info->arith_code)
        return Reasons::tr("it uses arithmetic coding");
    const bool colour = info->num_components == 3 &&
                        (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB);
    const bool grey = info->num_components == 1 && info->jpeg_color_space == JCS_GRAYSCALE;
    if (info->data_precision != 8 || !(colour || grey))
        return Reasons::tr("its colour model cannot be kept");
    return QString();
}

// Reads every coefficient of the photo whose header `d` has read.
QString readCoefficients(Decompressor &d, jvirt_barray_ptr **coefs)
{
    if (setjmp(d.errors.jump) != 0)
        return Reasons::tr("its JPEG data cannot be read");
    *coefs = jpeg_read_coefficients(&d.info);
    if (!*coefs || d.errors.base.num_warnings > 0)
        return Reasons::tr("the decoder warned about its data");
    return QString();
}

// Row `y` of component `ci`'s blocks, wherever the coefficients are held;
// null when that row is not at hand.
using BlockRows = std::function<JBLOCKROW(int ci, JDIMENSION y, bool write)>;

BlockRows wholeArrays(j_decompress_ptr source, jvirt_barray_ptr *coefs)
{
    return [source, coefs](int ci, JDIMENSION y, bool write) {
        return (*source->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(source), coefs[ci],
                                                  y, 1, write ? TRUE : FALSE)[0];
    };
}

// Every pixel a view may touch on the displayed photo (y down), with a
// margin for smoothing at its edges.
QRectF viewBounds(const WatermarkView &view, double height)
{
    if (!view.hasContent())
        return QRectF();
    const QPointF origin(view.frame.x(), view.frame.y());
    QRectF bounds = PhotoCoordinates::toPainterRect(QRectF(origin, view.frame.size()), height);
    if (!view.tiling) {
        const QRectF target =
            PhotoCoordinates::toPainterRect(QRectF(origin, view.contentSize), height);
        bounds |= target;
        if (!view.scalesContent)
            bounds |= QRectF(QPointF(std::round(target.left()), std::round(target.top())),
                             QSizeF(view.contentImage.size()));
    }
    return bounds.adjusted(-2, -2, 2, 2);
}

// `r` widened to whole MCUs and limited to the photo.
QRect toMcus(const QRectF &r, const QSize &mcu, const QSize &photo)
{
    const QRectF inside = r & QRectF(QPointF(0, 0), QSizeF(photo));
    if (inside.isEmpty())
        return QRect();
    const int x0 = int(std::floor(inside.left() / mcu.width())) * mcu.width();
    const int y0 = int(std::floor(inside.top() / mcu.height())) * mcu.height();
    const int x1 =
        std::min(photo.width(), int(std::ceil(inside.right() / mcu.width())) * mcu.width());
    const int y1 =
        std::min(photo.height(), int(std::ceil(inside.bottom() / mcu.height())) * mcu.height());
    return QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1));
}

// Overlapping rectangles become the one holding both, so that no block is
// coded twice from different pixels.
QList<QRect> merged(QList<QRect> rects)
{
    for (bool again = true; again;) {
        again = false;
        for (qsizetype i = 0; i < rects.size() && !again; ++i) {
            for (qsizetype j = i + 1; j < rects.size(); ++j) {
                if (rects[i].intersects(rects[j])) {
                    rects[i] |= rects[j];
                    rects.removeAt(j);
                    again = true;
                    break;
                }
            }
        }
    }
    return rects;
}

// The stored pixels of `rect` of the JPEG file `data`, as the usual decoder
// gives them.
QImage decodeRegion(const QByteArray &data, const QRect &rect)
{
    Decompressor d;
    j_decompress_ptr info = &d.info;
    QImage image(rect.size(), QImage::Format_RGB32);
    // The crop starts at an MCU boundary up to 32 pixels further left.
    std::vector<JOCTET> row((size_t(rect.width()) + 64) * 4);
    if (image.isNull())
        return QImage();
    if (setjmp(d.errors.jump) != 0)
        return QImage();
    useMemory(info, data);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK)
        return QImage();
    info->out_color_space = kRgb32Space;
    jpeg_start_decompress(info);
    JDIMENSION left = JDIMENSION(rect.x());
    JDIMENSION width = JDIMENSION(rect.width());
    jpeg_crop_scanline(info, &left, &width);
    if (width + 64 < JDIMENSION(rect.width()) || left > JDIMENSION(rect.x()) ||
        JDIMENSION(rect.x() - int(left)) + JDIMENSION(rect.width()) > width)
        return QImage();
    if (rect.y() > 0 && jpeg_skip_scanlines(info, JDIMENSION(rect.y())) != JDIMENSION(rect.y()))
        return QImage();
    JSAMPROW rows[1] = {row.data()};
    const size_t shift = size_t(rect.x() - int(left)) * 4;
    for (int y = 0; y < rect.height(); ++y) {
        if (jpeg_read_scanlines(info, rows, 1) != 1)
            return QImage();
        std::memcpy(image.scanLine(y), row.data() + shift, size_t(rect.width()) * 4);
    }
    jpeg_abort_decompress(info);
    return image;
}

// The source's blocks of the MCU-aligned stored rectangle `rect` (ending at
// an MCU boundary or the photo's edge) as a JPEG file of their own, so that
// they decode without reading the whole file again.
QByteArray blocksAsJpeg(j_decompress_ptr source, const BlockRows &blocks, const QRect &rect)
{
    Compressor c;
    j_compress_ptr info = &c.info;
    jvirt_barray_ptr arrays[MAX_COMPONENTS] = {};
    if (setjmp(c.errors.jump) != 0)
        return QByteArray();
    jpeg_mem_dest(info, &c.buffer, &c.size);
    jpeg_copy_critical_parameters(source, info);
    info->image_width = JDIMENSION(rect.width());
    info->image_height = JDIMENSION(rect.height());
    info->write_JFIF_header = FALSE;
    const int maxH = source->max_h_samp_factor;
    const int maxV = source->max_v_samp_factor;
    const auto roundUp = [](long a, long b) { return (a + b - 1) / b; };
    JDIMENSION width[MAX_COMPONENTS] = {};
    JDIMENSION height[MAX_COMPONENTS] = {};
    for (int ci = 0; ci < source->num_components; ++ci) {
        const jpeg_component_info &comp = source->comp_info[ci];
        width[ci] = JDIMENSION(roundUp(long(rect.width()) * comp.h_samp_factor, maxH * DCTSIZE));
        height[ci] = JDIMENSION(roundUp(long(rect.height()) * comp.v_samp_factor, maxV * DCTSIZE));
        // Zeroed: the rows that round the last MCU up are read, never written.
        arrays[ci] = (*info->mem->request_virt_barray)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE, TRUE,
            JDIMENSION(roundUp(width[ci], comp.h_samp_factor) * comp.h_samp_factor),
            JDIMENSION(roundUp(height[ci], comp.v_samp_factor) * comp.v_samp_factor),
            JDIMENSION(comp.v_samp_factor));
    }
    jpeg_write_coefficients(info, arrays);
    for (int ci = 0; ci < source->num_components; ++ci) {
        const jpeg_component_info &comp = source->comp_info[ci];
        const JDIMENSION left = JDIMENSION(rect.x() / (maxH * DCTSIZE) * comp.h_samp_factor);
        const JDIMENSION top = JDIMENSION(rect.y() / (maxV * DCTSIZE) * comp.v_samp_factor);
        const JDIMENSION columns =
            std::min(width[ci], comp.width_in_blocks - std::min(left, comp.width_in_blocks));
        const JDIMENSION rows =
            std::min(height[ci], comp.height_in_blocks - std::min(top, comp.height_in_blocks));
        for (JDIMENSION y = 0; y < rows; ++y) {
            JBLOCKROW from = blocks(ci, top + y, false);
            if (!from)
                return QByteArray();
            JBLOCKARRAY to = (*info->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(info),
                                                              arrays[ci], y, 1, TRUE);
            std::memcpy(to[0], from + left, sizeof(JBLOCK) * columns);
        }
    }
    jpeg_finish_compress(info);
    return QByteArray(reinterpret_cast<const char *>(c.buffer), qsizetype(c.size));
}

// The stored pixels of the MCU-aligned `rect` as the usual decoder gives
// them, except within a chroma sample of its edges inside the photo, where
// the upsampling lacks the neighbours.
QImage decodeBlocks(j_decompress_ptr source, const BlockRows &blocks, const QRect &rect)
{
    const QByteArray jpeg = blocksAsJpeg(source, blocks, rect);
    if (jpeg.isEmpty())
        return QImage();
    return decodeRegion(jpeg, QRect(QPoint(0, 0), rect.size()));
}

// `pixels` coded with the sampling and quantisation tables of `source`, as
// a JPEG file in memory.
QByteArray encodeLike(const jpeg_decompress_struct &source, const QImage &pixels)
{
    Compressor c;
    j_compress_ptr info = &c.info;
    if (setjmp(c.errors.jump) != 0)
        return QByteArray();
    jpeg_mem_dest(info, &c.buffer, &c.size);
    info->image_width = JDIMENSION(pixels.width());
    info->image_height = JDIMENSION(pixels.height());
    info->input_components = 4;
    info->in_color_space = kRgb32Space;
    jpeg_set_defaults(info);
    jpeg_set_colorspace(info, source.jpeg_color_space);
    info->dct_method = JDCT_ISLOW;
    for (int i = 0; i < NUM_QUANT_TBLS; ++i) {
        if (!source.quant_tbl_ptrs[i])
            continue;
        if (!info->quant_tbl_ptrs[i])
            info->quant_tbl_ptrs[i] = jpeg_alloc_quant_table(reinterpret_cast<j_common_ptr>(info));
        std::memcpy(info->quant_tbl_ptrs[i]->quantval, source.quant_tbl_ptrs[i]->quantval,
                    sizeof info->quant_tbl_ptrs[i]->quantval);
        info->quant_tbl_ptrs[i]->sent_table = FALSE;
    }
    for (int ci = 0; ci < source.num_components; ++ci) {
        info->comp_info[ci].h_samp_factor = source.comp_info[ci].h_samp_factor;
        info->comp_info[ci].v_samp_factor = source.comp_info[ci].v_samp_factor;
        info->comp_info[ci].quant_tbl_no = source.comp_info[ci].quant_tbl_no;
    }
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height) {
        JSAMPROW row[1] = {const_cast<JSAMPROW>(pixels.constScanLine(int(info->next_scanline)))};
        jpeg_write_scanlines(info, row, 1);
    }
    jpeg_finish_compress(info);
    return QByteArray(reinterpret_cast<const char *>(c.buffer), qsizetype(c.size));
}

// Puts the blocks of `coded` (a JPEG of the MCU-aligned stored rectangle
// `rect`) into the source's coefficients; the number of blocks replaced, or
// -1 when `coded` does not fit them.
int replaceBlocks(j_decompress_ptr source, const BlockRows &blocks, const QByteArray &coded,
                  const QRect &rect)
{
    Decompressor d;
    j_decompress_ptr info = &d.info;
    if (setjmp(d.errors.jump) != 0)
        return -1;
    useMemory(info, coded);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK ||
        info->num_components != source->num_components)
        return -1;
    jvirt_barray_ptr *region = jpeg_read_coefficients(info);
    const int mcuWidth = source->max_h_samp_factor * DCTSIZE;
    const int mcuHeight = source->max_v_samp_factor * DCTSIZE;
    int replaced = 0;
    for (int ci = 0; ci < source->num_components; ++ci) {
        const jpeg_component_info &to = source->comp_info[ci];
        const jpeg_component_info &from = info->comp_info[ci];
        if (to.h_samp_factor != from.h_samp_factor || to.v_samp_factor != from.v_samp_factor)
            return -1;
        const JDIMENSION left = JDIMENSION(rect.x() / mcuWidth * to.h_samp_factor);
        const JDIMENSION top = JDIMENSION(rect.y() / mcuHeight * to.v_samp_factor);
        const JDIMENSION columns =
            std::min(from.width_in_blocks, to.width_in_blocks - std::min(left, to.width_in_blocks));
        const JDIMENSION rows = std::min(from.height_in_blocks,
                                         to.height_in_blocks - std::min(top, to.height_in_blocks));
        for (JDIMENSION y = 0; y < rows; ++y) {
            JBLOCKARRAY in = (*info->mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(info),
                                                              region[ci], y, 1, FALSE);
            JBLOCKROW out = blocks(ci, top + y, true);
            if (!out)
                return -1;
            std::memcpy(out + left, in[0], sizeof(JBLOCK) * columns);
        }
        replaced += int(rows * columns);
    }
    jpeg_abort_decompress(info);
    return replaced;
}

// Codes the source's coefficients, as changed, with its markers kept.
bool writeCoefficients(j_decompress_ptr source, jvirt_barray_ptr *coefs, int orientation,
                       double dpi, QIODevice *device, QString *error)
{
    Compressor c;
    j_compress_ptr info = &c.info;
    const QByteArray exif = orientationExif(orientation);
    if (setjmp(c.errors.jump) != 0) {
        char text[JMSG_LENGTH_MAX];
        c.errors.base.format_message(reinterpret_cast<j_common_ptr>(info), text);
        *error = QString::fromLocal8Bit(text);
        return false;
    }
    jpeg_mem_dest(info, &c.buffer, &c.size);
    jpeg_copy_critical_parameters(source, info);
    // The source's own scan script is not kept by libjpeg; its standard one is
    // the nearest. New blocks may need codes the source's tables lack; then
    // tables are made for the data.
    if (source->progressive_mode)
        jpeg_simple_progression(info);
    info->optimize_coding = keepHuffmanTables(source, info) ? FALSE : TRUE;
    info->restart_interval = source->restart_interval;
    info->density_unit = 1;
    const auto density = UINT16(std::clamp(std::lround(dpi), 1L, 65535L));
    info->X_density = density;
    info->Y_density = density;
    jpeg_write_coefficients(info, coefs);
    if (orientation != 1) {
        jpeg_write_marker(info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(exif.constData()),
                          unsigned(exif.size()));
    }
    for (jpeg_saved_marker_ptr m = source->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 2)
            jpeg_write_marker(info, m->marker, m->data, m->data_length);
    }
    jpeg_finish_compress(info);
    const qint64 size = qint64(c.size);
    if (device->write(reinterpret_cast<const char *>(c.buffer), size) != size) {
        *error = device->errorString();
        return false;
    }
    return true;
}

// Draws the watermarks on one MCU-aligned stored rectangle and puts its
// blocks back; the number of blocks replaced, or -1.
struct RegionPainter {
    j_decompress_ptr source;
    BlockRows blocks;
    StoredFrame orientation;
    QSize mcu;
    const QList<Watermark> &list;
    const QList<WatermarkView> &views;
    QByteArray icc; // empty: the photo's pixels are sRGB

    int paint(const QRect &inner) const
    {
        const QRect outer = around(inner);
        QImage pixels = decodeBlocks(source, blocks, outer);
        if (pixels.isNull())
            return -1;
        const QRect shown = orientation.toUpright(QRectF(outer)).toRect();
        const int height = orientation.upright().height();
        QImage upright = orientation.imageToUpright(std::move(pixels));
        makeDrawable(upright);
        if (icc.isEmpty()) {
            addWatermarkToRegion(upright, shown.topLeft(), height, list, views);
        } else {
            // The watermarks in their sRGB colours, then taken into the photo's.
            QImage layer(upright.size(), QImage::Format_ARGB32_Premultiplied);
            layer.fill(Qt::transparent);
            addWatermarkToRegion(layer, shown.topLeft(), height, list, views);
            layer = convertFromSrgb(std::move(layer), icc);
            if (layer.isNull())
                return -1;
            QPainter painter(&upright);
            painter.drawImage(0, 0, layer);
        }
        QImage stored = orientation.imageToStored(std::move(upright));
        stored.convertTo(QImage::Format_RGB32);
        const QImage block = stored.copy(inner.translated(-outer.topLeft()));
        const QByteArray coded = encodeLike(*source, block);
        if (coded.isEmpty())
            return -1;
        return replaceBlocks(source, blocks, coded, inner);
    }

    // One MCU more on each side of `inner`, so that its pixels are upsampled
    // with their true neighbours.
    QRect around(const QRect &inner) const
    {
        return inner.adjusted(-mcu.width(), -mcu.height(), mcu.width(), mcu.height()) &
               QRect(QPoint(0, 0), orientation.stored);
    }
};

int totalBlocks(j_decompress_ptr info)
{
    int total = 0;
    for (int ci = 0; ci < info->num_components; ++ci)
        total += int(info->comp_info[ci].width_in_blocks * info->comp_info[ci].height_in_blocks);
    return total;
}

} // namespace

int storedJpegOrientation(const QString &path)
{
    return std::max(1, jpegExifOrientation(path));
}

LosslessJpegResult writeLosslessJpeg(const LosslessJpeg &job)
{
    LosslessJpegResult result;
    QFile file(job.sourcePath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.message = Reasons::tr("it cannot be read");
        return result;
    }
    QByteArray data = file.readAll(); // the header read points into it
    file.close();
    if (QImageReader(job.sourcePath).format() != "jpeg") {
        result.message = Reasons::tr("it is not a JPEG");
        return result;
    }

    Decompressor d;
    result.message = readHeader(d, data);
    if (!result.message.isEmpty())
        return result;
    j_decompress_ptr source = &d.info;
    result.grey = source->num_components == 1;
    const int orientationValue = storedJpegOrientation(job.sourcePath);
    const StoredFrame orientation{transformationFor(orientationValue),
                                  QSize(int(source->image_width), int(source->image_height))};
    if (orientation.upright() != job.context.pixelSize) {
        result.message = Reasons::tr("its size is not the one laid out");
        return result;
    }
    QByteArray icc = embeddedIccProfile(job.sourcePath);
    if (!icc.isEmpty() && convertsToSrgbUnchanged(icc))
        icc.clear();
    if (!icc.isEmpty() && convertFromSrgb(QImage(1, 1, QImage::Format_ARGB32), icc).isNull()) {
        result.message = Reasons::tr("its colour profile cannot be used");
        return result;
    }

    const QSize shownSize = orientation.upright();
    const PhotoLayout layout = layoutPlainPhoto(QSizeF(shownSize), job.watermarks, job.context);
    const QSize mcu(source->max_h_samp_factor * DCTSIZE, source->max_v_samp_factor * DCTSIZE);
    QList<QRect> regions;
    const qsizetype count = std::min(job.watermarks.size(), layout.views.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (!job.watermarks.at(i).IsEnabled)
            continue;
        const QRectF bounds = viewBounds(layout.views.at(i), shownSize.height());
        const QRect blocks = toMcus(orientation.toStored(bounds), mcu, orientation.stored);
        if (!blocks.isEmpty())
            regions << blocks;
    }
    RegionPainter painter{source, {}, orientation, mcu, job.watermarks, layout.views, icc};
    const QList<QRect> areas = merged(regions);
    result.totalBlocks = totalBlocks(source);

    // Most photos' coded data is copied bit for bit outside the watermarks,
    // which spares decoding and coding again every block of the photo.
    CodedScan scan;
    QList<QRect> kept;
    for (const QRect &area : areas)
        kept << painter.around(area);
    std::vector<unsigned char> bytes;
    bytes.reserve(size_t(data.size()) + size_t(data.size()) / 16 + 4096);
    std::unique_ptr<EarlyMetadata> metadata;
    const bool copyable = d.errors.base.num_warnings == 0 && CodedScan::mayCopy(source) &&
                          copiedJpegHeader(source, data, orientationValue, job.dpi, &bytes);
    if (copyable && job.beforeCommit)
        metadata = std::make_unique<EarlyMetadata>(job.filePath, bytes, job.beforeCommit);
    if (copyable && scan.read(source, data, kept)) {
        painter.blocks = [&scan](int ci, JDIMENSION y, bool) { return scan.blockRow(ci, y); };
        for (const QRect &area : areas) {
            const int replaced = painter.paint(area);
            if (replaced < 0) {
                result.message =
                    Reasons::tr("the blocks under its watermarks cannot be coded anew");
                return result;
            }
            result.recodedBlocks += replaced;
            scan.markChanged(area);
        }
        // New blocks may need codes the source's tables lack: the tables
        // grow where they can, else the coefficients are coded whole.
        scan.allowNewCodes();
        if (scan.write(&bytes)) {
            // Only the output is held while the metadata may still be coming.
            scan = CodedScan();
            data = QByteArray();
            // The metadata written meanwhile leads the file; without it, it is
            // written into the whole file as usual.
            const QByteArray markers = metadata ? metadata->markers() : QByteArray();
            const size_t skipped = markers.isEmpty() ? 0 : metadata->replaced();
            QString error;
            const bool written = writeFileAtomically(
                job.filePath,
                [&](QIODevice *device, QString *writeError) {
                    const auto size = qint64(bytes.size() - skipped);
                    if (device->write(markers) == markers.size() &&
                        device->write(reinterpret_cast<const char *>(bytes.data() + skipped),
                                      size) == size)
                        return true;
                    *writeError = device->errorString();
                    return false;
                },
                &error, markers.isEmpty() ? job.beforeCommit : BeforeCommit(),
                &result.storageFailed);
            result.outcome = written ? LosslessJpegResult::Written : LosslessJpegResult::Failed;
            result.message = written ? QString() : error;
            return result;
        }
        result.recodedBlocks = 0;
    }
    bytes = {};
    scan = CodedScan();
    metadata.reset();

    jvirt_barray_ptr *coefs = nullptr;
    result.message = readCoefficients(d, &coefs);
    if (!result.message.isEmpty())
        return result;
    painter.blocks = wholeArrays(source, coefs);
    for (const QRect &area : areas) {
        const int replaced = painter.paint(area);
        if (replaced < 0) {
            result.message = Reasons::tr("the blocks under its watermarks cannot be coded anew");
            return result;
        }
        result.recodedBlocks += replaced;
    }

    QString error;
    const bool written = writeFileAtomically(
        job.filePath,
        [&](QIODevice *device, QString *encodeError) {
            return writeCoefficients(source, coefs, orientationValue, job.dpi, device, encodeError);
        },
        &error, job.beforeCommit, &result.storageFailed);
    jpeg_abort_decompress(source);
    result.outcome = written ? LosslessJpegResult::Written : LosslessJpegResult::Failed;
    result.message = written ? QString() : error;
    return result;
}
