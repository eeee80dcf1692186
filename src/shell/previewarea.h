#pragma once
// The preview of the main window: a scroll area around the preview panel,
// the zoom commands and fit-to-window mode. It follows the watermark
// controller and the image list: every change they announce becomes one
// frame for the composer, taken from both at once, so a picture never pairs
// one photo with another's watermarks. It tells the image list how sharp a
// decode the view needs.

#include <QFuture>
#include <QImage>
#include <QScrollArea>
#include <functional>

class ImageListController;
class PreviewComposer;
class QLabel;
class PreviewPanel;
struct PreviewFrame;
class WatermarkController;

class PreviewArea : public QScrollArea {
    Q_OBJECT
public:
    PreviewArea(WatermarkController *watermarks, ImageListController *images,
                QWidget *parent = nullptr);

    void ActualSize();
    void FittoScreen();
    void ZoomIn();
    void ZoomOut();
    // The preview stays fitted to its area (FitToScreen): FittoScreen() turns
    // it on, the other scale actions off.
    bool isFittedToScreen() const { return m_fitToScreen; }
    float scale() const;

    PreviewComposer *composer() const { return m_composer; }
    // The current picture composed anew to fit `box`, on a worker thread; a
    // null picture without a photo.
    QFuture<QImage> composeToFit(const QSize &box) const;
    PreviewPanel *panel() const { return m_panel; }
    // What stands in the empty preview when the selected photo cannot be
    // read; hidden otherwise.
    QLabel *unreadableNotice() const { return m_unreadable; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    PreviewFrame currentFrame() const;
    void queueRefresh();
    void refresh();
    void contentResized();
    void applyScale(float scale);
    void updateDemand();
    void updateRegion();
    void showUnreadable(const QString &path, const QString &error);

    WatermarkController *m_watermarks;
    ImageListController *m_images;
    PreviewComposer *m_composer;
    PreviewPanel *m_panel;
    QLabel *m_unreadable;
    QString m_unreadablePath;
    bool m_fitToScreen = true;
    bool m_refreshQueued = false;
    QSize m_ownSize;
};
