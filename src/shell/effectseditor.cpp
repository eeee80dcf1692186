/*
 * Edits a private copy of the photo effect and hands it to the controller after each change, so
 * nothing is left to apply on closing. load() fills the controls from the copy once, at the end of
 * the constructor; from then on the handlers update the copy and call AddEffects(). Setting a
 * check box or spin box in code can fire the same signals as the user does, so m_loading is raised
 * around such writes and the thickness, distance, blur and on-border handlers return while it is
 * up. The shadow boxes listen to clicks instead and need no such flag.
 */
#include "effectseditor.h"

#include "colorbutton.h"
#include "job/watermarkcontroller.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Indexes m_sideBox and m_sideField; sideNames and the values in load() must keep this order. The
// shadow boxes do not follow it.
enum SideIndex { Top, Left, Right, Bottom };

QSpinBox *thicknessField()
{
    auto *field = new QSpinBox;
    field->setRange(-10000, 10000);
    return field;
}

int clampField(int64_t value)
{
    // Clamped while still 64 bits wide, since narrowing first could turn a huge value into a small
    // one.
    return int(std::clamp<int64_t>(value, -10000, 10000));
}

} // namespace

EffectsEditor::EffectsEditor(const PhotoEffects &effect, WatermarkController *controller,
                             QWidget *parent)
    : QDialog(parent), m_effect(effect), m_controller(controller),
      m_allBox(new QCheckBox(tr("All sides"))), m_allField(thicknessField()),
      m_borderColor(new ColorButton), m_shadowColor(new ColorButton), m_distance(new QSpinBox),
      m_blur(new QSpinBox), m_onBorder(new QCheckBox(tr("Place watermarks on the border")))
{
    setWindowTitle(tr("Border and Shadow"));
    const QString sideNames[4] = {tr("Top"), tr("Left"), tr("Right"), tr("Bottom")};
    auto *border = new QGridLayout;
    for (int side = 0; side < 4; ++side) {
        m_sideBox[side] = new QCheckBox(sideNames[side]);
        m_sideField[side] = thicknessField();
        border->addWidget(m_sideBox[side], side, 0);
        border->addWidget(m_sideField[side], side, 1);
        m_sideField[side]->setAccessibleName(tr("%1 border thickness").arg(sideNames[side]));
        connect(m_sideBox[side], &QCheckBox::toggled, this,
                [this, side](bool on) { sideBoxToggled(side, on); });
        connect(m_sideField[side], &QSpinBox::valueChanged, this, &EffectsEditor::sideFieldEdited);
    }
    border->addWidget(m_allBox, 4, 0);
    border->addWidget(m_allField, 4, 1);
    m_allField->setAccessibleName(tr("Thickness of all sides"));
    border->addWidget(new QLabel(tr("Colour")), 5, 0);
    border->addWidget(m_borderColor, 5, 1);
    border->addWidget(m_onBorder, 6, 0, 1, 2);
    auto *borderBox = new QGroupBox(tr("Border"));
    borderBox->setLayout(border);

    m_distance->setRange(0, 10000);
    m_blur->setRange(0, 1000);
    const QString directionNames[5] = {tr("Up"), tr("Left"), tr("Down"), tr("Right"),
                                       tr("All around")};
    auto *directions = new QGridLayout;
    for (int i = 0; i < 5; ++i) {
        m_direction[i] = new QCheckBox(directionNames[i]);
        // clicked() comes from a click and not from setChecked(), so showBoxes() cannot set this
        // off again. The box has already switched by then, so boxes() holds the new state. The
        // indexes 0 to 3 must match the values of ShadowDirections::Side.
        connect(m_direction[i], &QCheckBox::clicked, this, [this, i](bool on) {
            ShadowBoxes next =
                i == 4 ? ShadowDirections::clickAll(on)
                       : ShadowDirections::clickSide(boxes(), ShadowDirections::Side(i), on);
            showBoxes(next);
            directionClicked();
        });
    }
    directions->addWidget(m_direction[0], 0, 1);
    directions->addWidget(m_direction[1], 1, 0);
    directions->addWidget(m_direction[4], 1, 1);
    directions->addWidget(m_direction[3], 1, 2);
    directions->addWidget(m_direction[2], 2, 1);
    auto *shadow = new QFormLayout;
    shadow->addRow(tr("Direction:"), directions);
    shadow->addRow(tr("Distance:"), m_distance);
    shadow->addRow(tr("Blur radius:"), m_blur);
    shadow->addRow(tr("Colour:"), m_shadowColor);
    auto *shadowBox = new QGroupBox(tr("Shadow"));
    shadowBox->setLayout(shadow);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    // The Close button reports rejected(); it ends in accept() because the changes are already in
    // place.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(borderBox);
    layout->addWidget(shadowBox);
    layout->addWidget(buttons);

    connect(m_allBox, &QCheckBox::toggled, this, &EffectsEditor::allBorderToggled);
    connect(m_allField, &QSpinBox::valueChanged, this, &EffectsEditor::allBorderEdited);
    connect(m_borderColor, &ColorButton::colorChosen, this, [this](const QColor &colour) {
        m_effect.BorderColor = colour;
        AddEffects();
    });
    connect(m_shadowColor, &ColorButton::colorChosen, this, [this](const QColor &colour) {
        m_effect.ShadowColor = colour;
        AddEffects();
    });
    connect(m_distance, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_loading)
            return;
        m_effect.Distance = value;
        AddEffects();
    });
    connect(m_blur, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_loading)
            return;
        m_effect.BlurRadius = value;
        AddEffects();
    });
    connect(m_onBorder, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading)
            return;
        m_effect.ApplyWatermarkOnBorder = on;
        AddEffects();
    });
    load();
    // Sent once on opening, so the controller holds this effect before anything is edited.
    AddEffects();
}

