/*
 * Shows the current photo with its watermarks in a scrollable, zoomable view. Changes to the photo
 * or the watermarks are gathered into one queued refresh(), which collects the state into a frame
 * and hands it to the composer that the panel also uses. Zooming and resizing take another path:
 * updateDemand() tells the image list how large a decode is needed, then updateRegion() tells the
 * composer which part to build. m_fitToScreen decides whether the scale follows the viewport or
 * stays where the user put it.
 */
#include "previewarea.h"

#include "batch/bytepath.h"
#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "previewcomposer.h"
#include "previewpanel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

PreviewArea::PreviewArea(WatermarkController *watermarks, ImageListController *images,
                         QWidget *parent)
    : QScrollArea(parent), m_watermarks(watermarks), m_images(images),
      m_composer(new PreviewComposer(this)), m_panel(new PreviewPanel(watermarks, m_composer)),
      m_unreadable(new QLabel(viewport()))
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidgetResizable(false);
    setWidget(m_panel);
    setBackgroundRole(QPalette::Dark);
    setMinimumSize(320, 240);

    connect(watermarks, &WatermarkController::photoLaidOut, this, &PreviewArea::queueRefresh);
    connect(watermarks, &WatermarkController::photoFilterApplied, this, &PreviewArea::queueRefresh);
    connect(watermarks, &WatermarkController::viewsRebuilt, this, &PreviewArea::queueRefresh);
    connect(watermarks, &WatermarkController::viewAdded, this, &PreviewArea::queueRefresh);
    connect(watermarks, &WatermarkController::viewReplaced, this, &PreviewArea::queueRefresh);
    connect(watermarks, &WatermarkController::viewRemoved, this, &PreviewArea::queueRefresh);
    connect(watermarks, &WatermarkController::listChanged, this, &PreviewArea::queueRefresh);
    connect(images, &ImageListController::photoSharpened, this, &PreviewArea::queueRefresh);
    connect(images, &ImageListController::photoUnreadable, this, &PreviewArea::showUnreadable);
    m_unreadable->setObjectName(QStringLiteral("unreadablePhoto"));
    m_unreadable->setAlignment(Qt::AlignCenter);
    m_unreadable->setWordWrap(true);
    m_unreadable->setForegroundRole(QPalette::BrightText);
    m_unreadable->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_unreadable->hide();
    connect(m_panel, &PreviewPanel::contentSizeChanged, this, &PreviewArea::contentResized);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PreviewArea::updateRegion);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &PreviewArea::updateRegion);
    updateDemand();
}

float PreviewArea::scale() const
{
    return m_panel->scale();
}

void PreviewArea::queueRefresh()
{
    if (m_refreshQueued)
        return;
    m_refreshQueued = true;
    // A layout announces itself with several signals one after the other;
    // one frame serves them all.
    QTimer::singleShot(0, this, &PreviewArea::refresh);
}

void PreviewArea::showUnreadable(const QString &path, const QString &error)
{
    // Kept so that refresh() can tell whether the notice still belongs to the selected photo.
    m_unreadablePath = path;
    m_unreadable->setText(tr("This photo cannot be read:\n%1\n\n%2")
                              .arg(withRawBytesShown(QFileInfo(path).fileName()), error));
    m_unreadable->setGeometry(viewport()->rect().adjusted(16, 16, -16, -16));
    m_unreadable->show();
    m_unreadable->raise();
}

void PreviewArea::refresh()
{
    // Cleared before the work starts, so a change signalled during it queues another frame instead
    // of being lost.
    m_refreshQueued = false;
    // The notice stays only while its photo is the one selected.
    if (m_unreadable->isVisible() &&
        (m_images->selectedPath() != m_unreadablePath || m_watermarks->hasCurrentPhoto()))
        m_unreadable->hide();
    if (!m_watermarks->hasCurrentPhoto() || m_images->currentPhoto().isNull()) {
        m_composer->clear();
        m_panel->clearPicture();
        return;
    }
    m_composer->show(currentFrame());
}

// The pixels come from the image list and the layout from the watermark controller, so the frame
// carries the path and size of each.
PreviewFrame PreviewArea::currentFrame() const
{
    PreviewFrame frame;
    frame.photo = m_images->currentPhoto();
    frame.fullSize = m_images->currentPhotoSize();
    frame.photoPath = m_images->currentPhotoPath();
    frame.filter = m_images->SelectedFilter();
    frame.effect = m_watermarks->GetEffect();
    frame.list = m_watermarks->WatermarkList();
    frame.views = m_watermarks->views();
    frame.layoutPath = m_watermarks->macroContext().photoPath;
    frame.layoutSize = QSizeF(m_watermarks->ActualWIdth(), m_watermarks->ActualHeight());
    frame.revision = m_watermarks->revision();
    return frame;
}

