#pragma once
// Builds the preview picture off the UI thread, one picture at a time: the
// filtered photo (decoded at about the size the view shows) with its border
// and shadow, and every enabled view of the full-size layout drawn on it,
// scaled, by the same compositor the batch uses. The filtered photo and the
// background are kept while photo, filter, effect and scale stay the same, so
// an edit of a watermark only draws the watermarks again. Frames asked for
// while one is being built are merged into one follow-up: only the latest
// edit is drawn.

#include "document/photoeffects.h"
#include "document/watermark.h"
#include "rendering/compositor.h"
#include "rendering/watermarkview.h"

#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSizeF>
#include <memory>
#include <optional>

// Everything one picture is made of, taken at one moment on the UI thread.
struct PreviewFrame {
    QImage photo;   // as decoded for the preview, before filter and border
    QSize fullSize; // the photo's size at full resolution
    QString photoPath;
    int32_t filter = 0;
    std::optional<PhotoEffects> effect;
    QList<Watermark> list;
    QList<WatermarkView> views;
    // The photo and the space the views were laid out for. A frame whose
    // views belong to another photo is never drawn.
    QString layoutPath;
    QSizeF layoutSize;
    quint64 revision = 0;

    bool viewsBelongToPhoto() const;
};

class PreviewComposer : public QObject {
    Q_OBJECT
public:
    explicit PreviewComposer(QObject *parent = nullptr);
    ~PreviewComposer() override;

    void show(const PreviewFrame &frame);
    // Device pixels per full-size photo pixel; pictures are never built
    // above 1.0.
    void setScale(double scale);
    // Builds only this part (device pixels of the whole picture) when the
    // view shows no more of a large picture; empty: the whole picture.
    void setRegion(const QRect &region);
    void clear();

    // The picture last delivered, at the scale it was built for: all of it,
    // or the part at pictureOffset() of a picture pictureSize() large.
    const QImage &composedImage() const { return m_shown.picture; }
    QPoint pictureOffset() const { return m_shown.offset; }
    QSize pictureSize() const { return m_shown.wholeSize; }
    bool composedWhole() const { return m_shown.picture.size() == m_shown.wholeSize; }
    // The photo with border and shadow at the same scale, whole: what shows
    // around the part while a part for a new scroll position is built.
    const QImage &background() const { return m_shown.background; }
    // The size of the whole composition at full resolution.
    QSize composedSize() const { return m_shown.full.canvas; }
    // Where the placed views' origin (y up) lies in the full composition.
    QPointF viewOrigin() const;
    // The frame revision of the last delivered picture.
    quint64 shownRevision() const { return m_shown.revision; }
    // No picture is being built and none is waiting to be.
    bool idle() const { return !m_busy && !m_dirty; }

    // The picture of `frame` fitted into `box` (never above full size),
    // decoded again from the photo's file as sharply as that needs. Slow: for
    // a worker thread.
    static QImage composeToFit(const PreviewFrame &frame, const QSize &box);

signals:
    void composed(const QImage &picture, quint64 revision);

private:
    // What the worker keeps between pictures; only one job touches it at a
    // time.
    struct Cache {
        // The photo reduced to about the picture's size when it is far larger
        // (a full decode kept from Actual Size), so filters stay cheap.
        qint64 sourceKey = 0;
        double sourceScale = 0;
        QImage source;
        qint64 filteredFrom = 0;
        int32_t filter = 0;
        QImage filtered;
        qint64 backgroundFrom = 0;
        std::optional<PhotoEffects> backgroundEffect;
        QSize backgroundFull;
        double backgroundScale = 0;
        ScaledBackground background;
        // Text views drawn for the last picture, reused while their record,
        // text and photo size stay the same.
        QList<WatermarkView> texts;
        QSizeF textsLaidOutOn;
    };
    static QList<WatermarkView> completedViews(const PreviewFrame &frame, Cache &cache);
    struct Result {
        QImage picture;
        QPoint offset;
        QSize wholeSize;
        QImage background;
        EffectsGeometry full;
        std::optional<PhotoEffects> effect;
        quint64 revision = 0;
        quint64 generation = 0;
    };
    static Result run(const PreviewFrame &frame, double scale, const QRect &region, Cache &cache);
    void schedule();
    void onFinished();

    PreviewFrame m_next;
    double m_scale = 1.0;
    QRect m_region;
    quint64 m_generation = 0;
    bool m_dirty = false;
    // A job was started and its result not yet taken. The watcher's own
    // running state ends before its finished signal is delivered.
    bool m_busy = false;
    std::shared_ptr<Cache> m_cache = std::make_shared<Cache>();
    QFutureWatcher<Result> m_watcher;
    // The last picture delivered; empty after clear().
    Result m_shown;
};
