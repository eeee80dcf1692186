#include "batch/photopipeline.h"

#include "batch/exiftoolarguments.h"
#include "batch/exiftooltransfer.h"
#include "batch/imageencoder.h"
#include "batch/outputnaming.h"
#include "batch/outputresize.h"
#include "batch/photodecoder.h"
#include "batch/photorenderer.h"
#include "batch/streamedjpeg.h"
#include "macros/photoresolution.h"
#include "rendering/invisiblemark.h"
#include "rendering/lanczosresampler.h"
#include "rendering/photoeffectsrenderer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Translated when used, after the application has installed its translators.
QString failedText()
{
    return QCoreApplication::translate("PhotoPipeline", "Watermarking failed.");
}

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

PhotoOutcome failure(const QString &text)
{
    PhotoOutcome result;
    result.errorMessage = text.isEmpty() ? failedText() : text;
    return result;
}

// Where and how one photo of `source` pixels is written.
struct OutputPlan {
    QString ext; // with its dot
    QString format;
    bool combinedPage = false;
    QSize target;
    OutputLocation location;
    MacroContext context;
    double dpi = 72;
};

// The plan for `job`'s photo at `source` pixels, or the failure that stops it.
std::optional<PhotoOutcome> planOutput(const PhotoJob &job, const QSize &source, OutputPlan *plan)
{
    const OutputOptions &options = job.options;
    plan->dpi = sourceResolution(job.sourcePath);
    plan->ext = outputExtension(options, job.sourcePath);
    plan->format = plan->ext.mid(1).toLower();
    plan->combinedPage = options.combinesIntoOnePdf();
    if (!plan->combinedPage && !isSupportedOutputFormat(plan->format))
        return failure(failedText());
    // The resize options measure the finished picture, border and shadow
    // included: a longer side of 500 is 500 pixels of the written file.
    const QSize finished = effectsGeometry(source, job.effect, true).canvas;
    plan->target = outputTargetSize(options, finished.isEmpty() ? source : finished);
    const QSize &target = plan->target;
    if (target.width() <= 0 || target.height() <= 0)
        return failure(failedText());
    if (int64_t(target.width()) * target.height() > kMaxPhotoPixels) {
        return failure(QCoreApplication::translate("PhotoPipeline",
                                                   "The output size %1 x %2 pixels is too large "
                                                   "(at most %3 megapixels are supported).")
                           .arg(target.width())
                           .arg(target.height())
                           .arg(kMaxPhotoPixels / 1000000));
    }

    const QString name = outputBaseName(options, job.sourcePath, job.listIndex, job.today);
    plan->location = outputLocation(options, job.mappedFolder, name, plan->ext);
    if (!plan->location.error.isEmpty())
        return failure(plan->location.error);
    if (!plan->combinedPage && replacesListPhoto(job, plan->location.filePath)) {
        return failure(QCoreApplication::translate(
                           "PhotoPipeline", "The output %1 would replace a photo of the list; "
                                            "choose another output folder or rename pattern.")
                           .arg(plan->location.filePath));
    }

    MacroContext &context = plan->context;
    context.photoPath = job.sourcePath;
    context.pixelSize = source;
    // No size in points: the DPI macros read each axis's resolution from the
    // file, as the preview does, so both print the same values.
    context.listIndex = job.listIndex;
    context.listCount = job.listCount;
    context.batchRunning = true;
    return std::nullopt;
}

// A photo whose output file is written, with what became of its metadata.
PhotoOutcome written(const OutputPlan &plan, const PhotoOutcome &metadata)
{
    PhotoOutcome result = metadata;
    result.outputPath = plan.location.outputPath;
    result.success = true;
    return result;
}

// Copies the metadata into the finished output while it is still under its
// private name, so that its final name only ever holds the photo with its
// metadata. The outcome goes into `result`; the photo is written either way.
void transferMetadata(const PhotoJob &job, const OutputPlan &plan, const QString &temporaryPath,
                      PhotoOutcome *result)
{
    if (!job.exifTool || !formatTakesMetadata(plan.format))
        return;
    if (!job.exifTool->isAvailable()) {
        result->metadataSkipped = true;
        return;
    }
    const QString sourceArgument =
        job.exifTool->sourceArgument(QFileInfo(job.sourcePath).absoluteFilePath());
    if (sourceArgument.isEmpty()) {
        result->metadataError = QCoreApplication::translate(
            "PhotoPipeline", "The photo's name cannot be handed to ExifTool.");
        return;
    }
    const QString destination = QFileInfo(temporaryPath).absoluteFilePath();
    ExifToolOutput output;
    output.pixelSize = plan.target;
    output.tiff = plan.format.startsWith(QStringLiteral("tif"));
    QString error;
    if (job.exifTool->transfer(exifToolArguments(destination, sourceArgument,
                                                 job.options.ExifDataToInclude, plan.dpi,
                                                 job.copyright, output),
                               &error)) {
        result->metadataWritten = true;
        return;
    }
    // ExifTool names the file it was given; the user knows the final one.
    result->metadataError = error.replace(destination, plan.location.filePath)
                                .replace(QFileInfo(temporaryPath).fileName(),
                                         QFileInfo(plan.location.filePath).fileName());
}

