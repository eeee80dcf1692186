/*
 * Presents the controller's state as table rows without keeping a copy: each call asks the
 * controller again which special rows exist and which watermarks follow them. The special rows
 * come first in a fixed order, and rowsAbove gives the offset that turns a table row into a
 * watermark index and back. Ticking a box goes out through the controller or the filterToggled
 * signal. A listChanged from the controller resets the whole model.
 */
#include "watermarktablemodel.h"

#include <QCoreApplication>

#include "job/watermarkcontroller.h"
#include "rendering/photofilters.h"
#include "shellicons.h"

// The applied filter comes as a function, so the check box shows its value at the time of painting
// and not at construction.
WatermarkTableModel::WatermarkTableModel(WatermarkController *controller,
                                         std::function<int32_t()> appliedFilter, QObject *parent)
    : QAbstractTableModel(parent), m_controller(controller),
      m_appliedFilter(std::move(appliedFilter))
{
    connect(controller, &WatermarkController::listChanged, this, &WatermarkTableModel::reload);
}

// Counts under the same three conditions that kindOfRow tests. If the two differed, watermark rows
// would map to the wrong index.
int WatermarkTableModel::rowsAbove() const
{
    return (m_controller->showsFilterRow() ? 1 : 0) + (m_controller->Metadata() ? 1 : 0) +
           (m_controller->GetEffect() ? 1 : 0);
}

int WatermarkTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children.
    if (parent.isValid())
        return 0;
    return rowsAbove() + int(m_controller->WatermarkList().size());
}

int WatermarkTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

WatermarkTableModel::RowKind WatermarkTableModel::kindOfRow(int row) const
{
    if (row < 0 || row >= rowCount())
        return RowKind::None;
    int next = 0;
    if (m_controller->showsFilterRow() && row == next++)
        return RowKind::Filter;
    if (m_controller->Metadata() && row == next++)
        return RowKind::Copyright;
    if (m_controller->GetEffect() && row == next++)
        return RowKind::Effect;
    return RowKind::Watermark;
}

int WatermarkTableModel::watermarkIndexOfRow(int row) const
{
    return kindOfRow(row) == RowKind::Watermark ? row - rowsAbove() : -1;
}

int WatermarkTableModel::rowOfWatermark(int index) const
{
    return index + rowsAbove();
}

QVariant WatermarkTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const RowKind kind = kindOfRow(index.row());
    const int column = index.column();
    // The check box follows the applied filter while the title follows the selected one, so the
    // two are read from different places.
    if (kind == RowKind::Filter) {
        if (column == IconColumn && role == Qt::DecorationRole)
            return ShellIcons::icon(QStringLiteral("filter"));
        if (column == StateColumn && role == Qt::CheckStateRole)
            return m_appliedFilter() != 0 ? Qt::Checked : Qt::Unchecked;
        if (column == TitleColumn && role == Qt::DisplayRole)
            return QCoreApplication::translate("WatermarkTableModel", "Filter - ") +
                   GetFilterName(m_controller->SelectedFilter());
        return {};
    }
    if (kind == RowKind::Copyright) {
        if (column == IconColumn && role == Qt::DecorationRole)
            return ShellIcons::icon(QStringLiteral("copyright"));
        if (column == StateColumn && role == Qt::CheckStateRole)
            return m_controller->Metadata()->Enabled ? Qt::Checked : Qt::Unchecked;
        if (column == TitleColumn && role == Qt::DisplayRole)
            return QStringLiteral("Copyright");
        return {};
    }
    if (kind == RowKind::Effect) {
        if (column == TitleColumn && role == Qt::DisplayRole)
            return tr("Border and Shadow");
        return {};
    }
    const Watermark *watermark = m_controller->GetWatermarkAtRow(watermarkIndexOfRow(index.row()));
    if (!watermark)
        return {};
    if (column == IconColumn && role == Qt::DecorationRole)
        return ShellIcons::icon(watermark->TypeImage);
    if (column == StateColumn && role == Qt::CheckStateRole)
        return watermark->IsEnabled ? Qt::Checked : Qt::Unchecked;
    if (column == TitleColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return watermark->listTitle();
    return {};
}

bool WatermarkTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != StateColumn || role != Qt::CheckStateRole)
        return false;
    // Only a full check counts as on; a partial one reads as off.
    const bool on = value.toInt() == Qt::Checked;
    switch (kindOfRow(index.row())) {
    case RowKind::Filter:
        // The model changes no filter itself; whoever handles the signal does.
        emit filterToggled(on);
        break;
    case RowKind::Copyright: {
        auto record = m_controller->Metadata();
        record->Enabled = on;
        m_controller->setMetadata(record);
        break;
    }
    case RowKind::Watermark: {
        const int row = watermarkIndexOfRow(index.row());
        // A copy is changed and handed back. UpdateWatermark takes no index, so the row is made
        // current first, and ticking a box therefore also moves the current watermark.
        Watermark changed = *m_controller->GetWatermarkAtRow(row);
        changed.IsEnabled = on;
        m_controller->setCurrentWatermark(row);
        m_controller->UpdateWatermark(changed);
        break;
    }
    case RowKind::Effect:
    case RowKind::None:
        return false;
    }
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags WatermarkTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags base = QAbstractTableModel::flags(index);
    // The effect has no switch of its own: removing it is turning it off.
    if (index.isValid() && index.column() == StateColumn &&
        kindOfRow(index.row()) != RowKind::Effect)
        base |= Qt::ItemIsUserCheckable;
    return base;
}

QVariant WatermarkTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == TitleColumn ? tr("Watermark") : QString();
}

void WatermarkTableModel::reload()
{
    // The rows live in the controller, so there is nothing to change between the two calls. A
    // reset makes views read everything again and drop their selection.
    beginResetModel();
    endResetModel();
}
