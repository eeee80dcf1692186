#include "batch/outputnaming.h"

#include "batch/bytepath.h"
#include "batch/failurereasons.h"
#include "batch/imageencoder.h"
#include "batch/photoformat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

QString padded(const QString &text, int length)
{
    QString result = text;
    while (result.size() < length)
        result.prepend(QLatin1Char('0'));
    return result;
}

QString twoDigits(int value)
{
    return padded(QString::number(value), 2);
}

QString collapseDoubleSlashes(QString path)
{
    // Repeated because one pass only halves a run of slashes: "////" becomes "//" and then "/".
    while (path.contains(QStringLiteral("//")))
        path.replace(QStringLiteral("//"), QStringLiteral("/"));
    return path;
}

// The extension that keeps the photo's own format, as its content states it:
// the source's own extension when it names that format (x.JPEG gives
// ".jpeg", x.HEIC ".heic"), else the format's usual one (a JPEG named .heic
// gives ".jpg"). A format nothing here writes (camera raw) becomes JPEG.
QString sourceFormatExtension(const QString &sourcePath)
{
    const QString suffix = QFileInfo(sourcePath).suffix().toLower();
    const PhotoFormat format = detectPhotoFormat(openablePath(sourcePath));
    // Unreadable content: the photo fails to decode, and says why, whatever
    // the name would have been.
    if (format == PhotoFormat::Unknown)
        return QLatin1Char('.') + suffix;
    if (formatExtensions(format).contains(suffix) && isSupportedOutputFormat(suffix))
        return QLatin1Char('.') + suffix;
    const QString canonical = canonicalExtension(format);
    if (!canonical.isEmpty() && isSupportedOutputFormat(canonical))
        return QLatin1Char('.') + canonical;
    return QStringLiteral(".jpg");
}

} // namespace

QString outputExtension(const OutputOptions &options, const QString &sourcePath)
{
    if (options.keepsSourceFormat())
        return sourceFormatExtension(sourcePath);
    return QLatin1Char('.') + options.OutputFormat;
}

QString outputBaseName(const OutputOptions &options, const QString &sourcePath, int64_t listIndex,
                       const QDate &today)
{
    // Only the last extension is dropped, so "a.b.jpg" gives "a.b".
    const QString original = QFileInfo(sourcePath).completeBaseName();
    const QString format = options.RenameFormat.trimmed();
    if (!options.Rename || format.isEmpty())
        return original;

    const QDate date = today.isValid() ? today : QDate::currentDate();
    // List indexes start at 0 and printed numbers at 1. Index 6 gives 7 for [#] and 007 for [###];
    // padding never shortens, so 1234 stays whole in [##].
    const QString number = QString::number(listIndex + 1);
    QString name = format;
    name.replace(QStringLiteral("[O]"), original);
    name.replace(QStringLiteral("[#]"), number);
    name.replace(QStringLiteral("[##]"), padded(number, 2));
    name.replace(QStringLiteral("[###]"), padded(number, 3));
    name.replace(QStringLiteral("[####]"), padded(number, 4));
    // [D] puts the month first and [DD] the day: 5 March 2024 gives 03052024 and 05032024.
    name.replace(QStringLiteral("[D]"),
                 twoDigits(date.month()) + twoDigits(date.day()) + QString::number(date.year()));
    name.replace(QStringLiteral("[DD]"),
                 twoDigits(date.day()) + twoDigits(date.month()) + QString::number(date.year()));
    return name;
}

OutputLocation outputLocation(const OutputOptions &options, const QString &mappedFolder,
                              const QString &name, const QString &ext)
{
    OutputLocation location;
    // The name comes from a pattern that settings files can carry; it must stay
    // one file inside the output folder.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QChar(0))) {
        location.error = QCoreApplication::translate(
                             "OutputNaming", "The output name \"%1\" is not a valid file name.")
                             .arg(name);
        return location;
    }
    if (options.OutputPath.isEmpty()) {
        location.error = noOutputFolderText();
        return location;
    }

    QString relative = name;
    // Qt cannot make or write into a folder whose name is not UTF-8; only
    // the file name itself is written as bytes (OutputFile).
    if (options.KeepDirectoryStructure && holdsRawBytes(mappedFolder)) {
        location.error = QCoreApplication::translate(
                             "OutputNaming", "The output folder %1 would be named as its photo's "
                                             "folder, whose name is not UTF-8; rename that folder "
                                             "or write without keeping folders.")
                             .arg(mappedFolder);
        return location;
    }
    if (options.KeepDirectoryStructure) {
        if (!mappedFolder.isEmpty() && !QFileInfo(mappedFolder).isDir())
            QDir().mkpath(mappedFolder);
        QString remainder = mappedFolder;
        remainder.remove(options.OutputPath);
        relative = remainder + QLatin1Char('/') + name;
    }
    location.outputPath =
        collapseDoubleSlashes(options.OutputPath + QLatin1Char('/') + relative + ext);
    location.filePath = location.outputPath;
    return location;
}
