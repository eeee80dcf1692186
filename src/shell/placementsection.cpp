/*
 * Ties the placement controls to one watermark, held by reference, which therefore has to outlive
 * the section. load() copies the watermark into the controls; a user's edit ends in commit(),
 * which copies the controls back, lets applyRules() show and enable what now makes sense, and
 * emits changed(). Choosing a grid cell or switching tiling first settles the position in the
 * watermark and then takes the same path. A loading flag keeps the two directions apart.
 */
#include "placementsection.h"

#include "checkedlook.h"
#include "document/watermark.h"
#include "editorrules.h"
#include "presetpopup.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <limits>

namespace {

// Spacings keep the minimum of 0; the custom position and the paddings pass -100000, so they can
// be negative.
QSpinBox *pixelField(int minimum = 0)
{
    auto *field = new QSpinBox;
    field->setRange(minimum, 100000);
    return field;
}

// Clamps before narrowing to int, so a stored 5000000000 becomes 100000 instead of a wrapped
// number. A field whose minimum is 0 raises negative values to 0 itself in setValue().
int clampToField(int64_t value)
{
    return int(std::clamp<int64_t>(value, -100000, 100000));
}

} // namespace

PlacementSection::PlacementSection(Watermark &watermark, QWidget *parent)
    : QWidget(parent), m_w(watermark), m_transparency(new QSlider(Qt::Horizontal)),
      m_transparencyLabel(new QLabel), m_rotation(new QSpinBox), m_rotationPresets(new QComboBox),
      m_hTiling(new QCheckBox(tr("Horizontal tiling"))), m_hSpacing(pixelField()),
      m_hSpacingLabel(new QLabel(tr("spacing"))), m_vTiling(new QCheckBox(tr("Vertical tiling"))),
      m_vSpacing(pixelField()), m_vSpacingLabel(new QLabel(tr("spacing"))),
      m_preset(new QRadioButton(tr("Preset"))), m_custom(new QRadioButton(tr("Custom"))),
      m_grid(new QButtonGroup(this)), m_customLeft(pixelField(-100000)),
      m_customTop(pixelField(-100000)), m_padLeft(pixelField(-100000)),
      m_padTop(pixelField(-100000)), m_padRight(pixelField(-100000)),
      m_padBottom(pixelField(-100000)), m_rotationRow(new QWidget)
{
    m_transparency->setObjectName(QStringLiteral("transparency"));
    m_hTiling->setObjectName(QStringLiteral("horizontalTiling"));
    m_rotation->setObjectName(QStringLiteral("rotation"));
    m_rotationPresets->setObjectName(QStringLiteral("rotationPresets"));
    m_transparency->setRange(0, 100);
    m_transparencyLabel->setMinimumWidth(40);
    m_rotation->setRange(-360, 360);
    // This marker lies outside the field's range of -360 to 360, so it cannot equal a rotation the
    // field holds. 0 would not do, as it is a preset of its own.
    m_rotationPresets->addItem(tr("Presets"), std::numeric_limits<int>::min());
    for (int degrees : {0, 45, 90, 135, 180, 225, 270, 315, -45, -90})
        m_rotationPresets->addItem(QStringLiteral("%1°").arg(degrees), degrees);

    // Names that say what each field sets: the custom position and the
    // paddings both have a "Left" and a "Top".
    const std::pair<QWidget *, QString> names[] = {
        {m_transparency, tr("Transparency")},
        {m_rotation, tr("Rotation")},
        {m_rotationPresets, tr("Rotation presets")},
        {m_hSpacing, tr("Horizontal tiling spacing")},
        {m_vSpacing, tr("Vertical tiling spacing")},
        {m_customLeft, tr("Custom position from the left")},
        {m_customTop, tr("Custom position from the top")},
        {m_padLeft, tr("Left padding")},
        {m_padTop, tr("Top padding")},
        {m_padRight, tr("Right padding")},
        {m_padBottom, tr("Bottom padding")},
    };
    for (const auto &[field, name] : names)
        field->setAccessibleName(name);

    auto *transparencyRow = new QHBoxLayout;
    transparencyRow->addWidget(m_transparency, 1);
    transparencyRow->addWidget(m_transparencyLabel);

    auto *rotationLayout = new QHBoxLayout(m_rotationRow);
    rotationLayout->setContentsMargins(0, 0, 0, 0);
    rotationLayout->addWidget(m_rotation);
    rotationLayout->addWidget(m_rotationPresets);
    rotationLayout->addStretch();

    auto *tiling = new QGridLayout;
    tiling->addWidget(m_hTiling, 0, 0);
    tiling->addWidget(m_hSpacingLabel, 0, 1);
    tiling->addWidget(m_hSpacing, 0, 2);
    tiling->addWidget(m_vTiling, 1, 0);
    tiling->addWidget(m_vSpacingLabel, 1, 1);
    tiling->addWidget(m_vSpacing, 1, 2);

    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    for (int cell = 1; cell <= 9; ++cell) {
        auto *button = new QToolButton;
        button->setCheckable(true);
        CheckedLook::apply(button);
        button->setFixedSize(26, 22);
        button->setObjectName(QStringLiteral("cell%1").arg(cell));
        // The cells show no text: their place in the grid is their meaning.
        static const char *const kCellNames[9] = {
            QT_TR_NOOP("Top Left"),    QT_TR_NOOP("Top Centre"),    QT_TR_NOOP("Top Right"),
            QT_TR_NOOP("Middle Left"), QT_TR_NOOP("Centre"),        QT_TR_NOOP("Middle Right"),
            QT_TR_NOOP("Bottom Left"), QT_TR_NOOP("Bottom Centre"), QT_TR_NOOP("Bottom Right")};
        button->setToolTip(tr(kCellNames[cell - 1]));
        button->setAccessibleName(tr(kCellNames[cell - 1]));
        m_cells[cell - 1] = button;
        // Button ids equal the Position values 1 to 9, counted row by row. Cell 6 lands in row (6
        // - 1) / 3 = 1 and column (6 - 1) % 3 = 2, the "Middle Right" place. Array indexes are one
        // lower.
        m_grid->addButton(button, cell);
        grid->addWidget(button, (cell - 1) / 3, (cell - 1) % 3);
    }
    m_grid->setExclusive(true);
    auto *custom = new QFormLayout;
    custom->addRow(tr("Left:"), m_customLeft);
    custom->addRow(tr("Top:"), m_customTop);
    auto *modes = new QVBoxLayout;
    modes->addWidget(m_preset);
    modes->addWidget(m_custom);
    modes->addStretch();
    auto *position = new QHBoxLayout;
    position->addLayout(modes);
    position->addLayout(grid);
    position->addSpacing(12);
    position->addLayout(custom);
    position->addStretch();

    auto *paddings = new QGridLayout;
    paddings->addWidget(new QLabel(tr("Left")), 0, 0);
    paddings->addWidget(m_padLeft, 0, 1);
    paddings->addWidget(new QLabel(tr("Top")), 0, 2);
    paddings->addWidget(m_padTop, 0, 3);
    paddings->addWidget(new QLabel(tr("Right")), 1, 0);
    paddings->addWidget(m_padRight, 1, 1);
    paddings->addWidget(new QLabel(tr("Bottom")), 1, 2);
    paddings->addWidget(m_padBottom, 1, 3);

    auto *form = new QFormLayout(this);
    m_form = form;
    form->setContentsMargins(0, 0, 0, 0);
    // setRowsShown() addresses rows by index: 0 is transparency, 1 rotation, 2 tiling. A row
    // inserted or moved here needs the same change there.
    form->addRow(tr("Transparency:"), transparencyRow);
    form->addRow(tr("Rotation:"), m_rotationRow);
    form->addRow(tr("Tiling:"), tiling);
    form->addRow(tr("Position:"), position);
    form->addRow(tr("Padding:"), paddings);

    connect(m_transparency, &QSlider::valueChanged, this, &PlacementSection::commit);
    // The presets box needs no connection to commit(): choosing a preset sets the spin box, and
    // its valueChanged signal leads there.
    PresetPopUp::follow(m_rotation, m_rotationPresets);
    connect(m_rotation, &QSpinBox::valueChanged, this, &PlacementSection::commit);
    connect(m_hTiling, &QCheckBox::toggled, this, [this](bool on) { tilingToggled(true, on); });
    connect(m_vTiling, &QCheckBox::toggled, this, [this](bool on) { tilingToggled(false, on); });
    for (QSpinBox *field : {m_hSpacing, m_vSpacing, m_padLeft, m_padTop, m_padRight, m_padBottom})
        connect(field, &QSpinBox::valueChanged, this, &PlacementSection::commit);
    connect(m_customLeft, &QSpinBox::valueChanged, this, &PlacementSection::commit);
    connect(m_customTop, &QSpinBox::valueChanged, this, &PlacementSection::commit);
    // The two radio buttons exclude each other, so a switch in either direction toggles this one.
    // Connecting m_custom as well would commit each switch twice.
    connect(m_preset, &QRadioButton::toggled, this, &PlacementSection::commit);
    // idClicked comes from clicks and not from setChecked(), so checking a cell in load() or
    // tilingToggled() does not pass through chooseCell().
    connect(m_grid, &QButtonGroup::idClicked, this, &PlacementSection::chooseCell);
    load();
}

