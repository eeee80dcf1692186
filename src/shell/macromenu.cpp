/*
 * Builds a menu from the macro catalogue and turns the chosen entry into a token. The constructor
 * fills the catalogue, then stores a row number in the handler of each action. A click passes that
 * number to choose(), which either reads the token from the row or runs a modal dialog to build
 * it. The row number is the one link back to the catalogue, so its rows must keep their order once
 * the menu is built.
 */
#include "macromenu.h"

#include "autonumberdialog.h"
#include "macros/dateformatbuilder.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

MacroMenu::MacroMenu(const QString &photoPath, QWidget *parent) : QMenu(parent)
{
    if (!photoPath.isEmpty())
        m_catalogue.AddPhotoMetadata(photoPath);
    // Each submenu is made at its first matching row, so a catalogue without such rows leaves no
    // empty submenu behind.
    QMenu *exif = nullptr;
    QMenu *iptc = nullptr;
    for (int row = 0; row < m_catalogue.RowCount(); ++row) {
        const QString label = m_catalogue.Value(row, QStringLiteral("MacroText"));
        QMenu *target = this;
        if (label.startsWith(QLatin1String("EXIF:"))) {
            if (!exif)
                exif = addMenu(tr("EXIF"));
            target = exif;
        } else if (label.startsWith(QLatin1String("IPTC:"))) {
            if (!iptc)
                iptc = addMenu(tr("IPTC"));
            target = iptc;
        }
        QAction *action = target->addAction(label);
        connect(action, &QAction::triggered, this, [this, row] { choose(row); });
    }
}

void MacroMenu::choose(int row)
{
    QString token;
    switch (m_catalogue.ActionForRow(row)) {
    case MacroInsertAction::InsertToken:
        token = m_catalogue.Value(row, QStringLiteral("MacroName"));
        break;
    case MacroInsertAction::OpenAutoNumberBuilder:
        token = buildAutoNumber();
        break;
    case MacroInsertAction::OpenDateFormatBuilder:
        token = buildDate(m_catalogue.Value(row, QStringLiteral("MacroName")));
        break;
    }
    // A cancelled dialog returns an empty string, so nothing is emitted for it.
    if (!token.isEmpty())
        emit chosen(token);
}

QString MacroMenu::buildAutoNumber()
{
    AutoNumberDialog dialog(parentWidget());
    return dialog.exec() == QDialog::Accepted ? dialog.token() : QString();
}

QString MacroMenu::buildDate(const QString &token)
{
    QDialog dialog(parentWidget());
    dialog.setWindowTitle(tr("Date Format"));
    auto *format = new QLineEdit(DateFormatBuilder::InitialFormat());
    auto *preview = new QLabel;
    // One moment serves the legend and every preview, so both show the same date.
    const QDateTime now = QDateTime::currentDateTime();
    QString legend;
    for (const DateLegendEntry &entry : DateFormatBuilder::Legend(now))
        legend += entry.text + QLatin1Char('\n');
    auto refresh = [&] { preview->setText(DateFormatBuilder::Preview(format->text(), now)); };
    connect(format, &QLineEdit::textChanged, &dialog, refresh);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout(&dialog);
    form->addRow(tr("Format:"), format);
    form->addRow(tr("Preview:"), preview);
    form->addRow(new QLabel(legend.trimmed()));
    form->addRow(buttons);
    refresh();
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    // Cancelling returns earlier and leaves the remembered format as it was.
    DateFormatBuilder::RememberFormat(format->text());
    return DateFormatBuilder::TokenWithFormat(token, format->text());
}
