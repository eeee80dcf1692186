#pragma once
// Opens a table's current row from the keyboard, as a double-click does:
// Return, Enter and F2 on any cell, Space on a cell that has no check box
// of its own (Space there keeps toggling it).

#include <QObject>
#include <functional>

class QAbstractItemView;

class RowKeys : public QObject {
public:
    // `open` is called with the row; the filter lives as long as `view`.
    static void install(QAbstractItemView *view, std::function<void(int row)> open);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowKeys(QAbstractItemView *view, std::function<void(int row)> open);

    QAbstractItemView *m_view;
    std::function<void(int row)> m_open;
};
