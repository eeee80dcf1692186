/*
 * Lays out multi-line text once, in the constructor, and keeps the layout and its measured size
 * for later drawing. Measuring goes through a one-pixel image fixed at 72 dpi, and the canvases
 * made here carry the same resolution, so text drawn on them matches its measured size. Callers
 * measure first, create a canvas from that size, then draw.
 */
#include "rendering/textblock.h"

#include "rendering/imageoperations.h"

#include <QPainter>
#include <QTextLine>
#include <algorithm>

namespace {

// 72 dpi in QImage's unit. QImage reports its resolution rounded to whole dots
// per inch, which makes this exactly 72, the resolution at which a font's point
// size equals its pixel size.
constexpr int DotsPerMeterAt72Dpi = 2835;

const QImage &metricsDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(DotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(DotsPerMeterAt72Dpi);
        return image;
    }();
    return device;
}

QString withLineSeparators(QString text)
{
    // The pair has to be replaced first: otherwise "a\r\nb" would get two separators and an empty
    // line between a and b.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

} // namespace

TextBlock::TextBlock(const QString &text, const TextAttributes &attributes)
    : m_layout(std::make_unique<QTextLayout>(withLineSeparators(text), attributes.font,
                                             &metricsDevice()))
{
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setAlignment(attributes.alignment);
    m_layout->setTextOption(option);

    // First pass finds the widest line; the second aligns every line within it.
    qreal widest = 0;
    for (int pass = 0; pass < 2; ++pass) {
        qreal y = 0;
        m_layout->beginLayout();
        for (QTextLine line = m_layout->createLine(); line.isValid();
             line = m_layout->createLine()) {
            // This has to come before the height is read, since it adds the font's leading to it.
            line.setLeadingIncluded(true);
            if (pass == 0) {
                line.setLineWidth(1e7);
                widest = std::max(widest, line.naturalTextWidth());
            } else {
                line.setLineWidth(widest);
            }
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        m_layout->endLayout();
        m_size = QSizeF(widest, y);
    }
}

void TextBlock::draw(QPainter &painter, const QPointF &topLeft, const QColor &colour) const
{
    // Saving and restoring keeps the pen change from leaking into the caller's painter.
    painter.save();
    painter.setPen(colour);
    m_layout->draw(&painter, topLeft);
    painter.restore();
}

QImage TextBlock::canvas(const QSizeF &size)
{
    return canvas(size, QImage::Format_ARGB32_Premultiplied);
}

QImage TextBlock::canvas(const QSizeF &size, QImage::Format format)
{
    const QSize pixels = canvasSizeFor(size);
    if (pixels.isEmpty())
        return QImage();
    QImage image(pixels, format);
    if (image.isNull())
        return QImage();
    // A new QImage holds uninitialised pixels, so it must be cleared before text is blended onto
    // it.
    image.fill(0);
    image.setDotsPerMeterX(DotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(DotsPerMeterAt72Dpi);
    return image;
}
