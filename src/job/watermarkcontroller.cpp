/*
 * Keeps the list of watermarks and, while there is a photo, a view for each entry at the same
 * index, so that one row number serves both. New lists, swaps and new layouts go through
 * MakeWatermarkChanges, which rebuilds the views; single edits arrive at ReflectWatermark, which
 * adds, updates or removes one entry according to the current selection. Drags change the view
 * first and reach the list in endDrag. Signals announce the changes and also raise a revision
 * counter.
 */
#include "job/watermarkcontroller.h"

#include "rendering/watermarklayout.h"

#include <QDebug>
#include <QLoggingCategory>
#include <exception>

namespace {

// The controller's traces are for whoever debugs a layout; a photographer's
// terminal stays quiet unless QT_LOGGING_RULES turns "orlisk.layout.debug" on.
Q_LOGGING_CATEGORY(layoutLog, "orlisk.layout", QtInfoMsg)

} // namespace

WatermarkController::WatermarkController(QObject *parent) : QObject(parent)
{
    // Connected before anyone outside can connect, so this runs first and slots attached later
    // already see the new revision.
    const auto count = [this] { ++m_revision; };
    connect(this, &WatermarkController::listChanged, this, count);
    connect(this, &WatermarkController::viewAdded, this, count);
    connect(this, &WatermarkController::viewReplaced, this, count);
    connect(this, &WatermarkController::viewRemoved, this, count);
    connect(this, &WatermarkController::viewsRebuilt, this, count);
    connect(this, &WatermarkController::photoLaidOut, this, count);
    connect(this, &WatermarkController::photoFilterApplied, this, count);
}

// Drops the selection, since an old index means nothing in a new list. During listChanged the
// views are still those of the previous list; viewsRebuilt marks the point where both agree again.
void WatermarkController::setWatermarkList(const QList<Watermark> &list)
{
    m_list = list;
    m_currentWatermark = -1;
    m_watermarkCount = m_list.size();
    emit listChanged();
    MakeWatermarkChanges();
}

// The pointer refers into the list and must not be kept across a change to it.
const Watermark *WatermarkController::GetWatermarkAtRow(qsizetype row) const
{
    return row >= 0 && row < m_list.size() ? &m_list.at(row) : nullptr;
}

// An empty size is refused before anything is stored, so the previous photo stays current.
bool WatermarkController::layoutCurrentPhoto(const QSize &photo, int32_t filter,
                                             const MacroContext &context)
{
    if (photo.isEmpty())
        return false;
    m_photoSize = photo;
    m_photoFilter = filter;
    m_context = context;
    return relayoutCurrentPhoto();
}

bool WatermarkController::relayoutCurrentPhoto()
{
    if (m_photoSize.isEmpty())
        return false;
    const PhotoLayout layout = layoutSizedPhoto(m_photoSize, m_effect, {}, m_context);
    if (layout.size.isEmpty())
        return false;
    m_actualWidth = float(layout.size.width());
    m_actualHeight = float(layout.size.height());
    emit photoLaidOut();
    MakeWatermarkChanges();
    return true;
}

// 0 stands for no filter and is ignored, so this cannot switch a filter off.
void WatermarkController::AddFilter(int32_t number)
{
    if (number == 0)
        return;
    MakeFilterImage(number);
    m_selectedFilter = number;
    m_addFilterElement = true;
    emit listChanged();
}

void WatermarkController::MakeFilterImage(int32_t number)
{
    // Kept without a photo too: saving asks whether the filter is on.
    m_photoFilter = number;
    if (m_photoSize.isEmpty())
        return;
    qCDebug(layoutLog).noquote() << QStringLiteral("pixelSize = {%1, %2}")
                                        .arg(m_photoSize.width())
                                        .arg(m_photoSize.height());
    relayoutCurrentPhoto();
    qCDebug(layoutLog).noquote()
        << QStringLiteral("currentImage.size = {%1, %2}").arg(m_actualWidth).arg(m_actualHeight);
    emit photoFilterApplied(number);
}

// Only the views go; the list stays, and the next layoutCurrentPhoto builds views from it again.
void WatermarkController::clearCurrentPhoto()
{
    m_photoSize = QSize();
    m_views.clear();
    emit viewsRebuilt();
}

// Compares by value, so of several equal watermarks the first one's index is returned.
qsizetype WatermarkController::watermarkViewForWatermark(const Watermark &watermark) const
{
    for (qsizetype i = 0; i < m_views.size(); ++i) {
        if (m_views.at(i).wmark == watermark)
            return i;
    }
    return -1;
}

// A standard exception from building one view is logged and becomes an empty result, so one
// failing watermark does not stop the others from being laid out.
std::optional<WatermarkView> WatermarkController::buildView(const Watermark &watermark) const
{
    if (!hasCurrentPhoto())
        return std::nullopt;
    try {
        // Text pixels at full size are the slow part of a layout; the preview
        // draws them off this thread.
        return GetWatermarkViewfromWatermark(watermark, photoSize(), m_context, true);
    } catch (const std::exception &error) {
        qCWarning(layoutLog).noquote()
            << QStringLiteral("exception = %1").arg(QString::fromUtf8(error.what()));
    }
    return std::nullopt;
}

WatermarkView WatermarkController::viewOrPlaceholder(const Watermark &watermark) const
{
    if (auto built = buildView(watermark))
        return *built;
    // A view that cannot be built is kept empty so that the i-th view still
    // belongs to the i-th watermark.
    WatermarkView placeholder;
    placeholder.wmark = watermark;
    placeholder.hidden = !watermark.IsEnabled;
    return placeholder;
}

