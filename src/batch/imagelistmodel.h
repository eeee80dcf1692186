#pragma once
// The image list as a table for a view: a check box column that edits
// ApplyWatermark, the status icon and the path. Column identifiers are the
// entry's field names. The status column gives the icon's resource name under
// StatusIconRole; the front end turns names into icons. Views follow the
// list through the change notifications below.

#include "batch/imagelist.h"

#include <QAbstractTableModel>

class ImageListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ApplyWatermarkColumn, StsImageColumn, ImagePathColumn, ColumnCount };
    enum Role { StatusIconRole = Qt::UserRole + 1 };

    explicit ImageListModel(ImageList &list, QObject *parent = nullptr);

    static QString columnIdentifier(int column);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // After the list changed as a whole (adds, removals, check commands).
    void reload();
    // After the run recorded one entry, or reset every status.
    void entryChanged(int row);
    void allEntriesChanged();

private:
    ImageList &m_list;
};
