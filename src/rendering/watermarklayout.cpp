#include "rendering/watermarklayout.h"

#include "rendering/corebudget.h"
#include "rendering/imageoperations.h"
#include "rendering/logoloader.h"
#include "rendering/photoeffectsrenderer.h"
#include "rendering/photofilters.h"
#include "rendering/qrcodeimage.h"
#include "rendering/shapeimage.h"
#include "rendering/textrenderer.h"
#include "rendering/watermarkplacement.h"

#include <future>
#include <optional>
#include <vector>

namespace {

struct Content {
    QImage image;
    QSizeF size;
    bool scales = true;
    // Text measured, its pixels drawn later.
    bool deferred = false;
    QString text;
};

TilingView tilingOf(const Watermark &w, const QImage &image)
{
    return TilingView(image, float(w.Rotation), w.HorizontalTiling ? w.HorizontalSpacing : 0,
                      w.VerticalTiling ? w.VerticalSpacing : 0);
}

Content buildContent(Watermark &w, const QSizeF &photo, const MacroContext &context, bool deferText)
{
    Content content;
    switch (w.Type) {
    case WatermarkTypeText: {
        const QString text = ParseMacros(w.Text.value_or(QString()), context);
        const TextBox box = TextRenderer::buildTextBox(w, text, photo, !deferText);
        content.image = box.image;
        content.size = box.size;
        content.scales = false;
        // Only a box that can be drawn is deferred: one too large for a canvas
        // has no pixels and, as when drawn at once, no size.
        if (deferText && !canvasSizeFor(box.size).isEmpty()) {
            content.deferred = true;
            content.text = text;
        }
        break;
    }
    case WatermarkTypeImage: {
        const PreparedLogo logo = LogoLoader::prepareLogo(w, photo);
        if (!logo.ownSize.isEmpty()) {
            w.Width = float(logo.ownSize.width());
            w.Height = float(logo.ownSize.height());
        }
        content.image = logo.image;
        content.size = QSizeF(logo.image.size());
        break;
    }
    case WatermarkTypeShape:
        content.image = GetShapeImage(w, photo.width(), photo.height());
        content.size = QSizeF(content.image.size());
        break;
    case WatermarkTypeQRCode: {
        const double q = qrCodeEdge(w, photo.width());
        const QString text = ParseMacros(w.Text.value_or(QString()), context);
        if (q > 0)
            content.image = qrImageForString(text, q, w.ShadowColor);
        content.size = content.image.isNull() ? QSizeF(0, 0) : QSizeF(q, q);
        break;
    }
    default:
        break;
    }
    if (content.image.isNull() && !content.deferred)
        content.size = QSizeF(0, 0);
    return content;
}

QList<WatermarkView> viewsOf(const QList<Watermark> &list, const QSizeF &size,
                             const MacroContext &context);

} // namespace

WatermarkView GetWatermarkViewfromWatermark(const Watermark &watermark, const QSizeF &photo,
                                            const MacroContext &context, bool deferText)
{
    WatermarkView view;
    view.wmark = watermark;
    Watermark &w = view.wmark;
    const Content content = buildContent(w, photo, context, deferText);
    QSizeF box = content.size;
    view.contentDeferred = content.deferred;
    view.deferredText = content.text;

    if (WatermarkPlacement::usesTilingContainer(w)) {
        box = WatermarkPlacement::rotatedBox(w, box);
        view.frame = WatermarkPlacement::tilingArea(w, box, photo);
        if (content.deferred)
            view.contentSize = content.size; // what hasContent asks until it is drawn
        if (!content.image.isNull())
            view.tiling = tilingOf(w, content.image);
    } else {
        view.contentImage = content.image;
        view.contentSize = content.size;
        view.scalesContent = content.scales;
        view.frame = QRectF(QPointF(0, 0), box);
    }
    // Shapes and QR codes are placed as one box even when a settings file
    // gives them tiling flags; only tiled text and logos keep their area.
    const bool keepsTilingArea =
        WatermarkPlacement::usesTilingContainer(w) && WatermarkPlacement::isTiled(w);
    if (!keepsTilingArea)
        view.frame.moveTo(WatermarkPlacement::placementOrigin(w, box, photo, photo.height()));
    view.hidden = !w.IsEnabled;
    return view;
}

