// The directory walk that tells camera raws laid out as TIFF from ordinary
// TIFFs, over any bytes: it must end, and agree with the format detector.
#include "batch/photoformat.h"
#include "batch/tiffrawcheck.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const bool raw = tiffHoldsCameraRaw(buffer);
    const PhotoFormat format = detectPhotoFormat(bytes.left(kPhotoFormatHeadBytes));
    if (raw && format == PhotoFormat::Tiff && size <= size_t(kPhotoFormatHeadBytes))
        abort();
    return 0;
}
