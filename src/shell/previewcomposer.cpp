/*
 * Builds each picture in stages on a worker thread and delivers it on the thread that owns the
 * composer. show(), setScale() and setRegion() store their input and call schedule(), which starts
 * a job or, while one runs, marks the state dirty; onFinished() then starts the follow-up and
 * publishes the result. run() reduces the photo, filters it, adds the background and draws the
 * watermarks, keeping the earlier stages in a cache. That cache has no lock, so the rule of one
 * job at a time is what protects it.
 */
#include "previewcomposer.h"

#include "previewpanel.h"
#include "previewphoto.h"
#include "rendering/photofilters.h"
#include "rendering/watermarklayout.h"

#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

bool PreviewFrame::viewsBelongToPhoto() const
{
    if (photo.isNull() || layoutPath != photoPath)
        return false;
    // The path alone is not enough: after a change of effect the same photo can have a layout
    // space of another size, and views laid out for the old one would land in the wrong place.
    return QSizeF(layoutSizedPhoto(fullSize, effect, {}, {}).size) == layoutSize;
}

PreviewComposer::PreviewComposer(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, &PreviewComposer::onFinished);
}

PreviewComposer::~PreviewComposer()
{
    // Blocks until the running job has ended, so no composition outlives the composer.
    m_watcher.waitForFinished();
}

void PreviewComposer::show(const PreviewFrame &frame)
{
    m_next = frame;
    schedule();
}

void PreviewComposer::setScale(double scale)
{
    const double capped = std::min(scale, 1.0);
    // Written as a negation so that NaN is rejected along with zero and negative scales. Comparing
    // the capped value means that zooming from 1.5 to 2.0 builds nothing new.
    if (!(capped > 0) || capped == m_scale)
        return;
    m_scale = capped;
    schedule();
}

void PreviewComposer::setRegion(const QRect &region)
{
    if (region == m_region)
        return;
    m_region = region;
    schedule();
}

void PreviewComposer::clear()
{
    // With a null photo, later calls of setScale() or setRegion() start no job until show() brings
    // a new frame.
    m_next = PreviewFrame();
    // A job in flight finishes into the cleared state and is dropped by its
    // generation.
    ++m_generation;
    m_dirty = false;
    m_shown = Result();
}

QPointF PreviewComposer::viewOrigin() const
{
    if (!m_shown.effect)
        return QPointF(0, 0);
    const EffectsGeometry &full = m_shown.full;
    return (m_shown.effect->ApplyWatermarkOnBorder ? full.borderRect : full.imageRect).topLeft();
}

void PreviewComposer::schedule()
{
    if (m_next.photo.isNull() || !m_next.viewsBelongToPhoto())
        return;
    if (m_busy) {
        m_dirty = true;
        return;
    }
    m_busy = true;
    m_dirty = false;
    // The job works on copies, so edits made while it runs cannot change its input; they wait in
    // the members for the follow-up.
    const PreviewFrame frame = m_next;
    const double scale = m_scale;
    const QRect region = m_region;
    const quint64 generation = m_generation;
    const std::shared_ptr<Cache> cache = m_cache;
    m_watcher.setFuture(QtConcurrent::run([frame, scale, region, generation, cache] {
        Result result = run(frame, scale, region, *cache);
        result.generation = generation;
        return result;
    }));
}

// Each stage is keyed by the cacheKey() of the image before it as well as its own settings, so a
// new source also renews the filtered photo and the background. Changing only the filter keeps the
// reduced source; changing only watermarks keeps all three stages.
PreviewComposer::Result PreviewComposer::run(const PreviewFrame &frame, double scale,
                                             const QRect &region, Cache &cache)
{
    if (cache.source.isNull() || cache.sourceKey != frame.photo.cacheKey() ||
        cache.sourceScale != scale) {
        PreviewDemand demand;
        demand.scale = scale;
        cache.source = reducedTo(frame.photo, demand.sizeFor(frame.fullSize));
        cache.sourceKey = frame.photo.cacheKey();
        cache.sourceScale = scale;
    }
    if (cache.filtered.isNull() || cache.filteredFrom != cache.source.cacheKey() ||
        cache.filter != frame.filter) {
        cache.filtered = frame.filter != 0 ? ApplyFilter(frame.filter, cache.source) : cache.source;
        cache.filteredFrom = cache.source.cacheKey();
        cache.filter = frame.filter;
    }
    if (cache.background.image.isNull() || cache.backgroundFrom != cache.filtered.cacheKey() ||
        cache.backgroundEffect != frame.effect || cache.backgroundFull != frame.fullSize ||
        cache.backgroundScale != scale) {
        cache.background = scaledBackground(cache.filtered, frame.fullSize, scale, frame.effect);
        cache.backgroundFrom = cache.filtered.cacheKey();
        cache.backgroundEffect = frame.effect;
        cache.backgroundFull = frame.fullSize;
        cache.backgroundScale = scale;
    }
    Result result;
    result.revision = frame.revision;
    result.effect = frame.effect;
    result.full = cache.background.full;
    result.background = cache.background.image;
    result.wholeSize = result.background.size();
    const QRect whole = result.background.rect();
    const QRect part = region & whole;
    // Both an unset region and one lying wholly outside the picture intersect to nothing, and both
    // build the whole picture.
    if (part.isEmpty() || part == whole) {
        result.picture = result.background;
    } else {
        // Only what the view shows of a large picture is copied and drawn on.
        result.offset = part.topLeft();
        result.picture = result.background.copy(part);
    }
    // Drawing relies on QImage's implicit sharing: a picture that shares the background's pixels
    // gets its own copy when painted on, so the cached background stays without watermarks.
    addWatermarkScaled(result.picture, result.full, frame.effect, frame.list,
                       completedViews(frame, cache), result.offset, result.wholeSize);
    return result;
}

