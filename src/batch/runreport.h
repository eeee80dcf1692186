#pragma once
// How a batch run ended and what its closing report says and reveals.

#include <QMap>
#include <QString>
#include <QStringList>

struct RunReport {
    enum class Outcome {
        Completed, // every photo visited; the report is shown
        Cancelled, // the user cancelled; no report
        Stopped,   // "No" to the failure prompt; no report
    };

    Outcome outcome = Outcome::Completed;
    bool ProcessResult = true; // no photo failed
    int written = 0;           // photos whose output was written (a page, with a combined PDF)
    int skipped = 0;           // outputs that existed already and were kept
    int failed = 0;
    int unchecked = 0;
    // Written photos whose file a later photo of the run, with the same
    // output name, replaced: written - replaced files exist.
    int replaced = 0;
    // Written photos that did not get their metadata because ExifTool failed.
    int metadataFailed = 0;
    // Files and folders to reveal, or the single combined PDF to open.
    QStringList OutPutImageList;
    bool openInsteadOfReveal = false;
    QString pdfPath;  // the combined PDF written, if any
    QString pdfError; // finishing the combined PDF failed: shown before the report
    // Some JPEG or TIFF outputs did not get their metadata: ExifTool is missing.
    bool metadataSkipped = false;
    // File names of the written photos, in list order, on which an enabled QR
    // code came out too small to scan. A warning: the exit status ignores it.
    QStringList qrTooSmallPhotos;
    // File names of the written photos that were animations, of which only
    // the first frame was used. A warning, like the QR codes.
    QStringList firstFramePhotos;
    // File names of the written photos, in list order, whose invisible mark
    // does not read back from the file written. Counted against the run like
    // photos without their metadata.
    QStringList markUnreadablePhotos;
    // With the option to keep JPEG data: the photos that kept it, and how
    // many did not for each reason.
    int keptJpegData = 0;
    QMap<QString, int> jpegDataNotKept;
    // Of keptJpegData, the greyscale photos: their watermarks are grey.
    int keptGreyJpegData = 0;

    static QString messageText() { return QStringLiteral("Watermark Output"); }
    QString informativeText() const;
    // "N photos, M files written, K replaced by a later photo of the same
    // name", or empty when no file was replaced.
    QString replacedText() const;
    // "QR code too small to scan on N photos: a.jpg, b.jpg, ...", naming the
    // first few, or empty when every code can be scanned.
    QString qrTooSmallText() const;
    static constexpr int kQrTooSmallNamesShown = 10;
    // "Only the first frame or page was used of N photos: a.webp, ...", or
    // empty when every photo was used whole.
    QString firstFrameText() const;
    // "Invisible mark unreadable on N photos: a.jpg, ...", or empty when
    // every mark reads back.
    QString markUnreadableText() const;
    // "N photos kept their original JPEG data outside the watermarks; M were
    // coded anew: reason (K), ...", then how many kept a grey coding, or
    // empty without the option.
    QString keptJpegDataText() const;
    // Whether anything went wrong that the exit status of a run must show.
    bool hasProblems() const
    {
        return !ProcessResult || !pdfError.isEmpty() || metadataFailed > 0 || metadataSkipped ||
               !markUnreadablePhotos.isEmpty();
    }
};

// The failure prompt shown before the photo that follows three failures in a row.
struct FailurePrompt {
    static QString messageText() { return QStringLiteral("Successive Fail"); }
    static QString informativeText();
};
