#include "batch/encodermemory.h"

#include "batch/bytepath.h"
#include "batch/outputnaming.h"
#include "batch/outputresize.h"

#include <QImageReader>

namespace {

// Peak memory of one 24 MP photo written on its own, less what the estimate
// already counts (12 bytes a pixel): JPEG XL (libjxl 0.7, effort 7) peaked
// at 1.18 GB, AVIF (aom) at 560 MB, HEIC (x265) at 460 MB.
int64_t extraBytesPerPixel(const QString &extension)
{
    const QString ext = extension.toLower();
    if (ext == QLatin1String(".jxl"))
        return 36;
    if (ext == QLatin1String(".avif"))
        return 10;
    if (ext == QLatin1String(".heic") || ext == QLatin1String(".heif"))
        return 7;
    return 0;
}

} // namespace

int64_t encoderWorkingBytes(const QString &sourcePath, const OutputOptions &options)
{
    if (options.combinesIntoOnePdf())
        return 0;
    const int64_t perPixel = extraBytesPerPixel(outputExtension(options, sourcePath));
    if (perPixel == 0)
        return 0;
    const QSize source = QImageReader(openablePath(sourcePath)).size();
    if (!source.isValid() || source.isEmpty())
        return 0;
    const QSize output = outputTargetSize(options, source);
    if (!output.isValid() || output.isEmpty())
        return 0;
    return int64_t(output.width()) * output.height() * perPixel;
}