void PlacementSection::setRowsShown(bool opacityAndRotation, bool tiling)
{
    m_form->setRowVisible(0, opacityAndRotation);
    m_form->setRowVisible(1, opacityAndRotation);
    m_form->setRowVisible(2, tiling);
}

// Has to be called again after the watermark is changed from elsewhere, since the section does not
// watch it and the next commit() would write the old control values over the change. It does not
// emit changed().
void PlacementSection::load()
{
    // The setters below emit change signals. Without this flag the first of them would run
    // commit() and overwrite the fields not yet loaded with what the controls held before.
    m_loading = true;
    const int percent = std::clamp(EditorRules::transparencyPercent(m_w.Transparency), 0, 100);
    m_transparency->setValue(percent);
    // commit() normally updates this label, but it returns early while loading.
    m_transparencyLabel->setText(QString::number(percent) + QLatin1Char('%'));
    m_rotation->setValue(int(std::clamp<int64_t>(m_w.Rotation, -360, 360)));
    PresetPopUp::showFieldValue(m_rotation, m_rotationPresets);
    m_hTiling->setChecked(m_w.HorizontalTiling);
    m_vTiling->setChecked(m_w.VerticalTiling);
    // An out-of-range number is only clamped in the control here; the watermark keeps its own
    // until the next commit(), which writes back every spacing and padding, edited or not.
    m_hSpacing->setValue(clampToField(m_w.HorizontalSpacing));
    m_vSpacing->setValue(clampToField(m_w.VerticalSpacing));
    const bool custom = m_w.Position == PositionCustom;
    (custom ? m_custom : m_preset)->setChecked(true);
    // A position outside 1 to 9 leaves the grid alone, so a cell checked earlier stays checked.
    if (m_w.Position >= 1 && m_w.Position <= 9)
        m_cells[m_w.Position - 1]->setChecked(true);
    m_customLeft->setValue(clampToField(m_w.CustomPositionLeft));
    m_customTop->setValue(clampToField(m_w.CustomPositionTop));
    m_padLeft->setValue(clampToField(m_w.PaddingLeft));
    m_padTop->setValue(clampToField(m_w.PaddingTop));
    m_padRight->setValue(clampToField(m_w.PaddingRight));
    m_padBottom->setValue(clampToField(m_w.PaddingBottom));
    m_loading = false;
    applyRules();
}

