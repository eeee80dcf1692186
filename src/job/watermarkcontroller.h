#pragma once
// The watermark list of the job and the placed views of the current photo.
// It owns the ordered list (drawing order, later entries on top), the photo
// effect, the filter named in the list, the attached copyright record and the
// layout of the current photo, and keeps one view per list entry while a photo
// is laid out. Observers (the preview) follow it through the signals; the
// views are built by the same layout functions the batch uses
// (watermarklayout.h), so what the preview shows is what the output gets;
// text views are placed without their pixels, which the preview draws later
// (completeTextView).
//
// Lives on the UI thread. Settings files are applied through the plain
// setters; editors commit every change through ReflectWatermark.

#include "document/copyrightmetadata.h"
#include "document/photoeffects.h"
#include "document/watermark.h"
#include "macros/macroexpansion.h"
#include "rendering/watermarkview.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointF>
#include <optional>

class WatermarkController : public QObject {
    Q_OBJECT
public:
    explicit WatermarkController(QObject *parent = nullptr);

    // --- state -------------------------------------------------------------
    const QList<Watermark> &WatermarkList() const { return m_list; }
    // Replaces the whole list (a loaded setting); no watermark is being edited
    // afterwards and the views are rebuilt when a photo is laid out.
    void setWatermarkList(const QList<Watermark> &list);
    const Watermark *GetWatermarkAtRow(qsizetype row) const;

    std::optional<PhotoEffects> GetEffect() const { return m_effect; }
    // Takes effect on the preview at the next relayoutCurrentPhoto().
    void setEffect(const std::optional<PhotoEffects> &effect) { m_effect = effect; }
    int32_t SelectedFilter() const { return m_selectedFilter; }
    void setSelectedFilter(int32_t filter) { m_selectedFilter = filter; }
    // Whether the list shows a filter row (AddFilterElement).
    bool showsFilterRow() const { return m_addFilterElement; }
    // The filter the preview and the batch apply: 0 while the filter row is
    // switched off, though the row still names SelectedFilter.
    int32_t AppliedFilter() const { return m_photoFilter; }
    void setShowsFilterRow(bool shown) { m_addFilterElement = shown; }
    const std::optional<CopyRightMetaData> &Metadata() const { return m_metadata; }
    void setMetadata(const std::optional<CopyRightMetaData> &metadata) { m_metadata = metadata; }
    // The plain setters do not signal; after a batch of them (a settings
    // file applied) this tells the observers once.
    void announceListChanged() { emit listChanged(); }

    float ActualWIdth() const { return m_actualWidth; }
    float ActualHeight() const { return m_actualHeight; }
    int64_t CurrentWatermark() const { return m_currentWatermark; }
    void setCurrentWatermark(int64_t index) { m_currentWatermark = index; }
    int64_t WatermarkCount() const { return m_watermarkCount; }
    void setWatermarkCount(int64_t count) { m_watermarkCount = count; }

    // --- the current photo -------------------------------------------------
    // Lays out a photo of `photo` pixels (at full resolution) with filter
    // `filter` (the filter applied to preview and output) and rebuilds every
    // view. `context` expands macros for this photo. The layout needs no
    // pixels: the preview draws the photo itself. An empty size changes
    // nothing and returns false.
    bool layoutCurrentPhoto(const QSize &photo, int32_t filter, const MacroContext &context);
    bool layoutCurrentPhoto(const QImage &decoded, int32_t filter, const MacroContext &context)
    {
        return !decoded.isNull() && layoutCurrentPhoto(decoded.size(), filter, context);
    }
    // Lays the current photo out again (after the effect or filter changed).
    bool relayoutCurrentPhoto();
    // The filter window chose `number`: 0 changes nothing. Otherwise the
    // current photo, if any, is shown with it (MakeFilterImage), and the list
    // names it in a filter row (SelectedFilter, AddFilterElement).
    void AddFilter(int32_t number);
    // Shows the current photo with filter `number` (0: none) and announces it
    // as the filter the preview and the batch apply (photoFilterApplied).
    void MakeFilterImage(int32_t number);
    // No photo is selected: the views go away, the list stays.
    void clearCurrentPhoto();
    bool hasCurrentPhoto() const { return !m_photoSize.isEmpty(); }
    // The current photo's size at full resolution, before filter and border.
    QSize photoPixelSize() const { return m_photoSize; }
    const MacroContext &macroContext() const { return m_context; }
    // Counts every change announced by a signal, so that an observer can tell
    // whether what it shows already follows a change.
    quint64 revision() const { return m_revision; }

    // --- views -------------------------------------------------------------
    const QList<WatermarkView> &views() const { return m_views; }
    qsizetype ImgPreviewWatermarkCount() const { return m_views.size(); }
    // The index of the view built from a record equal to `watermark`, or -1.
    qsizetype watermarkViewForWatermark(const Watermark &watermark) const;

    // --- list operations ---------------------------------------------------
    // The commit of every editor change: adds a new watermark, replaces the one
    // being edited, or removes it when its text or image path became empty.
    void ReflectWatermark(const Watermark &watermark, bool addToList);
    void AddNewWatermark(const Watermark &watermark, bool addToList);
    void UpdateWatermark(const Watermark &watermark);
    // Rebuilds every view in list order.
    void MakeWatermarkChanges();
    void resetCurrentWatermarkIndex() { m_currentWatermark = -1; }
    // Removes one watermark with its view; out-of-range rows change nothing.
    void RemoveWatermark(qsizetype row);
    // Swaps two entries and rebuilds the views in the new order.
    void MoveWatermarks(qsizetype from, qsizetype to);

    // --- dragging a placed view (preview coordinates, y up) ----------------
    void beginDrag(qsizetype index, const QPointF &position);
    void dragTo(qsizetype index, const QPointF &position);
    // The watermark takes the custom position where its box was dropped.
    void endDrag(qsizetype index);

signals:
    void listChanged();
    void viewAdded(qsizetype index);
    void viewReplaced(qsizetype index);
    void viewRemoved(qsizetype index);
    void viewsRebuilt();
    void photoLaidOut();
    // The image list's filter number, which the preview and the batch apply,
    // is now `number`.
    void photoFilterApplied(int32_t number);

private:
    // Builds the view of `watermark` for the current photo, or nothing when
    // building fails; logos write their pixel size back into the list entry.
    std::optional<WatermarkView> buildView(const Watermark &watermark) const;
    WatermarkView viewOrPlaceholder(const Watermark &watermark) const;
    void storeLogoSize(qsizetype row, const WatermarkView &view);
    QSizeF photoSize() const { return QSizeF(m_actualWidth, m_actualHeight); }

    QList<Watermark> m_list;
    QList<WatermarkView> m_views;
    std::optional<PhotoEffects> m_effect;
    int32_t m_selectedFilter = 0;
    bool m_addFilterElement = false;
    std::optional<CopyRightMetaData> m_metadata;
    float m_actualWidth = 0;
    float m_actualHeight = 0;
    int64_t m_currentWatermark = -1;
    int64_t m_watermarkCount = 0;

    QSize m_photoSize; // as decoded, before filter and border
    int32_t m_photoFilter = 0;
    quint64 m_revision = 0;
    MacroContext m_context;
};
