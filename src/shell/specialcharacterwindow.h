#pragma once
// The separate special-character window: every character of the 8-bit codes
// 128 to 255. Clicking a cell puts its character into the window's field;
// the select button takes the field's content as the chosen character.

#include <QDialog>

class QLineEdit;

class SpecialCharacterWindow : public QDialog {
    Q_OBJECT
public:
    explicit SpecialCharacterWindow(QWidget *parent = nullptr);

    // Puts `character` into the field.
    void SetSpecialCharacter(const QString &character);
    // The field's content when the window was closed with the select button,
    // otherwise empty.
    QString chosen() const { return m_chosen; }

private:
    void SelectItem();

    QLineEdit *m_field;
    QString m_chosen;
};