// Takes tiling and the preset or custom mode from the controls but the position from the
// watermark, so Position has to be up to date before the call. It changes only visibility and
// enabled state, not values.
void PlacementSection::applyRules()
{
    const bool h = m_hTiling->isChecked();
    const bool v = m_vTiling->isChecked();
    const bool tiled = h || v;
    m_hSpacing->setVisible(h);
    m_hSpacingLabel->setVisible(h);
    m_vSpacing->setVisible(v);
    m_vSpacingLabel->setVisible(v);
    m_preset->setEnabled(!tiled);
    m_custom->setEnabled(!tiled);
    const bool presetMode = m_preset->isChecked();
    const QSet<int> cells = EditorRules::enabledCells(h, v);
    // With tiling on, the editor rules pick the usable cells. Without it, all nine are usable in
    // preset mode and none in custom mode.
    for (int cell = 1; cell <= 9; ++cell)
        m_cells[cell - 1]->setEnabled(tiled ? cells.contains(cell) : presetMode);
    m_customLeft->setEnabled(!tiled && !presetMode);
    m_customTop->setEnabled(!tiled && !presetMode);
    const EditorRules::Paddings pads = EditorRules::enabledPaddings(m_w.Position, tiled);
    m_padLeft->setEnabled(pads.left);
    m_padTop->setEnabled(pads.top);
    m_padRight->setEnabled(pads.right);
    m_padBottom->setEnabled(pads.bottom);
}

