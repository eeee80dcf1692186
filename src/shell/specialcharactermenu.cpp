/*
 * Builds a popup menu that holds a grid of buttons, one for each special character, and emits
 * chosen() with the character clicked.
 */
#include "specialcharactermenu.h"

#include "macros/specialcharacters.h"

#include <QGridLayout>
#include <QToolButton>
#include <QWidgetAction>

SpecialCharacterMenu::SpecialCharacterMenu(QWidget *parent) : QMenu(parent)
{
    auto *grid = new QWidget;
    auto *layout = new QGridLayout(grid);
    layout->setSpacing(1);
    layout->setContentsMargins(4, 4, 4, 4);
    const QStringList characters = SpecialCharacterGrid();
    constexpr int kColumns = 16;
    for (int i = 0; i < characters.size(); ++i) {
        auto *cell = new QToolButton;
        cell->setText(characters.at(i));
        cell->setAutoRaise(true);
        cell->setFixedSize(24, 24);
        const QString character = characters.at(i);
        connect(cell, &QToolButton::clicked, this, [this, character] {
            emit chosen(character);
            // A click on a widget inside a menu does not close the menu by itself.
            close();
        });
        // Filled row by row: character 17 goes to row 1, column 1.
        layout->addWidget(cell, i / kColumns, i % kColumns);
    }
    auto *action = new QWidgetAction(this);
    // The action takes ownership of the grid, and the menu owns the action.
    action->setDefaultWidget(grid);
    addAction(action);
}