int jpegQuality(const PhotoJob &job)
{
    return int(std::clamp<int64_t>(job.options.JPEGQuality, 0, 100));
}

// The photo decoded, drawn on and encoded at once, when nothing else is asked
// of it (see streamedjpeg.h). No result: the photo takes the usual path,
// which also reports whatever stopped this one.
std::optional<PhotoOutcome> processStreamed(const PhotoJob &job)
{
    QSize stored;
    if (!mayStreamPhotos(job) || !canStreamJpeg(job.sourcePath, &stored))
        return std::nullopt;
    OutputPlan plan;
    if (planOutput(job, stored, &plan) || plan.combinedPage || plan.target != stored ||
        (plan.format != QStringLiteral("jpg") && plan.format != QStringLiteral("jpeg")))
        return std::nullopt;
    StreamedJpeg streamed;
    streamed.sourcePath = job.sourcePath;
    streamed.filePath = plan.location.filePath;
    streamed.watermarks = job.watermarks;
    streamed.filterNumber = job.filterNumber;
    streamed.context = plan.context;
    streamed.quality = jpegQuality(job);
    streamed.dpi = plan.dpi;
    PhotoOutcome metadata;
    streamed.beforeCommit = [&](const QString &temporaryPath) {
        transferMetadata(job, plan, temporaryPath, &metadata);
    };
    QString error;
    switch (writeStreamedJpeg(streamed, &error)) {
    case StreamOutcome::Written: {
        PhotoOutcome result = written(plan, metadata);
        result.threads = kStreamedPhotoThreads;
        // Streamed photos are written at their own size.
        result.qrTooSmall = hasUnscannableQrCode(job, stored, plan.context, 1.0);
        return result;
    }
    case StreamOutcome::Failed: {
        PhotoOutcome result = failure(error);
        result.threads = kStreamedPhotoThreads;
        return result;
    }
    case StreamOutcome::Declined:
        break;
    }
    return std::nullopt;
}

// With skipExisting: the photo whose output is already there, complete,
// is done. An output that would replace a photo of the list is no earlier
// result but a source; the usual path refuses it with its own error.
std::optional<PhotoOutcome> keptOutput(const PhotoJob &job)
{
    if (job.options.combinesIntoOnePdf())
        return std::nullopt;
    const QString ext = outputExtension(job.options, job.sourcePath);
    const QString name = outputBaseName(job.options, job.sourcePath, job.listIndex, job.today);
    const OutputLocation location = outputLocation(job.options, job.mappedFolder, name, ext);
    if (!location.error.isEmpty() || !QFileInfo(location.filePath).isFile() ||
        replacesListPhoto(job, location.filePath))
        return std::nullopt;
    PhotoOutcome result;
    result.success = true;
    result.skipped = true;
    result.outputPath = location.outputPath;
    return result;
}

// A photo that is gone or cannot be opened says so, rather than looking
// damaged to the decoder.
std::optional<PhotoOutcome> unreadableSource(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return std::nullopt;
    }
    const int reason = errno;
    if (reason == ENOENT)
        return failure(
            QCoreApplication::translate("PhotoPipeline", "The photo %1 no longer exists.")
                .arg(path));
    return failure(QCoreApplication::translate("PhotoPipeline", "The photo %1 cannot be read: %2")
                       .arg(path, qt_error_string(reason)));
}

// The invisible mark goes on the final pixels, after the watermarks and the
// resize. A photo that cannot carry it fails rather than being written
// without it.
std::optional<PhotoOutcome> addInvisibleMark(const PhotoJob &job, QImage &image)
{
    if (job.options.InvisibleMark.isEmpty())
        return std::nullopt;
    switch (embedInvisibleMark(image, job.options.InvisibleMark)) {
    case MarkEmbedding::Marked:
        return std::nullopt;
    case MarkEmbedding::TooSmall:
        return failure(markTooSmallMessage(image.size()));
    case MarkEmbedding::BadText:
        break;
    }
    return failure(MarkPayload::refusal(job.options.InvisibleMark));
}

