#pragma once
// Builds the preview picture off the UI thread: the filtered photo with its
// border and shadow, and every enabled placed view drawn on it by the same
// compositor the batch uses. The result comes back as a QImage already scaled
// for the screen; the panel turns it into a pixmap. Requests made while one is
// being built are merged into a single follow-up.

#include "document/photoeffects.h"
#include "document/watermark.h"
#include "rendering/watermarkview.h"

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRectF>
#include <optional>

class PreviewComposer : public QObject {
    Q_OBJECT
public:
    explicit PreviewComposer(QObject *parent = nullptr);
    ~PreviewComposer() override;

    // The decoded photo and what is applied around it.
    void setPhoto(const QImage &decoded, int32_t filter, const std::optional<PhotoEffects> &effect);
    void setViews(const QList<Watermark> &list, const QList<WatermarkView> &views);
    // Screen pixels per photo pixel; pictures are never built above 1.0.
    void setScale(double scale);
    void clear();

    // The whole composed photo at full size, as last built.
    const QImage &composedImage() const { return m_composed; }
    QSize composedSize() const { return m_composedSize; }
    // Where the placed views' origin (y up) lies in the composed photo.
    QPointF viewOrigin() const { return m_viewOrigin; }
    // No picture is being built and none is waiting to be.
    bool idle() const { return !m_busy && !m_dirty; }

signals:
    void composed(const QImage &screenImage);

private:
    struct Job {
        QImage decoded;
        int32_t filter = 0;
        std::optional<PhotoEffects> effect;
        QList<Watermark> list;
        QList<WatermarkView> views;
        double scale = 1.0;
        // The background of an earlier job, reused while photo, filter and
        // effect are the same.
        QImage background;
        QRectF imageRect;
        QRectF borderRect;
        bool backgroundValid = false;
        quint64 photoGeneration = 0;
    };
    struct Result {
        QImage background;
        QRectF imageRect;
        QRectF borderRect;
        QImage composed;
        QImage screen;
        QPointF viewOrigin;
        quint64 photoGeneration = 0;
    };
    static Result run(const Job &job);
    void schedule();
    void onFinished();

    Job m_next;
    bool m_dirty = false;
    // A job was started and its result not yet taken. The watcher's own
    // running state ends before its finished signal is delivered.
    bool m_busy = false;
    QFutureWatcher<Result> m_watcher;
    QImage m_composed;
    QSize m_composedSize;
    QPointF m_viewOrigin;
};
