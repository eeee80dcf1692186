#include "batch/startchecks.h"

#include "batch/imageencoder.h"
#include "rendering/markpayload.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

StartCheckFailure notAccessible()
{
    return {QCoreApplication::translate("StartChecks", "Output path not accessible"),
            QCoreApplication::translate(
                "StartChecks", "The selected path is not accessible. Please select another path.")};
}

// Two spellings of one folder ("/out" and "/out/", or through a link) are the
// same folder.
bool sameFolder(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    return !ca.isEmpty() && ca == cb;
}

} // namespace

std::optional<StartCheckFailure> CheckOutputOptions(const OutputOptions &options,
                                                    const FolderReferenceResolver &resolve)
{
    if (options.OutputPath.isEmpty())
        return StartCheckFailure{
            QCoreApplication::translate("StartChecks", "Output path cannot be empty"),
            QCoreApplication::translate("StartChecks", "Please select the folder for the output")};

    QDir().mkpath(options.OutputPath);

    if (options.OutputFolderData.isEmpty())
        return notAccessible();
    const QString resolved = resolve ? resolve(options.OutputFolderData) : QString();
    if (resolved.isEmpty() || !sameFolder(resolved, options.OutputPath))
        return notAccessible();
    // A folder that exists but cannot be written would fail every photo one
    // by one; it is refused here instead.
    const QFileInfo folder(options.OutputPath);
    if (!folder.isDir() || !folder.isWritable())
        return notAccessible();

    if (options.ResizeType == ResizeLongerSide && options.LongestsideSize == 0)
        return StartCheckFailure{
            QCoreApplication::translate("StartChecks", "Longer side cannot be empty"),
            QCoreApplication::translate("StartChecks",
                                        "Please enter the size of the longer side of the photo")};
    // Options read from a file may name what no photo could be written as;
    // that is said once here rather than as a failure of every photo.
    if (!options.keepsSourceFormat() && !isSupportedOutputFormat(options.OutputFormat))
        return StartCheckFailure{
            QCoreApplication::translate("StartChecks", "Output format not supported"),
            QCoreApplication::translate(
                "StartChecks", "Photos cannot be written as \"%1\". Please choose jpg, png, tif, "
                               "gif, bmp or pdf.")
                .arg(options.OutputFormat)};
    if (options.ResizeImage &&
        (options.ResizeType < ResizeByPercentage || options.ResizeType > ResizeLongerSide))
        return StartCheckFailure{
            QCoreApplication::translate("StartChecks", "Resize mode not supported"),
            QCoreApplication::translate(
                "StartChecks", "There is no resize mode %1. Please choose a percentage, a size in "
                               "pixels or the longer side.")
                .arg(int64_t(options.ResizeType))};
    if (!options.InvisibleMark.isEmpty() && !MarkPayload::refusal(options.InvisibleMark).isEmpty())
        return StartCheckFailure{
            QCoreApplication::translate("StartChecks", "Invisible mark too long"),
            MarkPayload::refusal(options.InvisibleMark)};
    return std::nullopt;
}