PhotoOutcome process(const PhotoJob &job)
{
    if (std::optional<PhotoOutcome> unreadable = unreadableSource(job.sourcePath))
        return *unreadable;
    if (job.skipExisting) {
        if (std::optional<PhotoOutcome> kept = keptOutput(job))
            return *kept;
    }
    if (std::optional<PhotoOutcome> streamed = processStreamed(job))
        return *streamed;
    DecodedPhoto decoded = decodePhoto(job.sourcePath, photoLoadReduction(job));
    if (decoded.image.isNull())
        return failure(decoded.error);
    OutputPlan plan;
    if (std::optional<PhotoOutcome> failed = planOutput(job, decoded.fullSize, &plan))
        return *failed;

    // Each stage's input is handed on or dropped as soon as the next exists,
    // so a photo in flight holds at most two full-size images, and a stage
    // with nothing to change works on its input without copying it.
    const bool reduced = decoded.image.size() != decoded.fullSize;
    QImage rendered = reduced ? MakeReducedWatermarkImage(std::move(decoded.image),
                                                          decoded.fullSize, job, plan.context)
                              : MakeWatermarkImage(std::move(decoded.image), job, plan.context);
    decoded.image = QImage();
    if (rendered.isNull())
        return failure(failedText());
    // A photo rendered reduced has no border or shadow: it takes the target.
    const QSize output = reduced ? plan.target : outputTargetSize(job.options, rendered.size());
    if (output.width() <= 0 || output.height() <= 0)
        return failure(failedText());
    plan.target = output;
    // The watermarks were laid out on the full-size photo (with its border
    // and shadow when not reduced); the output is that rendering scaled.
    const int laidOutWidth = reduced ? decoded.fullSize.width() : rendered.width();
    const bool qrTooSmall = hasUnscannableQrCode(job, decoded.fullSize, plan.context,
                                                 double(output.width()) / double(laidOutWidth));
    QImage scaled =
        rendered.size() == output ? std::move(rendered) : lanczosResized(rendered, output);
    rendered = QImage();
    if (scaled.isNull())
        return failure(failedText());
    if (std::optional<PhotoOutcome> unmarked = addInvisibleMark(job, scaled))
        return *unmarked;

    if (plan.combinedPage) {
        PhotoOutcome result;
        result.outputPath = plan.location.outputPath;
        result.pdfPage = scaled;
        result.success = true;
        result.qrTooSmall = qrTooSmall;
        return result;
    }
    QString error;
    PhotoOutcome metadata;
    if (!writeImageFile(std::move(scaled), plan.location.filePath, plan.format, jpegQuality(job),
                        plan.dpi, &error, [&](const QString &temporaryPath) {
                            transferMetadata(job, plan, temporaryPath, &metadata);
                        }))
        return failure(error);
    PhotoOutcome result = written(plan, metadata);
    result.qrTooSmall = qrTooSmall;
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

bool mayStreamPhotos(const PhotoJob &job)
{
    const QString format = job.options.OutputFormat.toLower();
    const bool jpegOutput = format == QStringLiteral("jpg") || format == QStringLiteral("jpeg") ||
                            !isSupportedOutputFormat(format); // "same as source"
    // The streamed path draws and encodes band by band and never holds the
    // final image whole, so it cannot carry an invisible mark: marked runs
    // take the usual path.
    return !job.effect && !job.options.ResizeImage && jpegOutput &&
           job.options.InvisibleMark.isEmpty();
}

// How much smaller than its full size the photo may be decoded: down to the
// output size itself, when the watermarks allow being drawn reduced. Keeping
// twice the output size would come closer to a reduction of the full photo
// (about 56 dB PSNR instead of 53.5 on a 6000 px photo reduced to 2048) but
// means decoding a 24 MP photo whole for the most common output sizes.
int photoLoadReduction(const PhotoJob &job)
{
    if (!job.options.ResizeImage || !rendersReduced(job))
        return 1;
    const QSize full = photoPixelSize(job.sourcePath);
    if (full.isEmpty())
        return 1;
    return jpegReductionFor(full, outputTargetSize(job.options, full));
}

PhotoOutcome processPhoto(const PhotoJob &job)
{
    try {
        return process(job);
    } catch (const std::exception &e) {
        return failure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return failure(failedText());
    }
}
