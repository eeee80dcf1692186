#pragma once
// Connects a run driver to the per-photo pipeline: builds each photo's job
// from the run's watermark setup and output options, keeps the long-lived
// ExifTool processes, and gives each run that combines its photos into one
// PDF its own document. Both front ends set up a run through this class.

#include "batch/batchrunner.h"
#include "document/copyrightmetadata.h"
#include "document/photoeffects.h"
#include "document/watermark.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

class ExifToolTransfer;

// What is drawn on every photo of a run.
struct WatermarkSetup {
    QList<Watermark> watermarks; // list order is drawing order
    std::optional<PhotoEffects> effect;
    int32_t filterNumber = 0;
    std::optional<CopyRightMetaData> copyright; // written only when Enabled
};

class PipelineSession {
public:
    // `exifTool`: the ExifTool program, or empty to look for it in the usual
    // places; `exifToolProcesses`: how many may run at once (0: a few).
    explicit PipelineSession(BatchRunner &runner, const QString &exifTool = QString(),
                             int exifToolProcesses = 0);
    ~PipelineSession();

    PipelineSession(const PipelineSession &) = delete;
    PipelineSession &operator=(const PipelineSession &) = delete;

    // Called when a run starts and when it resumes, to keep "Last Watermark".
    void setSaveLastWatermark(std::function<void()> save) { m_saveLastWatermark = std::move(save); }

    // For the runs that follow: photos whose output file exists are skipped
    // instead of written again.
    void setSkipExisting(bool skip) { m_skipExisting = skip; }

    // Starts a run of `list` with `options` (which passed the start checks).
    bool start(ImageList *list, const OutputOptions &options, const WatermarkSetup &setup);

    bool exifToolAvailable() const;
    QString exifToolPath() const;

private:
    BatchRunner &m_runner;
    std::shared_ptr<ExifToolTransfer> m_exifTool;
    std::function<void()> m_saveLastWatermark;
    bool m_skipExisting = false;
};
