#pragma once
// Decodes the selected photo off the UI thread. Only the answer to the latest
// request is delivered, so clicking through the list never shows an older
// photo after a newer one.

#include "batch/photodecoder.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>

class PhotoLoader : public QObject {
    Q_OBJECT
public:
    explicit PhotoLoader(QObject *parent = nullptr);
    ~PhotoLoader() override;

    // Starts decoding `path`; `row` comes back with the result.
    void load(const QString &path, int row);
    // Forgets any decode in flight.
    void cancel()
    {
        ++m_generation;
        m_pending = false;
    }

signals:
    void loaded(const QString &path, int row, const QImage &image);
    void failed(const QString &path, int row, const QString &error);

private:
    struct Result {
        QString path;
        int row = -1;
        quint64 generation = 0;
        DecodedPhoto photo;
    };
    void start(const QString &path, int row, quint64 generation);
    void onFinished();

    QFutureWatcher<Result> m_watcher;
    quint64 m_generation = 0;
    QString m_pendingPath;
    int m_pendingRow = -1;
    quint64 m_pendingGeneration = 0;
    bool m_pending = false;
    bool m_busy = false; // a decode was started and its result not yet taken
};
