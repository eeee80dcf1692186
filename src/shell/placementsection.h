#pragma once
// The placement part of the watermark editor, shared by every kind: opacity
// (as a transparency percentage), rotation, tiling, the position grid or a
// custom position, and the paddings, with the rules between them.

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QSpinBox;
class QToolButton;
struct Watermark;

class PlacementSection : public QWidget {
    Q_OBJECT
public:
    explicit PlacementSection(Watermark &watermark, QWidget *parent = nullptr);

    void load();
    // Shapes are never tiled; QR codes are neither tiled, turned nor faded.
    void setRowsShown(bool opacityAndRotation, bool tiling);

signals:
    void changed();
    // A grid cell was chosen; text follows its column.
    void cellChosen(int cell);

private:
    void commit();
    void chooseCell(int cell);
    void tilingToggled(bool horizontal, bool on);
    void applyRules();

    Watermark &m_w;
    bool m_loading = false;
    QSlider *m_transparency;
    QLabel *m_transparencyLabel;
    QSpinBox *m_rotation;
    QComboBox *m_rotationPresets;
    QCheckBox *m_hTiling;
    QSpinBox *m_hSpacing;
    QLabel *m_hSpacingLabel;
    QCheckBox *m_vTiling;
    QSpinBox *m_vSpacing;
    QLabel *m_vSpacingLabel;
    QRadioButton *m_preset;
    QRadioButton *m_custom;
    QButtonGroup *m_grid;
    QToolButton *m_cells[9];
    QSpinBox *m_customLeft;
    QSpinBox *m_customTop;
    QSpinBox *m_padLeft;
    QSpinBox *m_padTop;
    QSpinBox *m_padRight;
    QSpinBox *m_padBottom;
    QWidget *m_rotationRow;
    class QFormLayout *m_form;
};