void PlacementSection::chooseCell(int cell)
{
    if (m_loading)
        return;
    // Stored here because commit() reads the grid only when it replaces a custom position; it
    // would otherwise keep the old cell. cellChosen goes out before commit(), so a directly
    // connected slot has done its part by the time changed() is emitted.
    m_w.Position = cell;
    emit cellChosen(cell);
    commit();
}

void PlacementSection::tilingToggled(bool horizontal, bool on)
{
    if (m_loading)
        return;
    // Only the first direction switched on moves the position: horizontal tiling goes to cell 2,
    // vertical to cell 4. Adding the second direction, or switching one off, leaves the chosen
    // cell as it is.
    const bool other = horizontal ? m_vTiling->isChecked() : m_hTiling->isChecked();
    if (on && !other) {
        // A single row sits in the middle column, a single column in the
        // middle row.
        const int cell = horizontal ? 2 : 4;
        m_cells[cell - 1]->setChecked(true);
        m_w.Position = cell;
        // If the custom mode was on, this toggles m_preset and already runs commit() once, which
        // is why the cell and Position are set before it.
        m_preset->setChecked(true);
    }
    commit();
}

void PlacementSection::commit()
{
    if (m_loading)
        return;
    const int percent = m_transparency->value();
    m_transparencyLabel->setText(QString::number(percent) + QLatin1Char('%'));
    // The watermark's field is filled through opacityForPercent() and read back in load() through
    // transparencyPercent(), so the two conversions have to stay a matching pair.
    m_w.Transparency = EditorRules::opacityForPercent(percent);
    m_w.Rotation = m_rotation->value();
    m_w.HorizontalTiling = m_hTiling->isChecked();
    m_w.VerticalTiling = m_vTiling->isChecked();
    m_w.HorizontalSpacing = m_hSpacing->value();
    m_w.VerticalSpacing = m_vSpacing->value();
    const bool tiled = m_w.HorizontalTiling || m_w.VerticalTiling;
    // Custom mode without tiling takes the two coordinates. A custom position that no longer
    // applies gives way to the checked cell, or to the top left when none is checked, as
    // checkedId() is then -1. In the remaining case Position already holds the right cell and
    // stays. The coordinates are left untouched outside custom mode, so they return when it is
    // chosen again.
    if (!tiled && m_custom->isChecked()) {
        m_w.Position = PositionCustom;
        m_w.CustomPositionLeft = m_customLeft->value();
        m_w.CustomPositionTop = m_customTop->value();
    } else if (m_w.Position == PositionCustom) {
        const int cell = m_grid->checkedId();
        m_w.Position = cell >= 1 ? cell : PositionTopLeft;
    }
    m_w.PaddingLeft = m_padLeft->value();
    m_w.PaddingTop = m_padTop->value();
    m_w.PaddingRight = m_padRight->value();
    m_w.PaddingBottom = m_padBottom->value();
    // Comes after Position is settled, because the enabled paddings depend on it.
    applyRules();
    emit changed();
}
