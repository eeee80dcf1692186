/*
 * Keeps named watermark settings as files in one folder and translates between a setting's name
 * and its file. The methods exists, load, remove and save share existingFilePath, so they agree on
 * which file a name stands for. Saving checks the name, picks the target and hands the serialised
 * document to the atomic writer; loading finds the file, parses it and then resolves logo paths.
 * Import and export gather a file list first and then meet in copyEach. The start-up mark lives in
 * Preferences, not in the folder, so it can outlast the file it names.
 */
#include "document/settingslibrary.h"

#include "document/atomicfile.h"
#include "document/datafolders.h"
#include "document/logopaths.h"
#include "document/preferences.h"
#include "document/watermarksettingsreader.h"
#include "document/watermarksettingswriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString extension = QStringLiteral(".ors");

bool hasSettingsExtension(const QString &fileName)
{
    // The strict size test rejects a file called just ".ors", whose setting name would be empty.
    return fileName.size() > extension.size() && fileName.endsWith(extension, Qt::CaseInsensitive);
}

QString nameOf(const QString &fileName)
{
    // Cuts by length, so the caller must have checked the extension first: "Portrait.ORS" gives
    // "Portrait".
    return fileName.left(fileName.size() - extension.size());
}

// Plain files only: a symbolic link could lead a copy out of the chosen folder.
std::optional<QFileInfoList> settingsFiles(const QString &folder, QString *error)
{
    QDir dir(folder);
    // The empty test matters because QDir takes an empty path as the working directory, which does
    // exist.
    if (folder.isEmpty() || !dir.exists() || !QFileInfo(folder).isReadable()) {
        if (error)
            *error =
                QCoreApplication::translate("SettingsLibrary", "The folder \"%1\" cannot be read.")
                    .arg(folder);
        return std::nullopt;
    }
    QFileInfoList files;
    // Hidden is included because a setting name may begin with a dot.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (!entry.isSymLink() && entry.isFile() && hasSettingsExtension(entry.fileName()))
            files.append(entry);
    }
    return files;
}

} // namespace

// Adds the slash that filePath relies on when it joins folder and name. An empty directory stays
// empty: turned into "/", it would pass the isEmpty checks below and point at the root.
SettingsLibrary::SettingsLibrary(const QString &directory)
    : folder(directory.isEmpty() || directory.endsWith(QLatin1Char('/'))
                 ? directory
                 : directory + QLatin1Char('/'))
{
}

SettingsLibrary SettingsLibrary::user(QString *error)
{
    return SettingsLibrary(DataFolders::settings(error));
}

QString SettingsLibrary::nameError(const QString &name)
{
    if (name.isEmpty())
        return QCoreApplication::translate("SettingsLibrary",
                                           "Please enter a name for the setting.");
    if (name.contains(QLatin1Char('/')))
        return QCoreApplication::translate("SettingsLibrary",
                                           "A setting name cannot contain \"/\".");
    if (name.contains(QChar(0)))
        return QCoreApplication::translate("SettingsLibrary",
                                           "A setting name cannot contain a NUL character.");
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return QCoreApplication::translate("SettingsLibrary",
                                           "A setting name cannot be \".\" or \"..\".");
    return QString();
}

QString SettingsLibrary::userNameError(const QString &name)
{
    // save checks nameError alone, so this reserved name is refused only where a caller asks here.
    if (name == lastWatermarkName())
        return QCoreApplication::translate(
            "SettingsLibrary", "\"Last Watermark\" is the setting each run saves for itself. "
                               "Please choose another name.");
    return nameError(name);
}

QString SettingsLibrary::filePath(const QString &name) const
{
    return folder + name + extension;
}

QString SettingsLibrary::existingFilePath(const QString &name) const
{
    // Lookups for exists, load and remove have no name check of their own; this one keeps a name
    // such as "../x" from reaching a file outside the folder.
    if (folder.isEmpty() || !nameError(name).isEmpty())
        return QString();
    const QString exact = filePath(name);
    // Trying the exact path first avoids a folder scan in the usual case, and makes "A.ors" win
    // over "A.ORS" when both exist.
    if (QFileInfo(exact).isFile())
        return exact;
    if (const auto files = settingsFiles(folder, nullptr)) {
        for (const QFileInfo &file : *files) {
            // Only the extension's case is ignored: "Portrait.ORS" answers to "Portrait" but not
            // to "portrait".
            if (nameOf(file.fileName()) == name)
                return file.filePath();
        }
    }
    return QString();
}

bool SettingsLibrary::exists(const QString &name) const
{
    return !existingFilePath(name).isEmpty();
}

std::optional<QStringList> SettingsLibrary::list(QString *error) const
{
    const auto files = settingsFiles(folder, error);
    // An unreadable folder gives nullopt, while a readable one without settings gives an empty
    // list.
    if (!files)
        return std::nullopt;
    QStringList names;
    for (const QFileInfo &file : *files)
        names.append(nameOf(file.fileName()));
    return names;
}

