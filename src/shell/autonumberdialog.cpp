/*
 * Turns three number fields into an auto-number token and shows its label as the user types. A
 * text change first repairs the edited field, then rebuilds the label from all three. The token is
 * not stored: it is generated from the fields whenever it is asked for, so the label and the value
 * handed to the caller follow the same path.
 */
#include "autonumberdialog.h"

#include "macros/autonumberbuilder.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

AutoNumberDialog::AutoNumberDialog(QWidget *parent)
    : QDialog(parent), m_digits(new QLineEdit(QString::number(AutoNumberBuilder::kInitialDigits))),
      m_start(new QLineEdit(QString::number(AutoNumberBuilder::kInitialStart))),
      m_increment(new QLineEdit(QString::number(AutoNumberBuilder::kInitialIncrement))),
      m_continue(new QCheckBox(tr("Continue from the last run"))), m_label(new QLabel)
{
    setWindowTitle(tr("Auto Number"));
    m_digits->setObjectName(QStringLiteral("digits"));
    m_start->setObjectName(QStringLiteral("start"));
    m_increment->setObjectName(QStringLiteral("increment"));
    m_label->setObjectName(QStringLiteral("token"));
    // The fields got their initial text before these connections existed, so the constructor calls
    // refresh() itself at the end.
    for (QLineEdit *field : {m_digits, m_start, m_increment}) {
        connect(field, &QLineEdit::textChanged, this, [this, field] {
            keepAtLeastOne(field);
            refresh();
        });
    }
    // Either way the box is toggled, the start field is replaced. Setting its text sends the
    // change through the handler above, which updates the label.
    connect(m_continue, &QCheckBox::toggled, this, [this](bool ticked) {
        m_start->setText(QString::number(AutoNumberBuilder::ContinueLastNumber(ticked)));
    });
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *form = new QFormLayout(this);
    form->addRow(tr("Digits:"), m_digits);
    form->addRow(tr("Start at:"), m_start);
    form->addRow(tr("Increment:"), m_increment);
    form->addRow(m_continue);
    form->addRow(m_label);
    form->addRow(buttons);
    refresh();
}

QString AutoNumberDialog::token() const
{
    return AutoNumberBuilder::GenerateAutoMacro(AutoNumberBuilder::FieldValue(m_digits->text()),
                                                AutoNumberBuilder::FieldValue(m_start->text()),
                                                AutoNumberBuilder::FieldValue(m_increment->text()));
}

void AutoNumberDialog::keepAtLeastOne(QLineEdit *field)
{
    bool ok = false;
    // Empty text, letters and numbers too large for the type all fail the conversion, while "0"
    // and "-3" convert but fail the range test. A valid "12" is left untouched, so the cursor does
    // not jump during typing.
    const qlonglong value = field->text().trimmed().toLongLong(&ok);
    if (ok && value >= 1)
        return;
    // Rewritten to "1", which passes the test above when the change comes back.
    field->setText(QString::number(AutoNumberBuilder::FieldValue(field->text())));
    // Setting the text clears any selection, so selecting has to come second. The nested change
    // signal has already run by then.
    field->selectAll();
}

void AutoNumberDialog::refresh()
{
    m_label->setText(AutoNumberBuilder::Label(token()));
}
