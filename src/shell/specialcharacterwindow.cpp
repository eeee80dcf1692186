/*
 * Fills a grid with one button per special character and keeps the pending choice in a line edit.
 * A click on a cell replaces the field's text through SetSpecialCharacter. Select copies the field
 * into m_chosen and accepts the dialog, while Cancel rejects it without touching m_chosen. A
 * caller therefore reads chosen() after the dialog has closed.
 */
#include "specialcharacterwindow.h"

#include "macros/specialcharacters.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

SpecialCharacterWindow::SpecialCharacterWindow(QWidget *parent)
    : QDialog(parent), m_field(new QLineEdit)
{
    setWindowTitle(tr("Special Characters"));
    auto *grid = new QGridLayout;
    grid->setSpacing(1);
    const QStringList characters = SpecialCharacterWindowItems();
    constexpr int kColumns = 16;
    for (int i = 0; i < characters.size(); ++i) {
        const QString character = characters.at(i);
        auto *cell = new QToolButton;
        cell->setText(character);
        cell->setAutoRaise(true);
        cell->setFixedSize(26, 26);
        // The code's own value, for characters that look alike.
        cell->setToolTip(QStringLiteral("U+%1")
                             .arg(character.at(0).unicode(), 4, 16, QLatin1Char('0'))
                             .toUpper());
        connect(cell, &QToolButton::clicked, this,
                [this, character] { SetSpecialCharacter(character); });
        // Fills the grid row by row: item 17 goes to row 1, column 1.
        grid->addWidget(cell, i / kColumns, i % kColumns);
    }
    m_field->setObjectName(QStringLiteral("specialCharacter"));
    auto *buttons = new QDialogButtonBox;
    QPushButton *select = buttons->addButton(tr("Select"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    select->setDefault(true);
    connect(select, &QPushButton::clicked, this, &SpecialCharacterWindow::SelectItem);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
}

void SpecialCharacterWindow::SetSpecialCharacter(const QString &character)
{
    m_field->setText(character);
}

void SpecialCharacterWindow::SelectItem()
{
    // Taken from the field, not from the last cell clicked, so typed text counts too. It must be
    // stored before accept() reports the result.
    m_chosen = m_field->text();
    accept();
}
