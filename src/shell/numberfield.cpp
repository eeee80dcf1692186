/*
 * Holds back a typed number until Enter, loss of focus or a pause, then reports it once through
 * committed(). Only textEdited, which setText() does not emit, sets m_pending, so a slot may
 * rewrite the text without causing another commit. Spin boxes get the same pause from
 * commitOnPause(), with a timer of their own.
 */
#include "numberfield.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

NumberField::NumberField(bool allowNegative, QWidget *parent) : QLineEdit(parent)
{
    // Digits with an optional fraction, which the commit rounds off: refusing
    // the point would turn "12.5" into 125.
    const QString pattern = allowNegative ? QStringLiteral("-?[0-9]{0,9}([.,][0-9]*)?")
                                          : QStringLiteral("[0-9]{0,9}([.,][0-9]*)?");
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    setMaximumWidth(80);
    m_pause.setSingleShot(true);
    m_pause.setInterval(kPauseMs);
    connect(&m_pause, &QTimer::timeout, this, &NumberField::commitNow);
    connect(this, &QLineEdit::textEdited, this, [this] {
        m_pending = true;
        m_pause.start();
    });
    connect(this, &QLineEdit::editingFinished, this, &NumberField::commitNow);
}

void NumberField::commitNow()
{
    m_pause.stop();
    // Enter followed by loss of focus can get here twice; the second call finds nothing pending.
    if (!m_pending)
        return;
    m_pending = false;
    emit committed();
}

void NumberField::commitOnPause(QAbstractSpinBox *box)
{
    box->setKeyboardTracking(false);
    auto *pause = new QTimer(box);
    pause->setSingleShot(true);
    pause->setInterval(kPauseMs);
    // interpretText() commits the typed text as the value.
    connect(pause, &QTimer::timeout, box, &QAbstractSpinBox::interpretText);
    if (QLineEdit *edit = box->findChild<QLineEdit *>())
        connect(edit, &QLineEdit::textEdited, pause, qOverload<>(&QTimer::start));
}
