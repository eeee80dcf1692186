#include "batch/photopipeline.h"

#include "batch/exiftoolarguments.h"
#include "batch/exiftooltransfer.h"
#include "batch/imageencoder.h"
#include "batch/outputnaming.h"
#include "batch/outputresize.h"
#include "batch/photodecoder.h"
#include "batch/photorenderer.h"
#include "macros/photoresolution.h"
#include "rendering/imageoperations.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <sys/stat.h>
#include <utility>

namespace {

const QString kFailed = QStringLiteral("Watermarking failed.");

// The source's horizontal resolution as the DPI macros print it: single
// precision, rounded up to a whole number.
double sourceResolution(const QString &path)
{
    const double stated = PhotoResolution(path).width();
    if (!std::isfinite(stated) || stated <= 0)
        return 72;
    return double(std::ceil(float(stated)));
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// An output must never replace a photo of the list: a rename pattern or an
// output folder inside the input folders would otherwise destroy originals.
bool replacesListPhoto(const PhotoJob &job, const QString &filePath)
{
    const QFileInfo output(filePath);
    if (!output.exists())
        return false;
    if (sameFile(filePath, job.sourcePath))
        return true;
    return job.listPaths && job.listPaths->contains(output.canonicalFilePath());
}

bool takesMetadata(const QString &extension)
{
    const QString ext = extension.mid(1).toLower();
    return ext == QStringLiteral("jpg") || ext == QStringLiteral("jpeg") ||
           ext == QStringLiteral("tif") || ext == QStringLiteral("tiff");
}

ProcessResult failure(const QString &text)
{
    ProcessResult result;
    result.errorMessage = text.isEmpty() ? kFailed : text;
    return result;
}

ProcessResult process(const PhotoJob &job)
{
    const OutputOptions &options = job.options;
    DecodedPhoto decoded = decodePhoto(job.sourcePath);
    if (decoded.image.isNull())
        return failure(decoded.error);

    const QSize source = decoded.image.size();
    const double dpi = sourceResolution(job.sourcePath);
    const QString ext = outputExtension(options, job.sourcePath);
    const QString format = ext.mid(1).toLower();
    const bool combinedPage = format == QStringLiteral("pdf") && options.CombineToSinglePDF;
    if (!combinedPage && !isSupportedOutputFormat(format))
        return failure(kFailed);
    const QSize target = outputTargetSize(options, source);
    if (target.width() <= 0 || target.height() <= 0)
        return failure(kFailed);
    if (int64_t(target.width()) * target.height() > kMaxPhotoPixels) {
        return failure(QStringLiteral("The output size %1 x %2 pixels is too large "
                                      "(at most %3 megapixels are supported).")
                           .arg(target.width())
                           .arg(target.height())
                           .arg(kMaxPhotoPixels / 1000000));
    }

    const QString name = outputBaseName(options, job.sourcePath, job.listIndex, job.today);
    const OutputLocation location = outputLocation(options, job.mappedFolder, name, ext);
    if (!location.error.isEmpty())
        return failure(location.error);
    if (!combinedPage && replacesListPhoto(job, location.filePath)) {
        return failure(QStringLiteral("The output %1 would replace a photo of the list; "
                                      "choose another output folder or rename pattern.")
                           .arg(location.filePath));
    }

    MacroContext context;
    context.photoPath = job.sourcePath;
    context.pixelSize = source;
    context.pointSize = QSizeF(source.width() * 72.0 / dpi, source.height() * 72.0 / dpi);
    context.listIndex = job.listIndex;
    context.listCount = job.listCount;
    context.batchRunning = true;
    // Each stage's input is handed on or dropped as soon as the next exists,
    // so a photo in flight holds at most two full-size images, and a stage
    // with nothing to change works on its input without copying it.
    QImage rendered = MakeWatermarkImage(std::move(decoded.image), job, context);
    decoded.image = QImage();
    if (rendered.isNull())
        return failure(kFailed);
    QImage scaled =
        rendered.size() == target ? std::move(rendered) : resizedImage(rendered, target);
    rendered = QImage();
    if (scaled.isNull())
        return failure(kFailed);

    ProcessResult result;
    result.outputPath = location.outputPath;
    if (combinedPage) {
        result.pdfPage = scaled;
        result.success = true;
        return result;
    }
    QString error;
    if (!writeImageFile(std::move(scaled), location.filePath, format,
                        int(std::clamp<int64_t>(options.JPEGQuality, 0, 100)), dpi, &error))
        return failure(error);
    result.success = true;

    if (job.exifTool && takesMetadata(ext) && !job.exifTool->isAvailable()) {
        result.metadataSkipped = true;
    } else if (job.exifTool && takesMetadata(ext)) {
        const QString sourceArgument =
            job.exifTool->sourceArgument(QFileInfo(job.sourcePath).absoluteFilePath());
        result.metadataSkipped = sourceArgument.isEmpty();
        if (!sourceArgument.isEmpty()) {
            const QString destination = QFileInfo(location.filePath).absoluteFilePath();
            result.metadataQueued = job.exifTool->enqueue(exifToolArguments(
                destination, sourceArgument, options.ExifDataToInclude, dpi, job.copyright));
        }
    }
    return result;
}

} // namespace

QSet<QString> canonicalPhotoPaths(const QStringList &paths)
{
    QSet<QString> set;
    set.reserve(paths.size());
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString canonical = info.canonicalFilePath();
        set.insert(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
    }
    return set;
}

ProcessResult processPhoto(const PhotoJob &job)
{
    try {
        return process(job);
    } catch (const std::exception &e) {
        return failure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return failure(kFailed);
    }
}
