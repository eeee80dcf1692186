#pragma once
// The image list as the main window's table: a check box column that edits
// whether a photo is watermarked, the status icon and the file name. Each
// column's identifier (header data under Qt::UserRole) is the name of the
// entry field it shows. Check boxes stay put while a run reads the list.

#include "batch/imagelist.h"

#include <QAbstractTableModel>

class ImageTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { CheckColumn, StatusColumn, PathColumn, ColumnCount };

    explicit ImageTableModel(ImageList &list, QObject *parent = nullptr);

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
    void rowChanged(int row);
    void allRowsChanged();
    void setEditable(bool editable) { m_editable = editable; }

private:
    QVariant statusData(const Image &entry, int role) const;
    QVariant pathData(const Image &entry, int role) const;

    ImageList &m_list;
    bool m_editable = true;
};
