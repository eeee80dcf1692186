#pragma once
// The shape part of the watermark editor: the kind of shape, the number of
// corners, the size in pixels or as a share of the photo, and the solid or
// gradient fill.

#include <QWidget>

class ColorButton;
class QComboBox;
class QLabel;
class QSpinBox;
struct Watermark;

class ShapeSection : public QWidget {
    Q_OBJECT
public:
    explicit ShapeSection(Watermark &watermark, QWidget *parent = nullptr);

    void load();

signals:
    void changed();

private:
    void commit();
    void updateVisibility();
    void paintGradientIcons();

    Watermark &m_w;
    bool m_loading = false;
    QComboBox *m_shape;
    QLabel *m_sidesLabel;
    QSpinBox *m_sides;
    QLabel *m_widthLabel;
    QSpinBox *m_width;
    QComboBox *m_widthUnit;
    QLabel *m_heightLabel;
    QSpinBox *m_height;
    QComboBox *m_heightUnit;
    QComboBox *m_fill;
    ColorButton *m_solid;
    QWidget *m_gradientRow;
    ColorButton *m_first;
    ColorButton *m_second;
    QComboBox *m_gradient;
};
