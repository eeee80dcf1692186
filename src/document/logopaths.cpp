#include "document/logopaths.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString absoluteAgainst(const QString &path, const QDir &folder)
{
    if (path.isEmpty() || QFileInfo(path).isAbsolute())
        return path;
    return QDir::cleanPath(folder.absoluteFilePath(path));
}

// The reference is a file URL, a plain path, or bytes this platform cannot
// follow (which stay as they are): only a relative plain path naming a file
// beside the settings changes.
QByteArray resolvedReference(const QByteArray &reference, const QDir &folder)
{
    const QString text = QString::fromUtf8(reference).trimmed();
    if (text.isEmpty() || QFileInfo(text).isAbsolute() ||
        QUrl(text, QUrl::StrictMode).isLocalFile())
        return reference;
    const QString resolved = absoluteAgainst(text, folder);
    return QFileInfo(resolved).isFile() ? resolved.toUtf8() : reference;
}

} // namespace

void resolveLogoPaths(QList<Watermark> &watermarks, const QString &settingsFolder)
{
    const QDir folder(settingsFolder);
    for (Watermark &watermark : watermarks) {
        if (watermark.Type != WatermarkTypeImage)
            continue;
        if (watermark.ImagePath)
            watermark.ImagePath = absoluteAgainst(*watermark.ImagePath, folder);
        watermark.ImageData = resolvedReference(watermark.ImageData, folder);
    }
}
