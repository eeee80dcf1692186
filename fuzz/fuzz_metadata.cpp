// The readers of a photo's metadata that macros use: EXIF, IPTC and XMP
// through exiv2, and the resolution read from the file's own header.
#include "fuzzfile.h"
#include "macros/headerresolution.h"
#include "macros/photometadatareader.h"
#include "macros/photoresolution.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzFile(data, size);
    (void)ReadPhotoProperties(path);
    (void)PhotoResolution(path);
    QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    if (buffer.open(QIODevice::ReadOnly))
        (void)HeaderResolution(buffer);
    return 0;
}
