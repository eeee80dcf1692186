#include "imagetablemodel.h"

#include "shellicons.h"

#include <QDir>

ImageTableModel::ImageTableModel(ImageList *list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

int ImageTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list->size();
}

int ImageTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImageTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list->size())
        return {};
    const Image &entry = m_list->at(index.row());
    switch (index.column()) {
    case ApplyWatermarkColumn:
        if (role == Qt::CheckStateRole)
            return entry.ApplyWatermark ? Qt::Checked : Qt::Unchecked;
        break;
    case StatusColumn:
        if (role == Qt::DecorationRole)
            return ShellIcons::icon(imageStatusIconName(entry.StsImage));
        if (role == Qt::ToolTipRole && !entry.ErrorMessage.isEmpty())
            return entry.ErrorMessage;
        break;
    case PathColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return QDir::toNativeSeparators(entry.ImagePath);
        break;
    default:
        break;
    }
    return {};
}

bool ImageTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || !index.isValid() || index.column() != ApplyWatermarkColumn ||
        role != Qt::CheckStateRole || index.row() >= m_list->size())
        return false;
    m_list->setChecked(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ImageTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags base = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == ApplyWatermarkColumn && m_editable)
        base |= Qt::ItemIsUserCheckable;
    return base;
}

QVariant ImageTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ApplyWatermarkColumn:
        return QString();
    case StatusColumn:
        return tr("Status");
    case PathColumn:
        return tr("Photo");
    default:
        return {};
    }
}

void ImageTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

void ImageTableModel::rowChanged(int row)
{
    if (row < 0 || row >= m_list->size())
        return;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ImageTableModel::allRowsChanged()
{
    if (m_list->isEmpty())
        return;
    emit dataChanged(index(0, 0), index(m_list->size() - 1, ColumnCount - 1));
}
