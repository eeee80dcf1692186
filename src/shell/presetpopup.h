#pragma once
// A pop-up of common values beside a number field, such as font sizes or
// rotations. Its first item stands for "no preset"; the others carry their
// value as item data.

class QComboBox;
class QSpinBox;

namespace PresetPopUp {

// Shows the preset the field holds, or the first item when none does.
void showFieldValue(QSpinBox *field, QComboBox *presets);

// Keeps the two in step from now on: choosing a preset sets the field, and
// every new value of the field shows its preset, or none.
void follow(QSpinBox *field, QComboBox *presets);

} // namespace PresetPopUp
