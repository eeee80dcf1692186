#pragma once
// The property tree of each photo, read once per file version: the catalogue,
// every watermark and every batch step of a photo share one read. Safe to use
// from several threads at once.

#include <QCache>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QVariantMap>

class PhotoMetadataCache {
public:
    static PhotoMetadataCache &Instance();

    // The tree of the file (see photometadatareader.h). A file that was
    // changed since it was read (modification time or size) is read again.
    QVariantMap Properties(const QString &path);

    void Clear();

private:
    struct Entry {
        QDateTime modified;
        qint64 size = -1;
        QVariantMap properties;
    };

    PhotoMetadataCache();

    QMutex mutex_;
    // About as many photos as are worked on at once: every step of a photo
    // finds its tree, and a batch's memory does not grow with its length.
    QCache<QString, Entry> entries_;
};

// Shorthand for PhotoMetadataCache::Instance().Properties(path).
QVariantMap PhotoProperties(const QString &path);
