/*
 * Lists the saved settings by name and lets the user pick one, delete it or mark it for autoload.
 * The names in m_settingList and the rows of m_list share one order, so a row number is an index
 * into both, and refresh() rebuilds the rows after a change. Picking a setting only records its
 * name and accepts the dialog; nothing is loaded here. The text of the autoload button follows the
 * selection and decides what a click on it does.
 */
#include "savedsettingsdialog.h"

#include "alerts.h"
#include "document/settingslibrary.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Functions rather than constants: translated after the translators are installed.
QString setAutoloadText()
{
    return QCoreApplication::translate("SavedSettingsDialog", "Set Autoload");
}

QString removeAutoloadText()
{
    return QCoreApplication::translate("SavedSettingsDialog", "Remove Autoload");
}

} // namespace

SavedSettingsDialog::SavedSettingsDialog(QWidget *parent)
    : QDialog(parent), m_list(new QListWidget), m_autoload(new QPushButton(setAutoloadText()))
{
    m_list->setObjectName(QStringLiteral("settings"));
    setWindowTitle(tr("Saved Settings"));
    auto *load = new QPushButton(tr("Load"));
    auto *remove = new QPushButton(tr("Delete"));
    auto *close = new QPushButton(tr("Close"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_autoload);
    buttons->addWidget(remove);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(load);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(buttons);
    load->setDefault(true);

    connect(m_list, &QListWidget::currentRowChanged, this, &SavedSettingsDialog::selectionChanged);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            &SavedSettingsDialog::GetSettingNameAndClose);
    connect(m_autoload, &QPushButton::clicked, this, &SavedSettingsDialog::SetRemoveAutoLoad);
    connect(remove, &QPushButton::clicked, this, &SavedSettingsDialog::DeleteSetting);
    connect(load, &QPushButton::clicked, this, &SavedSettingsDialog::GetSettingNameAndClose);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    QString error;
    const SettingsLibrary library = SettingsLibrary::user(&error);
    const auto names = library.list(&error);
    // No result at all counts as an error, an empty list does not. After an error the dialog still
    // opens, with no rows.
    if (!names)
        Alerts::warn(this, QCoreApplication::translate("SavedSettingsDialog", "Setting Load Error"),
                     error);
    else
        m_settingList = *names;
    refresh();
    // "Load" works at once: on the setting loaded at start-up, else the first.
    const QString marked = SettingsLibrary::autoloadName().value_or(QString());
    // indexOf() gives -1 when the marked name is not in the list, which becomes row 0. The check
    // below covers an empty list, where row 0 does not exist either.
    const int start = std::max(0, int(m_settingList.indexOf(marked)));
    if (start < m_list->count())
        m_list->setCurrentRow(start);
    resize(420, 360);
}

QString SavedSettingsDialog::selectedName() const
{
    const int row = m_list->currentRow();
    // A row can be current without being selected, so both are checked. The upper bound matters
    // after a deletion, when m_list has one row more than there are names until refresh() has run.
    // An empty result means no selection, and the callers then do nothing.
    return row >= 0 && row < m_settingList.size() && m_list->currentItem()->isSelected()
               ? m_settingList.at(row)
               : QString();
}

void SavedSettingsDialog::refresh()
{
    // Read before clear(), which loses the current row.
    const int row = m_list->currentRow();
    const QString marked = SettingsLibrary::autoloadName().value_or(QString());
    m_list->clear();
    for (const QString &name : m_settingList) {
        auto *item = new QListWidgetItem(name, m_list);
        // Every row in 13 points, whatever the list's own font; the autoload
        // row in bold.
        QFont font = m_list->font();
        font.setPointSizeF(13);
        font.setBold(name == marked);
        item->setFont(font);
    }
    // Keeps the position, not the name: after a deletion the next setting moves into the row. If
    // the last of four was deleted, row 3 no longer exists and nothing is restored.
    if (row >= 0 && row < m_list->count())
        m_list->setCurrentRow(row);
    // Called directly because the autoload mark may have changed while the row number did not, and
    // because no row may have been restored.
    selectionChanged();
}

void SavedSettingsDialog::selectionChanged()
{
    const QString name = selectedName();
    // When no autoload name is set, the comparison is false for any name.
    const bool marked = !name.isEmpty() && SettingsLibrary::autoloadName() == name;
    m_autoload->setText(marked ? removeAutoloadText() : setAutoloadText());
}

void SavedSettingsDialog::SetRemoveAutoLoad()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The button's text serves as the state, kept up to date by selectionChanged(). Both places
    // must take it from the same function, or the comparison fails and a click would remove the
    // mark instead of setting it.
    if (m_autoload->text() == setAutoloadText())
        SettingsLibrary::setAutoload(name);
    else
        SettingsLibrary::removeAutoload(name);
    refresh();
}

void SavedSettingsDialog::DeleteSetting()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    if (!Alerts::askOkCancel(
            this,
            QCoreApplication::translate("SavedSettingsDialog", "Delete the Selected Setting?"),
            QCoreApplication::translate("SavedSettingsDialog",
                                        "Deleted Setting cannot be restored.")))
        return;
    SettingsLibrary::user().remove(name);
    // The row still belongs to the deleted name, since the rows are rebuilt only by the refresh()
    // that follows.
    m_settingList.removeAt(m_list->currentRow());
    refresh();
}

void SavedSettingsDialog::GetSettingNameAndClose()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // Stored before accept() closes the dialog, so the name is in place once the dialog reports
    // success. Without a selection the dialog simply stays open.
    m_settingName = name;
    accept();
}
