/*
 * Edits a watermark's shape, size and fill through a form that writes straight into the Watermark
 * it refers to. load fills the controls from it; commit runs when a control changes, copies the
 * controls back and emits changed. m_loading ties the two together: it is set while code is
 * setting controls, and commit then returns at once. Both end in updateVisibility, which shows the
 * fields that suit the shape and fill and repaints the gradient previews. Only a reference is
 * held, so the Watermark must outlive the section.
 */
#include "shapesection.h"

#include "colorbutton.h"
#include "document/watermark.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kPixels = 1;
constexpr int kPercent = 2;

// Pixels must stay at index 0 and percent at index 1: load selects by index, while commit reads
// the item data.
QComboBox *unitBox()
{
    auto *box = new QComboBox;
    box->addItem(QCoreApplication::translate("ShapeSection", "Px"), kPixels);
    box->addItem(QStringLiteral("%"), kPercent);
    return box;
}

// Cuts off the fraction and bounds the value to the range of the size fields: 66.9 gives 66, -5
// gives 0 and 250000 gives 100000. NaN and infinity give 0, since converting them to int is
// undefined.
int clampField(double value)
{
    return std::isfinite(value) ? int(std::clamp(std::trunc(value), 0.0, 100000.0)) : 0;
}

} // namespace

ShapeSection::ShapeSection(Watermark &watermark, QWidget *parent)
    : QWidget(parent), m_w(watermark), m_shape(new QComboBox),
      m_sidesLabel(new QLabel(tr("Corners:"))), m_sides(new QSpinBox), m_widthLabel(new QLabel),
      m_width(new QSpinBox), m_widthUnit(unitBox()), m_heightLabel(new QLabel),
      m_height(new QSpinBox), m_heightUnit(unitBox()), m_fill(new QComboBox),
      m_solid(new ColorButton), m_gradientRow(new QWidget), m_first(new ColorButton),
      m_second(new ColorButton), m_gradient(new QComboBox)
{
    for (int32_t type : {ShapeRectangle, ShapeEllipse, ShapePolygon, ShapeLine})
        m_shape->addItem(shapeName(type), type);
    // The editor has always let polygons have any number of corners; the
    // drawing bounds what it draws.
    m_sides->setRange(0, 100000);
    m_width->setObjectName(QStringLiteral("shapeWidth"));
    m_height->setObjectName(QStringLiteral("shapeHeight"));
    m_width->setRange(0, 100000);
    m_height->setRange(0, 100000);
    m_fill->addItem(tr("Solid"), 1);
    m_fill->addItem(tr("Gradient"), 2);
    const char *gradients[] = {"Linear", "Inverted", "Diagonal left", "Diagonal right", "Radial"};
    // Code n sits at index n - 1, an order paintGradientIcons depends on: it takes index 4 for the
    // radial gradient.
    for (int code = 1; code <= 5; ++code)
        m_gradient->addItem(tr(gradients[code - 1]), code);
    m_gradient->setIconSize(QSize(40, 16));

    auto *swap = new QPushButton(tr("Swap"));
    auto *gradientLayout = new QHBoxLayout(m_gradientRow);
    gradientLayout->setContentsMargins(0, 0, 0, 0);
    gradientLayout->addWidget(m_first);
    gradientLayout->addWidget(m_second);
    gradientLayout->addWidget(swap);
    gradientLayout->addWidget(m_gradient, 1);

    // Names that say what each control sets, where a row holds two alike.
    m_widthUnit->setAccessibleName(tr("Width unit"));
    m_heightUnit->setAccessibleName(tr("Height unit"));
    m_fill->setAccessibleName(tr("Fill kind"));
    m_solid->setAccessibleName(tr("Fill colour"));
    m_first->setAccessibleName(tr("First gradient colour"));
    m_second->setAccessibleName(tr("Second gradient colour"));

    auto *shapeRow = new QHBoxLayout;
    shapeRow->addWidget(m_shape);
    shapeRow->addWidget(m_sidesLabel);
    shapeRow->addWidget(m_sides);
    shapeRow->addStretch();
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_widthLabel);
    sizeRow->addWidget(m_width);
    sizeRow->addWidget(m_widthUnit);
    sizeRow->addSpacing(12);
    sizeRow->addWidget(m_heightLabel);
    sizeRow->addWidget(m_height);
    sizeRow->addWidget(m_heightUnit);
    sizeRow->addStretch();
    // The gradient's controls take a line of their own under the fill kind,
    // so choosing a gradient does not make the editor wider.
    auto *fillKind = new QHBoxLayout;
    fillKind->addWidget(m_fill);
    fillKind->addWidget(m_solid);
    fillKind->addStretch();
    auto *fillRow = new QVBoxLayout;
    fillRow->addLayout(fillKind);
    fillRow->addWidget(m_gradientRow);

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("Shape:"), shapeRow);
    form->addRow(tr("Size:"), sizeRow);
    form->addRow(tr("Fill:"), fillRow);

    // Connected only after the items and ranges are in place. Adding the first item to a combo box
    // already changes its index, and a commit then would overwrite the stored watermark with the
    // form's defaults.
    connect(m_shape, &QComboBox::currentIndexChanged, this, &ShapeSection::commit);
    connect(m_sides, &QSpinBox::valueChanged, this, &ShapeSection::commit);
    for (QSpinBox *field : {m_width, m_height})
        connect(field, &QSpinBox::valueChanged, this, &ShapeSection::commit);
    for (QComboBox *box : {m_widthUnit, m_heightUnit, m_fill, m_gradient})
        connect(box, &QComboBox::currentIndexChanged, this, &ShapeSection::commit);
    for (ColorButton *button : {m_solid, m_first, m_second})
        connect(button, &ColorButton::colorChosen, this, &ShapeSection::commit);
    connect(swap, &QPushButton::clicked, this, [this] {
        const QColor first = m_first->color();
        m_first->setColor(m_second->color());
        m_second->setColor(first);
        commit();
    });
    load();
}

