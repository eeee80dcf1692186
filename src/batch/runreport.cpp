#include "batch/runreport.h"

QString RunReport::informativeText() const
{
    QString text = ProcessResult
                       ? QStringLiteral("Watermark process completed successfully")
                       : QStringLiteral("Watermark process completed but some Photos produced "
                                        "Error\nDouble Click the Image Entry to know the problem");
    if (metadataSkipped)
        text += QStringLiteral("\nThe photos were written, but their metadata was not "
                               "transferred: ExifTool was not found.");
    return text;
}

QString FailurePrompt::informativeText()
{
    return QStringLiteral("3 Photos in a row failed to save, Would you like to  continue "
                          "watermarking?\nWe recommend stopping the process and run as "
                          "administrator.\nSelect No to stop watermarking.");
}
