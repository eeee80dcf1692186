/*
 * Shows the composed picture at the current scale and turns mouse drags into watermark moves.
 * Pictures arrive through showComposed(), which announces a new content size so that the owner can
 * choose a scale; setScale() then resizes the widget and tells the composer how sharply to build.
 * Mouse positions are converted from panel pixels, with y down, to the layout's space, with y up,
 * before hit testing and before they reach the controller. The drag index is -1 when nothing is
 * dragged, and the move, release and paint handlers depend on it.
 */
#include "previewpanel.h"

#include "job/watermarkcontroller.h"
#include "previewcomposer.h"
#include "rendering/watermarkplacement.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

PreviewPanel::PreviewPanel(WatermarkController *controller, PreviewComposer *composer,
                           QWidget *parent)
    : QWidget(parent), m_controller(controller), m_composer(composer)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    connect(composer, &PreviewComposer::composed, this, &PreviewPanel::showComposed);
}

void PreviewPanel::setScale(float scale)
{
    if (!(scale > 0))
        return;
    m_scale = scale;
    // Before the first picture only the scale is stored. The size is cut to whole pixels but kept
    // at 1 or more, so a tiny scale cannot make the widget empty.
    if (m_contentSize.isValid())
        resize(std::max(1, int(m_contentSize.width() * double(scale))),
               std::max(1, int(m_contentSize.height() * double(scale))));
    // The composer counts device pixels: a scale of 0.5 on a screen with ratio 2 asks for 1.0.
    m_composer->setScale(double(scale) * devicePixelRatioF());
    update();
}

// The smaller ratio wins, so the whole content fits: 4000 x 2000 in 800 x 600 gives min(0.2, 0.3)
// = 0.2. The result can exceed 1 for small content, and an empty size on either side gives 1.
float PreviewPanel::fitScale(const QSizeF &content, const QSizeF &area)
{
    if (content.width() <= 0 || content.height() <= 0 || area.width() <= 0 || area.height() <= 0)
        return 1.0f;
    return std::min(float(area.width()) / float(content.width()),
                    float(area.height()) / float(content.height()));
}

void PreviewPanel::fitToView(const QSize &area)
{
    if (!m_contentSize.isValid())
        return;
    setScale(fitScale(QSizeF(m_contentSize), QSizeF(area)));
}

void PreviewPanel::clearPicture()
{
    m_picture = QImage();
    m_background = QImage();
    // An invalid size differs from that of the next picture, so showComposed() will announce it
    // even if the new photo is as large as the last.
    m_contentSize = QSize();
    m_dragging = -1;
    resize(1, 1);
    update();
}

void PreviewPanel::showComposed(const QImage &picture, quint64 revision)
{
    // Kept as an image: turning a full-size picture into a pixmap would copy
    // all of it on this thread, where painting only reads the exposed part.
    m_picture = picture;
    // The composer stores its result before emitting composed(), so offset, size and background
    // read here belong to this same picture.
    m_pictureOffset = m_composer->pictureOffset();
    m_pictureSize = m_composer->pictureSize();
    m_background = m_composer->background();
    m_shownRevision = revision;
    const QSize size = m_composer->composedSize();
    if (size != m_contentSize) {
        // Stored before the signal, because the connected area reads it straight away through
        // fitToView() or setScale().
        m_contentSize = size;
        emit contentSizeChanged();
    }
    update();
}

void PreviewPanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_picture.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_picture.size() == m_pictureSize || m_pictureSize.isEmpty()) {
        // Stretched to the widget, so after a zoom the old picture fills the new size until a
        // sharper one arrives.
        painter.drawImage(rect(), m_picture);
    } else {
        // A part of a large picture: the photo shows around it until the part
        // for this scroll position comes.
        const double sx = double(width()) / m_pictureSize.width();
        const double sy = double(height()) / m_pictureSize.height();
        // Maps the part from device pixels to the panel: with a picture 8000 wide on a panel 4000
        // wide, an offset of 2000 lands at 1000.
        const QRectF part(m_pictureOffset.x() * sx, m_pictureOffset.y() * sy,
                          m_picture.width() * sx, m_picture.height() * sy);
        if (!part.contains(QRectF(event->rect())))
            painter.drawImage(rect(), m_background);
        painter.drawImage(part, m_picture);
    }
    if (m_dragging >= 0) {
        // The picture follows the drag a moment later; the outline at once.
        painter.setPen(QPen(palette().highlight().color(), 2, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(panelRectOfView(m_dragging));
    }
}

// Undoes the scale, flips y and subtracts the origin. At scale 0.5 with content 2000 high and
// origin (10, 20), panel point (100, 200) is pixel (200, 400) and becomes (190, 1580).
QPointF PreviewPanel::toViewPoint(const QPoint &panelPoint) const
{
    const double s = double(m_scale);
    const QPointF pixel(panelPoint.x() / s, panelPoint.y() / s);
    const QPointF origin = m_composer->viewOrigin();
    return QPointF(pixel.x() - origin.x(), (m_contentSize.height() - pixel.y()) - origin.y());
}

QRectF PreviewPanel::panelRectOfView(int index) const
{
    const auto &views = m_controller->views();
    if (index < 0 || index >= views.size())
        return {};
    const QRectF frame = views.at(index).frame;
    const QPointF origin = m_composer->viewOrigin();
    const double s = double(m_scale);
    // The frame's y is its lower edge, so its height is added before flipping: content 2000 high,
    // origin 20, y 100 and height 300 give a top of 1580.
    const double top = m_contentSize.height() - (frame.y() + origin.y() + frame.height());
    return QRectF((frame.x() + origin.x()) * s, top * s, frame.width() * s, frame.height() * s);
}

// Returns the index of the topmost view that can be dragged at this point, or -1. Disabled,
// hidden, empty and tiled views are passed over, so a click goes through them to what lies below.
// The shorter of the two lists sets the range, which keeps both lookups valid.
int PreviewPanel::viewAt(const QPointF &viewPoint) const
{
    const auto &views = m_controller->views();
    const auto &list = m_controller->WatermarkList();
    // Later entries are drawn on top, so they are hit first.
    for (qsizetype i = std::min(views.size(), list.size()) - 1; i >= 0; --i) {
        const WatermarkView &view = views.at(i);
        if (!list.at(i).IsEnabled || view.hidden || !view.hasContent() ||
            WatermarkPlacement::isTiled(view.wmark))
            continue;
        if (view.frame.contains(viewPoint))
            return int(i);
    }
    return -1;
}

void PreviewPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_picture.isNull())
        return QWidget::mousePressEvent(event);
    const QPointF point = toViewPoint(event->position().toPoint());
    m_dragging = viewAt(point);
    if (m_dragging < 0)
        return;
    // The controller gets the grab point in the same space as the later dragTo() calls.
    m_controller->beginDrag(m_dragging, point);
    setCursor(Qt::ClosedHandCursor);
}

void PreviewPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging < 0)
        return QWidget::mouseMoveEvent(event);
    m_controller->dragTo(m_dragging, toViewPoint(event->position().toPoint()));
    update();
}

void PreviewPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging < 0)
        return QWidget::mouseReleaseEvent(event);
    // The release position is sent before endDrag(), so the drag finishes where the button was let
    // go even if no move event reported that point.
    m_controller->dragTo(m_dragging, toViewPoint(event->position().toPoint()));
    m_controller->endDrag(m_dragging);
    m_dragging = -1;
    unsetCursor();
    update();
}
