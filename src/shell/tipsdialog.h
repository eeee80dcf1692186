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
    // The bundled tips of the user's language, else the English ones.
    static void readTips();
    void showNextTip();

    QLabel *m_tip;
};
