#include "batch/pipelinesession.h"

#include "batch/combinedpdfwriter.h"
#include "batch/exiftooltransfer.h"
#include "batch/photopipeline.h"

#include <QFileInfo>

namespace {

bool takesMetadata(const QString &outputPath)
{
    const QString ext = QFileInfo(outputPath).suffix().toLower();
    return ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") ||
           ext == QLatin1String("tif") || ext == QLatin1String("tiff");
}

} // namespace

PipelineSession::PipelineSession(BatchRunner &runner, const QString &exifTool,
                                 int exifToolProcesses)
    : m_runner(runner), m_exifTool(std::make_shared<ExifToolTransfer>(exifTool, exifToolProcesses))
{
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
    QStringList paths;
    for (const Image &entry : list->entries())
        paths << entry.ImagePath;
    job->listPaths = std::make_shared<const QSet<QString>>(canonicalPhotoPaths(paths));
    std::shared_ptr<ExifToolTransfer> exifTool = m_exifTool;
    job->exifTool = exifTool.get();
    const bool exifToolMissing = !exifTool->isAvailable();

    m_runner.setPhotoWork(
        [job, exifTool, exifToolMissing](const PhotoRequest &request) -> PhotoOutcome {
            PhotoJob photo = *job;
            photo.sourcePath = request.sourcePath;
            photo.listIndex = request.listIndex;
            photo.listCount = request.listCount;
            photo.mappedFolder = request.mappedFolder;
            const ProcessResult result = processPhoto(photo);
            PhotoOutcome outcome;
            outcome.success = result.success;
            outcome.errorMessage = result.errorMessage;
            outcome.outputPath = result.outputPath;
            outcome.pdfPage = result.pdfPage;
            outcome.metadataSkipped = result.success && exifToolMissing &&
                                      result.pdfPage.isNull() && takesMetadata(result.outputPath);
            return outcome;
        });

    RunHooks hooks;
    hooks.saveLastWatermark = m_saveLastWatermark;
    hooks.waitForTransfers = [exifTool] { exifTool->waitForAll(); };
    if (options.CombineToSinglePDF &&
        options.OutputFormat.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0) {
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
