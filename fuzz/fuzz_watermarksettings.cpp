// Watermark settings files from anywhere (imported, edited by hand, written by
// other systems): reading must never crash, the writer's output must read
// back, and after one pass (an unset colour is written empty and reads back as
// black) further round trips must change nothing.
#include "document/watermarksettingsreader.h"
#include "document/watermarksettingswriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto document = readWatermarkSettings(bytes);
    if (!document)
        return 0;
    const QByteArray written = writeWatermarkSettings(*document);
    const auto again = readWatermarkSettings(written);
    if (!again)
        abort(); // the writer produced a file its own reader refuses
    const QByteArray settled = writeWatermarkSettings(*again);
    const auto third = readWatermarkSettings(settled);
    if (!third || writeWatermarkSettings(*third) != settled)
        abort(); // a round trip keeps changing the content
    return 0;
}
