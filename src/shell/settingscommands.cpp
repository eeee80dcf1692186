/*
 * Moves watermark settings between the live controller and the user's library of named settings.
 * Whether work is unsaved is decided by comparing bytes: the controller's state is serialised and
 * held against m_savedBytes, which markSaved refreshes after a successful save or load.
 * confirmQuit builds on that comparison and on saveUnderName, so a save given up there also calls
 * off the quit. Manual and start-up loads both go through load. Importing and exporting work on
 * library files alone and leave m_savedBytes as it was.
 */
#include "settingscommands.h"

#include "alerts.h"
#include "document/settingslibrary.h"
#include "imagelistcontroller.h"
#include "importexportdialog.h"
#include "job/watermarkcontroller.h"
#include "job/watermarksettings.h"
#include "savedsettingsdialog.h"

#include "document/watermarksettingswriter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

SettingsCommands::SettingsCommands(WatermarkController *watermarks, ImageListController *images,
                                   QWidget *window)
    : QObject(window), m_watermarks(watermarks), m_images(images), m_window(window)
{
}

void SettingsCommands::SaveSettings()
{
    saveUnderName();
}

std::optional<QString> SettingsCommands::saveUnderName()
{
    // The snapshot is taken once, before any dialog opens, and is what gets written however often
    // the name is asked for.
    const WatermarkDocument document = documentFromController(*m_watermarks);
    if (!document.hasContentToSave())
        return std::nullopt;
    QString name;
    // Ends only with an acceptable name or with Cancel. An empty name is asked for again without a
    // message; a refused one shows its reason, and because name lives outside the loop the text
    // returns to the field for correcting.
    for (;;) {
        bool ok = false;
        name = QInputDialog::getText(m_window, tr("Save Settings"), tr("Setting name:"),
                                     QLineEdit::Normal, name, &ok);
        if (!ok)
            return std::nullopt;
        if (name.isEmpty())
            continue;
        const QString problem = SettingsLibrary::userNameError(name);
        if (problem.isEmpty())
            break;
        Alerts::warn(m_window, tr("Save Settings"), problem);
    }
    QString error;
    const SettingsLibrary library = SettingsLibrary::user(&error);
    // Declining to overwrite gives up the whole save instead of going back to the name prompt.
    if (library.exists(name) &&
        !Alerts::askOkCancel(
            m_window,
            QCoreApplication::translate("SettingsCommands", "A Setting with the same name Exists."),
            QCoreApplication::translate("SettingsCommands", "Do You want to OverWrite it?")))
        return std::nullopt;
    if (!library.save(name, document, &error)) {
        Alerts::warn(m_window, tr("Save Settings"),
                     tr("The setting could not be saved: %1").arg(error));
        return std::nullopt;
    }
    // Reached only once the file is written, so after a failed save the changes still count as
    // unsaved.
    markSaved();
    return name;
}

// Serialises the state just as a saved file would be, so two states can be compared byte for byte.
// The empty result equals the initial m_savedBytes, so a fresh start without content has no
// unsaved changes.
QByteArray SettingsCommands::currentSettingsBytes() const
{
    const WatermarkDocument document = documentFromController(*m_watermarks);
    // A list with nothing to save is as good as saved.
    return document.hasContentToSave() ? writeWatermarkSettings(document) : QByteArray();
}

bool SettingsCommands::hasUnsavedChanges() const
{
    return currentSettingsBytes() != m_savedBytes;
}

void SettingsCommands::markSaved()
{
    m_savedBytes = currentSettingsBytes();
}