// Fills in views whose text drawing was put off, taking matches from the previous picture's texts
// where it can. Views without deferred content pass through unchanged.
QList<WatermarkView> PreviewComposer::completedViews(const PreviewFrame &frame, Cache &cache)
{
    if (cache.textsLaidOutOn != frame.layoutSize)
        cache.texts.clear();
    QList<WatermarkView> views = frame.views;
    QList<WatermarkView> drawn;
    for (WatermarkView &view : views) {
        if (!view.contentDeferred)
            continue;
        const auto same = [&view](const WatermarkView &done) {
            return done.wmark == view.wmark && done.deferredText == view.deferredText;
        };
        const auto found = std::find_if(cache.texts.cbegin(), cache.texts.cend(), same);
        WatermarkView done = view;
        if (found != cache.texts.cend()) {
            done = *found;
        } else {
            completeTextView(done, frame.layoutSize);
            done.deferredText = view.deferredText; // kept as the cache's key
        }
        drawn.append(done);
        // The frame is the frame's own: a drag moves it without a new text.
        view.contentDeferred = false;
        view.contentImage = done.contentImage;
        view.tiling = done.tiling;
        view.contentSize = done.contentSize;
    }
    // Replaces the old list instead of adding to it, so texts no longer in the frame drop out and
    // the cache cannot grow with every edit.
    cache.texts = drawn;
    cache.textsLaidOutOn = frame.layoutSize;
    return views;
}

void PreviewComposer::onFinished()
{
    // Must come before schedule(), which would otherwise only mark the state dirty again.
    m_busy = false;
    // Taken before schedule(), because setFuture() there replaces the future this result belongs
    // to.
    Result result = m_watcher.result();
    if (m_dirty)
        schedule();
    // A null or outdated result leaves the shown picture as it is and emits nothing.
    if (result.generation != m_generation || result.picture.isNull())
        return;
    m_shown = std::move(result);
    emit composed(m_shown.picture, m_shown.revision);
}

QImage PreviewComposer::composeToFit(const PreviewFrame &frame, const QSize &box)
{
    if (!frame.viewsBelongToPhoto() || box.isEmpty())
        return QImage();
    const QSize canvas = effectsGeometry(frame.fullSize, frame.effect, true).canvas;
    if (canvas.isEmpty())
        return QImage();
    // A canvas of 4000 x 3000 in a box of 1000 x 1000 gives min(0.25, 0.33) = 0.25; a canvas
    // smaller than the box stays at 1.0.
    const double scale = std::min(1.0, double(PreviewPanel::fitScale(QSizeF(canvas), QSizeF(box))));
    PreviewFrame sharp = frame;
    PreviewDemand demand;
    demand.scale = scale;
    PreviewPhoto shown;
    shown.image = frame.photo;
    shown.fullSize = frame.fullSize;
    // The preview's own decode is often sharp enough already (a large window,
    // after Actual Size); the file is read again only when it is not.
    if (!frame.photoPath.isEmpty() && !shown.serves(demand)) {
        const PreviewPhoto decoded = decodeForPreview(frame.photoPath, demand);
        // A file changed meanwhile is not shown with this layout.
        if (!decoded.image.isNull() && decoded.fullSize == frame.fullSize)
            sharp.photo = decoded.image;
    }
    // A cache of its own, because the preview's job may be using the shared one on another thread
    // at this moment.
    Cache cache;
    return run(sharp, scale, QRect(), cache).picture;
}
