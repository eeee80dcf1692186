#pragma once
// The content of a tiled or rotated watermark: one captured content image,
// turned by `rotation` degrees and repeated with the given spacings over the
// tiling area. The tile cell is made once when the view is built; drawing is
// one pattern fill, however many repeats the area holds.

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <cstdint>

class QPainter;

class TilingView {
public:
    TilingView() = default;
    TilingView(const QImage &tilingImage, float rotation, int64_t horizontalSpacing,
               int64_t verticalSpacing);

    QImage TilingImage;            // the captured content, at one pixel per unit
    float rotation = 0;            // degrees, positive turns clockwise on the photo
    int64_t HorizontalSpacing = 0; // empty band right of each repeat, pixels
    int64_t VerticalSpacing = 0;   // empty band above each repeat, pixels

    // The repeating cell: the content turned clockwise by `rotation`, centred
    // in the lower-left part of a cell widened by the spacings.
    const QImage &tile() const { return m_tile; }
    QImage imageRotatedByDegrees(double degrees) const;

    // Fills `painterRect` (QPainter coordinates) with the tile, the pattern
    // grid starting at the rectangle's lower-left corner; repeats are cut off
    // at its edges.
    void drawRect(QPainter &painter, const QRectF &painterRect) const;
    // Fills `painterRect` with the pattern grid anchored at `anchor`, the
    // lower-left corner of the whole tiling area, of which `painterRect` may
    // be the visible part.
    void drawRect(QPainter &painter, const QRectF &painterRect, const QPointF &anchor) const;

private:
    QImage m_tile;
};
