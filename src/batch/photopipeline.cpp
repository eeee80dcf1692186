#include "batch/photopipeline.h"

#include "batch/bytepath.h"
#include "batch/exiftoolarguments.h"
#include "batch/exiftooltransfer.h"
#include "batch/failurereasons.h"
#include "batch/imageencoder.h"
#include "batch/losslessjpeg.h"
#include "batch/markreader.h"
#include "batch/outputfile.h"
#include "batch/outputnaming.h"
#include "batch/outputresize.h"
#include "batch/photodecoder.h"
#include "batch/photorenderer.h"
#include "batch/regularfile.h"
#include "batch/streamedjpeg.h"
#include "batch/streamedresize.h"
#include "macros/photoresolution.h"
#include "rendering/invisiblemark.h"
#include "rendering/lanczosresampler.h"
#include "rendering/markdetector.h"
#include "rendering/photoeffectsrenderer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString emptyOutputText(const QSize &target)
{
    return QCoreApplication::translate("PhotoPipeline",
                                       "Watermarking failed: the resize options give an output of "
                                       "%1 x %2 pixels, which has no pixels.")
        .arg(target.width())
        .arg(target.height());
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
    return ::stat(bytesOfPath(a).constData(), &sa) == 0 &&
           ::stat(bytesOfPath(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// An output must never replace a photo of the list: a rename pattern or an
// output folder inside the input folders would otherwise destroy originals.
bool replacesListPhoto(const PhotoJob &job, const QString &filePath)
{
    if (!pathExists(filePath))
        return false;
    if (sameFile(filePath, job.sourcePath))
        return true;
    return job.listPaths && job.listPaths->contains(canonicalPathOf(filePath));
}

PhotoOutcome failure(const QString &text)
{
    PhotoOutcome result;
    result.errorMessage = text.isEmpty() ? unexpectedFailureText() : text;
    return result;
}

// An output that could not be written; `storage`: because the storage failed.
PhotoOutcome writeFailure(const QString &text, bool storage)
{
    PhotoOutcome result = failure(text);
    result.storageFailed = storage;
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
    // A photo that keeps its JPEG data keeps its orientation (1 to 8) and
    // its ICC profile through the metadata copy; 0 for every other.
    int keptOrientation = 0;
};

// The plan of a photo's output, or why the photo cannot be written.
struct PlanOrFailure {
    OutputPlan plan;
    QString failure; // empty when planned

    bool planned() const { return failure.isEmpty(); }
    // No plan: the photo fails, for `why`.
    static PlanOrFailure refused(const QString &why)
    {
        PlanOrFailure result;
        result.failure = why.isEmpty() ? unexpectedFailureText() : why;
        return result;
    }
};

// The plan for `job`'s photo at `source` pixels, or the failure that stops it.
PlanOrFailure planOutput(const PhotoJob &job, const QSize &source)
{
    const OutputOptions &options = job.options;
    PlanOrFailure result;
    OutputPlan &plan = result.plan;
    plan.dpi = sourceResolution(job.sourcePath);
    plan.ext = outputExtension(options, job.sourcePath);
    plan.format = plan.ext.mid(1).toLower();
    plan.combinedPage = options.combinesIntoOnePdf();
    if (!plan.combinedPage && !isSupportedOutputFormat(plan.format))
        return PlanOrFailure::refused(unsupportedOutputFormatText(plan.format));
    // The resize options measure the finished picture, border and shadow
    // included: a longer side of 500 is 500 pixels of the written file.
    const QSize finished = effectsGeometry(source, job.effect, true).canvas;
    plan.target = outputTargetSize(options, finished.isEmpty() ? source : finished);
    const QSize &target = plan.target;
    if (target.width() <= 0 || target.height() <= 0)
        return PlanOrFailure::refused(emptyOutputText(target));
    if (int64_t(target.width()) * target.height() > kMaxPhotoPixels) {
        return PlanOrFailure::refused(
            QCoreApplication::translate("PhotoPipeline",
                                        "The output size %1 x %2 pixels is too large "
                                        "(at most %3 megapixels are supported).")
                .arg(target.width())
                .arg(target.height())
                .arg(kMaxPhotoPixels / 1000000));
    }

    const QString name = outputBaseName(options, namingPath(job), job.listIndex, job.today);
    plan.location = outputLocation(options, job.mappedFolder, name, plan.ext);
    if (!plan.location.error.isEmpty())
        return PlanOrFailure::refused(plan.location.error);
    if (!plan.combinedPage && replacesListPhoto(job, plan.location.filePath)) {
        return PlanOrFailure::refused(
            QCoreApplication::translate("PhotoPipeline",
                                        "The output %1 would replace a photo of the list; "
                                        "choose another output folder or rename pattern.")
                .arg(plan.location.filePath));
    }

    MacroContext &context = plan.context;
    context.photoPath = job.sourcePath;
    if (!job.namedPath.isEmpty())
        context.shownPath = withRawBytesShown(job.namedPath);
    context.pixelSize = source;
    // No size in points: the DPI macros read each axis's resolution from the
    // file, as the preview does, so both print the same values.
    context.listIndex = job.listIndex;
    context.listCount = job.listCount;
    context.batchRunning = true;
    return result;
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
    // ExifTool would wait on a FIFO or read a device for ever.
    const QString sourceProblem = regularFileProblem(job.sourcePath);
    if (!sourceProblem.isEmpty()) {
        result->metadataError = sourceProblem;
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
    ExifToolOutput output = exifToolOutputFor(plan.format, plan.target);
    output.orientation = std::max(1, plan.keptOrientation);
    output.keepsIccProfile = plan.keptOrientation != 0;
    QString error;
    if (job.exifTool->transfer(exifToolArguments(destination, sourceArgument,
                                                 job.options.ExifDataToInclude, plan.dpi,
                                                 job.copyright, output),
                               &error)) {
        result->metadataWritten = true;
        return;
    }
    // ExifTool's words are its own; whether the storage refused it is asked
    // of the storage, for room for what ExifTool writes: a copy of the
    // output with the metadata, which is no larger than the source.
    result->storageFailed =
        storageRefuses(QFileInfo(destination).absolutePath(),
                       QFileInfo(destination).size() + QFileInfo(job.sourcePath).size());
    // ExifTool names the file it was given; the user knows the final one.
    result->metadataError = error.replace(destination, plan.location.filePath)
                                .replace(QFileInfo(temporaryPath).fileName(),
                                         QFileInfo(plan.location.filePath).fileName());
}

int jpegQuality(const PhotoJob &job)
{
    return int(std::clamp<int64_t>(job.options.JPEGQuality, 0, 100));
}

// A failure when the mark is asked and a photo of `size` cannot carry it.
std::optional<PhotoOutcome> refuseInvisibleMark(const PhotoJob &job, const QSize &size)
{
    if (job.options.InvisibleMark.isEmpty())
        return std::nullopt;
    switch (InvisibleMarkBands(size, job.options.InvisibleMark).status()) {
    case MarkEmbedding::Marked:
        return std::nullopt;
    case MarkEmbedding::TooSmall:
        return failure(markTooSmallMessage(size));
    case MarkEmbedding::BadText:
        break;
    }
    return failure(MarkPayload::refusal(job.options.InvisibleMark));
}

// Reads the mark back from the output file just encoded at `temporaryPath`
// (before its metadata, which could turn it), on the grid it was marked
// with at `size`, and tells when it does not come back: an encoder's losses
// or a photo whose detail drowns the mark would otherwise leave an output
// that only looks marked.
void checkInvisibleMark(const PhotoJob &job, const QSize &size, const QString &temporaryPath,
                        PhotoOutcome *result)
{
    const QString &text = job.options.InvisibleMark;
    if (!text.isEmpty() && !markReadsBackFromFile(temporaryPath, size, text))
        result->markUnreadable = markUnreadableMessage(size);
}

// The same for pixels that no decoder here reads back once encoded (a PDF
// page): the check covers the final pixels, not the page's compression.
void checkInvisibleMark(const PhotoJob &job, const QImage &image, PhotoOutcome *result)
{
    const QString &text = job.options.InvisibleMark;
    if (!text.isEmpty() && !invisibleMarkReadsBack(image, image.size(), text))
        result->markUnreadable = markUnreadableMessage(image.size());
}

// The last steps of a streamed output under its private name: the mark read
// back from the file as encoded at the planned size, then the metadata.
std::function<void(const QString &)>
markCheckAndMetadata(const PhotoJob &job, const OutputPlan &plan, PhotoOutcome *metadata)
{
    return [&job, &plan, metadata](const QString &temporaryPath) {
        checkInvisibleMark(job, plan.target, temporaryPath, metadata);
        transferMetadata(job, plan, temporaryPath, metadata);
    };
}

// What a streamed write came to: the photo written or failed, with the
// threads it used; no result when the stream declined it and the photo
// takes the usual path. `scale` is the output's size over the stored one,
// for the QR codes' check.
std::optional<PhotoOutcome> streamedResult(StreamOutcome outcome, const PhotoJob &job,
                                           const OutputPlan &plan, const PhotoOutcome &metadata,
                                           const QString &error, bool storageFailed, double threads,
                                           const QSize &stored, double scale)
{
    switch (outcome) {
    case StreamOutcome::Written: {
        PhotoOutcome result = written(plan, metadata);
        result.threads = threads;
        result.qrTooSmall = hasUnscannableQrCode(job, stored, plan.context, scale);
        return result;
    }
    case StreamOutcome::Failed: {
        PhotoOutcome result = writeFailure(error, storageFailed);
        result.threads = threads;
        return result;
    }
    case StreamOutcome::Declined:
        break;
    }
    return std::nullopt;
}

// The photo decoded, drawn on and encoded at once, when nothing else is asked
// of it (see streamedjpeg.h). No result: the photo takes the usual path,
// which also reports whatever stopped this one.
std::optional<PhotoOutcome> processStreamed(const PhotoJob &job)
{
    QSize stored;
    if (!mayStreamPhotos(job) || !canStreamJpeg(job.sourcePath, &stored))
        return std::nullopt;
    const PlanOrFailure planned = planOutput(job, stored);
    const OutputPlan &plan = planned.plan;
    if (!planned.planned() || plan.combinedPage || plan.target != stored ||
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
    streamed.invisibleMark = job.options.InvisibleMark;
    if (std::optional<PhotoOutcome> refused = refuseInvisibleMark(job, plan.target))
        return refused;
    PhotoOutcome metadata;
    streamed.beforeCommit = markCheckAndMetadata(job, plan, &metadata);
    QString error;
    bool storageFailed = false;
    const StreamOutcome outcome = writeStreamedJpeg(streamed, &error, &storageFailed);
    // Streamed photos are written at their own size.
    return streamedResult(outcome, job, plan, metadata, error, storageFailed, kStreamedPhotoThreads,
                          stored, 1.0);
}

// A JPEG reduced to a JPEG, streamed from decoder to encoder when nothing
// but its filter and watermarks drawable reduced is asked of it (see
// streamedresize.h). No result: the photo takes the usual path.
std::optional<PhotoOutcome> processStreamedResize(const PhotoJob &job)
{
    QSize stored;
    if (!job.options.ResizeImage || job.effect || !rendersReduced(job) ||
        !canStreamJpeg(job.sourcePath, &stored))
        return std::nullopt;
    const PlanOrFailure planned = planOutput(job, stored);
    const OutputPlan &plan = planned.plan;
    if (!planned.planned() || plan.combinedPage ||
        !reducesBeforeDrawing(job, stored, plan.target) ||
        (plan.format != QStringLiteral("jpg") && plan.format != QStringLiteral("jpeg")))
        return std::nullopt;
    StreamedResize streamed;
    streamed.sourcePath = job.sourcePath;
    streamed.filePath = plan.location.filePath;
    streamed.watermarks = job.watermarks;
    streamed.filterNumber = job.filterNumber;
    streamed.context = plan.context;
    streamed.target = plan.target;
    streamed.quality = jpegQuality(job);
    streamed.dpi = plan.dpi;
    streamed.invisibleMark = job.options.InvisibleMark;
    if (std::optional<PhotoOutcome> refused = refuseInvisibleMark(job, plan.target))
        return refused;
    PhotoOutcome metadata;
    streamed.beforeCommit = markCheckAndMetadata(job, plan, &metadata);
    QString error;
    double threads = 1;
    bool storageFailed = false;
    const StreamOutcome outcome =
        writeStreamedResize(streamed, &error, nullptr, &threads, &storageFailed);
    return streamedResult(outcome, job, plan, metadata, error, storageFailed, threads, stored,
                          double(plan.target.width()) / stored.width());
}

// Why a photo takes the usual path rather than keep its JPEG data; declared
// through a class so that lupdate finds the texts.
struct KeepingReasons {
    Q_DECLARE_TR_FUNCTIONS(PhotoPipeline)
};

// The photo written with its JPEG data kept outside the watermarks (see
// losslessjpeg.h). No result, with `reason` set, when that cannot apply: the
// photo takes the usual path, which also reports whatever stopped this one.
std::optional<PhotoOutcome> processKeepingJpegData(const PhotoJob &job, QString *reason)
{
    const QSize shown = photoPixelSize(job.sourcePath);
    if (job.options.ResizeImage)
        *reason = KeepingReasons::tr("the photos are resized");
    else if (!job.options.InvisibleMark.isEmpty())
        *reason = KeepingReasons::tr("an invisible mark is added to every pixel's brightness");
    else if (job.filterNumber != 0)
        *reason = KeepingReasons::tr("a filter is applied");
    else if (job.effect)
        *reason = KeepingReasons::tr("a border or shadow is added");
    else if (shown.isEmpty())
        *reason = KeepingReasons::tr("the output is not JPEG");
    if (!reason->isEmpty())
        return std::nullopt;
    PlanOrFailure planned = planOutput(job, shown);
    OutputPlan &plan = planned.plan;
    // A photo that cannot be planned fails on the usual path, which names why.
    if (!planned.planned() ||
        (plan.format != QStringLiteral("jpg") && plan.format != QStringLiteral("jpeg"))) {
        *reason = KeepingReasons::tr("the output is not JPEG");
        return std::nullopt;
    }
    plan.keptOrientation = storedJpegOrientation(job.sourcePath);
    if (plan.keptOrientation >= 5) // the metadata describes the stored frame, turned
        plan.target.transpose();
    LosslessJpeg lossless;
    lossless.sourcePath = job.sourcePath;
    lossless.filePath = plan.location.filePath;
    lossless.watermarks = job.watermarks;
    lossless.context = plan.context;
    lossless.dpi = plan.dpi;
    PhotoOutcome metadata;
    // Called again for the whole file when what it wrote into the output's
    // markers alone could not be taken: only the last call counts.
    lossless.beforeCommit = [&](const QString &temporaryPath) {
        metadata = PhotoOutcome();
        transferMetadata(job, plan, temporaryPath, &metadata);
    };
    const LosslessJpegResult result = writeLosslessJpeg(lossless);
    if (result.outcome == LosslessJpegResult::Declined) {
        *reason = result.message;
        return std::nullopt;
    }
    if (result.outcome == LosslessJpegResult::Failed)
        return writeFailure(result.message, result.storageFailed);
    PhotoOutcome outcome = written(plan, metadata);
    outcome.keptJpegData = true;
    outcome.keptGreyJpegData = result.grey;
    outcome.qrTooSmall = hasUnscannableQrCode(job, shown, plan.context, 1.0);
    return outcome;
}

// With skipExisting: the photo whose output is already there, complete,
// is done. An output that would replace a photo of the list is no earlier
// result but a source; the usual path refuses it with its own error.
std::optional<PhotoOutcome> keptOutput(const PhotoJob &job)
{
    if (job.options.combinesIntoOnePdf())
        return std::nullopt;
    const QString ext = outputExtension(job.options, job.sourcePath);
    const QString name = outputBaseName(job.options, namingPath(job), job.listIndex, job.today);
    const OutputLocation location = outputLocation(job.options, job.mappedFolder, name, ext);
    if (!location.error.isEmpty() || !isFileAt(location.filePath) ||
        replacesListPhoto(job, location.filePath))
        return std::nullopt;
    PhotoOutcome result;
    result.success = true;
    result.skipped = true;
    result.outputPath = location.outputPath;
    return result;
}

// A photo that is gone, cannot be opened or is no regular file says so,
// rather than looking damaged to the decoder (or blocking it on a FIFO).
std::optional<PhotoOutcome> unreadableSource(const QString &path)
{
    const QString problem = regularFileProblem(path);
    if (problem.isEmpty())
        return std::nullopt;
    return failure(problem);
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

PhotoOutcome processUsually(const PhotoJob &job);

// A photo whose name is not UTF-8 is read through a stand-in Qt can open;
// its own path names the outputs and shows in the macros.
PhotoJob readableJob(const PhotoJob &job)
{
    if (!holdsRawBytes(job.sourcePath))
        return job;
    PhotoJob readable = job;
    readable.namedPath = job.sourcePath;
    readable.sourcePath = openablePath(job.sourcePath);
    return readable;
}

// Messages name the photo as its entry does, not its stand-in.
PhotoOutcome namedAsEntry(PhotoOutcome outcome, const PhotoJob &job)
{
    if (job.namedPath.isEmpty())
        return outcome;
    for (QString *text : {&outcome.errorMessage, &outcome.warning, &outcome.metadataError})
        text->replace(job.sourcePath, job.namedPath);
    return outcome;
}

PhotoOutcome process(const PhotoJob &job)
{
    if (std::optional<PhotoOutcome> unreadable = unreadableSource(job.sourcePath))
        return *unreadable;
    if (job.skipExisting) {
        if (std::optional<PhotoOutcome> kept = keptOutput(job))
            return *kept;
    }
    QString jpegDataNotKept;
    if (job.options.KeepJpegData) {
        if (std::optional<PhotoOutcome> kept = processKeepingJpegData(job, &jpegDataNotKept))
            return *kept;
    }
    PhotoOutcome usual = processUsually(job);
    if (usual.success)
        usual.jpegDataNotKept = jpegDataNotKept;
    return usual;
}

PhotoOutcome processUsually(const PhotoJob &job)
{
    if (std::optional<PhotoOutcome> streamed = processStreamed(job))
        return *streamed;
    if (std::optional<PhotoOutcome> streamed = processStreamedResize(job))
        return *streamed;
    DecodedPhoto decoded = decodePhoto(job.sourcePath, photoLoadReduction(job));
    if (decoded.image.isNull())
        return failure(decoded.error);
    const QString decodeWarning = decoded.warning;
    PlanOrFailure planned = planOutput(job, decoded.fullSize);
    if (!planned.planned())
        return failure(planned.failure);
    OutputPlan &plan = planned.plan;

    // Each stage's input is handed on or dropped as soon as the next exists,
    // so a photo in flight holds at most two full-size images, and a stage
    // with nothing to change works on its input without copying it.
    // A reduced photo is scaled before it is drawn on: its watermarks are
    // laid out on the full-size photo and resampled to the output as they are
    // drawn, which is what the streamed resize gives row by row.
    const bool reduced = reducesBeforeDrawing(job, decoded.fullSize, plan.target);
    if (reduced) {
        decoded.image = lanczosResized(decoded.image, plan.target);
        if (decoded.image.isNull())
            return failure(outOfMemoryText(
                QCoreApplication::translate("PhotoPipeline", "scale the photo"), plan.target));
    }
    QImage rendered = reduced ? MakeReducedWatermarkImage(std::move(decoded.image),
                                                          decoded.fullSize, job, plan.context)
                              : MakeWatermarkImage(std::move(decoded.image), job, plan.context);
    decoded.image = QImage();
    if (rendered.isNull())
        return failure(outOfMemoryText(
            QCoreApplication::translate("PhotoPipeline", "draw the watermarks on the photo"),
            decoded.fullSize));
    // A photo rendered reduced has no border or shadow: it takes the target.
    const QSize output = reduced ? plan.target : outputTargetSize(job.options, rendered.size());
    if (output.width() <= 0 || output.height() <= 0)
        return failure(emptyOutputText(output));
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
        return failure(outOfMemoryText(
            QCoreApplication::translate("PhotoPipeline", "scale the photo"), output));
    if (std::optional<PhotoOutcome> unmarked = addInvisibleMark(job, scaled))
        return *unmarked;

    if (plan.combinedPage) {
        PhotoOutcome result;
        result.outputPath = plan.location.outputPath;
        result.pdfPage = scaled;
        result.success = true;
        result.qrTooSmall = qrTooSmall;
        checkInvisibleMark(job, scaled, &result);
        return result;
    }
    QString error;
    bool storageFailed = false;
    PhotoOutcome metadata;
    const bool readsBack = plan.format != QStringLiteral("pdf");
    if (!readsBack)
        checkInvisibleMark(job, scaled, &metadata);
    if (!writeImageFile(
            std::move(scaled), plan.location.filePath, plan.format, jpegQuality(job), plan.dpi,
            &error,
            [&](const QString &temporaryPath) {
                if (readsBack)
                    checkInvisibleMark(job, output, temporaryPath, &metadata);
                transferMetadata(job, plan, temporaryPath, &metadata);
            },
            &storageFailed))
        return writeFailure(error, storageFailed);
    PhotoOutcome result = written(plan, metadata);
    result.qrTooSmall = qrTooSmall;
    result.warning = decodeWarning;
    return result;
}

} // namespace

QSet<QString> canonicalPhotoPaths(const QStringList &paths)
{
    QSet<QString> set;
    set.reserve(paths.size());
    for (const QString &path : paths) {
        const QString canonical = canonicalPathOf(path);
        set.insert(canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical);
    }
    return set;
}

bool mayStreamPhotos(const PhotoJob &job)
{
    const QString format = job.options.OutputFormat.toLower();
    const bool jpegOutput = format == QStringLiteral("jpg") || format == QStringLiteral("jpeg") ||
                            !isSupportedOutputFormat(format); // "same as source"
    return !job.effect && !job.options.ResizeImage && jpegOutput;
}

// Resized photos are decoded at full size. The DCT's reduced decode keeps
// the low coefficients of each 8 x 8 block, and detail near the full photo's
// Nyquist limit leaks into them as bands no later filter can take out.
// Measured on 6000 px stripes of period 3 and a chirp up to 0.5 cycles/px,
// as the standard deviation of column means after a Lanczos-3 reduction:
// stripes to 2048 px 0.5 from a full decode, 11.7 from 3/4, 32.5 from half;
// the chirp to 1000 px 0.19 full, 0.69 from 3/4, 5.8 from half (three times
// the output) and still 1.8 from a quarter at 500 px. The full decode costs
// about a fifth more decoding time, since reading the coefficients is most
// of it, and the streamed resize (streamedresize.h) keeps its memory small.
int photoLoadReduction(const PhotoJob &)
{
    return 1;
}

int64_t streamedResizeBytes(const PhotoJob &entry)
{
    const PhotoJob job = readableJob(entry);
    const OutputOptions &options = job.options;
    QSize stored;
    const QString format = outputExtension(options, job.sourcePath).mid(1).toLower();
    if (!options.ResizeImage || job.effect || options.combinesIntoOnePdf() ||
        (format != QStringLiteral("jpg") && format != QStringLiteral("jpeg")) ||
        !rendersReduced(job) || !canStreamJpeg(job.sourcePath, &stored))
        return 0;
    const QSize target = outputTargetSize(options, stored);
    if (target.isEmpty() || !reducesBeforeDrawing(job, stored, target))
        return 0;
    // The ring of decoded rows, the rows filtered across, the band being
    // encoded, and the watermarks at the output's scale, which cover the
    // output at most.
    int64_t bytes = int64_t(stored.width()) * 4 * 3 * 64 + int64_t(target.width()) * 8 * 128 +
                    int64_t(target.width()) * target.height() * 4;
    // A mark holds two more bands while they wait for it, and its pattern's
    // chip rows and strength rows across the output.
    if (!options.InvisibleMark.isEmpty())
        bytes += int64_t(target.width()) * 4 * (2 * 64 + kTileChips + 4);
    return bytes;
}

PhotoOutcome processPhoto(const PhotoJob &entry)
{
    const PhotoJob job = readableJob(entry);
    if (job.sourcePath.isEmpty())
        return failure(QCoreApplication::translate("PhotoPipeline",
                                                   "The photo %1 cannot be opened: its name is not "
                                                   "UTF-8 and no link to it can be made.")
                           .arg(entry.sourcePath));
    try {
        return namedAsEntry(process(job), job);
    } catch (const std::exception &e) {
        const QString what = QString::fromLocal8Bit(e.what());
        return failure(what.isEmpty()
                           ? unexpectedFailureText()
                           : QCoreApplication::translate("PhotoPipeline", "Watermarking failed: %1")
                                 .arg(what));
    } catch (...) {
        return failure(unexpectedFailureText());
    }
}
