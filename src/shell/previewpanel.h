#pragma once
// The zoomable preview of the current photo. It shows the picture the
// composer built and lets the user drag a placed watermark; the drop turns the
// watermark's position into a custom one through the watermark controller.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class PreviewComposer;
class WatermarkController;

class PreviewPanel : public QWidget {
    Q_OBJECT
public:
    PreviewPanel(WatermarkController *controller, PreviewComposer *composer,
                 QWidget *parent = nullptr);

    float scale() const { return m_scale; }
    // Stores the zoom factor and resizes the panel to the photo times it.
    void setScale(float scale);
    // The scale at which the photo fits into `area`; small photos are enlarged.
    static float fitScale(const QSizeF &content, const QSizeF &area);
    void fitToView(const QSize &area);
    bool hasPicture() const { return !m_picture.isNull(); }
    // The frame revision of the picture on screen.
    quint64 shownRevision() const { return m_shownRevision; }
    void clearPicture();

    // Photo-view coordinates (y up) of a point of the panel.
    QPointF toViewPoint(const QPoint &panelPoint) const;

signals:
    // The composed photo changed size (a new photo, a border).
    void contentSizeChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showComposed(const QImage &picture, quint64 revision);
    int viewAt(const QPointF &viewPoint) const;
    QRectF panelRectOfView(int index) const;

    WatermarkController *m_controller;
    PreviewComposer *m_composer;
    QImage m_picture;
    QPoint m_pictureOffset;
    QSize m_pictureSize;
    QImage m_background;
    QSize m_contentSize;
    float m_scale = 1.0f;
    int m_dragging = -1;
    quint64 m_shownRevision = 0;
};
