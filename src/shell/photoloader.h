#pragma once
// Decodes photos for the preview off the UI thread. Only the answer to the
// latest request is delivered, so clicking through the list never shows an
// older photo after a newer one. A photo decoded before (or fetched ahead
// while the preview was idle) comes back at once from the cache.

#include "previewphoto.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class PhotoLoader : public QObject {
    Q_OBJECT
public:
    explicit PhotoLoader(QObject *parent = nullptr);
    ~PhotoLoader() override;

    // Starts decoding `path` for `demand`; `row` comes back with the result.
    // A cached photo is delivered before this returns; a photo being fetched
    // ahead for the same demand comes when that decode ends.
    void load(const QString &path, int row, const PreviewDemand &demand);
    // Decodes these photos into the cache, one at a time, while no requested
    // photo is being decoded; a later call replaces the paths still waiting.
    void prefetch(const QStringList &paths, const PreviewDemand &demand);
    // Forgets any decode in flight.
    void cancel()
    {
        ++m_generation;
        m_pending = false;
    }

signals:
    void loaded(const QString &path, int row, const QImage &image, const QSize &fullSize);
    void failed(const QString &path, int row, const QString &error);

private:
    struct Request {
        QString path;
        int row = -1;
        quint64 generation = 0;
        PreviewDemand demand;
    };
    struct Result {
        Request request;
        PreviewPhoto photo;
    };
    static Result decode(const Request &request);
    void start(const Request &request);
    void onFinished();
    // Emits the answer to `request` unless a newer request was made since.
    void deliver(const Request &request, const PreviewPhoto &photo);
    void startPrefetch();
    void onPrefetched();

    PreviewPhotoCache m_cache;
    QFutureWatcher<Result> m_watcher;
    quint64 m_generation = 0;
    Request m_pendingRequest;
    bool m_pending = false;
    bool m_busy = false; // a decode was started and its result not yet taken

    QFutureWatcher<Result> m_prefetchWatcher;
    QStringList m_prefetchPaths;
    PreviewDemand m_prefetchDemand;
    Request m_prefetchRequest; // the photo being fetched ahead while m_prefetching
    bool m_prefetching = false;
    // A request for the photo being fetched ahead, answered when it is done.
    std::optional<Request> m_answeredByPrefetch;
};
