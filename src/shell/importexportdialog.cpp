/*
 * Asks for a folder or, for an import, a set of files, and leaves the importing or exporting to
 * the caller. The two selection slots exclude each other: each clears what the other stored, so at
 * most one of m_selectedPath and m_selectedFiles is filled. The getters return empty values until
 * ImportExportSettings() sets m_confirmed, so a caller can read them however the dialog was
 * closed.
 */
#include "importexportdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ImportExportDialog::ImportExportDialog(int mode, QWidget *parent)
    : QDialog(parent), m_path(new QLabel)
{
    // Any mode other than 1 gets the export wording and no button for single files.
    const bool import = mode == 1;
    const QString title =
        import ? QCoreApplication::translate("ImportExportDialog", "Import Settings")
               : QCoreApplication::translate("ImportExportDialog", "Export Settings");
    setWindowTitle(title);
    auto *instruction = new QLabel(
        import
            ? QCoreApplication::translate(
                  "ImportExportDialog",
                  "Please browse and select the folder from where the settings are to be imported")
            : QCoreApplication::translate(
                  "ImportExportDialog",
                  "Please browse and select the folder  where the settings are to be exported"));
    instruction->setWordWrap(true);
    m_path->setWordWrap(true);
    auto *browse = new QPushButton(tr("Browse..."));
    auto *action = new QPushButton(title);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(browse);
    if (import) {
        // Settings often arrive as single files (by mail, on a stick).
        auto *files = new QPushButton(tr("Choose Files..."));
        buttons->addWidget(files);
        connect(files, &QPushButton::clicked, this, &ImportExportDialog::SelectSettingsFiles);
    }
    buttons->addStretch();
    buttons->addWidget(action);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(instruction);
    layout->addWidget(m_path);
    layout->addLayout(buttons);
    connect(browse, &QPushButton::clicked, this, &ImportExportDialog::SelectSettingspath);
    connect(action, &QPushButton::clicked, this, &ImportExportDialog::ImportExportSettings);
    // Asked for once the layout is filled, because the height hint depends on its contents.
    resize(460, sizeHint().height());
}

void ImportExportDialog::SelectSettingspath()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, windowTitle(), m_selectedPath);
    // An empty answer means the picker was cancelled, and the earlier choice stays in force.
    if (chosen.isEmpty())
        return;
    m_selectedPath = chosen;
    m_selectedFiles.clear();
    m_path->setText(chosen);
}

void ImportExportDialog::SelectSettingsFiles()
{
    const QStringList chosen = QFileDialog::getOpenFileNames(
        this, windowTitle(), m_selectedPath, tr("Watermark settings (*.ors *.ORS)"));
    if (chosen.isEmpty())
        return;
    m_selectedFiles = chosen;
    m_selectedPath.clear();
    QStringList names;
    for (const QString &path : chosen)
        names.append(QDir::toNativeSeparators(path));
    m_path->setText(names.join(QLatin1Char('\n')));
}

void ImportExportDialog::ImportExportSettings()
{
    // With nothing chosen the click has no effect and the dialog stays open.
    if (m_selectedPath.isEmpty() && m_selectedFiles.isEmpty())
        return;
    // Set before accept(), so that whatever reacts to the accepted dialog already gets the choice
    // from the getters.
    m_confirmed = true;
    accept();
}
