#include "rendering/embossedview.h"

#include <QPainter>
#include <algorithm>

int EmbossedView::embossStep(double pointSize)
{
    const int step = int(pointSize * 0.01);
    return std::max(1, step);
}

QImage EmbossedView::drawRect(const QSizeF &viewSize)
{
    QImage view = TextBlock::canvas(viewSize);
    if (view.isNull() || Text.isEmpty())
        return view;

    const int d = embossStep(attributes.font.pointSizeF());
    const TextBlock block(Text, attributes);
    const QSizeF text = block.size();
    // The layers are wider than the box so that the shifted copies are never
    // cut inside a layer; the box itself clips them when they are drawn.
    QImage layer = TextBlock::canvas(QSizeF(text.width() + 30, text.height()));
    if (layer.isNull())
        return view;

    // Layer offsets are given upward and rightward from the layer's lower-left
    // corner; the text's top edge sits `th` above that corner.
    const double top = layer.height() - text.height();
    auto at = [top](int shift) { return QPointF(shift, top - shift); };

    QPainter painter(&layer);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!IsTransparent) {
        block.draw(painter, at(0), Qt::white);
        block.draw(painter, at(2 * d), Qt::black);
        QColor opaque = TextColor.isValid() ? TextColor.toRgb() : QColor(Qt::black);
        opaque.setAlphaF(1.0f);
        block.draw(painter, at(d), opaque);
    } else {
        block.draw(painter, at(0), Qt::white);
        block.draw(painter, at(2 * d), Qt::black);
        // Clearing the letters at the middle step leaves only the two rims.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        block.draw(painter, at(d), Qt::red);
    }
    painter.end();
    if (IsTransparent)
        EmbossImage = layer;

    QPainter out(&view);
    out.setOpacity(std::clamp(double(Transparency), 0.0, 1.0));
    out.drawImage(QPointF(0, view.height() - layer.height()), layer);
    return view;
}
