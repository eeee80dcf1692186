#include "macros/jpegmetadatahead.h"

#include <QFile>

namespace {

const QByteArray kExifHeader("Exif\0\0", 6);
const QByteArray kIccHeader("ICC_PROFILE\0", 12);

// Markers that stand alone, without a length.
bool standsAlone(uchar marker)
{
    return marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7);
}

} // namespace

JpegMetadataHead readJpegMetadataHead(const QString &path)
{
    JpegMetadataHead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.read(2) != QByteArray("\xff\xd8", 2))
        return result;
    QByteArray head("\xff\xd8", 2);
    QList<QByteArray> exifParts;
    for (;;) {
        QByteArray marker = file.read(2);
        // Fill bytes may stand before a marker.
        while (marker.size() == 2 && uchar(marker[0]) == 0xff && uchar(marker[1]) == 0xff)
            marker = marker.mid(1) + file.read(1);
        if (marker.size() != 2 || uchar(marker[0]) != 0xff)
            break;
        const uchar code = uchar(marker[1]);
        if (code == 0xd9 || code == 0xda)
            break;
        if (standsAlone(code)) {
            head += marker;
            continue;
        }
        const QByteArray length = file.read(2);
        if (length.size() != 2)
            break;
        const int size = (uchar(length[0]) << 8 | uchar(length[1])) - 2;
        if (size < 0)
            break;
        const QByteArray payload = file.read(size);
        if (payload.size() != size)
            break;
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
        head += marker + length + payload;
    }
    if (exifParts.size() > 1) {
        for (const QByteArray &part : std::as_const(exifParts))
            result.joinedExif += part;
    }
    result.head = head + QByteArray("\xff\xd9", 2);
    return result;
}
