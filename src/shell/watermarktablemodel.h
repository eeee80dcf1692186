#pragma once
// The watermark list as a table: the filter row, the copyright row and the
// border and shadow row when they are set, then one row per watermark in
// drawing order. Columns: the
// kind's icon, the enabled check box and the title.

#include <QAbstractTableModel>
#include <cstdint>
#include <functional>

class WatermarkController;

class WatermarkTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IconColumn, StateColumn, TitleColumn, ColumnCount };
    enum class RowKind { Filter, Copyright, Effect, Watermark, None };

    // `appliedFilter` is the filter the preview and the batch apply; the
    // filter row's check box shows whether it is on.
    WatermarkTableModel(WatermarkController *controller, std::function<int32_t()> appliedFilter,
                        QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    RowKind kindOfRow(int row) const;
    // The watermark index of a table row, or -1 for the rows above the
    // watermarks.
    int watermarkIndexOfRow(int row) const;
    int rowOfWatermark(int index) const;

    void reload();

signals:
    // The filter row's check box was ticked or cleared.
    void filterToggled(bool on);

private:
    int rowsAbove() const;

    WatermarkController *m_controller;
    std::function<int32_t()> m_appliedFilter;
};
