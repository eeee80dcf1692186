/*
 * Shows an image centred on black over the whole screen. rescale() prepares m_shown when the image
 * or the window size changes, and paintEvent() draws it as it is, so a repaint costs no scaling.
 */
#include "fullscreenview.h"

#include "previewpanel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

// fullSize decides how large the picture is drawn, so the image may hold fewer pixels; an empty
// one falls back to the image's own size.
FullScreenView::FullScreenView(const QImage &image, const QSize &fullSize, QWidget *parent)
    : QDialog(parent), m_image(image), m_fullSize(fullSize.isEmpty() ? image.size() : fullSize),
      m_exit(new QPushButton(tr("Exit Full Screen"), this))
{
    setWindowFlag(Qt::FramelessWindowHint);
    // Without a window manager the full-screen state alone sizes nothing.
    QScreen *screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    setWindowState(Qt::WindowFullScreen);
    setStyleSheet(QStringLiteral("FullScreenView { background: black; }"));
    connect(m_exit, &QPushButton::clicked, this, &QDialog::accept);
}

void FullScreenView::setImage(const QImage &image)
{
    // A null image leaves the present picture on show.
    if (image.isNull())
        return;
    m_image = image;
    rescale();
    update();
}

void FullScreenView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    rescale();
    // The button is in no layout, so each resize puts it back 12 pixels from the top right corner.
    m_exit->adjustSize();
    m_exit->move(width() - m_exit->width() - 12, 12);
}

void FullScreenView::rescale()
{
    if (m_image.isNull()) {
        m_shown = QPixmap();
        return;
    }
    const QSizeF screen = size();
    float scale = 1.0f;
    // A picture that fits keeps scale 1 and is not enlarged to fill the screen.
    if (m_fullSize.width() > screen.width() || m_fullSize.height() > screen.height())
        scale = PreviewPanel::fitScale(QSizeF(m_fullSize), screen);
    // int() drops the fraction, so a very thin picture could vanish: 2 pixels at a scale of 0.1
    // give 0, which is raised to 1.
    const QSize shown(qMax(1, int(m_fullSize.width() * scale)),
                      qMax(1, int(m_fullSize.height() * scale)));
    m_shown =
        QPixmap::fromImage(m_image.size() == shown ? m_image
                                                   : m_image.scaled(shown, Qt::KeepAspectRatio,
                                                                    Qt::SmoothTransformation));
}

void FullScreenView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // Uses the size of m_shown, since keeping the aspect ratio can make it smaller than the size
    // asked for.
    const QPoint origin((width() - m_shown.width()) / 2, (height() - m_shown.height()) / 2);
    painter.drawPixmap(origin, m_shown);
}
