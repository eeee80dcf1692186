#include "photoloader.h"

#include <QtConcurrent/QtConcurrentRun>
#include <utility>

PhotoLoader::PhotoLoader(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &PhotoLoader::onFinished);
    connect(&m_prefetchWatcher, &QFutureWatcher<Result>::finished, this,
            &PhotoLoader::onPrefetched);
}

PhotoLoader::~PhotoLoader()
{
    m_watcher.waitForFinished();
    m_prefetchWatcher.waitForFinished();
}

void PhotoLoader::load(const QString &path, int row, const PreviewDemand &demand)
{
    const Request request{path, row, ++m_generation, demand};
    m_prefetchPaths.removeAll(path);
    if (const std::optional<PreviewPhoto> cached = m_cache.find(path, demand)) {
        // A decode still running for an earlier request is dropped by its
        // generation when it ends.
        m_pending = false;
        emit loaded(path, row, cached->image, cached->fullSize);
        return;
    }
    if (m_prefetching && m_prefetchRequest.path == path && m_prefetchRequest.demand == demand) {
        // The photo is being fetched ahead already: that decode answers this
        // request instead of a second one beside it.
        m_pending = false;
        m_answeredByPrefetch = request;
        return;
    }
    if (m_busy) {
        // One decode at a time: the newest request waits for the running one
        // and replaces any request that was waiting before it.
        m_pending = true;
        m_pendingRequest = request;
        return;
    }
    start(request);
}

PhotoLoader::Result PhotoLoader::decode(const Request &request)
{
    return Result{request, decodeForPreview(request.path, request.demand)};
}

void PhotoLoader::start(const Request &request)
{
    m_busy = true;
    m_watcher.setFuture(QtConcurrent::run(&PhotoLoader::decode, request));
}

void PhotoLoader::onFinished()
{
    m_busy = false;
    const Result result = m_watcher.result();
    m_cache.insert(result.request.path, result.photo);
    if (m_pending) {
        m_pending = false;
        start(m_pendingRequest);
    } else {
        startPrefetch();
    }
    deliver(result.request, result.photo);
}

void PhotoLoader::deliver(const Request &request, const PreviewPhoto &photo)
{
    if (request.generation != m_generation)
        return;
    if (photo.image.isNull())
        emit failed(request.path, request.row, photo.error);
    else
        emit loaded(request.path, request.row, photo.image, photo.fullSize);
}

void PhotoLoader::prefetch(const QStringList &paths, const PreviewDemand &demand)
{
    m_prefetchPaths = paths;
    m_prefetchDemand = demand;
    startPrefetch();
}

void PhotoLoader::startPrefetch()
{
    // Fetching ahead never delays the photo the user asked for.
    if (m_prefetching || m_busy)
        return;
    while (!m_prefetchPaths.isEmpty()) {
        Request request;
        request.path = m_prefetchPaths.takeFirst();
        request.demand = m_prefetchDemand;
        if (m_cache.find(request.path, request.demand))
            continue;
        m_prefetching = true;
        m_prefetchRequest = request;
        m_prefetchWatcher.setFuture(QtConcurrent::run(&PhotoLoader::decode, request));
        return;
    }
}

void PhotoLoader::onPrefetched()
{
    m_prefetching = false;
    const Result result = m_prefetchWatcher.result();
    m_cache.insert(result.request.path, result.photo);
    const std::optional<Request> answered = std::exchange(m_answeredByPrefetch, std::nullopt);
    startPrefetch();
    if (answered)
        deliver(*answered, result.photo);
}
