/*
 * Supplies icons that are drawn by code instead of read from image files. A name is turned into a
 * painting function that draws on a fixed 32 x 32 grid, and an icon engine scales that grid to the
 * requested rectangle each time it paints. The engine keeps only the name and looks up the palette
 * while painting, so an icon can stay in the cache while the theme changes. Names without a
 * painting give an empty icon, which is cached too.
 */
#include "shellicons.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <functional>

namespace {

constexpr int kSize = 32;

using Painting = std::function<void(QPainter &)>;

// Leaves a thick white pen set on the painter, which the check mark and the cross then use for
// their strokes.
void badge(QPainter &p, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void letter(QPainter &p, const QRectF &box, const QString &text, const QColor &colour,
            int pixelSize)
{
    // The size is in pixels, so the letter scales with the grid and not with the screen's
    // resolution: 26 units come out 13 pixels high on a 16 pixel icon.
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(pixelSize);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// How the icon of `name` is painted on a 32 x 32 grid, with `ink` for its
// black-and-white parts; empty for an unknown name.
Painting paintingFor(const QString &name, const QColor &ink)
{
    // The returned functions outlive this call, so those that need `ink` capture it by value. The
    // others use fixed colours and look the same in any theme.
    if (name == QLatin1String("Orlisk16")) {
        return [](QPainter &p) {
            p.setPen(QPen(QColor(90, 90, 90), 2));
            p.setBrush(QColor(220, 230, 240));
            p.drawRoundedRect(QRectF(4, 6, 24, 20), 3, 3);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 130, 180));
            p.drawEllipse(QRectF(10, 11, 10, 10));
        };
    }
    if (name == QLatin1String("Checkmark1")) {
        return [](QPainter &p) {
            badge(p, QColor(40, 160, 70));
            p.drawPolyline(QPolygonF({QPointF(9, 16), QPointF(14, 21), QPointF(23, 11)}));
        };
    }
    if (name == QLatin1String("x1")) {
        return [](QPainter &p) {
            badge(p, QColor(200, 40, 40));
            p.drawLine(QPointF(11, 11), QPointF(21, 21));
            p.drawLine(QPointF(21, 11), QPointF(11, 21));
        };
    }
    if (name == QLatin1String("Normal")) {
        return [ink](QPainter &p) {
            letter(p, QRectF(0, 0, kSize, kSize), QStringLiteral("T"), ink, 26);
        };
    }
    if (name == QLatin1String("png-file-icon")) {
        return [](QPainter &p) {
            p.setPen(QPen(QColor(80, 80, 80), 1.5));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 5, 24, 22));
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(70, 150, 70));
            p.drawPolygon(QPolygonF({QPointF(6, 25), QPointF(14, 13), QPointF(20, 20),
                                     QPointF(23, 16), QPointF(26, 25)}));
            p.setBrush(QColor(240, 190, 40));
            p.drawEllipse(QRectF(19, 8, 5, 5));
        };
    }
    if (name == QLatin1String("addShape")) {
        return [ink](QPainter &p) {
            p.setPen(QPen(ink, 1.5));
            p.setBrush(QColor(100, 150, 220));
            p.drawRect(QRectF(4, 4, 16, 16));
            p.setBrush(QColor(230, 120, 60));
            p.drawEllipse(QRectF(13, 13, 15, 15));
        };
    }
    if (name == QLatin1String("qr_icon")) {
        return [ink](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            // Indexed by row, then column. Eight cells of 3 units fill 24, which leaves a margin
            // of 4 on each side of the grid.
            const int cells[8][8] = {{1, 1, 1, 0, 1, 1, 1, 1}, {1, 0, 1, 0, 0, 1, 0, 1},
                                     {1, 1, 1, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 0, 0, 1, 0},
                                     {1, 0, 1, 1, 0, 1, 0, 1}, {1, 1, 1, 0, 1, 0, 1, 1},
                                     {1, 0, 1, 0, 1, 1, 0, 0}, {1, 1, 1, 0, 0, 1, 1, 1}};
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if (cells[y][x])
                        p.drawRect(QRectF(4 + x * 3, 4 + y * 3, 3, 3));
        };
    }
    if (name == QLatin1String("filter")) {
        return [](QPainter &p) {
            p.setPen(Qt::NoPen);
            // The three discs are partly transparent, so their colours mix where they overlap.
            p.setBrush(QColor(230, 60, 60, 180));
            p.drawEllipse(QRectF(4, 4, 16, 16));
            p.setBrush(QColor(60, 200, 60, 180));
            p.drawEllipse(QRectF(12, 4, 16, 16));
            p.setBrush(QColor(60, 90, 230, 180));
            p.drawEllipse(QRectF(8, 12, 16, 16));
        };
    }
    if (name == QLatin1String("copyright")) {
        return [ink](QPainter &p) {
            p.setPen(QPen(ink, 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3, 3, 26, 26));
            letter(p, QRectF(0, 0, kSize, kSize), QStringLiteral("C"), ink, 18);
        };
    }
    if (name == QLatin1String("pause-icon")) {
        return [ink](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawRect(QRectF(8, 6, 6, 20));
            p.drawRect(QRectF(18, 6, 6, 20));
        };
    }
    if (name == QLatin1String("play-icon")) {
        return [](QPainter &p) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 140, 60));
            p.drawPolygon(QPolygonF({QPointF(9, 6), QPointF(26, 16), QPointF(9, 26)}));
        };
    }
    return Painting();
}