void ShapeSection::load()
{
    // Without the flag the first changed control would commit the whole form: selecting the shape
    // would store the old contents of the width and height fields before they are loaded.
    m_loading = true;
    // A type that is not in the list shows as the first entry, the rectangle; the stored value
    // stays until the next commit.
    const int shape = m_shape->findData(m_w.ShapeType);
    m_shape->setCurrentIndex(shape >= 0 ? shape : 0);
    // Clamped as a 64-bit number before narrowing, so a huge count becomes 100000 instead of
    // wrapping around.
    m_sides->setValue(int(std::clamp<int64_t>(m_w.Sides, 0, 100000)));
    m_widthUnit->setCurrentIndex(m_w.ResizeWidthByPercent ? 1 : 0);
    m_heightUnit->setCurrentIndex(m_w.ResizeHeightByPercent ? 1 : 0);
    // The fields show the stored width and height in either unit: in percent
    // they hold the percentage, which ResizeWidth x 100 may miss by a hair.
    m_width->setValue(clampField(m_w.Width));
    m_height->setValue(clampField(m_w.Height));
    m_fill->setCurrentIndex(m_w.SolidBackground ? 0 : 1);
    m_solid->setColor(m_w.SolidColor);
    m_first->setColor(m_w.FirstColor);
    m_second->setColor(m_w.SecondColor);
    const int gradient = m_gradient->findData(int(m_w.GradeintType));
    m_gradient->setCurrentIndex(gradient >= 0 ? gradient : 0);
    m_loading = false;
    // Called directly because commit, which would otherwise do it, returned early during the load.
    // It reads the shape, fill and colours, so it has to come last.
    updateVisibility();
}

