// Every photo decoder behind decodePhoto, chosen by the content as in a run:
// the header read, the size limit, the reduced JPEG decode, the row decoder,
// damage detection and the colour conversion. A decoder may refuse any
// input, but must do so with a reason and without touching memory it does not
// own.
#include "batch/jpegcodec.h"
#include "batch/photodecoder.h"
#include "fuzzfile.h"

#include <vector>

namespace {

void readRows(const QString &path, int reduction)
{
    JpegRowDecoder decoder(path, reduction);
    if (!decoder.start())
        return;
    const QSize size = decoder.size();
    if (size.isEmpty() || int64_t(size.width()) * size.height() > int64_t(4000) * 4000)
        return;
    std::vector<uint32_t> pixels(size_t(size.width()) * 8);
    std::vector<uchar *> rows(8);
    for (int i = 0; i < 8; ++i)
        rows[size_t(i)] = reinterpret_cast<uchar *>(pixels.data() + size_t(i) * size.width());
    for (int done = 0; done < size.height(); done += 8) {
        if (!decoder.read(rows.data(), std::min(8, size.height() - done)))
            return;
    }
    decoder.finish();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int reduction = 1 << (data[0] % 4);
    const QString path = writeFuzzFile(data + 1, size - 1);
    (void)photoPixelSize(path);
    QSize stored;
    (void)decodesAsStoredJpeg(path, &stored);
    const DecodedPhoto photo = decodePhoto(path, reduction);
    if (photo.image.isNull() == photo.error.isEmpty())
        abort(); // a photo comes with pixels or with a reason, never both or neither
    readRows(path, reduction);
    return 0;
}
