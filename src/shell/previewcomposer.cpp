#include "previewcomposer.h"

#include "rendering/compositor.h"
#include "rendering/photoeffectsrenderer.h"
#include "rendering/photofilters.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

PreviewComposer::PreviewComposer(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &PreviewComposer::onFinished);
}

PreviewComposer::~PreviewComposer()
{
    m_watcher.waitForFinished();
}

void PreviewComposer::setPhoto(const QImage &decoded, int32_t filter,
                               const std::optional<PhotoEffects> &effect)
{
    m_next.decoded = decoded;
    m_next.filter = filter;
    m_next.effect = effect;
    m_next.backgroundValid = false;
    m_next.background = QImage();
    ++m_next.photoGeneration;
    schedule();
}

void PreviewComposer::setViews(const QList<Watermark> &list, const QList<WatermarkView> &views)
{
    m_next.list = list;
    m_next.views = views;
    schedule();
}

void PreviewComposer::setScale(double scale)
{
    const double capped = std::min(scale, 1.0);
    if (capped == m_next.scale)
        return;
    m_next.scale = capped;
    schedule();
}

void PreviewComposer::clear()
{
    const quint64 generation = m_next.photoGeneration + 1;
    m_next = Job();
    m_next.photoGeneration = generation;
    m_composed = QImage();
    m_composedSize = QSize();
    // A job in flight finishes into the cleared state and is dropped by its
    // photo generation.
    m_dirty = false;
}

void PreviewComposer::schedule()
{
    if (m_next.decoded.isNull())
        return;
    if (m_busy) {
        m_dirty = true;
        return;
    }
    m_busy = true;
    m_dirty = false;
    const Job job = m_next;
    m_watcher.setFuture(QtConcurrent::run([job] { return run(job); }));
}

PreviewComposer::Result PreviewComposer::run(const Job &job)
{
    Result result;
    result.photoGeneration = job.photoGeneration;
    if (job.backgroundValid) {
        result.background = job.background;
        result.imageRect = job.imageRect;
        result.borderRect = job.borderRect;
    } else {
        const QImage filtered =
            job.filter != 0 ? ApplyFilter(job.filter, job.decoded) : job.decoded;
        result.background =
            imagewithEffects(filtered, job.effect, &result.imageRect, &result.borderRect, true);
    }
    if (result.background.isNull())
        return result;
    if (job.effect) {
        const QRectF &reference =
            job.effect->ApplyWatermarkOnBorder ? result.borderRect : result.imageRect;
        result.viewOrigin = reference.topLeft();
    }
    result.composed = result.background;
    addWatermarkTo(result.composed, job.effect, result.imageRect, result.borderRect, job.list,
                   job.views);
    if (job.scale < 1.0) {
        const QSize target(std::max(1, int(result.composed.width() * job.scale + 0.5)),
                           std::max(1, int(result.composed.height() * job.scale + 0.5)));
        result.screen =
            result.composed.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        result.screen = result.composed;
    }
    return result;
}

void PreviewComposer::onFinished()
{
    m_busy = false;
    const Result result = m_watcher.result();
    const bool current = result.photoGeneration == m_next.photoGeneration;
    if (current && !m_next.backgroundValid && !result.background.isNull()) {
        m_next.background = result.background;
        m_next.imageRect = result.imageRect;
        m_next.borderRect = result.borderRect;
        m_next.backgroundValid = true;
    }
    if (m_dirty)
        schedule();
    if (!current || result.composed.isNull())
        return;
    m_composed = result.composed;
    m_composedSize = result.composed.size();
    m_viewOrigin = result.viewOrigin;
    emit composed(result.screen);
}
