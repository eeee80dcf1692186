/*
 * Presents the shared image list to a table view one cell at a time. The values are read from the
 * list at the moment of the call, so the model holds no copy of the rows. data() hands the status
 * and path columns to a helper, and setData() lets the view write back a check box and nothing
 * else. Code that changes the list by another way has to call reload(), rowChanged() or
 * allRowsChanged() afterwards, or the view goes on showing the old cells.
 */
#include "imagetablemodel.h"

#include "batch/bytepath.h"
#include "shellicons.h"

#include <QDir>
#include <QFileInfo>

// Keeps a reference to the list, so the list has to outlive the model.
ImageTableModel::ImageTableModel(ImageList &list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list)
{
}

QString ImageTableModel::columnIdentifier(int column)
{
    switch (column) {
    case CheckColumn:
        return QStringLiteral("ApplyWatermark");
    case StatusColumn:
        return QStringLiteral("StsImage");
    case PathColumn:
        return QStringLiteral("ImagePath");
    default:
        return QString();
    }
}

int ImageTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a flat table have no children.
    return parent.isValid() ? 0 : m_list.size();
}

int ImageTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ImageTableModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a removal can point past the end of the list, which at() does not
    // allow.
    if (!index.isValid() || index.row() >= m_list.size())
        return QVariant();
    const Image &entry = m_list.at(index.row());
    switch (index.column()) {
    case CheckColumn:
        if (role == Qt::CheckStateRole)
            return entry.ApplyWatermark ? Qt::Checked : Qt::Unchecked;
        break;
    case StatusColumn:
        return statusData(entry, role);
    case PathColumn:
        return pathData(entry, role);
    }
    return QVariant();
}

QVariant ImageTableModel::statusData(const Image &entry, int role) const
{
    if (role == Qt::DecorationRole)
        return ShellIcons::icon(imageStatusIconName(entry.StsImage));
    if (role != Qt::AccessibleTextRole && role != Qt::ToolTipRole)
        return QVariant();
    // The status is shown only as an icon; screen readers and tooltips get it
    // in words, with the error text of a failed photo.
    QString status = tr("Not watermarked yet");
    switch (entry.StsImage) {
    case ImageStatus::Written:
    case ImageStatus::Skipped:
        status = tr("Done");
        break;
    case ImageStatus::Failed:
        status = tr("Failed");
        break;
    case ImageStatus::NotProcessed:
        break;
    }
    // With status Failed and the message "disk full" this gives "Failed: disk full". Both values
    // go in through one arg() call, so a "%1" inside the error text is not taken for a
    // placeholder.
    return entry.ErrorMessage.isEmpty() ? status : tr("%1: %2").arg(status, entry.ErrorMessage);
}

// The file name is what tells photos apart; the folder is in the tooltip.
// The bytes of a name that is not UTF-8 are shown as \xE9.
QVariant ImageTableModel::pathData(const Image &entry, int role) const
{
    const QFileInfo info(entry.ImagePath);
    const QString name = withRawBytesShown(info.fileName());
    switch (role) {
    case Qt::DisplayRole:
        return name;
    case Qt::ToolTipRole:
        return withRawBytesShown(QDir::toNativeSeparators(entry.ImagePath));
    case Qt::AccessibleTextRole:
        return tr("%1 in %2").arg(name, withRawBytesShown(QDir::toNativeSeparators(info.path())));
    default:
        return QVariant();
    }
}

bool ImageTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_editable || !index.isValid() || index.row() >= m_list.size() ||
        index.column() != CheckColumn || role != Qt::CheckStateRole)
        return false;
    // The check state arrives as a number: 2 (Checked) sets the entry, while 0 and 1 both clear
    // it.
    m_list.setChecked(index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ImageTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_editable && index.column() == CheckColumn)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

QVariant ImageTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::UserRole)
        return columnIdentifier(section);
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case StatusColumn:
        return tr("Status");
    case PathColumn:
        return tr("Photo");
    default:
        return QString();
    }
}

void ImageTableModel::reload()
{
    // The list has already changed by now, so the pair has nothing to enclose. It makes the views
    // ask for everything again, which also costs them their selection.
    beginResetModel();
    endResetModel();
}

void ImageTableModel::rowChanged(int row)
{
    if (row < 0 || row >= m_list.size())
        return;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}

void ImageTableModel::allRowsChanged()
{
    // Without rows the last row would be 0 - 1 = -1, which gives no valid index to announce.
    if (m_list.isEmpty())
        return;
    emit dataChanged(index(0, 0), index(m_list.size() - 1, ColumnCount - 1));
}