bool SettingsCommands::confirmQuit()
{
    if (!hasUnsavedChanges())
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Unsaved Watermarks"),
                    tr("Do you want to save the watermark setting before quitting?"),
                    QMessageBox::NoButton, m_window);
    box.setInformativeText(tr("The watermarks have changes that are not saved under a name. "
                              "If you don't save them, they are lost."));
    QPushButton *save = box.addButton(tr("Save..."), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(tr("&Don't Save"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(tr("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    // Escape or closing the box counts as Cancel, so dismissing the question never quits.
    box.setEscapeButton(cancel);
    // The box adopts the checkbox, so the pointer stays valid for the check after exec, until box
    // leaves scope.
    auto *restore = new QCheckBox(tr("Load this setting at the next start"));
    box.setCheckBox(restore);
    box.exec();
    if (box.clickedButton() == discard)
        return true;
    if (box.clickedButton() != save)
        return false;
    const std::optional<QString> name = saveUnderName();
    if (!name)
        return false;
    // The mark needs a name that is in the library, hence it is set only after the save succeeded.
    // Left unticked, an earlier autoload choice is not touched.
    if (restore->isChecked())
        SettingsLibrary::setAutoload(*name);
    return true;
}

void SettingsCommands::OpenWatermarkSettingsList()
{
    SavedSettingsDialog dialog(m_window);
    dialog.exec();
    if (!dialog.SettingName().isEmpty())
        load(dialog.SettingName());
}

void SettingsCommands::load(const QString &name)
{
    const auto document = LoadWatermarkSetting(*m_watermarks, name);
    // Returning before markSaved keeps the previous saved state as the one to compare with.
    if (!document) {
        Alerts::warn(m_window,
                     QCoreApplication::translate("SettingsCommands", "Setting Load Error"),
                     tr("The setting \"%1\" cannot be read.").arg(name));
        return;
    }
    // Without a photo the controller cannot show the filter yet; the image
    // list applies it to the next photo it lays out.
    if (document->selectedFilter != 0 && !m_watermarks->hasCurrentPhoto())
        m_images->setSelectedFilter(document->selectedFilter);
    // Takes the bytes from the controller after the load, not from the file, so a file written
    // differently does not show up as an unsaved change.
    markSaved();
}

void SettingsCommands::loadAutoload()
{
    const auto name = SettingsLibrary::user().autoloadAtStartup();
    if (!name)
        return;
    m_watermarks->resetCurrentWatermarkIndex();
    load(*name);
}

void SettingsCommands::ImportWatermarks()
{
    ImportExportWatermarks(1);
}

void SettingsCommands::ExportWatermarks()
{
    ImportExportWatermarks(2);
}

// Picked files go to the import; a picked folder is used in the direction mode gives. With
// neither, the dialog was closed without a choice and nothing is reported.
void SettingsCommands::ImportExportWatermarks(int mode)
{
    ImportExportDialog dialog(mode, m_window);
    dialog.exec();
    if (!dialog.SelectedFiles().isEmpty())
        importSettingsFiles(dialog.SelectedFiles());
    else if (!dialog.SelectedPath().isEmpty())
        ImportExportWatermarks(mode, dialog.SelectedPath());
}

void SettingsCommands::importSettingsFiles(const QStringList &files)
{
    QString error;
    const SettingsLibrary library = SettingsLibrary::user(&error);
    const SettingsLibrary::CopyResult result = library.importFiles(files);
    // An empty library directory counts as failure even when the copy reports ok. The warning
    // prefers the copy's own error and falls back on the one from opening the library.
    if (result.ok && !library.directory().isEmpty())
        Alerts::inform(m_window, QCoreApplication::translate("SettingsCommands", "Import Settings"),
                       QCoreApplication::translate("SettingsCommands",
                                                   "Settings have been imported into Orlisk"));
    else
        Alerts::warn(m_window, QCoreApplication::translate("SettingsCommands", "Import Error"),
                     result.error.isEmpty() ? error : result.error);
}

void SettingsCommands::ImportExportWatermarks(int mode, const QString &folder)
{
    QString error;
    const SettingsLibrary library = SettingsLibrary::user(&error);
    // Mode 1 imports; any other value exports.
    const SettingsLibrary::CopyResult result =
        mode == 1 ? library.importFrom(folder) : library.exportTo(folder);
    const bool ok = result.ok && !library.directory().isEmpty();
    if (mode == 1) {
        if (ok)
            Alerts::inform(m_window,
                           QCoreApplication::translate("SettingsCommands", "Import Settings"),
                           QCoreApplication::translate("SettingsCommands",
                                                       "Settings have been imported into Orlisk"));
        else
            Alerts::warn(
                m_window, QCoreApplication::translate("SettingsCommands", "Import Error"),
                QCoreApplication::translate(
                    "SettingsCommands", "Error in importing settings. Please try again later."));
    } else {
        if (ok)
            Alerts::inform(
                m_window, QCoreApplication::translate("SettingsCommands", "Export Settings"),
                QCoreApplication::translate("SettingsCommands", "Settings have been exported"));
        else
            Alerts::warn(
                m_window, QCoreApplication::translate("SettingsCommands", "Export Error"),
                QCoreApplication::translate(
                    "SettingsCommands", "Error in exporting settings. Please try again later."));
    }
}
