/*
 * Pairs a number field with a list of presets, using index 0 whenever the value has no preset.
 */
#include "presetpopup.h"

#include <QComboBox>
#include <QSpinBox>

namespace PresetPopUp {

void showFieldValue(QSpinBox *field, QComboBox *presets)
{
    const int preset = presets->findData(field->value());
    presets->setCurrentIndex(preset > 0 ? preset : 0);
}

void follow(QSpinBox *field, QComboBox *presets)
{
    QObject::connect(field, &QSpinBox::valueChanged, presets,
                     [field, presets] { showFieldValue(field, presets); });
    // activated() reports user choices only, so setCurrentIndex() above cannot write back into the
    // field.
    QObject::connect(presets, &QComboBox::activated, field, [field, presets](int index) {
        if (index > 0)
            field->setValue(presets->itemData(index).toInt());
    });
}

} // namespace PresetPopUp
