#pragma once
// The image list table of the main window: the core's model with the status
// icons drawn, column titles, and check boxes that stay put while a run reads
// the list.

#include "batch/imagelistmodel.h"

class ImageTableModel : public ImageListModel {
    Q_OBJECT
public:
    explicit ImageTableModel(ImageList &list, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void rowChanged(int row) { entryChanged(row); }
    void allRowsChanged() { allEntriesChanged(); }
    void setEditable(bool editable) { m_editable = editable; }

private:
    bool m_editable = true;
};
