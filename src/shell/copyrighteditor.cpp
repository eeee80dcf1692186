#include "copyrighteditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Pairs a caption with a pointer to a record member, so one loop can load the texts and another
// can store them.
struct Field {
    const char *label;
    QString CopyRightMetaData::*member;
};

// The order here sets the order of the form rows and also the index that links a line edit to its
// member. A new text field needs just an entry in this table.
const Field kFields[] = {
    {"Copyright notice:", &CopyRightMetaData::CopyrightText},
    {"Rights web address:", &CopyRightMetaData::CopyrightURL},
    {"Usage terms:", &CopyRightMetaData::RightsUsageTerms},
    {"Creator:", &CopyRightMetaData::Creator},
    {"Job title:", &CopyRightMetaData::CreatorJobTitle},
    {"Address:", &CopyRightMetaData::CreatorAddress},
    {"City:", &CopyRightMetaData::CreatorCity},
    {"State or region:", &CopyRightMetaData::CreatorState},
    {"Postal code:", &CopyRightMetaData::CreatorPostalCode},
    {"Country:", &CopyRightMetaData::CreatorCountry},
    {"E-mail:", &CopyRightMetaData::CreatorMail},
    {"Telephone:", &CopyRightMetaData::CreatorPhone},
    {"Web site:", &CopyRightMetaData::CreatorWebsite},
};

} // namespace

CopyrightEditor::CopyrightEditor(const std::optional<CopyRightMetaData> &record, QWidget *parent)
    : QDialog(parent), m_record(record), m_status(new QComboBox)
{
    setWindowTitle(tr("Copyright Metadata"));
    // The words are what goes into the photos' metadata; the labels are translated.
    m_status->addItem(tr("Copyrighted"), QStringLiteral("Copyrighted"));
    m_status->addItem(tr("Public Domain"), QStringLiteral("Public Domain"));
    m_status->addItem(tr("Unknown"), QStringLiteral("Unknown"));
    auto *form = new QFormLayout;
    form->addRow(tr("Copyright status:"), m_status);
    for (const Field &field : kFields) {
        auto *edit = new QLineEdit;
        edit->setMinimumWidth(320);
        if (record)
            edit->setText((*record).*(field.member));
        form->addRow(tr(field.label), edit);
        // Appended once per table entry, so position i in this list belongs to entry i of the
        // table.
        m_fields.append(edit);
    }
    if (record && !record->CopyrightTextStatus.isEmpty()) {
        // The search goes by the stored words, not the translated label, so a record is matched in
        // any interface language.
        const int found = m_status->findData(record->CopyrightTextStatus);
        if (found >= 0) {
            m_status->setCurrentIndex(found);
        } else {
            m_status->insertItem(0, record->CopyrightTextStatus, record->CopyrightTextStatus);
            m_status->setCurrentIndex(0);
        }
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CopyrightEditor::SaveCopyrightMetadata);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CopyRightMetaData CopyrightEditor::recordFromFields() const
{
    CopyRightMetaData made;
    // The form has no control for this flag, so it is carried over from the held record; without a
    // record it is false.
    made.Enabled = m_record ? m_record->Enabled : false;
    for (int i = 0; i < m_fields.size(); ++i)
        made.*(kFields[i].member) = m_fields.at(i)->text();
    // Takes the item's data, so the untranslated words are stored.
    made.CopyrightTextStatus = m_status->currentData().toString();
    return made;
}

void CopyrightEditor::SaveCopyrightMetadata()
{
    // The record is replaced before the dialog closes, so a caller reading Metadata() after
    // acceptance gets the new values.
    m_record = recordFromFields();
    accept();
}
