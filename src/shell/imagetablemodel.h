#pragma once
// The image list as a table: the "ApplyWatermark" check box, the status icon
// and the photo's path. Check box edits go straight into the list.

#include "batch/imagelist.h"

#include <QAbstractTableModel>

class ImageTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { ApplyWatermarkColumn, StatusColumn, PathColumn, ColumnCount };

    explicit ImageTableModel(ImageList *list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The list changed under the model (adds, removals).
    void reload();
    // One entry's check box, icon or error changed.
    void rowChanged(int row);
    void allRowsChanged();
    // While a run reads the list its entries must not change.
    void setEditable(bool editable) { m_editable = editable; }

private:
    ImageList *m_list;
    bool m_editable = true;
};
