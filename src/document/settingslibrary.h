#pragma once
// The user's library of named watermark settings: one ".ors" file per name in
// the settings folder. Saving, listing, loading, deleting, the setting marked
// for loading at start-up, and copying settings files to and from any folder.
// Dialogs and questions are the caller's; this class deals in names and files.

#include "document/watermarkdocument.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <optional>

class SettingsLibrary {
public:
    // `directory` is the settings folder; a trailing "/" is optional. An empty
    // directory (the folder could not be made) makes every operation fail.
    explicit SettingsLibrary(const QString &directory);
    // The library in the user's settings folder, created when missing.
    static SettingsLibrary user(QString *error = nullptr);

    QString directory() const { return folder; }

    // Empty when the name may be used as a setting name, otherwise the message
    // for the name prompt. Names become file names unchanged, so a name must
    // not leave the settings folder.
    static QString nameError(const QString &name);
    // nameError, and the name every run saves its own watermarks under,
    // which would replace a user's setting of that name at the next run.
    static QString userNameError(const QString &name);
    static QString lastWatermarkName() { return QStringLiteral("Last Watermark"); }

    // The settings folder, the name and ".ors".
    QString filePath(const QString &name) const;
    bool exists(const QString &name) const;

    // Names of the plain files whose extension is ".ors" in any case, in the
    // order the folder lists them. Nothing, with the reason in `error`, when
    // the folder cannot be listed.
    std::optional<QStringList> list(QString *error = nullptr) const;

    // Writes the document under the name, replacing any file of that name.
    // A document with nothing to save writes nothing and succeeds.
    bool save(const QString &name, const WatermarkDocument &document,
              QString *error = nullptr) const;
    // Nothing when the name is empty or the file is missing or unreadable.
    std::optional<WatermarkDocument> load(const QString &name, QString *error = nullptr) const;
    bool remove(const QString &name) const;

    // The start-up setting: the stored name when its file exists.
    std::optional<QString> autoloadAtStartup() const;
    static std::optional<QString> autoloadName();
    static void setAutoload(const QString &name);
    // Removes the mark only when it is on `name`.
    static void removeAutoload(const QString &name);

    struct CopyResult {
        bool ok = true;
        QString error;
        QStringList copied; // target paths, in copy order
    };
    // Copies every plain ".ors" file of `sourceFolder` (not of its sub-folders)
    // into `targetFolder`, never overwriting: Portrait.ors becomes
    // Portrait1.ors, Portrait2.ors, ... when taken.
    static CopyResult copySettingsFiles(const QString &sourceFolder, const QString &targetFolder);
    CopyResult importFrom(const QString &folder) const;
    // Copies the chosen ".ors" files into the library by the same rule; fails
    // without copying when one of them is not a settings file.
    CopyResult importFiles(const QStringList &paths) const;
    CopyResult exportTo(const QString &folder) const;

private:
    static void copyEach(const QFileInfoList &files, const QString &targetFolder,
                         CopyResult &result);
    // The file holding the setting: the exact name with ".ors", or a file of
    // that name whose extension differs only in case.
    QString existingFilePath(const QString &name) const;

    QString folder;
};
