/*
 * Builds the beginning of a JPEG file, up to the first byte of coded scan data, so that a source's
 * scan can follow it. copiedJpegHeader writes fresh JFIF and orientation segments, adds the APP2
 * segments libjpeg saved, then walks the source's own bytes for tables, frame and scan headers.
 * The caller must have asked libjpeg to save APP2 and read the header from `file` in memory. When
 * it returns false, `out` may hold a partial header to be discarded.
 */
#include "batch/losslessheader.h"

#include <algorithm>
#include <cmath>

QByteArray orientationExif(int orientation)
{
    const char bytes[] = {'E', 'x', 'i', 'f', 0, 0,
                          // little-endian TIFF header, first IFD at offset 8
                          'I', 'I', 42, 0, 8, 0, 0, 0,
                          // one entry: Orientation, SHORT, count 1
                          1, 0, 0x12, 0x01, 3, 0, 1, 0, 0, 0, char(orientation), 0, 0, 0,
                          // no further IFD
                          0, 0, 0, 0};
    // The size is passed because the data contains zero bytes; as a C string it would end after
    // "Exif". The block is 6 + 8 + 2 + 12 + 4 = 32 bytes.
    return QByteArray(bytes, sizeof bytes);
}

namespace {

void putMarker(std::vector<unsigned char> *out, int marker, const unsigned char *data, size_t size)
{
    // The length field counts its own two bytes but not the marker: 32 bytes of data are stated as
    // 34, or 0x00 0x22. `size` may therefore be at most 65533.
    const size_t length = size + 2;
    out->insert(out->end(),
                {0xFF, static_cast<unsigned char>(marker), static_cast<unsigned char>(length >> 8),
                 static_cast<unsigned char>(length & 0xFF)});
    out->insert(out->end(), data, data + size);
}

} // namespace

bool copiedJpegHeader(j_decompress_ptr source, const QByteArray &file, int orientation, double dpi,
                      std::vector<unsigned char> *out)
{
    // The JFIF marker states YCbCr or grey; other colour spaces need the
    // markers libjpeg writes for them.
    if (!(source->jpeg_color_space == JCS_YCbCr && source->num_components == 3) &&
        !(source->jpeg_color_space == JCS_GRAYSCALE && source->num_components == 1))
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(file.constData());
    // Reading the header stops right after the scan header, so what libjpeg has left is coded
    // data: 49,400 bytes left of 50,000 put the scan at offset 600. Nothing more may have been
    // read from `source` before this.
    const size_t scan = size_t(file.size()) - source->src->bytes_in_buffer;
    out->insert(out->end(), {0xFF, 0xD8}); // SOI

    // JFIF 1.01 unless the source states 1.x or 2.x, as libjpeg writes it.
    const bool ownVersion = source->saw_JFIF_marker &&
                            (source->JFIF_major_version == 1 || source->JFIF_major_version == 2);
    // The field has 16 bits and zero is no valid density, so 0 becomes 1; 300 is stored as 0x01
    // 0x2C.
    const auto density = static_cast<unsigned>(std::clamp(std::lround(dpi), 1L, 65535L));
    const unsigned char jfif[] = {'J',
                                  'F',
                                  'I',
                                  'F',
                                  0,
                                  ownVersion ? source->JFIF_major_version : UINT8(1),
                                  ownVersion ? source->JFIF_minor_version : UINT8(1),
                                  1, // dots per inch
                                  static_cast<unsigned char>(density >> 8),
                                  static_cast<unsigned char>(density & 0xFF),
                                  static_cast<unsigned char>(density >> 8),
                                  static_cast<unsigned char>(density & 0xFF),
                                  0,
                                  0};
    putMarker(out, JPEG_APP0, jfif, sizeof jfif);
    if (orientation != 1) {
        const QByteArray exif = orientationExif(orientation);
        putMarker(out, JPEG_APP0 + 1, reinterpret_cast<const unsigned char *>(exif.constData()),
                  size_t(exif.size()));
    }
    // Kept in the source's order, as a profile may span several segments. The walk below drops
    // APP2, so none is written twice.
    for (jpeg_saved_marker_ptr m = source->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 2)
            putMarker(out, m->marker, m->data, m->data_length);
    }

    // The tables, frame and scan headers, copied; application markers and
    // comments are left out as the usual writer leaves them.
    for (size_t i = 2; i < scan;) {
        if (bytes[i] != 0xFF)
            return false;
        const unsigned char marker = bytes[i + 1];
        // A marker may be preceded by extra 0xFF bytes; moving on by one lets the last of them
        // introduce it.
        if (marker == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (i + 4 > scan)
            return false;
        const size_t length = size_t(bytes[i + 2]) << 8 | bytes[i + 3];
        if (length < 2 || i + 2 + length > scan)
            return false;
        // Quantisation and Huffman tables, baseline and extended sequential frames, restart
        // interval and scan header. A progressive frame, 0xC2, is in neither group and is refused.
        const bool copied = marker == 0xDB || marker == 0xC4 || marker == 0xC0 || marker == 0xC1 ||
                            marker == 0xDD || marker == 0xDA;
        const bool dropped =
            (marker >= JPEG_APP0 && marker <= JPEG_APP0 + 15) || marker == JPEG_COM;
        if (!copied && !dropped)
            return false;
        if (copied)
            out->insert(out->end(), bytes + i, bytes + i + 2 + length);
        // The marker's two bytes plus the stated length: a segment of length 67 takes 69 bytes.
        // The scan header ends at `scan`, which ends the loop.
        i += 2 + length;
    }
    return true;
}
