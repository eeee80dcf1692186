#include "previewarea.h"

#include "imagelistcontroller.h"
#include "job/watermarkcontroller.h"
#include "previewcomposer.h"
#include "previewpanel.h"

#include <QScrollBar>
#include <QTimer>

PreviewArea::PreviewArea(WatermarkController *watermarks, ImageListController *images,
                         QWidget *parent)
    : QScrollArea(parent), m_watermarks(watermarks), m_images(images),
      m_composer(new PreviewComposer(this)), m_panel(new PreviewPanel(watermarks, m_composer))
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidgetResizable(false);
    setWidget(m_panel);
    setBackgroundRole(QPalette::Dark);
    setMinimumSize(320, 240);

    auto background = [this] {
        if (m_backgroundQueued)
            return;
        m_backgroundQueued = true;
        // Laying out and announcing the filter come one after the other;
        // one rebuild serves both.
        QTimer::singleShot(0, this, &PreviewArea::refreshBackground);
    };
    auto views = [this] {
        if (m_viewsQueued)
            return;
        m_viewsQueued = true;
        QTimer::singleShot(0, this, &PreviewArea::refreshViews);
    };
    connect(watermarks, &WatermarkController::photoLaidOut, this, background);
    connect(watermarks, &WatermarkController::photoFilterApplied, this, background);
    connect(watermarks, &WatermarkController::viewsRebuilt, this, views);
    connect(watermarks, &WatermarkController::viewAdded, this, views);
    connect(watermarks, &WatermarkController::viewReplaced, this, views);
    connect(watermarks, &WatermarkController::viewRemoved, this, views);
    connect(watermarks, &WatermarkController::listChanged, this, views);
    connect(m_panel, &PreviewPanel::contentSizeChanged, this, &PreviewArea::contentResized);
}

float PreviewArea::scale() const
{
    return m_panel->scale();
}

void PreviewArea::refreshBackground()
{
    m_backgroundQueued = false;
    if (!m_watermarks->hasCurrentPhoto() || m_images->currentPhoto().isNull()) {
        m_composer->clear();
        m_panel->clearPicture();
        return;
    }
    m_composer->setPhoto(m_images->currentPhoto(), m_images->SelectedFilter(),
                         m_watermarks->GetEffect());
    refreshViews();
}

void PreviewArea::refreshViews()
{
    m_viewsQueued = false;
    if (!m_watermarks->hasCurrentPhoto()) {
        m_composer->clear();
        m_panel->clearPicture();
        return;
    }
    m_composer->setViews(m_watermarks->WatermarkList(), m_watermarks->views());
}

void PreviewArea::contentResized()
{
    if (m_fitToScreen)
        m_panel->fitToView(viewport()->size());
    else
        applyScale(m_panel->scale());
}

void PreviewArea::applyScale(float scale)
{
    m_panel->setScale(scale);
    verticalScrollBar()->setValue(0);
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
}

void PreviewArea::ZoomIn()
{
    const double s = m_panel->scale();
    m_fitToScreen = false;
    applyScale(float(s + 0.1 * s));
}

void PreviewArea::ZoomOut()
{
    const double s = m_panel->scale();
    m_fitToScreen = false;
    m_panel->setScale(float(s - 0.1 * s));
}

void PreviewArea::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The viewport's resizes (scroll bars coming and going as the zoom
    // changes) arrive here too; only a new size of the area itself refits.
    if (size() == m_ownSize)
        return;
    m_ownSize = size();
    // Resizing the window fits the preview again, whatever the zoom was.
    m_fitToScreen = true;
    m_panel->fitToView(viewport()->size());
}
