/*
 * Presents the image list to Qt views as a flat table without holding any data of its own. Reads
 * go straight to the list, and the only edit is the check box, which setData passes on to it.
 * Changes made to the list directly stay unnoticed by views until the matching notification method
 * is called.
 */
#include "batch/imagelistmodel.h"

// Only a reference is kept, so the list must outlive the model.
ImageListModel::ImageListModel(ImageList &list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

QString ImageListModel::columnIdentifier(int column)
{
    switch (column) {
    case ApplyWatermarkColumn:
        return QStringLiteral("ApplyWatermark");
    case StsImageColumn:
        return QStringLiteral("StsImage");
    case ImagePathColumn:
        return QStringLiteral("ImagePath");
    default:
        return QString();
    }
}

int ImageListModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : m_list.size();
}

int ImageListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImageListModel::data(const QModelIndex &index, int role) const
{
    // A view may still hold an index from before the list shrank, so the row is checked against
    // the current size.
    if (!index.isValid() || index.row() >= m_list.size())
        return QVariant();
    const Image &entry = m_list.at(index.row());
    switch (index.column()) {
    case ApplyWatermarkColumn:
        if (role == Qt::CheckStateRole)
            return entry.ApplyWatermark ? Qt::Checked : Qt::Unchecked;
        break;
    case StsImageColumn:
        if (role == StatusIconRole)
            return imageStatusIconName(entry.StsImage);
        if (role == Qt::ToolTipRole && !entry.ErrorMessage.isEmpty())
            return entry.ErrorMessage;
        break;
    case ImagePathColumn:
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return entry.ImagePath;
        break;
    }
    return QVariant();
}

bool ImageListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_list.size() ||
        index.column() != ApplyWatermarkColumn || role != Qt::CheckStateRole)
        return false;
    // Anything other than Qt::Checked, a partial check included, clears the mark.
    m_list.setChecked(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ImageListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == ApplyWatermarkColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant ImageListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Identifiers are given under Qt::UserRole only; the display role falls through to Qt's
    // default section numbers.
    if (orientation != Qt::Horizontal || role != Qt::UserRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return columnIdentifier(section);
}

void ImageListModel::reload()
{
    // The list has already changed by now; the reset makes views drop their indexes and selection
    // and read everything again.
    beginResetModel();
    endResetModel();
}

void ImageListModel::entryChanged(int row)
{
    if (row < 0 || row >= m_list.size())
        return;
    // No roles are named, which tells views that any of them may have changed.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ImageListModel::allEntriesChanged()
{
    // With no entries the last row would be -1, which gives an invalid index.
    if (m_list.isEmpty())
        return;
    emit dataChanged(index(0, 0), index(m_list.size() - 1, ColumnCount - 1));
}
