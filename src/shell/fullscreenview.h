#pragma once
// The composed photo on the whole screen: at its own size when it fits,
// otherwise fitted, and centred. Escape or the exit button leaves. It opens
// with the preview's picture stretched to that size and shows the sharper
// one composed for the screen when it comes (setImage).

#include <QDialog>
#include <QImage>

class FullScreenView : public QDialog {
    Q_OBJECT
public:
    // `fullSize`: the composition's size at full resolution.
    FullScreenView(const QImage &image, const QSize &fullSize, QWidget *parent = nullptr);
    void setImage(const QImage &image);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rescale();

    QImage m_image;
    QSize m_fullSize;
    QPixmap m_shown;
    class QPushButton *m_exit;
};
