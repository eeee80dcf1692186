/*
 * A push button that paints its current colour as an icon and opens a colour dialog when clicked.
 * Programmatic changes and user choices both pass through setColor(), which redraws the swatch,
 * but only a confirmed choice emits the signal. Loading a colour into the button therefore causes
 * no change notice.
 */
#include "colorbutton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedWidth(56);
    connect(this, &QPushButton::clicked, this, &ColorButton::choose);
    refresh();
}

void ColorButton::setColor(const QColor &color)
{
    // An invalid colour becomes opaque black, so the swatch always has something to show.
    m_color = color.isValid() ? color : QColor(Qt::black);
    refresh();
}

void ColorButton::choose()
{
    const QColor chosen = QColorDialog::getColor(m_color, this, tr("Choose a Colour"),
                                                 QColorDialog::ShowAlphaChannel);
    // A cancelled dialog returns an invalid colour; the old one stays and no signal is sent.
    if (!chosen.isValid())
        return;
    setColor(chosen);
    emit colorChosen(m_color);
}

void ColorButton::refresh()
{
    QPixmap swatch(36, 14);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    // A checker board shows through a translucent colour.
    for (int x = 0; x < 36; x += 6)
        for (int y = 0; y < 14; y += 7)
            painter.fillRect(x, y, 6, 7, ((x / 6 + y / 7) % 2) ? Qt::lightGray : Qt::white);
    painter.fillRect(swatch.rect(), m_color);
    painter.setPen(Qt::darkGray);
    // A one-pixel outline reaches one pixel past the rectangle's size, so 36 by 14 is drawn as 35
    // by 13 to keep the right and bottom edges visible.
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
    // The well shows its colour only as a swatch; say it in words too.
    const QString colour = m_color.alpha() == 255 ? m_color.name(QColor::HexRgb)
                                                  : tr("%1, %2 % opaque")
                                                        .arg(m_color.name(QColor::HexRgb))
                                                        .arg(qRound(m_color.alphaF() * 100));
    setToolTip(tr("Colour %1: click to choose another").arg(colour));
    setAccessibleDescription(colour);
}