// Copies the size worked out for a logo back to its list entry without a listChanged of its own;
// each caller sends a view signal afterwards. Other kinds are left alone.
void WatermarkController::storeLogoSize(qsizetype row, const WatermarkView &view)
{
    if (row < 0 || row >= m_list.size() || m_list.at(row).Type != WatermarkTypeImage)
        return;
    m_list[row].Width = view.wmark.Width;
    m_list[row].Height = view.wmark.Height;
}

// With no selection, a filled watermark is added and an emptied one ignored. With a selection, a
// filled one replaces the entry, and an emptied one removes it and clears the selection.
void WatermarkController::ReflectWatermark(const Watermark &watermark, bool addToList)
{
    qCDebug(layoutLog, "totalWatermarks = %lld", static_cast<long long>(m_list.size()));
    qCDebug(layoutLog, "WatermarkCount variable value = %lld",
            static_cast<long long>(m_watermarkCount));
    qCDebug(layoutLog, "CurrentWatermark = %lld", static_cast<long long>(m_currentWatermark));

    // When the two counts disagree the index may belong to another entry, so the edit is treated
    // as new instead of overwriting one.
    if (m_watermarkCount != ImgPreviewWatermarkCount())
        m_currentWatermark = -1;
    // A stale index must never reach the list.
    if (m_currentWatermark >= m_list.size())
        m_currentWatermark = -1;

    const bool emptied = watermark.isEmptied();
    if (m_currentWatermark == -1) {
        if (!emptied)
            AddNewWatermark(watermark, addToList);
        return;
    }
    if (!emptied) {
        UpdateWatermark(watermark);
        return;
    }
    RemoveWatermark(m_currentWatermark);
    m_currentWatermark = -1;
}

void WatermarkController::AddNewWatermark(const Watermark &watermark, bool addToList)
{
    qsizetype row = -1;
    if (addToList) {
        m_list.append(watermark);
        row = m_list.size() - 1;
        emit listChanged();
        m_watermarkCount = m_list.size();
        // Selected at once, so that the next ReflectWatermark can update this entry instead of
        // adding a second one.
        m_currentWatermark = row;
    } else {
        // An equal view is removed first so that the record does not end up with two.
        const qsizetype old = watermarkViewForWatermark(watermark);
        if (old >= 0) {
            m_views.removeAt(old);
            emit viewRemoved(old);
        }
        row = m_list.indexOf(watermark);
    }
    // A view for a record that is not in the list would pair every later view
    // with the wrong entry.
    if (!hasCurrentPhoto() || row < 0)
        return;
    const WatermarkView view = viewOrPlaceholder(watermark);
    storeLogoSize(row, view);
    m_views.append(view);
    emit viewAdded(m_views.size() - 1);
}

void WatermarkController::UpdateWatermark(const Watermark &watermark)
{
    qCDebug(layoutLog, "UpdateWatermark *** START");
    qCDebug(layoutLog, "current watermark = %lld", static_cast<long long>(m_currentWatermark));
    const qsizetype row = m_currentWatermark;
    if (row >= 0 && row < m_list.size()) {
        m_list[row] = watermark;
        emit listChanged();
        if (row < m_views.size()) {
            const WatermarkView view = viewOrPlaceholder(watermark);
            storeLogoSize(row, view);
            m_views[row] = view;
            emit viewReplaced(row);
        }
    }
    qCDebug(layoutLog, "UpdateWatermark *** END");
}

void WatermarkController::MakeWatermarkChanges()
{
    m_watermarkCount = m_list.size();
    m_views.clear();
    if (hasCurrentPhoto()) {
        for (qsizetype row = 0; row < m_list.size(); ++row) {
            const WatermarkView view = viewOrPlaceholder(m_list.at(row));
            storeLogoSize(row, view);
            m_views.append(view);
        }
    }
    emit viewsRebuilt();
}

// Takes the same row out of both lists, so later entries move up together: after removing row 1 of
// three, the former row 2 is row 1 in each.
void WatermarkController::RemoveWatermark(qsizetype row)
{
    if (row < 0 || row >= m_list.size())
        return;
    m_list.removeAt(row);
    emit listChanged();
    if (row < m_views.size()) {
        m_views.removeAt(row);
        emit viewRemoved(row);
    }
    m_watermarkCount = m_list.size();
}

// Exchanges two entries rather than shifting those between: from 0 to 2 turns A, B, C into C, B,
// A. The list is in drawing order, so the views are rebuilt to match.
void WatermarkController::MoveWatermarks(qsizetype from, qsizetype to)
{
    if (m_list.size() < 2 || from < 0 || to < 0 || from >= m_list.size() || to >= m_list.size())
        return;
    m_list.swapItemsAt(from, to);
    emit listChanged();
    MakeWatermarkChanges();
}

void WatermarkController::beginDrag(qsizetype index, const QPointF &position)
{
    if (index >= 0 && index < m_views.size())
        m_views[index].mouseDown(position);
}

// Moves only the view; until endDrag the list keeps the old position.
void WatermarkController::dragTo(qsizetype index, const QPointF &position)
{
    if (index >= 0 && index < m_views.size()) {
        m_views[index].mouseDragged(position);
        emit viewReplaced(index);
    }
}

void WatermarkController::endDrag(qsizetype index)
{
    if (index < 0 || index >= m_views.size() || index >= m_list.size())
        return;
    if (!m_views[index].mouseUp(m_actualHeight))
        return;
    const Watermark &moved = m_views.at(index).wmark;
    // Only the position is copied back. The view already carries it, so no rebuild follows.
    m_list[index].Position = moved.Position;
    m_list[index].CustomPositionLeft = moved.CustomPositionLeft;
    m_list[index].CustomPositionTop = moved.CustomPositionTop;
    emit listChanged();
}
