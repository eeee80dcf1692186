#include "checkedlook.h"

#include <QAbstractButton>

void CheckedLook::apply(QAbstractButton *button)
{
    // palette() in a style sheet follows the application's palette, also
    // when the colour scheme changes while the program runs.
    button->setStyleSheet(
        QStringLiteral("QToolButton:checked { background-color: palette(highlight); "
                       "color: palette(highlighted-text); border: 1px solid palette(highlight); "
                       "border-radius: 2px; }"));
}
