#pragma once
// The border and shadow editor. Every change is stored as the watermark
// list's effect at once and the current photo is laid out again, so the
// preview follows each keystroke.

#include "document/photoeffects.h"
#include "shadowdirection.h"

#include <QDialog>

class ColorButton;
class QCheckBox;
class QSpinBox;
class WatermarkController;

class EffectsEditor : public QDialog {
    Q_OBJECT
public:
    EffectsEditor(const PhotoEffects &effect, WatermarkController *controller,
                  QWidget *parent = nullptr);

    const PhotoEffects &effect() const { return m_effect; }

private:
    void load();
    void AddEffects();
    void sideFieldEdited();
    void sideBoxToggled(int side, bool on);
    void allBorderEdited(int value);
    void allBorderToggled(bool on);
    void showBoxes(const ShadowBoxes &boxes);
    ShadowBoxes boxes() const;
    void directionClicked();

    PhotoEffects m_effect;
    WatermarkController *m_controller;
    bool m_loading = false;
    QCheckBox *m_sideBox[4];
    QSpinBox *m_sideField[4];
    QCheckBox *m_allBox;
    QSpinBox *m_allField;
    ColorButton *m_borderColor;
    ColorButton *m_shadowColor;
    QSpinBox *m_distance;
    QSpinBox *m_blur;
    QCheckBox *m_onBorder;
    QCheckBox *m_direction[5]; // top, left, bottom, right, all
};