void ShapeSection::updateVisibility()
{
    const int type = m_shape->currentData().toInt();
    m_sidesLabel->setVisible(type == ShapePolygon);
    m_sides->setVisible(type == ShapePolygon);
    // A line uses the same two stored numbers, with width as its length and height as its
    // thickness; only the labels change and the height unit is hidden.
    const bool line = type == ShapeLine;
    m_widthLabel->setText(line ? tr("Length") : tr("Width"));
    m_heightLabel->setText(line ? tr("Thickness") : tr("Height"));
    m_heightUnit->setVisible(!line);
    const bool solid = m_fill->currentData().toInt() == 1;
    m_solid->setVisible(solid);
    m_gradientRow->setVisible(!solid);
    paintGradientIcons();
}

void ShapeSection::paintGradientIcons()
{
    const QColor first = m_first->color();
    const QColor second = m_second->color();
    // One angle for each of the first four entries, in the order of the combo box; the fifth is
    // radial and never reads this array.
    const double angles[] = {0, 270, 135, 225};
    for (int i = 0; i < m_gradient->count(); ++i) {
        QPixmap tile(40, 16);
        QPainter painter(&tile);
        const QRectF box(tile.rect());
        if (i == 4) {
            // The radius is 20 on the 40 x 16 tile, so the second colour is reached at the left
            // and right edges, while the top and bottom edges get only 8/20 of the way.
            QRadialGradient radial(box.center(), box.width() / 2);
            radial.setColorAt(0, first);
            radial.setColorAt(1, second);
            painter.fillRect(box, radial);
        } else {
            // Angles count counter-clockwise from the x axis, with y up.
            const double rad = angles[i] * M_PI / 180.0;
            // The sine is negated because painter coordinates grow downwards. For 270 degrees the
            // direction is (0, 1) and half is (0, 8), so the gradient runs from (20, 0) at the top
            // to (20, 16) at the bottom.
            const QPointF direction(std::cos(rad), -std::sin(rad));
            const QPointF half(direction.x() * box.width() / 2, direction.y() * box.height() / 2);
            QLinearGradient linear(box.center() - half, box.center() + half);
            linear.setColorAt(0, first);
            linear.setColorAt(1, second);
            painter.fillRect(box, linear);
        }
        // Painting has to end before the pixmap is copied into the icon.
        painter.end();
        m_gradient->setItemIcon(i, QIcon(tile));
    }
}

void ShapeSection::commit()
{
    if (m_loading)
        return;
    m_w.ShapeType = m_shape->currentData().toInt();
    // A polygon cannot keep zero corners, so switching to one starts it as a triangle. The flag
    // stops setValue from re-entering commit; the 3 is then stored by the assignment to Sides
    // below.
    if (m_w.ShapeType == ShapePolygon && m_sides->value() == 0) {
        m_loading = true;
        m_sides->setValue(3);
        m_loading = false;
    }
    m_w.Sides = m_sides->value();
    m_w.Width = float(m_width->value());
    m_w.Height = float(m_height->value());
    m_w.ResizeWidthByPercent = m_widthUnit->currentData().toInt() == kPercent;
    // Hidden for lines, the height unit keeps the choice made before.
    m_w.ResizeHeightByPercent = m_heightUnit->currentData().toInt() == kPercent;
    // The share is stored beside the number typed: 25 percent gives Width 25 and ResizeWidth 0.25.
    // In pixels ResizeWidth keeps its earlier value.
    if (m_w.ResizeWidthByPercent)
        m_w.ResizeWidth = float(m_width->value()) / 100.0f;
    if (m_w.ResizeHeightByPercent)
        m_w.ResizeHeight = float(m_height->value()) / 100.0f;
    m_w.SolidBackground = m_fill->currentData().toInt() == 1;
    m_w.SolidColor = m_solid->color();
    m_w.FirstColor = m_first->color();
    m_w.SecondColor = m_second->color();
    // A solid fill leaves the stored gradient type alone, though the gradient colours are written
    // either way.
    if (!m_w.SolidBackground)
        m_w.GradeintType = m_gradient->currentData().toInt();
    // Comes before the signal, so receivers of changed find the form already matching the new
    // values.
    updateVisibility();
    emit changed();
}
