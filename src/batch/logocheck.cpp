#include "batch/logocheck.h"

#include "rendering/logoloader.h"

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

// The reference is a file URL or a plain path; only a relative plain path
// changes.
QByteArray resolvedReference(const QByteArray &reference, const QDir &folder)
{
    const QString text = QString::fromUtf8(reference).trimmed();
    if (text.isEmpty() || QUrl(text, QUrl::StrictMode).isLocalFile())
        return reference;
    return absoluteAgainst(text, folder).toUtf8();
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

QStringList unreadableLogos(const QList<Watermark> &watermarks)
{
    QStringList unreadable;
    for (const Watermark &watermark : watermarks) {
        if (watermark.Type != WatermarkTypeImage || !watermark.IsEnabled)
            continue;
        const QString file = LogoLoader::logoFile(watermark);
        if (!file.isEmpty() && !LogoLoader::readLogo(file).isNull())
            continue;
        QString named = file;
        if (named.isEmpty() && watermark.ImagePath)
            named = *watermark.ImagePath;
        if (named.isEmpty())
            named = QString::fromUtf8(watermark.ImageData);
        if (named.isEmpty())
            named = QStringLiteral("(no file named)");
        if (!unreadable.contains(named))
            unreadable << named;
    }
    return unreadable;
}
