#pragma once
// The photo as the preview shows it: decoded no larger than the view needs
// (DCT-scaled JPEG decoding where it applies), with its full-resolution size,
// which the layout uses. A small cache keeps the photos lately shown or
// fetched ahead, so going back and forth through the list decodes nothing.

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <optional>

// What the preview needs of a photo: fitted into `fitInto` device pixels, or,
// when `scale` is above 0, that fraction of its full size (a zoom).
struct PreviewDemand {
    QSize fitInto;
    double scale = 0;

    // The least size of a decoded photo that serves a photo of `full` pixels.
    QSize sizeFor(const QSize &full) const;
    bool operator==(const PreviewDemand &o) const
    {
        return fitInto == o.fitInto && scale == o.scale;
    }
};

struct PreviewPhoto {
    QImage image; // null when the photo could not be decoded
    QSize fullSize;
    QString error;
    // The file as it was before it was read, so that a change made while it
    // was being decoded is not taken for these pixels.
    QDateTime modified;
    qint64 fileSize = -1;

    // Whether this decode shows a photo as sharply as `demand` needs.
    bool serves(const PreviewDemand &demand) const;
};

// Decodes `path` for `demand`. Safe on any thread.
PreviewPhoto decodeForPreview(const QString &path, const PreviewDemand &demand);

// `image` itself, or scaled down to `enough` when it is more than twice as
// large on both sides: more pixels than the view shows only make every
// redraw heavier.
QImage reducedTo(const QImage &image, const QSize &enough);

// Lately decoded photos, most recent first, within a byte budget; a photo
// whose file changed since it was decoded is not served.
class PreviewPhotoCache {
public:
    explicit PreviewPhotoCache(qint64 budgetBytes = qint64(320) << 20) : m_budget(budgetBytes) {}

    std::optional<PreviewPhoto> find(const QString &path, const PreviewDemand &demand);
    void insert(const QString &path, const PreviewPhoto &photo);
    void clear() { m_entries.clear(); }

private:
    struct Entry {
        QString path;
        PreviewPhoto photo;
    };

    qint64 m_budget;
    QList<Entry> m_entries;
};
