#include "photoloader.h"

#include <QtConcurrent/QtConcurrentRun>

PhotoLoader::PhotoLoader(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &PhotoLoader::onFinished);
}

PhotoLoader::~PhotoLoader()
{
    m_watcher.waitForFinished();
}

void PhotoLoader::load(const QString &path, int row)
{
    const quint64 generation = ++m_generation;
    if (m_busy) {
        // One decode at a time: the newest request waits for the running one
        // and replaces any request that was waiting before it.
        m_pending = true;
        m_pendingPath = path;
        m_pendingRow = row;
        m_pendingGeneration = generation;
        return;
    }
    start(path, row, generation);
}

void PhotoLoader::start(const QString &path, int row, quint64 generation)
{
    m_busy = true;
    m_watcher.setFuture(QtConcurrent::run([path, row, generation] {
        Result result;
        result.path = path;
        result.row = row;
        result.generation = generation;
        result.photo = decodePhoto(path);
        return result;
    }));
}

void PhotoLoader::onFinished()
{
    m_busy = false;
    const Result result = m_watcher.result();
    if (m_pending) {
        m_pending = false;
        start(m_pendingPath, m_pendingRow, m_pendingGeneration);
    }
    if (result.generation != m_generation)
        return;
    if (result.photo.image.isNull())
        emit failed(result.path, result.row, result.photo.error);
    else
        emit loaded(result.path, result.row, result.photo.image);
}
