#pragma once
// A laid-out piece of watermark text: one font, one alignment, any number of
// lines. It measures the text the way a text box is sized and draws it with a
// given colour. Fonts are resolved at 72 dots per inch so that a point size of
// s is exactly s photo pixels on every canvas.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QTextLayout>
#include <memory>

class QPainter;

// The style shared by every layer of a text box.
struct TextAttributes {
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor foreground;
};

class TextBlock {
public:
    TextBlock(const QString &text, const TextAttributes &attributes);

    // (tw, th): the widest line and the sum of the line heights.
    QSizeF size() const { return m_size; }
    // Draws the block with its top-left corner at `topLeft` (QPainter
    // coordinates), each line aligned within the widest line.
    void draw(QPainter &painter, const QPointF &topLeft, const QColor &colour) const;

    // A transparent canvas for text: the size rounded up, and the resolution
    // the fonts were measured at.
    static QImage canvas(const QSizeF &size);
    static QImage canvas(const QSizeF &size, QImage::Format format);

private:
    std::unique_ptr<QTextLayout> m_layout;
    QSizeF m_size;
};
