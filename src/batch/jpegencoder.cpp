/*
 * Compresses 32-bit pixel rows to JPEG with libjpeg and sends the bytes to a QIODevice through a
 * 64 KiB buffer. Whole images and rows still being produced take the same path: a whole image is
 * wrapped in a gate that reports all its rows as final. A guarded outer function owns the
 * compressor and the ICC bytes and is where libjpeg errors land, while an inner one makes the
 * libjpeg calls in their required order. A failed device write is raised as a libjpeg error, so it
 * ends the encoding the same way.
 */
#include "batch/jpegcodec.h"
#include "batch/jpegerrors.h"

#include <QColorSpace>
#include <QCoreApplication>
#include <QIODevice>
#include <algorithm>
#include <cmath>

namespace {

using namespace jpegdirect;

// Hands libjpeg's output to the device in large pieces.
struct DeviceDestination {
    // Must stay the first member: the callbacks cast libjpeg's `dest` pointer back to this struct.
    jpeg_destination_mgr base;
    QIODevice *device;
    JOCTET buffer[64 * 1024];
};

void startDestination(j_compress_ptr info)
{
    auto *dest = reinterpret_cast<DeviceDestination *>(info->dest);
    dest->base.next_output_byte = dest->buffer;
    dest->base.free_in_buffer = sizeof dest->buffer;
}

// libjpeg calls this when the buffer is full and expects all of it to be written, whatever
// `free_in_buffer` says at that moment.
boolean flushFullBuffer(j_compress_ptr info)
{
    auto *dest = reinterpret_cast<DeviceDestination *>(info->dest);
    if (dest->device->write(reinterpret_cast<const char *>(dest->buffer), sizeof dest->buffer) !=
        qint64(sizeof dest->buffer)) {
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    }
    startDestination(info);
    return TRUE;
}

// Reached through jpeg_finish_compress only, so an encoding that stops earlier leaves its last
// partial buffer unwritten.
void flushRest(j_compress_ptr info)
{
    auto *dest = reinterpret_cast<DeviceDestination *>(info->dest);
    const qint64 used = qint64(sizeof dest->buffer - dest->base.free_in_buffer);
    if (used > 0 &&
        dest->device->write(reinterpret_cast<const char *>(dest->buffer), used) != used) {
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
    }
}

struct Compressor {
    jpeg_compress_struct info{};
    ErrorManager errors;
    DeviceDestination dest;
    explicit Compressor(QIODevice *device)
    {
        info.err = &quietErrors(&errors)->base;
        // The error manager has to be in place before this call, which can already fail; `dest` is
        // set after it because the call clears the rest of the struct.
        jpeg_create_compress(&info);
        dest.base.init_destination = startDestination;
        dest.base.empty_output_buffer = flushFullBuffer;
        dest.base.term_destination = flushRest;
        dest.device = device;
        info.dest = &dest.base;
    }
    ~Compressor() { jpeg_destroy_compress(&info); }
};

void setDensity(j_compress_ptr info, const JpegFrame &frame)
{
    // Whichever unit states the resolution more exactly, as Qt's writer does.
    const double inchX = frame.dotsPerMeterX * 2.54 / 100.0;
    const double cmX = frame.dotsPerMeterX / 100.0;
    // 11811 dots per metre is 299.9994 per inch but 118.11 per centimetre, so 300 per inch is
    // stored; 2000 is 50.8 per inch but exactly 20 per centimetre, so centimetres win. The
    // horizontal value alone picks the unit for both.
    if (std::abs(inchX - std::round(inchX)) < std::abs(cmX - std::round(cmX)) * 2.54) {
        info->density_unit = 1;
        info->X_density = UINT16(std::lround(inchX));
        info->Y_density = UINT16(std::lround(frame.dotsPerMeterY * 2.54 / 100.0));
    } else {
        info->density_unit = 2;
        info->X_density = UINT16(std::lround(cmX));
        info->Y_density = UINT16(std::lround(frame.dotsPerMeterY / 100.0));
    }
}

// Runs inside the setjmp frame, so it makes no object that an error would
// jump past; false when the gate stopped it.
bool encodeFrom(Compressor &c, const JpegFrame &frame, int quality, const QByteArray &icc,
                const JpegRowGate &gate)
{
    j_compress_ptr info = &c.info;
    info->image_width = JDIMENSION(frame.size.width());
    info->image_height = JDIMENSION(frame.size.height());
    info->input_components = 4;
    info->in_color_space = kRgb32Space;
    // Needs the input colour space set above, and resets density and quality, so both are set
    // after it.
    jpeg_set_defaults(info);
    setDensity(info, frame);
    jpeg_set_quality(info, quality, TRUE);
    jpeg_start_compress(info, TRUE);
    // The profile's markers must come after jpeg_start_compress and before the first row.
    if (!icc.isEmpty())
        jpeg_write_icc_profile(info, reinterpret_cast<const JOCTET *>(icc.constData()),
                               unsigned(icc.size()));
    int ready = 0;
    while (info->next_scanline < info->image_height) {
        const int next = int(info->next_scanline);
        if (next >= ready) {
            // With 4 rows final, rows 0 to 3 are written without asking again; row 4 then asks for
            // 5. An answer of -1 fails the check below.
            ready = gate.rowsReady(next + 1);
            if (ready <= next)
                return false;
        }
        // libjpeg only reads the rows it is given.
        JSAMPROW row = const_cast<uchar *>(gate.row(next));
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
    return true;
}

bool encodeGuarded(const JpegFrame &frame, int quality, QIODevice *device, QString *error,
                   const JpegRowGate &gate)
{
    Compressor c(device);
    const QByteArray icc =
        frame.colorSpace.isValid() ? frame.colorSpace.iccProfile() : QByteArray();
    // `c` and `icc` are built before this point, so an error's jump lands where both still get
    // destroyed on return.
    if (setjmp(c.errors.jump) != 0) {
        *error = QCoreApplication::translate("JpegEncoder", "Unknown error");
        return false;
    }
    return encodeFrom(c, frame, std::clamp(quality, 0, 100), icc, gate);
}

} // namespace

bool canEncodeJpegDirect(const QImage &image)
{
    // Qt writes text as comment markers; the direct path does not. Like Qt's
    // writer, the 32-bit formats give their stored red, green and blue as they
    // are (premultiplied ones included) and the alpha byte is ignored.
    const QImage::Format format = image.format();
    const bool stored32 = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                          format == QImage::Format_ARGB32_Premultiplied;
    return stored32 && image.textKeys().isEmpty() && image.width() <= JPEG_MAX_DIMENSION &&
           image.height() <= JPEG_MAX_DIMENSION;
}

// The format is not checked here: rows are read as four bytes a pixel, so canEncodeJpegDirect must
// hold first.
bool encodeJpegDirect(const QImage &image, int quality, QIODevice *device, QString *error)
{
    JpegFrame frame;
    frame.size = image.size();
    frame.dotsPerMeterX = image.dotsPerMeterX();
    frame.dotsPerMeterY = image.dotsPerMeterY();
    frame.colorSpace = image.colorSpace();
    JpegRowGate gate;
    gate.rowsReady = [&image](int) { return image.height(); };
    gate.row = [&image](int row) { return image.constScanLine(row); };
    return encodeGuarded(frame, quality, device, error, gate);
}

bool encodeJpegRows(const JpegFrame &frame, int quality, QIODevice *device, QString *error,
                    const JpegRowGate &gate)
{
    return encodeGuarded(frame, quality, device, error, gate);
}
