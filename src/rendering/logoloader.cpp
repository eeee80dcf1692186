/*
 * Resolves a watermark's logo reference to a path, gets the pixels for that path and edits and
 * sizes them for one photo. Pixels come from the first source that has them: logos kept for the
 * whole process, then a size-limited cache, then a fresh decode. Both stores are shared by all
 * callers, each behind its own mutex. A logo has to be kept before its file changes or disappears,
 * since keeping it decodes the file at that moment.
 */
#include "rendering/logoloader.h"

#include "macros/photoorientation.h"
#include "rendering/imageoperations.h"
#include "rendering/photofilters.h"

#include <QCache>
#include <QColorSpace>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QUrl>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

namespace {

constexpr int GreyscaleFilter = 8;

bool isReadableFile(const QString &path)
{
    const QFileInfo info(path);
    return !path.isEmpty() && info.isFile() && info.isReadable();
}

// Settings written on this platform keep the logo reference as a file URL or a
// plain path in UTF-8. References from elsewhere cannot be resolved here and
// fall back to the stored path.
QString referencedFile(const QByteArray &reference)
{
    if (reference.isEmpty())
        return QString();
    const QString text = QString::fromUtf8(reference).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && url.isLocalFile())
        return url.toLocalFile();
    return text;
}

} // namespace

namespace LogoLoader {

namespace {

struct KeptLogos {
    QMutex mutex;
    QHash<QString, QImage> images; // by absolute path
};

KeptLogos &keptLogos()
{
    static KeptLogos kept;
    return kept;
}

std::optional<QImage> keptLogo(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    KeptLogos &kept = keptLogos();
    const QMutexLocker lock(&kept.mutex);
    // Must be the same absolute form that keepLogoOf() inserts under, or a kept logo is missed.
    const auto found = kept.images.constFind(QFileInfo(path).absoluteFilePath());
    if (found == kept.images.constEnd())
        return std::nullopt;
    return *found;
}

QImage decodeLogo(const QString &path)
{
    QImageReader reader(path);
    const QImageIOHandler::Transformations transformation = uprightTransformation(reader);
    QImage image = oriented(reader.read(), transformation);
    if (image.isNull())
        return QImage();
    // An image without a valid colour space keeps its values, which then count as sRGB.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QString logoFile(const Watermark &w)
{
    const QString referenced = referencedFile(w.ImageData);
    // The kept logos are asked first because a kept file may be gone from disk; checking only the
    // disk would switch to ImagePath in mid-run.
    if (keptLogo(referenced) || isReadableFile(referenced))
        return referenced;
    if (w.ImagePath && (keptLogo(*w.ImagePath) || isReadableFile(*w.ImagePath)))
        return *w.ImagePath;
    return QString();
}

QImage readLogo(const QString &path)
{
    if (path.isEmpty())
        return QImage();
    if (std::optional<QImage> kept = keptLogo(path))
        return *kept;
    // The preview lays every watermark out again on each keystroke, and a batch
    // on every photo; the logo file rarely changes in between. A changed file
    // has a new date or size and is read again.
    const QFileInfo info(path);
    const QString key = QStringLiteral("%1\n%2\n%3")
                            .arg(info.absoluteFilePath())
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size());
    static QMutex mutex;
    static QCache<QString, QImage> cache(64 * 1024); // in KiB
    {
        const QMutexLocker lock(&mutex);
        // The copy is made under the lock, as another thread's insert could evict and delete the
        // cached image.
        if (const QImage *hit = cache.object(key))
            return *hit;
    }
    // Decoded outside the lock so that other logos are not held up; two threads may decode the
    // same file, and the later insert replaces the earlier.
    const QImage logo = decodeLogo(path);
    if (!logo.isNull()) {
        const QMutexLocker lock(&mutex);
        // The cache owns the new image. A 1000 x 500 logo takes 2000000 bytes and costs 1954; one
        // costing more than the whole limit is dropped at once and decoded on each call.
        cache.insert(key, new QImage(logo),
                     int(std::min<qsizetype>(logo.sizeInBytes() / 1024 + 1, INT_MAX)));
    }
    return logo;
}

void keepLogoOf(const Watermark &w)
{
    const QString path = logoFile(w);
    if (path.isEmpty())
        return;
    // Bypasses the cache to read the file as it is now. If a repeated call fails to decode, the
    // earlier kept image stays.
    const QImage logo = decodeLogo(path);
    if (logo.isNull())
        return;
    KeptLogos &kept = keptLogos();
    const QMutexLocker lock(&kept.mutex);
    kept.images.insert(QFileInfo(path).absoluteFilePath(), logo);
}

QSizeF targetSize(const Watermark &w, const QSizeF &logo, const QSizeF &photo)
{
    // The size arithmetic is single precision throughout.
    const float W = float(photo.width()), H = float(photo.height());
    const float lw = float(logo.width()), lh = float(logo.height());
    // Format 2 takes the stored sizes as pixels, unchecked; otherwise ResizeWidth is a fraction of
    // a photo side. At 0.25, a 200 x 100 logo on a 4000 x 3000 photo becomes 1000 x 500 by width
    // or 1500 x 750 by height.
    if (w.ResizeFormat == 2)
        return QSizeF(w.ResizeWidth, w.ResizeHeight);
    // Negated comparisons so that NaN is refused too.
    if (!(w.ResizeWidth > 0) || !(lw > 0) || !(lh > 0))
        return QSizeF(0, 0);
    auto byWidth = [&] {
        const float nw = w.ResizeWidth * W;
        return QSizeF(nw, (lh / lw) * nw);
    };
    auto byHeight = [&] {
        const float nh = w.ResizeWidth * H;
        return QSizeF((lw / lh) * nh, nh);
    };
    if (w.ImageProportionalResize == QLatin1String("Width"))
        return byWidth();
    if (w.ImageProportionalResize == QLatin1String("Height"))
        return byHeight();
    if (w.ImageProportionalResize == QLatin1String("Longer Side"))
        return H > W ? byHeight() : byWidth();
    return QSizeF(0, 0);
}

PreparedLogo prepareLogo(const Watermark &w, const QSizeF &photo)
{
    return prepareLogo(w, readLogo(logoFile(w)), photo);
}

PreparedLogo prepareLogo(const Watermark &w, const QImage &decoded, const QSizeF &photo)
{
    PreparedLogo result;
    if (decoded.isNull())
        return result;
    QImage logo = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    result.ownSize = QSizeF(logo.size());
    // Runs before the greyscale step, which would change the colour to be matched.
    if (w.IsTransparent)
        logo = replaceColor(logo, w.TransparentColor, 0);
    if (w.CreateBW)
        logo =
            ApplyFilter(GreyscaleFilter, logo).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    logo = GetImagewithAlpha(logo, w.Transparency);
    if (w.Resize) {
        const QSizeF target = targetSize(w, result.ownSize, photo);
        auto whole = [](double v) {
            // The cap keeps the rounded value within int; NaN, infinity and sizes below half a
            // pixel give 0.
            return std::isfinite(v) && v > 0 ? int(std::lround(std::min(v, 1e6))) : 0;
        };
        const QSize pixels(whole(target.width()), whole(target.height()));
        logo = resizedImage(logo, pixels);
    }
    result.image = logo;
    return result;
}

} // namespace LogoLoader
