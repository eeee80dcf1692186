/*
 * Builds message boxes, runs them modally and deletes them before returning. The two notices share
 * one box builder, and the three questions go through a common helper that adds two buttons and
 * reports whether the first was clicked. Callers are held until the user answers.
 */
#include "alerts.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox *makeBox(QWidget *parent, QMessageBox::Icon icon, const QString &message,
                     const QString &informative)
{
    // The message serves as both window title and main text. No standard buttons are set, because
    // the callers add their own with translated captions.
    auto *box = new QMessageBox(icon, message, message, QMessageBox::NoButton, parent);
    box->setInformativeText(informative);
    // The box must outlive its closing: callers still read the clicked button and then delete it
    // themselves.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    return box;
}

// Returns true only for the first button. Enter picks that one by default, while Escape or closing
// the window counts as the second, so dismissing a question means refusal.
bool ask(QWidget *parent, const QString &message, const QString &informative, const QString &first,
         const QString &second, QMessageBox::Icon icon)
{
    QMessageBox *box = makeBox(parent, icon, message, informative);
    QPushButton *yes = box->addButton(first, QMessageBox::AcceptRole);
    QPushButton *no = box->addButton(second, QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    box->setEscapeButton(no);
    box->exec();
    // With custom buttons the result of exec() does not identify the choice, so the clicked button
    // is compared, and this must happen before the delete.
    const bool chosen = box->clickedButton() == yes;
    delete box;
    return chosen;
}

} // namespace

namespace Alerts {

void inform(QWidget *parent, const QString &message, const QString &informative)
{
    QMessageBox *box = makeBox(parent, QMessageBox::Information, message, informative);
    box->addButton(QCoreApplication::translate("Alerts", "OK"), QMessageBox::AcceptRole);
    box->exec();
    delete box;
}

void warn(QWidget *parent, const QString &message, const QString &informative)
{
    QMessageBox *box = makeBox(parent, QMessageBox::Warning, message, informative);
    box->addButton(QCoreApplication::translate("Alerts", "OK"), QMessageBox::AcceptRole);
    box->exec();
    delete box;
}

bool askOkCancel(QWidget *parent, const QString &message, const QString &informative)
{
    return ask(parent, message, informative, QCoreApplication::translate("Alerts", "OK"),
               QCoreApplication::translate("Alerts", "Cancel"), QMessageBox::Question);
}

bool askYesNo(QWidget *parent, const QString &message, const QString &informative)
{
    return ask(parent, message, informative, QCoreApplication::translate("Alerts", "Yes"),
               QCoreApplication::translate("Alerts", "No"), QMessageBox::Question);
}

bool askOkNo(QWidget *parent, const QString &message, const QString &informative)
{
    return ask(parent, message, informative, QCoreApplication::translate("Alerts", "OK"),
               QCoreApplication::translate("Alerts", "No"), QMessageBox::Warning);
}

} // namespace Alerts
