#include "rendering/textrenderer.h"

#include "rendering/embossedview.h"
#include "rendering/photocoordinates.h"
#include "rendering/textshadow.h"

#include <QDebug>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// The platform's size for a font asked for at zero or a negative size.
constexpr double DefaultFontSize = 12.0;
// The font engines measure larger sizes wrongly (their fixed-point metrics
// overflow), and no canvas a photo layer may use could hold such text anyway.
constexpr double LargestFontSize = 16000.0;

constexpr double BoxWidening = 10.0;
constexpr double ShadowBlurRadius = 5.0;
constexpr double ShadowOffset = 5.0; // to the right and upward

Qt::Alignment alignmentFor(uint64_t code)
{
    switch (code) {
    case AlignmentRight:
        return Qt::AlignRight;
    case AlignmentCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

QColor withOpacity(const QColor &colour, float opacity)
{
    QColor c = colour.isValid() ? colour.toRgb() : QColor(Qt::black);
    c.setAlphaF(std::clamp(opacity, 0.0f, 1.0f));
    return c;
}

// `coverage` moved by (dx, dy) pixels in QPainter directions.
QImage shifted(const QImage &coverage, int dx, int dy)
{
    QImage moved(coverage.size(), QImage::Format_Alpha8);
    moved.fill(0);
    const int w = coverage.width();
    const int count = w - std::abs(dx);
    if (count <= 0)
        return moved;
    for (int y = std::max(0, dy); y < std::min(coverage.height(), coverage.height() + dy); ++y) {
        const uchar *from = coverage.constScanLine(y - dy) + std::max(0, -dx);
        std::copy_n(from, count, moved.scanLine(y) + std::max(0, dx));
    }
    return moved;
}

QImage plainLabel(const TextBlock &block, const Watermark &w, const TextAttributes &style,
                  const QSizeF &box, bool decorated)
{
    QImage glyphs = TextBlock::canvas(box);
    if (glyphs.isNull())
        return glyphs;
    // The text has one colour, so it is rasterised once as opaque coverage
    // (opaque glyphs draw about twice as fast as translucent ones) and tinted
    // with its colour and opacity afterwards; the shadow reuses the coverage.
    {
        QPainter painter(&glyphs);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // The measured text sits in the middle of the widened box.
        block.draw(painter, QPointF(BoxWidening / 2, 0), Qt::black);
    }
    const QImage coverage = glyphs.convertToFormat(QImage::Format_Alpha8);
    const double opacity = style.foreground.alphaF();
    const QImage text = tintCoverage(coverage, style.foreground, opacity);
    if (!(decorated && w.Shadow))
        return text;

    // The shadow is drawn at the text's opacity; the shadow colour's own alpha
    // is ignored.
    const QPointF offset = PhotoCoordinates::toPainterOffset(ShadowOffset, ShadowOffset);
    QImage shadow = shifted(coverage, int(offset.x()), int(offset.y()));
    // A shadow blur radius is commonly taken as twice the Gaussian's standard
    // deviation.
    gaussianBlurAlpha(shadow, ShadowBlurRadius / 2);
    QImage label = tintCoverage(shadow, w.ShadowColor, opacity);
    QPainter painter(&label);
    painter.drawImage(0, 0, text);
    return label;
}

} // namespace

namespace TextRenderer {

double fontSize(const Watermark &w, const QSizeF &photo)
{
    double s = double(w.FontSize);
    if (w.IsRelative) {
        // The photo size arrives as 32-bit floats and is used as such.
        const double W = float(photo.width()), H = float(photo.height());
        double L = H;
        if (w.FontRelativeSize == QLatin1String("Width"))
            L = W;
        else if (w.FontRelativeSize == QLatin1String("Longer Side"))
            L = std::max(W, H);
        s = (double(w.FontSize) / 100.0) * (L * 0.75);
    }
    return s;
}

TextAttributes attributes(const Watermark &w, double pointSize)
{
    TextAttributes style;
    QFont font(w.FontFamily);
    double size = std::isfinite(pointSize) && pointSize > 0 ? pointSize : DefaultFontSize;
    font.setPointSizeF(std::min(size, LargestFontSize));
    // Unhinted outlines scale linearly, so a box measured at one size is the
    // same shape at every other.
    font.setHintingPreference(QFont::PreferNoHinting);
    if (w.FontBold)
        font.setBold(true);
    if (w.FontItalic)
        font.setItalic(true);
    style.font = font;
    style.alignment = alignmentFor(w.Alignment);
    style.foreground = withOpacity(w.TextColor, w.Transparency);
    return style;
}

TextBox buildTextBox(const Watermark &w, const QString &text, const QSizeF &photo, bool withImage)
{
    const double size = fontSize(w, photo);
    if (size > LargestFontSize) {
        qDebug("text watermark font size %g is too large to draw", size);
        return TextBox{QImage(), QSizeF(0, 0)};
    }
    TextAttributes style = attributes(w, size);
    const QSizeF measured = TextBlock(text, style).size();
    TextBox box;
    box.size = QSizeF(measured.width() + BoxWidening, measured.height());
    if (!withImage)
        return box;

    // Decorations never change the box, and an empty text gets none.
    const bool decorated = !text.isEmpty();
    if (decorated) {
        style.font.setUnderline(w.FontUnderline);
        style.font.setStrikeOut(w.FontStrikethrough);
    }
    const TextBlock block(text, style);

    if (w.TextEffect == 0) {
        box.image = plainLabel(block, w, style, box.size, decorated);
        return box;
    }
    EmbossedView emboss;
    emboss.Text = text;
    emboss.attributes = style;
    emboss.IsTransparent = w.UseTransparentColor;
    emboss.TextColor = w.TextColor;
    emboss.Transparency = w.Transparency;
    box.image = emboss.drawRect(box.size);
    return box;
}

} // namespace TextRenderer
