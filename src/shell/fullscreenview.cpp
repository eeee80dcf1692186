#include "fullscreenview.h"

#include "previewpanel.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

FullScreenView::FullScreenView(const QImage &image, QWidget *parent)
    : QDialog(parent), m_image(image), m_exit(new QPushButton(tr("Exit Full Screen"), this))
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

void FullScreenView::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QSizeF screen = size();
    float scale = 1.0f;
    if (m_image.width() > screen.width() || m_image.height() > screen.height())
        scale = PreviewPanel::fitScale(QSizeF(m_image.size()), screen);
    const QSize shown(qMax(1, int(m_image.width() * scale)),
                      qMax(1, int(m_image.height() * scale)));
    m_shown = QPixmap::fromImage(
        scale == 1.0f ? m_image
                      : m_image.scaled(shown, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    m_exit->adjustSize();
    m_exit->move(width() - m_exit->width() - 12, 12);
}

void FullScreenView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QPoint origin((width() - m_shown.width()) / 2, (height() - m_shown.height()) / 2);
    painter.drawPixmap(origin, m_shown);
}
