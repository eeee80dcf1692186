/*
 * Each text is looked up in the shared "FailureReasons" translation context on every call, so it
 * follows the translators installed at that moment.
 */
#include "batch/failurereasons.h"

#include <QCoreApplication>

QString unsupportedOutputFormatText(const QString &extension)
{
    // "webp" reads as "WEBP files"; an empty extension becomes a translated word, so the sentence
    // has no gap.
    return QCoreApplication::translate(
               "FailureReasons",
               "Watermarking failed: photos cannot be written as %1 files. Choose JPEG, PNG, "
               "TIFF, GIF, BMP or PDF as the output format instead of \"Same as source image\".")
        .arg(extension.isEmpty() ? QCoreApplication::translate("FailureReasons", "extensionless")
                                 : extension.toUpper());
}

QString outOfMemoryText(const QString &step, const QSize &size)
{
    // Each arg() fills the lowest-numbered marker left, so the order must stay step, width,
    // height, and `step` must not contain a marker such as %2 itself.
    return QCoreApplication::translate(
               "FailureReasons", "Watermarking failed: not enough memory to %1 (%2 x %3 pixels).")
        .arg(step)
        .arg(size.width())
        .arg(size.height());
}

QString noOutputFolderText()
{
    return QCoreApplication::translate("FailureReasons",
                                       "Watermarking failed: no output folder is set.");
}

QString unexpectedFailureText()
{
    return QCoreApplication::translate(
        "FailureReasons", "Watermarking failed: an unexpected internal error stopped this photo.");
}
