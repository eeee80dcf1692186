#include "batch/runreport.h"

#include <QCoreApplication>

QString RunReport::informativeText() const
{
    QString text;
    if (!ProcessResult)
        text = QCoreApplication::translate(
            "RunReport", "Watermark process completed but some Photos produced "
                         "Error\nDouble Click the Image Entry to know the problem");
    else if (metadataFailed > 0)
        text = QCoreApplication::translate(
            "RunReport", "Watermark process completed but some Photos were written without "
                         "their metadata\nDouble Click the Image Entry to know the problem");
    else
        text = QCoreApplication::translate("RunReport", "Watermark process completed successfully");
    if (metadataFailed > 0)
        text +=
            metadataFailed == 1
                ? QCoreApplication::translate(
                      "RunReport", "\n1 photo was written without its metadata: ExifTool failed.")
                : QCoreApplication::translate(
                      "RunReport", "\n%1 photos were written without their metadata: ExifTool "
                                   "failed.")
                      .arg(metadataFailed);
    if (replaced > 0)
        text += QLatin1Char('\n') + replacedText();
    if (metadataSkipped)
        text += QCoreApplication::translate("RunReport",
                                            "\nThe photos were written, but their metadata was not "
                                            "transferred: ExifTool was not found.");
    return text;
}

QString RunReport::replacedText() const
{
    if (replaced <= 0)
        return QString();
    return QCoreApplication::translate(
               "RunReport", "%1 photos, %2 files written, %3 replaced by a later photo of the same "
                            "name.")
        .arg(written)
        .arg(written - replaced)
        .arg(replaced);
}

QString FailurePrompt::informativeText()
{
    return QCoreApplication::translate(
        "RunReport", "3 Photos in a row failed to save, Would you like to  continue "
                     "watermarking?\nWe recommend stopping the process and run as "
                     "administrator.\nSelect No to stop watermarking.");
}
