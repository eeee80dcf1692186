#pragma once
// The filter window: one tile per colour preset, showing the current photo
// with it. Clicking a tile shows the filter in the preview at once.

#include <QDialog>
#include <QImage>

class QToolButton;
class WatermarkController;

class FilterWindow : public QDialog {
    Q_OBJECT
public:
    // `selected` is highlighted when the window opens (0: none).
    FilterWindow(int32_t selected, const QImage &photo, WatermarkController *controller,
                 QWidget *parent = nullptr);

    // The filter last clicked, or the one it opened with.
    int32_t SelectedFilter() const { return m_selected; }
    bool chose() const { return m_chose; }

private:
    void SelectFilter(int32_t number);

    WatermarkController *m_controller;
    int32_t m_selected;
    bool m_chose = false;
    QList<QToolButton *> m_tiles;
};
