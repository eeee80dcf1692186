/*
 * Tries to load the logo of each enabled image watermark and lists the ones that fail.
 */
#include "batch/logocheck.h"

#include "rendering/logoloader.h"

QStringList unreadableLogos(const QList<Watermark> &watermarks)
{
    QStringList unreadable;
    for (const Watermark &watermark : watermarks) {
        if (watermark.Type != WatermarkTypeImage || !watermark.IsEnabled)
            continue;
        const QString file = LogoLoader::logoFile(watermark);
        if (!file.isEmpty() && !LogoLoader::readLogo(file).isNull())
            continue;
        // The name to report falls back from the resolved file to ImagePath, then to the text in
        // ImageData, so a failed logo never appears as an empty entry.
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
