#pragma once
// A photo on its border canvas, read row by row: the border colour around and
// under the photo, the photo drawn over it source-over. Produced on demand, so
// the output with border and shadow is written in one pass without a bordered
// copy in between.

#include <QColor>
#include <QImage>
#include <QSize>
#include <cstdint>
#include <utility>

class BorderedPhoto {
public:
    // Thicknesses may be negative (the canvas then cuts the photo); a photo in
    // another format than RGB32 or ARGB32_Premultiplied is converted once.
    BorderedPhoto(const QImage &photo, int64_t left, int64_t top, int64_t right, int64_t bottom,
                  const QColor &border);
    // The photo alone.
    explicit BorderedPhoto(const QImage &photo);
    // The canvas width and height a photo of `photo` pixels gets from these
    // thicknesses, known without its pixels.
    static std::pair<int64_t, int64_t> canvasSize(const QSize &photo, int64_t left, int64_t top,
                                                  int64_t right, int64_t bottom);

    // Width and height of the canvas; not positive when the thicknesses eat it.
    int64_t width() const { return width_; }
    int64_t height() const { return height_; }
    const QImage &photo() const { return photo_; }
    // Whether every canvas pixel is opaque.
    bool isOpaque() const;
    // Premultiplied pixels of row `y` for columns [x0, x1) into out[0, x1 - x0).
    void row(int y, int x0, int x1, QRgb *out) const;

private:
    QImage photo_;
    int64_t left_, top_;
    int64_t width_, height_;
    QRgb border_;
    bool hasBorderArea_;
};