QFuture<QImage> PreviewArea::composeToFit(const QSize &box) const
{
    // Callers get a finished future with a null image when there is nothing to compose, so they
    // have to check the image.
    if (!m_watermarks->hasCurrentPhoto() || m_images->currentPhoto().isNull())
        return QtFuture::makeReadyFuture(QImage());
    // currentFrame() runs here, on the calling thread, and the task receives its own copy of the
    // frame, so the controllers are read before the worker starts.
    return QtConcurrent::run(&PreviewComposer::composeToFit, currentFrame(), box);
}

// Sizes are asked for in device pixels. A viewport of 800 x 600 at a ratio of 1.5 asks for 1200 x
// 900, and a zoom of 0.5 at a ratio of 2 asks for scale 1.0. Only one of fitInto and scale is set;
// the other keeps its default.
void PreviewArea::updateDemand()
{
    PreviewDemand demand;
    const double ratio = devicePixelRatioF();
    if (m_fitToScreen && !isVisible()) {
        // Photos given at start are decoded before the window has its size:
        // the screen bounds what the view can show.
        const QScreen *target = screen() ? screen() : QGuiApplication::primaryScreen();
        demand.fitInto =
            target ? target->availableSize() * target->devicePixelRatio() : QSize(1920, 1080);
    } else if (m_fitToScreen) {
        demand.fitInto = viewport()->size() * ratio;
    } else {
        demand.scale = double(m_panel->scale()) * ratio;
    }
    m_images->setPreviewDemand(demand);
    // The region depends on the zoom mode and the panel's size, so it is worked out again with
    // each new demand.
    updateRegion();
}

void PreviewArea::updateRegion()
{
    const QSize view = viewport()->size();
    const QSize panel = m_panel->size();
    // A picture up to a few views large is built whole, so scrolling it
    // needs nothing new.
    if (m_fitToScreen ||
        qint64(panel.width()) * panel.height() <= 4 * qint64(view.width()) * view.height()) {
        // An empty rectangle stands for the whole picture. For a view of 800 x 600 the limit is
        // 1,920,000 pixels, so a panel of 1600 x 1200 is just within it. The products are 64-bit
        // because a strongly zoomed panel can exceed the range of int.
        m_composer->setRegion(QRect());
        return;
    }
    // The part shown, with half a view more on each side for short scrolls.
    QRect shown(-m_panel->pos(), view);
    // Scrolled down by 1000, a view of 800 x 600 gives a rectangle at (-400, 700) of 1600 x 1200,
    // not clipped to the panel here. It is then scaled to device pixels and rounded outwards, so a
    // fractional ratio cuts off no edge pixel.
    shown.adjust(-view.width() / 2, -view.height() / 2, view.width() / 2, view.height() / 2);
    const double ratio = devicePixelRatioF();
    m_composer->setRegion(
        QRectF(QPointF(shown.topLeft()) * ratio, QSizeF(shown.size()) * ratio).toAlignedRect());
}

void PreviewArea::contentResized()
{
    if (m_fitToScreen) {
        m_panel->fitToView(viewport()->size());
        updateDemand();
    } else {
        // The zoom stays the same for the new content, but applyScale() also returns the view to
        // the top.
        applyScale(m_panel->scale());
    }
}

void PreviewArea::applyScale(float scale)
{
    // The panel has to take the scale first, since updateDemand() reads both its scale and its
    // size.
    m_panel->setScale(scale);
    verticalScrollBar()->setValue(0);
    updateDemand();
}

void PreviewArea::ActualSize()
{
    m_fitToScreen = false;
    applyScale(1.0f);
}

void PreviewArea::FittoScreen()
{
    m_fitToScreen = true;
    m_panel->fitToView(viewport()->size());
    updateDemand();
}

void PreviewArea::ZoomIn()
{
    const double s = m_panel->scale();
    m_fitToScreen = false;
    // Steps are a tenth of the current scale, so 1.0 goes to 1.1 and then 1.21. Zooming out from
    // 1.1 asks for 0.99, not 1.0.
    applyScale(float(s + 0.1 * s));
}

void PreviewArea::ZoomOut()
{
    const double s = m_panel->scale();
    m_fitToScreen = false;
    // Goes to the panel directly rather than through applyScale(), so zooming out does not reset
    // the vertical scroll position.
    m_panel->setScale(float(s - 0.1 * s));
    updateDemand();
}

void PreviewArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // No layout manages the notice, so it has to follow the viewport by hand, and before the early
    // return below, which also covers viewport-only resizes.
    m_unreadable->setGeometry(viewport()->rect().adjusted(16, 16, -16, -16));
    // The viewport's resizes (scroll bars coming and going as the zoom
    // changes) arrive here too; only a new size of the area itself refits.
    if (size() == m_ownSize)
        return;
    m_ownSize = size();
    // Resizing the window fits the preview again, whatever the zoom was.
    m_fitToScreen = true;
    m_panel->fitToView(viewport()->size());
    updateDemand();
}