void EffectsEditor::load()
{
    m_loading = true;
    const int64_t values[4] = {m_effect.TopThickness, m_effect.LeftThickness,
                               m_effect.RightThickness, m_effect.BottomThickness};
    for (int side = 0; side < 4; ++side) {
        // Each side starts ticked, also at thickness 0.
        m_sideBox[side]->setChecked(true);
        // The clamp changes what is shown, not m_effect, which keeps a larger value until a
        // thickness is edited.
        m_sideField[side]->setValue(clampField(values[side]));
    }
    const bool same = values[0] == values[1] && values[0] == values[2] && values[0] == values[3];
    m_allBox->setChecked(same);
    // Unequal sides have no common value, so 10, 10, 10 and 5 show as 0 with the box off.
    m_allField->setValue(same ? clampField(values[0]) : 0);
    m_borderColor->setColor(m_effect.BorderColor);
    m_shadowColor->setColor(m_effect.ShadowColor);
    m_distance->setValue(int(std::clamp<int64_t>(m_effect.Distance, 0, 10000)));
    m_blur->setValue(int(std::clamp<int64_t>(m_effect.BlurRadius, 0, 1000)));
    m_onBorder->setChecked(m_effect.ApplyWatermarkOnBorder);
    showBoxes(ShadowDirections::toBoxes(m_effect.Direction, m_effect.EnableShadow));
    m_loading = false;
}

void EffectsEditor::AddEffects()
{
    // The effect is handed over before the layout is asked for, so that the layout can take it
    // into account.
    m_controller->setEffect(m_effect);
    m_controller->relayoutCurrentPhoto();
}

void EffectsEditor::sideFieldEdited()
{
    if (m_loading)
        return;
    // All four are read whichever field changed, so one handler serves each side and
    // sideBoxToggled() can call it too.
    m_effect.TopThickness = m_sideField[Top]->value();
    m_effect.LeftThickness = m_sideField[Left]->value();
    m_effect.RightThickness = m_sideField[Right]->value();
    m_effect.BottomThickness = m_sideField[Bottom]->value();
    AddEffects();
}

void EffectsEditor::sideBoxToggled(int side, bool on)
{
    // This return has to come before the flag is touched: clearing it in the middle of load()
    // would let the remaining writes through as edits.
    if (m_loading)
        return;
    m_loading = true;
    // Unticking drops the thickness to 0. Ticking gives 10 to a field at 0 and leaves another
    // value, such as 25, as it is.
    if (!on)
        m_sideField[side]->setValue(0);
    else if (m_sideField[side]->value() == 0)
        m_sideField[side]->setValue(10);
    // Lowered before the call, since sideFieldEdited() would otherwise return at once. The change
    // reaches the controller one time.
    m_loading = false;
    sideFieldEdited();
}

void EffectsEditor::allBorderEdited(int value)
{
    if (m_loading)
        return;
    m_loading = true;
    // Typing a common thickness ticks the box; m_loading keeps allBorderToggled() from answering.
    m_allBox->setChecked(true);
    for (int side = 0; side < 4; ++side)
        if (m_sideBox[side]->isChecked())
            m_sideField[side]->setValue(value);
    m_loading = false;
    m_effect.TopThickness = m_effect.LeftThickness = m_effect.RightThickness =
        m_effect.BottomThickness = value;
    AddEffects();
}

void EffectsEditor::allBorderToggled(bool on)
{
    if (m_loading)
        return;
    m_loading = true;
    for (QCheckBox *box : m_sideBox)
        box->setChecked(on);
    // The common field is settled first, because the loop after it copies its value to the four
    // sides.
    if (!on)
        m_allField->setValue(0);
    else if (m_allField->value() == 0)
        m_allField->setValue(10);
    for (QSpinBox *field : m_sideField)
        field->setValue(m_allField->value());
    m_loading = false;
    // The muted side fields have stored nothing, so the four values are written here and sent
    // together.
    m_effect.TopThickness = m_effect.LeftThickness = m_effect.RightThickness =
        m_effect.BottomThickness = m_allField->value();
    AddEffects();
}

ShadowBoxes EffectsEditor::boxes() const
{
    ShadowBoxes b;
    b.top = m_direction[0]->isChecked();
    b.left = m_direction[1]->isChecked();
    b.bottom = m_direction[2]->isChecked();
    b.right = m_direction[3]->isChecked();
    b.all = m_direction[4]->isChecked();
    return b;
}

void EffectsEditor::showBoxes(const ShadowBoxes &b)
{
    // Same order as m_direction and boxes(); a mismatch would tick the wrong sides.
    const bool values[5] = {b.top, b.left, b.bottom, b.right, b.all};
    for (int i = 0; i < 5; ++i)
        m_direction[i]->setChecked(values[i]);
}

void EffectsEditor::directionClicked()
{
    // Read after showBoxes() has settled the boxes, so what is stored matches what is shown.
    const ShadowDirection direction = ShadowDirections::fromBoxes(boxes());
    m_effect.Direction = direction.direction;
    m_effect.EnableShadow = direction.enabled;
    AddEffects();
}
