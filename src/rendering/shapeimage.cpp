#include "rendering/shapeimage.h"

#include "rendering/canvaslimits.h"
#include "rendering/imageoperations.h"

#include <QDebug>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kRadialGradient = 5;
// Beyond this many corners polygonCorners refuses; shapes switch to the
// ellipse long before (polygonDrawnAsEllipse).
constexpr int64_t kMaxCorners = int64_t(1) << 22;

// A polygon's radius along one side: half the side, truncated to whole pixels.
float halfSide(float side)
{
    return std::isfinite(side) ? std::trunc(std::clamp(side * 0.5f, -1e9f, 1e9f)) : 0.0f;
}

// Gradient codes to angles, counter-clockwise from the positive x axis (y up).
double gradientAngle(int64_t code)
{
    switch (code) {
    case 2:
        return 270;
    case 3:
        return 135;
    case 4:
        return 225;
    default:
        return 0;
    }
}

QColor colorOrNone(const QColor &c)
{
    return c.isValid() ? c : QColor(Qt::transparent);
}

QPainterPath shapePath(const Watermark &wm, float w, float h)
{
    QPainterPath path;
    switch (wm.ShapeType) {
    case ShapeRectangle:
    case ShapeLine:
        path.addRect(QRectF(0, 0, w, h));
        break;
    case ShapePolygon:
        if (polygonDrawnAsEllipse(wm.Sides, w, h)) {
            // The ellipse through the corners: centre and radii (rx, ry).
            path.addEllipse(QRectF(0, 0, 2 * halfSide(w), 2 * halfSide(h)));
        } else if (wm.Sides >= 1) {
            path.addPolygon(QPolygonF(QPolygon(polygonCorners(wm.Sides, w, h))));
            path.closeSubpath();
        }
        break;
    default:
        path.addEllipse(QRectF(0, 0, w, h));
        break;
    }
    return path;
}

// A linear gradient along `degrees` whose ends touch the box's extreme corners,
// so that the first colour starts exactly where the box begins in that
// direction and the second ends where it ends.
QLinearGradient linearAcross(const QRectF &box, double degrees)
{
    const double radians = degrees * M_PI / 180.0;
    const QPointF along(std::cos(radians), std::sin(radians));
    const double length = std::abs(box.width() * along.x()) + std::abs(box.height() * along.y());
    const QPointF half = along * (length / 2.0);
    return QLinearGradient(box.center() - half, box.center() + half);
}

void fillShape(QPainter &painter, const QPainterPath &path, const Watermark &wm)
{
    if (wm.SolidBackground) {
        painter.fillPath(path, colorOrNone(wm.SolidColor));
        return;
    }
    const QRectF box = path.boundingRect();
    QGradient gradient;
    if (wm.GradeintType == kRadialGradient) {
        const double radius = std::hypot(box.width(), box.height()) / 2.0;
        gradient = QRadialGradient(box.center(), radius);
    } else {
        gradient = linearAcross(box, gradientAngle(wm.GradeintType));
    }
    gradient.setColorAt(0, colorOrNone(wm.FirstColor));
    gradient.setColorAt(1, colorOrNone(wm.SecondColor));
    painter.fillPath(path, gradient);
}

} // namespace

QVector<QPoint> polygonCorners(int64_t sides, float width, float height)
{
    QVector<QPoint> corners;
    if (sides < 1 || sides > kMaxCorners)
        return corners;
    const float rx = halfSide(width);
    const float ry = halfSide(height);
    const double step = 2.0 * M_PI / double(sides);
    corners.reserve(int(sides));
    double angle = 0.0;
    for (int64_t i = 0; i < sides; ++i) {
        const float a = float(angle);
        // Single precision throughout: at 90 and 180 degrees the cosine and sine
        // fall just short of 0 and truncation takes the value below.
        const float x = std::cos(a) * rx + rx;
        const float y = std::sin(a) * ry + ry;
        corners.append(QPoint(int(std::trunc(x)), int(std::trunc(y))));
        angle += step;
    }
    return corners;
}

bool polygonDrawnAsEllipse(int64_t sides, float width, float height)
{
    if (sides < 1)
        return false;
    const double rx = halfSide(width), ry = halfSide(height);
    // Ramanujan's approximation of the ellipse's circumference.
    const double perimeter =
        M_PI * (3.0 * (rx + ry) - std::sqrt((3.0 * rx + ry) * (rx + 3.0 * ry)));
    return double(sides) > std::ceil(perimeter);
}

QImage GetShapeImage(const Watermark &watermark, double photoWidth, double photoHeight)
{
    const float w = watermark.ResizeWidthByPercent ? watermark.ResizeWidth * float(photoWidth)
                                                   : watermark.Width;
    const float h = watermark.ResizeHeightByPercent ? watermark.ResizeHeight * float(photoHeight)
                                                    : watermark.Height;
    if (!(w > 0.0f) || !(h > 0.0f))
        return QImage();
    const double pixelWidth = std::round(double(w)), pixelHeight = std::round(double(h));
    if (!canvasSizeAllowed(int64_t(std::min(pixelWidth, 1e9)),
                           int64_t(std::min(pixelHeight, 1e9)))) {
        qWarning() << "shape of" << w << "x" << h << "pixels is too large to draw";
        return QImage();
    }
    QImage image(int(pixelWidth), int(pixelHeight), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return QImage();
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Shape geometry has y up, like the photo's watermark coordinates.
        painter.translate(0, image.height());
        painter.scale(1, -1);
        fillShape(painter, shapePath(watermark, w, h), watermark);
    }

    const bool roundShape =
        watermark.ShapeType == ShapeEllipse && watermark.Width == watermark.Height;
    if (watermark.Rotation != 0 && !roundShape)
        return imageRotatedByDegrees(image, -double(watermark.Rotation), watermark.Transparency);
    return GetImagewithAlpha(image, watermark.Transparency);
}