void completeTextView(WatermarkView &view, const QSizeF &photo)
{
    if (!view.contentDeferred)
        return;
    view.contentDeferred = false;
    const TextBox box = TextRenderer::buildTextBox(view.wmark, view.deferredText, photo);
    view.deferredText.clear();
    if (box.image.isNull()) {
        view.contentSize = QSizeF(0, 0);
        return;
    }
    if (WatermarkPlacement::usesTilingContainer(view.wmark))
        view.tiling = tilingOf(view.wmark, box.image);
    else
        view.contentImage = box.image;
}

PhotoLayout layoutFilteredPhoto(const QImage &filtered, const std::optional<PhotoEffects> &effect,
                                const QList<Watermark> &list, const MacroContext &context)
{
    PhotoLayout layout;
    if (filtered.isNull())
        return layout;
    layout.image = filtered;
    if (effect && effect->ApplyWatermarkOnBorder)
        layout.image = imagewithEffects(filtered, effect, nullptr, nullptr, false);
    layout.size = QSizeF(layout.image.size());
    layout.views = viewsOf(list, layout.size, context);
    return layout;
}

PhotoLayout layoutSizedPhoto(const QSize &photo, const std::optional<PhotoEffects> &effect,
                             const QList<Watermark> &list, const MacroContext &context)
{
    PhotoLayout layout;
    if (photo.isEmpty())
        return layout;
    // Watermarks on the border are placed on the bordered photo, without
    // its shadow.
    const QSize size = effect && effect->ApplyWatermarkOnBorder
                           ? effectsGeometry(photo, effect, false).canvas
                           : photo;
    if (size.isEmpty())
        return layout;
    layout.size = QSizeF(size);
    layout.views = viewsOf(list, layout.size, context);
    return layout;
}

PhotoLayout layoutPlainPhoto(const QSizeF &photo, const QList<Watermark> &list,
                             const MacroContext &context)
{
    PhotoLayout layout;
    layout.size = photo;
    layout.views = viewsOf(list, layout.size, context);
    return layout;
}

namespace {

QList<WatermarkView> viewsOf(const QList<Watermark> &list, const QSizeF &size,
                             const MacroContext &context)
{
    // Views are independent of each other and text rasterising at full size
    // dominates, so every view is built on a thread of its own. (The preview
    // builds its views one by one through the controller, with their text
    // pixels deferred.) A fresh thread also starts with fresh font caches:
    // Qt's text drawing on a thread depends on what that thread drew before
    // (text of another size filled as outlines differs by a few levels), and
    // which photos precede one on a batch's worker depends on timing. Those
    // threads count as busy in the caller's core budget, so that the work
    // they split (logo resizing) draws on that budget too.
    CoreBudget *const budget = CoreBudget::current();
    std::vector<std::future<WatermarkView>> built;
    built.reserve(size_t(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        built.push_back(std::async(std::launch::async, [&list, &size, &context, budget, i] {
            std::optional<CoreBudget::Worker> worker;
            if (budget)
                worker.emplace(*budget, CoreBudget::Worker::Kind::Split);
            return GetWatermarkViewfromWatermark(list[i], size, context);
        }));
    }
    QList<WatermarkView> views;
    views.reserve(list.size());
    for (std::future<WatermarkView> &view : built)
        views.append(view.get());
    return views;
}

} // namespace

PhotoLayout layoutPhoto(const QImage &decoded, int32_t filter,
                        const std::optional<PhotoEffects> &effect, const QList<Watermark> &list,
                        const MacroContext &context)
{
    if (decoded.isNull())
        return PhotoLayout();
    const QImage filtered = filter != 0 ? ApplyFilter(filter, decoded) : decoded;
    return layoutFilteredPhoto(filtered, effect, list, context);
}
