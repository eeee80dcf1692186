#include "batch/pipelinesession.h"

#include "batch/combinedpdfwriter.h"
#include "batch/exiftoolarguments.h"
#include "batch/exiftooltransfer.h"
#include "batch/outputfile.h"
#include "batch/outputnaming.h"
#include "batch/photojob.h"
#include "batch/photopipeline.h"
#include "batch/plannedoutputs.h"
#include "batch/regularfile.h"
#include "batch/scratchfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// Starts the ExifTool processes the run will use while its first photos are
// still being drawn, with the transfer the first of them will get.
void warmUpExifTool(ExifToolTransfer &exifTool, const ImageList &list, const PhotoJob &job)
{
    if (!exifTool.isAvailable())
        return;
    QString first;
    int transfers = 0;
    for (const Image &entry : list.entries()) {
        if (!entry.ApplyWatermark ||
            !formatTakesMetadata(outputExtension(job.options, entry.ImagePath).mid(1)))
            continue;
        // A FIFO or a device would have ExifTool wait or read for ever.
        if (first.isEmpty() && isReadableRegularFile(entry.ImagePath))
            first = entry.ImagePath;
        ++transfers;
    }
    if (transfers == 0 || first.isEmpty())
        return;
    const QString source = exifTool.sourceArgument(QFileInfo(first).absoluteFilePath());
    if (source.isEmpty())
        return;
    // The destination is replaced by a scratch file; the resolution only
    // changes the values written, not the work.
    exifTool.warmUp(
        exifToolArguments(QString(), source, job.options.ExifDataToInclude, 72, job.copyright),
        transfers, job.options.KeepJpegData);
}

} // namespace

PipelineSession::PipelineSession(BatchRunner &runner, const QString &exifTool,
                                 int exifToolProcesses)
    : m_runner(runner), m_exifTool(std::make_shared<ExifToolTransfer>(exifTool, exifToolProcesses))
{
    // Sweeps what killed runs left in the scratch folders.
    privateScratchFolder();
}

PipelineSession::~PipelineSession() = default;

bool PipelineSession::exifToolAvailable() const
{
    return m_exifTool->isAvailable();
}

QString PipelineSession::exifToolPath() const
{
    return m_exifTool->executable();
}

bool PipelineSession::start(ImageList *list, const OutputOptions &options,
                            const WatermarkSetup &setup)
{
    if (!list || m_runner.state() != BatchRunner::State::Idle)
        return false;

    auto job = std::make_shared<PhotoJob>();
    job->options = options;
    job->watermarks = setup.watermarks;
    job->effect = setup.effect;
    job->filterNumber = setup.filterNumber;
    job->copyright = setup.copyright;
    job->today = QDate::currentDate(); // one date for the whole run
    job->skipExisting = m_skipExisting;
    QStringList paths;
    for (const Image &entry : list->entries())
        paths << entry.ImagePath;
    job->listPaths = std::make_shared<const QSet<QString>>(canonicalPhotoPaths(paths));
    std::shared_ptr<ExifToolTransfer> exifTool = m_exifTool;
    exifTool->beginRun();
    job->exifTool = exifTool.get();

    const bool combined = options.combinesIntoOnePdf();
    // A photo that keeps its JPEG data is one thread's work.
    m_runner.setThreadsPerPhoto(
        mayStreamPhotos(*job) && !options.KeepJpegData ? kStreamedPhotoThreads : 1.0);
    const PlannedOutputs planned = planOutputs(*list, options, job->today);
    // What a killed run left behind where this one writes.
    for (const QString &folder : planned.folders)
        sweepAbandonedOutputs(folder);
    if (!combined) {
        m_runner.setOutputPredecessors(planned.predecessors);
        warmUpExifTool(*exifTool, *list, *job);
    }

    m_runner.setPhotoWork([job](const PhotoRequest &request) -> PhotoOutcome {
        PhotoJob photo = *job;
        // The file this photo replaces was written by this run, not an
        // earlier one, so it is not a reason to skip.
        if (request.replacesEarlierOutput)
            photo.skipExisting = false;
        photo.sourcePath = request.sourcePath;
        photo.listIndex = request.listIndex;
        photo.listCount = request.listCount;
        photo.mappedFolder = request.mappedFolder;
        return processPhoto(photo);
    });
    m_runner.setLoadReduction([job](const QString &path) {
        PhotoJob photo = *job;
        photo.sourcePath = path;
        return photoLoadReduction(photo);
    });
    m_runner.setMemoryEstimate([job](const QString &path) {
        PhotoJob photo = *job;
        photo.sourcePath = path;
        return streamedResizeBytes(photo);
    });

    RunHooks hooks;
    hooks.saveLastWatermark = m_saveLastWatermark;
    hooks.waitForTransfers = [exifTool] { exifTool->waitForAll(); };
    hooks.cancelTransfers = [exifTool] { exifTool->cancel(); };
    if (combined) {
        auto pdf = std::make_shared<CombinedPdfWriter>(options.OutputPath);
        hooks.addPdfPage = [pdf](const QImage &page, QString *error) {
            return pdf->addPage(page, error);
        };
        hooks.finishPdf = [pdf](QString *error) {
            if (pdf->pageCount() == 0)
                return QString();
            return pdf->finish(error);
        };
        hooks.discardPdf = [pdf] { pdf->discard(); };
    }
    m_runner.setHooks(hooks);
    return m_runner.ProcessImaging(list, options);
}
