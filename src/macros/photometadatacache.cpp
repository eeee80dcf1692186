/*
 * Serves property trees from a QCache keyed by absolute path, and checks an entry against the
 * file's current modification time and size before handing it out. A miss reads the file without
 * the mutex, then stores the tree under it. Two threads that miss on one photo may both read it;
 * the later insert replaces the earlier entry.
 */
#include "macros/photometadatacache.h"

#include "macros/photometadatareader.h"

#include <QFileInfo>
#include <QThread>
#include <algorithm>

PhotoMetadataCache::PhotoMetadataCache() : entries_(std::max(16, QThread::idealThreadCount())) {}

PhotoMetadataCache &PhotoMetadataCache::Instance()
{
    static PhotoMetadataCache cache;
    return cache;
}

QVariantMap PhotoMetadataCache::Properties(const QString &path)
{
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    {
        QMutexLocker lock(&mutex_);
        if (const Entry *entry = entries_.object(key)) {
            if (entry->modified == modified && entry->size == size)
                return entry->properties;
        }
    }
    // Read outside the lock so that threads working on other photos go on.
    auto *entry = new Entry{modified, size, ReadPhotoProperties(path)};
    // Copied before the insert: the cache then owns the entry and may delete it.
    const QVariantMap properties = entry->properties;
    QMutexLocker lock(&mutex_);
    entries_.insert(key, entry);
    return properties;
}

void PhotoMetadataCache::Clear()
{
    QMutexLocker lock(&mutex_);
    entries_.clear();
}

QVariantMap PhotoProperties(const QString &path)
{
    return PhotoMetadataCache::Instance().Properties(path);
}
