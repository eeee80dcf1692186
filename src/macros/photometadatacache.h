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

    QMutex mutex_;
    QCache<QString, Entry> entries_{256};
};

// Shorthand for PhotoMetadataCache::Instance().Properties(path).
QVariantMap PhotoProperties(const QString &path);
