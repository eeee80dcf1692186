/*
 * Condenses a JPEG's header into a small JPEG without pixels, in one pass over its segments. ICC
 * segments are dropped, Exif payloads are also collected for joining, and the rest is copied. A
 * file that cannot be opened or is not a JPEG gives an empty result.
 */
#include "macros/jpegmetadatahead.h"

#include "macros/jpegsegments.h"

#include <QFile>

namespace {

// The explicit lengths keep the zero bytes, where a plain C string would end.
const QByteArray kExifHeader("Exif\0\0", 6);
const QByteArray kIccHeader("ICC_PROFILE\0", 12);

} // namespace

JpegMetadataHead readJpegMetadataHead(const QString &path)
{
    JpegMetadataHead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return result;
    JpegSegments segments(file);
    if (!segments.isJpeg())
        return result;
    QByteArray head("\xff\xd8", 2);
    QList<QByteArray> exifParts;
    while (segments.next()) {
        if (segments.standsAlone()) {
            head += segments.markerBytes();
            continue;
        }
        const QByteArray payload = segments.payload();
        // A cut-off segment is left out, and what came before it is still closed and returned.
        if (segments.endedInside())
            break;
        const uchar code = segments.code();
        if (code == 0xe2 && payload.startsWith(kIccHeader)) {
            result.hadIccProfile = true;
            continue;
        }
        if (code == 0xe1 && payload.startsWith(kExifHeader)) {
            exifParts.append(payload.mid(kExifHeader.size()));
            // The first segment stays, for exiv2 to find the block at all.
            if (exifParts.size() > 1)
                continue;
        }
        head += segments.markerBytes() + payload;
    }
    if (exifParts.size() > 1) {
        for (const QByteArray &part : std::as_const(exifParts))
            result.joinedExif += part;
    }
    result.head = head + QByteArray("\xff\xd9", 2);
    return result;
}