bool SettingsLibrary::save(const QString &name, const WatermarkDocument &document,
                           QString *error) const
{
    if (const QString problem = nameError(name); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    // Tested before the folder, so a document without content succeeds even when there is no
    // folder. A file already stored under the name is left as it was.
    if (!document.hasContentToSave())
        return true;
    if (folder.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("SettingsLibrary",
                                                 "The settings folder is not available.");
        return false;
    }
    // Replace the file the name already stands for, whatever its extension's case.
    QString target = existingFilePath(name);
    // No file has this name yet, so a new one gets the lower-case extension. Had "Portrait.ORS"
    // been found, it would be the target; writing "Portrait.ors" beside it would leave two files
    // for one name.
    if (target.isEmpty())
        target = filePath(name);
    return writeFileAtomically(target, writeWatermarkSettings(document), error);
}

std::optional<WatermarkDocument> SettingsLibrary::load(const QString &name, QString *error) const
{
    const QString path = existingFilePath(name);
    if (path.isEmpty()) {
        if (error)
            *error =
                QCoreApplication::translate("SettingsLibrary", "There is no setting named \"%1\".")
                    .arg(name);
        return std::nullopt;
    }
    const auto bytes = readWholeFile(path, error);
    if (!bytes)
        return std::nullopt;
    std::optional<WatermarkDocument> document = readWatermarkSettings(*bytes, error);
    // The base is the absolute folder of the file just read, so it does not depend on the working
    // directory.
    if (document)
        resolveLogoPaths(document->watermarks, QFileInfo(path).absolutePath());
    return document;
}

bool SettingsLibrary::remove(const QString &name) const
{
    const QString path = existingFilePath(name);
    // False means either that no such setting exists or that deleting failed. The start-up mark is
    // not touched here; removeAutoload does that.
    return !path.isEmpty() && QFile::remove(path);
}

std::optional<QString> SettingsLibrary::autoloadAtStartup() const
{
    const auto name = autoloadName();
    // A mark whose file is gone is ignored but not cleared, so it takes effect again if the file
    // returns.
    if (!name || !exists(*name))
        return std::nullopt;
    return name;
}

std::optional<QString> SettingsLibrary::autoloadName()
{
    return Preferences().autoLoadSetting();
}

void SettingsLibrary::setAutoload(const QString &name)
{
    Preferences preferences;
    preferences.setAutoLoadSetting(name);
    preferences.sync();
}

void SettingsLibrary::removeAutoload(const QString &name)
{
    Preferences preferences;
    if (preferences.autoLoadSetting() != name)
        return;
    preferences.removeAutoLoadSetting();
    preferences.sync();
}

SettingsLibrary::CopyResult SettingsLibrary::copySettingsFiles(const QString &sourceFolder,
                                                               const QString &targetFolder)
{
    CopyResult result;
    const auto files = settingsFiles(sourceFolder, &result.error);
    if (!files || !QFileInfo(targetFolder).isDir()) {
        result.ok = false;
        // A message from listing the source is kept; only when there is none is the target folder
        // the one to report.
        if (result.error.isEmpty())
            result.error =
                QCoreApplication::translate("SettingsLibrary", "The folder \"%1\" does not exist.")
                    .arg(targetFolder);
        return result;
    }
    copyEach(*files, targetFolder, result);
    return result;
}

void SettingsLibrary::copyEach(const QFileInfoList &files, const QString &targetFolder,
                               CopyResult &result)
{
    const QDir target(targetFolder);
    for (const QFileInfo &file : files) {
        const QString base = nameOf(file.fileName());
        QString path = target.filePath(file.fileName());
        // Numbers are added to the original base: with Portrait.ors and Portrait1.ors taken, n = 1
        // fails and n = 2 gives Portrait2.ors. The isSymLink test is needed because exists()
        // follows links and reports a dangling one as absent. Each copy is made before the next
        // file is tested, so two imported files of the same name from different folders also get
        // separate names.
        for (int n = 1; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
            path = target.filePath(base + QString::number(n) + extension);
        // QFile::copy never replaces an existing file; a failed copy is skipped.
        if (QFile::copy(file.filePath(), path))
            result.copied.append(path);
    }
}

SettingsLibrary::CopyResult SettingsLibrary::importFiles(const QStringList &paths) const
{
    CopyResult result;
    QFileInfoList files;
    // All paths are checked before anything is copied, so a bad third path does not leave the
    // first two imported.
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (!file.isFile() || !hasSettingsExtension(file.fileName())) {
            result.ok = false;
            result.error =
                QCoreApplication::translate("SettingsLibrary", "\"%1\" is not a settings file.")
                    .arg(path);
            return result;
        }
        files.append(file);
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        result.ok = false;
        result.error =
            QCoreApplication::translate("SettingsLibrary", "The folder \"%1\" does not exist.")
                .arg(folder);
        return result;
    }
    copyEach(files, folder, result);
    return result;
}

SettingsLibrary::CopyResult SettingsLibrary::importFrom(const QString &folder) const
{
    // The parameter hides the member of the same name, hence this->folder; swapping the arguments
    // would turn the import into an export.
    return copySettingsFiles(folder, this->folder);
}

SettingsLibrary::CopyResult SettingsLibrary::exportTo(const QString &folder) const
{
    return copySettingsFiles(this->folder, folder);
}
