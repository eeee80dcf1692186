#pragma once
// The tips window: one tip at a time, a button for the next one and the
// show-at-start-up check box.

#include <QDialog>

class QLabel;

class TipsDialog : public QDialog {
    Q_OBJECT
public:
    explicit TipsDialog(QWidget *parent = nullptr);

private:
    void ShowNextTipinArray();

    QLabel *m_tip;
};