// Paints at the size asked for, with the palette's text colour of the moment,
// so the glyphs stay sharp on scaled screens and visible in a dark theme.
class ShellIconEngine : public QIconEngine {
public:
    explicit ShellIconEngine(const QString &name) : m_name(name) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // Read at each paint and not stored, as a stored colour would stay dark after a switch to
        // a dark theme.
        const QPalette palette = QGuiApplication::palette();
        const QColor ink = palette.color(
            mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::WindowText);
        const Painting painting = paintingFor(m_name, ink);
        // icon() creates engines only for names that have a painting, but an engine built with
        // another name would draw nothing.
        if (!painting)
            return;
        // The caller's painter gets its transform, pen, brush and opacity back at the end; the
        // painting functions change them freely.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The largest square that fits is centred in the rectangle. For 64 x 48 the side is 48,
        // the drawing moves 8 to the right and the scale is 1.5. As a qreal the side also divides
        // correctly below 32, where integers would give 0.
        const qreal side = qMin(rect.width(), rect.height());
        painter->translate(rect.x() + (rect.width() - side) / 2,
                           rect.y() + (rect.height() - side) / 2);
        painter->scale(side / kSize, side / kSize);
        // The palette's disabled colour reaches only the ink parts, so the fixed colours are faded
        // through the opacity.
        if (mode == QIcon::Disabled)
            painter->setOpacity(0.45);
        painting(*painter);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, and the paintings do not cover the whole area.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    // The name is the engine's whole state, so a copy made from it paints the same.
    QIconEngine *clone() const override { return new ShellIconEngine(m_name); }
    QString key() const override { return QStringLiteral("ShellIconEngine"); }

private:
    QString m_name;
};

} // namespace

QIcon ShellIcons::icon(const QString &resourceName)
{
    // Shared by all callers for the life of the program, so each name is resolved once.
    static QHash<QString, QIcon> cache;
    auto found = cache.constFind(resourceName);
    if (found != cache.constEnd())
        return *found;
    // Black only fills the argument here: the call tests whether the name has a painting, and the
    // engine picks the real colour later.
    const QIcon made =
        paintingFor(resourceName, Qt::black) ? QIcon(new ShellIconEngine(resourceName)) : QIcon();
    cache.insert(resourceName, made);
    return made;
}

QIcon ShellIcons::themed(const QString &themeName, const QString &resourceName)
{
    // The painted icon is built even when the theme has its own, because it is passed along as the
    // fallback.
    return QIcon::fromTheme(themeName, icon(resourceName));
}
