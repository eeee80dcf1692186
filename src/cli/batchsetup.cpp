#include "batchsetup.h"

#include "batch/startchecks.h"
#include "document/copyrightfile.h"
#include "document/filereference.h"
#include "document/outputsettingsfile.h"
#include "document/settingslibrary.h"
#include "document/watermarksettingsreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

bool loadSetting(const QString &setting, WatermarkDocument &document, QString *error)
{
    if (setting.isEmpty())
        return true;
    const QFileInfo file(setting);
    if (file.isFile() || setting.endsWith(QLatin1String(".ors"), Qt::CaseInsensitive)) {
        QFile in(setting);
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("Cannot read the watermark setting %1: %2")
                                   .arg(setting, in.errorString()));
        QString reason;
        const auto read = readWatermarkSettings(in.readAll(), &reason);
        if (!read)
            return fail(
                error,
                QStringLiteral("The watermark setting %1 cannot be read: %2").arg(setting, reason));
        document = *read;
        return true;
    }
    QString reason;
    const SettingsLibrary library = SettingsLibrary::user(&reason);
    const auto loaded = library.load(setting, &reason);
    if (!loaded)
        return fail(error, QStringLiteral("There is no readable watermark setting named \"%1\" "
                                          "in %2%3")
                               .arg(setting, library.directory(),
                                    reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    document = *loaded;
    return true;
}

bool loadCopyright(const BatchCommand &command, const WatermarkDocument &document,
                   std::optional<CopyRightMetaData> &copyright, QString *error)
{
    if (!command.copyrightFile.isEmpty()) {
        QFile in(command.copyrightFile);
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("Cannot read the copyright file %1: %2")
                                   .arg(command.copyrightFile, in.errorString()));
        if (!readCopyright(in.readAll(), copyright) || !copyright)
            return fail(error, QStringLiteral("The copyright file %1 is not well-formed XML.")
                                   .arg(command.copyrightFile));
        copyright->Enabled = true;
        return true;
    }
    // A setting saved with its copyright record attached uses the user's record.
    if (document.metadata)
        copyright = loadCopyrightFile(copyrightFilePath(), std::nullopt);
    return true;
}

bool loadOutputOptions(const BatchCommand &command, OutputOptions &options, QString *error)
{
    OutputOptions base;
    if (!command.outputSettings.isEmpty()) {
        OutputSettings settings;
        if (!QFileInfo(command.outputSettings).isFile() ||
            !loadOutputSettingsFile(command.outputSettings, settings))
            return fail(error, QStringLiteral("The output settings file %1 cannot be read.")
                                   .arg(command.outputSettings));
        base = settings.toOutputOptions();
    }
    options = command.applyTo(base);
    // A settings file written elsewhere may name the folder without a
    // reference this system can follow; on the command line the path given
    // is the user's explicit choice, so it stands for itself.
    if (!options.OutputPath.isEmpty() &&
        FileReference::resolve(options.OutputFolderData).isEmpty()) {
        options.OutputPath = QDir::cleanPath(QFileInfo(options.OutputPath).absoluteFilePath());
        options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);
    }
    const std::optional<StartCheckFailure> failure = CheckOutputOptions(options);
    if (failure)
        return fail(error, failure->message + QStringLiteral(": ") + failure->informativeText +
                               QStringLiteral(" (") + options.OutputPath + QLatin1Char(')'));
    return true;
}

bool fillList(const BatchCommand &command, ImageList &list, QString *error)
{
    for (const QString &input : command.inputs) {
        const QFileInfo info(input);
        const QString path = QDir::cleanPath(info.absoluteFilePath());
        if (info.isDir())
            list.ImportImagesFromFolder(path, command.recursive, command.extensions);
        else if (info.exists())
            list.AddImage(path);
        else
            return fail(error, QStringLiteral("No such photo or folder: %1").arg(input));
    }
    if (list.isEmpty())
        return fail(error, QStringLiteral("No photos found in %1 (extensions %2).")
                               .arg(command.inputs.join(QStringLiteral(", ")), command.extensions));
    return true;
}

} // namespace

bool prepareBatch(const BatchCommand &command, BatchSetup &setup, QString *error)
{
    if (!loadSetting(command.setting, setup.document, error))
        return false;
    setup.watermarks.watermarks = setup.document.watermarks;
    setup.watermarks.effect = setup.document.effect;
    setup.watermarks.filterNumber = setup.document.selectedFilter;
    if (!loadCopyright(command, setup.document, setup.watermarks.copyright, error))
        return false;
    if (!fillList(command, setup.list, error))
        return false;
    return loadOutputOptions(command, setup.options, error);
}
