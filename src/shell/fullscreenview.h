#pragma once
// The composed photo on the whole screen: at its own size when it fits,
// otherwise fitted, and centred. Escape or the exit button leaves.

#include <QDialog>
#include <QImage>

class FullScreenView : public QDialog {
    Q_OBJECT
public:
    FullScreenView(const QImage &image, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QImage m_image;
    QPixmap m_shown;
    class QPushButton *m_exit;
};
