/*
 * Decodes a photo just large enough for what the preview shows and keeps recent decodes for reuse.
 * PreviewDemand::sizeFor() turns a fit box or a zoom into the pixels needed; decodeForPreview()
 * uses it to choose a reduced decode and to shrink what still came too large, and
 * PreviewPhoto::serves() uses it to judge whether a kept decode will do. The cache compares the
 * file's time and size now with those decodeForPreview() noted.
 */
#include "previewphoto.h"

#include "batch/bytepath.h"
#include "batch/photodecoder.h"
#include "batch/photoformat.h"
#include "batch/rawdecoder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

QSize PreviewDemand::sizeFor(const QSize &full) const
{
    if (full.isEmpty())
        return full;
    // A zoom wins over fitInto and is capped at full size: 6000x4000 at 0.25 needs 1500x1000, at
    // 2.0 still 6000x4000.
    if (scale > 0) {
        const double s = std::min(scale, 1.0);
        return QSize(std::max(1, int(std::ceil(full.width() * s))),
                     std::max(1, int(std::ceil(full.height() * s))));
    }
    if (fitInto.isEmpty())
        return full;
    const QSize fitted = full.scaled(fitInto, Qt::KeepAspectRatio);
    // A photo smaller than the box is not enlarged; a very thin one keeps at least one pixel on
    // its short side.
    return fitted.width() >= full.width() ? full : fitted.expandedTo(QSize(1, 1));
}

bool PreviewPhoto::serves(const PreviewDemand &demand) const
{
    if (image.isNull())
        return false;
    if (image.size() == fullSize)
        return true;
    const QSize wanted = demand.sizeFor(fullSize);
    // A pixel short from rounding is as sharp.
    return image.width() + 1 >= wanted.width() && image.height() + 1 >= wanted.height();
}

namespace {

bool stamp(const QString &readable, QDateTime *modified, qint64 *size)
{
    const QFileInfo info(readable);
    if (!info.exists())
        return false;
    *modified = info.lastModified();
    *size = info.size();
    return true;
}

} // namespace

QImage reducedTo(const QImage &image, const QSize &enough)
{
    // For 1500x1000 a 6000x4000 image is scaled; for 3000x2000 it is returned as it is, being
    // exactly twice as large and not more.
    if (image.width() > 2 * enough.width() && image.height() > 2 * enough.height())
        return image.scaled(enough, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

PreviewPhoto decodeForPreview(const QString &path, const PreviewDemand &demand)
{
    PreviewPhoto result;
    // A photo whose name is not UTF-8 is read through a link Qt can open.
    const QString readable = openablePath(path);
    if (readable.isEmpty()) {
        result.error =
            QCoreApplication::translate("PreviewPhoto", "No link to the photo could be made.");
        return result;
    }
    // The return value is not needed: a missing file leaves `modified` invalid, and insert()
    // refuses such a photo.
    stamp(readable, &result.modified, &result.fileSize);
    const QSize declared = photoPixelSize(readable);
    const QSize wanted = demand.sizeFor(declared);
    // A raw developed from every other sensor row and column has the same
    // colours in a quarter of the time.
    const bool raw = detectPhotoFormat(readable) == PhotoFormat::Raw;
    // A 6000x4000 raw with 3000x2000 wanted is developed at half size, with 3001x2000 wanted in
    // full. Without a valid declared size neither kind of photo is reduced while decoding.
    DecodedPhoto decoded =
        raw ? decodeRawPhoto(readable, declared.isValid() &&
                                           wanted.width() * 2 <= declared.width() &&
                                           wanted.height() * 2 <= declared.height())
            : decodePhoto(readable, declared.isValid() ? jpegReductionFor(declared, wanted) : 1);
    if (decoded.image.isNull()) {
        // The reason names the photo, not the link it was read through.
        result.error = readable == path ? decoded.error
                                        : decoded.error.replace(readable, withRawBytesShown(path));
        return result;
    }
    result.fullSize = decoded.fullSize.isValid() ? decoded.fullSize : decoded.image.size();
    // Photos the DCT cannot scale come at full size.
    result.image = reducedTo(decoded.image, demand.sizeFor(result.fullSize));
    return result;
}

std::optional<PreviewPhoto> PreviewPhotoCache::find(const QString &path,
                                                    const PreviewDemand &demand)
{
    QDateTime modified;
    qint64 size = 0;
    if (!stamp(openablePath(path), &modified, &size))
        return std::nullopt;
    // insert() keeps one entry per path, so the first match decides. A stale or too coarse entry
    // is a miss and is left for insert() to replace.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        if (entry.path != path)
            continue;
        if (entry.photo.modified != modified || entry.photo.fileSize != size ||
            !entry.photo.serves(demand))
            return std::nullopt;
        // `entry` refers to slot i, so it must not be used after the move.
        m_entries.move(i, 0);
        return m_entries.first().photo;
    }
    return std::nullopt;
}

void PreviewPhotoCache::insert(const QString &path, const PreviewPhoto &photo)
{
    if (photo.image.isNull() || !photo.modified.isValid())
        return;
    m_entries.removeIf([&path](const Entry &e) { return e.path == path; });
    m_entries.prepend(Entry{path, photo});
    // The newest entry always stays, however large.
    qint64 used = 0;
    // Adds up from the newest and cuts at the first excess: with a 320 MiB budget, images of 150,
    // 100 and 90 MiB reach 340 at the third, so it and everything older go.
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        used += m_entries.at(i).photo.image.sizeInBytes();
        if (i > 0 && used > m_budget) {
            m_entries.resize(i);
            break;
        }
    }
}
