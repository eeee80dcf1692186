#include "imagetablemodel.h"

#include "shellicons.h"

#include <QDir>
#include <QFileInfo>

ImageTableModel::ImageTableModel(ImageList &list, QObject *parent) : ImageListModel(list, parent) {}

QVariant ImageTableModel::data(const QModelIndex &index, int role) const
{
    if (index.column() == StsImageColumn && role == Qt::DecorationRole)
        return ShellIcons::icon(ImageListModel::data(index, StatusIconRole).toString());
    // The status is shown only as an icon; screen readers and tooltips get it
    // in words, with the error text of a failed photo.
    if (index.column() == StsImageColumn &&
        (role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)) {
        const QString icon = ImageListModel::data(index, StatusIconRole).toString();
        const QString error = ImageListModel::data(index, Qt::ToolTipRole).toString();
        QString status = tr("Not watermarked yet");
        if (icon == QLatin1String("Checkmark1"))
            status = tr("Done");
        else if (icon == QLatin1String("x1"))
            status = tr("Failed");
        return error.isEmpty() ? status : tr("%1: %2").arg(status, error);
    }
    // The file name is what tells photos apart; the folder is in the tooltip.
    if (index.column() == ImagePathColumn) {
        const QString path = ImageListModel::data(index, Qt::DisplayRole).toString();
        const QFileInfo info(path);
        switch (role) {
        case Qt::DisplayRole:
            return info.fileName();
        case Qt::ToolTipRole:
            return QDir::toNativeSeparators(path);
        case Qt::AccessibleTextRole:
            return tr("%1 in %2").arg(info.fileName(), QDir::toNativeSeparators(info.path()));
        default:
            break;
        }
    }
    return ImageListModel::data(index, role);
}

bool ImageTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return m_editable && ImageListModel::setData(index, value, role);
}

Qt::ItemFlags ImageTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags base = ImageListModel::flags(index);
    if (!m_editable)
        base &= ~Qt::ItemIsUserCheckable;
    return base;
}

QVariant ImageTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return ImageListModel::headerData(section, orientation, role);
    switch (section) {
    case StsImageColumn:
        return tr("Status");
    case ImagePathColumn:
        return tr("Photo");
    default:
        return QString();
    }
}
