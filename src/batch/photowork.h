#pragma once
// What the run driver hands the per-photo work and what it gets back, and the
// hooks through which a run reaches the rest of the application. The work is
// called on worker threads, several photos at once, so it must be
// thread-safe; hooks are called where their comments say.

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

struct PhotoRequest {
    QString sourcePath;    // the entry's ImagePath
    int64_t listIndex = 0; // row in the image list
    int64_t listCount = 0; // entries in the list, checked or not
    // With a run that keeps the directory structure: the output folder of the
    // photo's parent folder; empty otherwise.
    QString mappedFolder;
    // An earlier photo of the run writes the same output file; it has been
    // worked on already, and this photo replaces its output.
    bool replacesEarlierOutput = false;
};

struct PhotoOutcome {
    bool success = false;
    QString errorMessage; // empty: a failure is shown as an unexpected internal error
    QString outputPath;   // the file written, or the file a combined PDF page stands for
    // A page of the run's combined PDF; the driver adds the pages in list order.
    QImage pdfPage;
    bool metadataWritten = false; // ExifTool copied the metadata into the output
    // The output should have received metadata but ExifTool was not found.
    bool metadataSkipped = false;
    // With success: the output existed already and was left as it was.
    bool skipped = false;
    // Wall-clock seconds the photo's work took, set by the run driver.
    double seconds = 0;
    // The output was written without its metadata, because ExifTool failed:
    // why it failed.
    QString metadataError;
    // With success: an enabled QR code watermark came out too small to scan
    // on the output. A warning; the output is written all the same.
    bool qrTooSmall = false;
    // With success: what the decoder left out of the photo (the later frames
    // of an animation). Told on the entry and in the closing report.
    QString warning;
    // With success: the output kept the source's JPEG data outside the
    // watermarks; otherwise, when that was asked for, why it could not.
    bool keptJpegData = false;
    QString jpegDataNotKept;
    // With keptJpegData: the source was greyscale, and so are its watermarks.
    bool keptGreyJpegData = false;
    // With success: the output was marked invisibly, but the mark does not
    // read back from the file written: the entry's text saying so. Counted
    // against the run like a photo without its metadata, since an output
    // whose mark cannot be read is as untrustworthy as one without it.
    QString markUnreadable;
    // Threads the photo's work kept busy (see BatchRunner::setThreadsPerPhoto).
    double threads = 1;
    // The output, or the metadata written into it, failed because its storage
    // did (full, over quota, read-only, broken): the run could not finish,
    // and the photo is not at fault. Told by errorMessage or metadataError.
    bool storageFailed = false;
};

using PhotoWork = std::function<PhotoOutcome(const PhotoRequest &)>;
// The DCT reduction (1, 2, 4 or 8) the work will decode the photo at `path`
// with, so that the memory budget holds what the photo really takes.
using PhotoLoadReduction = std::function<int(const QString &path)>;
// The bytes the work will hold for the photo at `path` when it knows them
// better than its decoded size does (a photo streamed through rows); 0 when
// it does not.
using PhotoMemoryEstimate = std::function<int64_t(const QString &path)>;

struct RunHooks {
    // Saves the current watermark setting as "Last Watermark"; called on the
    // driver's thread when a run starts and when it resumes.
    std::function<void()> saveLastWatermark;
    // Appends a page to the combined PDF; called on one thread, in list order.
    std::function<bool(const QImage &page, QString *error)> addPdfPage;
    // Names and closes the combined PDF; returns its path (empty with `error`
    // on failure). Called off the driver's thread at the end of a run.
    std::function<QString(QString *error)> finishPdf;
    // Throws the combined PDF away (cancel, or "No" to the failure prompt).
    std::function<void()> discardPdf;
    // Blocks until every metadata transfer of the run has finished; called off
    // the driver's thread before the closing report.
    std::function<void()> waitForTransfers;
    // Ends every wait for a metadata transfer at once (the run is cancelled);
    // called on the driver's thread.
    std::function<void()> cancelTransfers;
};
