#include "batchsetup.h"

#include "batch/bytepath.h"
#include "batch/startchecks.h"
#include "batch/undecodablephotos.h"
#include "batch/visiblepath.h"
#include "cli/batchcommand.h"
#include "cli/bytename.h"
#include "cli/folderproblem.h"
#include "document/copyrightfile.h"
#include "document/filereference.h"
#include "document/logopaths.h"
#include "document/outputsettingsfile.h"
#include "document/settingslibrary.h"
#include "document/watermarksettingsreader.h"
#include "pathlist.h"
#include "rendering/logoloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// Writes through `error` without a null test, so callers must pass a string. The constant false
// lets a step set its message and give up in one statement.
bool fail(QString *error, const QString &text)
{
    *error = text;
    return false;
}

// The desktop's list drops the records whose text or logo path is empty as
// they are loaded; a run from the command line draws, and saves back into
// "Last Watermark", the same list.
void dropEmptiedRecords(WatermarkDocument &document)
{
    document.watermarks.removeIf([](const Watermark &watermark) { return watermark.isEmptied(); });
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
        dropEmptiedRecords(document);
        resolveLogoPaths(document.watermarks, file.absolutePath());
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
    document = *loaded; // its logo paths are resolved by the library
    dropEmptiedRecords(document);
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
        // A successful read does not by itself prove that there is a record, and the code below
        // writes through the optional.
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

bool loadOutputOptions(const BatchCommand &command, OutputOptions &options, bool *outputFailed,
                       QString *error)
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
    // A mark --mark would refuse is refused from the settings file as well.
    if (!options.InvisibleMark.isEmpty()) {
        const QString unprintable = unprintableMarkText(options.InvisibleMark);
        if (!unprintable.isEmpty())
            return fail(error, QStringLiteral("The output settings file %1: %2")
                                   .arg(command.outputSettings, unprintable));
    }
    // A settings file written elsewhere may name the folder without a
    // reference this system can follow; on the command line the path given
    // is the user's explicit choice, so it stands for itself.
    if (!options.OutputPath.isEmpty() &&
        FileReference::resolve(options.OutputFolderData).isEmpty()) {
        options.OutputPath = QDir::cleanPath(QFileInfo(options.OutputPath).absoluteFilePath());
        options.OutputFolderData = FileReference::create(options.OutputPath, FileReference::Folder);
    }
    // A folder that cannot be made or written is told with the system's
    // reason; the dialog's words would only say that it is not accessible.
    if (!options.OutputPath.isEmpty()) {
        const QString problem = outputFolderProblem(options.OutputPath);
        if (!problem.isEmpty()) {
            *outputFailed = true;
            return fail(error, QStringLiteral("The output folder %1 cannot be written: %2")
                                   .arg(options.OutputPath, problem));
        }
    }
    const std::optional<StartCheckFailure> failure = CheckOutputOptions(options);
    if (failure)
        return fail(error, failure->message + QStringLiteral(": ") + failure->informativeText +
                               QStringLiteral(" (") + options.OutputPath + QLatin1Char(')'));
    return true;
}

// Qt's import passes over the photos whose names are not UTF-8; they follow
// the folder's other photos.
void importFolder(const BatchCommand &command, const OutputOptions &options, const QString &path,
                  ImageList &list)
{
    if (!holdsRawBytes(path))
        list.ImportImagesFromFolder(path, command.recursive, command.extensions);
    const QString excluded = command.recursive ? options.OutputPath : QString();
    for (const QString &photo :
         photosWithUndecodableNames(path, command.recursive, command.extensions, excluded))
        list.AddImage(photo);
}

// A photo or folder of the command line or a list file. A missing photo is
// named and fails in its turn, as a listed one does; the others are still
// written.
void addInput(const BatchCommand &command, const OutputOptions &options, const QString &path,
              ImageList &list, QStringList &missing)
{
    if (isFolderAt(path)) {
        importFolder(command, options, path, list);
        return;
    }
    struct stat link {};
    if (!pathExists(path) && ::lstat(bytesOfPath(path).constData(), &link) != 0)
        missing.append(path);
    list.AddImage(path);
}

bool fillList(const BatchCommand &command, const OutputOptions &options, BatchSetup &setup,
              QString *error)
{
    ImageList &list = setup.list;
    QStringList &missing = setup.missingInputs;
    QStringList &missingListed = setup.missingListed;
    // Outputs of an earlier run inside an input folder are no photos.
    if (command.recursive)
        list.setExcludedFolder(options.OutputPath);
    // QDir joins the names as text; QFileInfo would lose the bytes of a name
    // that is not UTF-8.
    for (const QString &input : command.inputs)
        addInput(command, options, QDir::cleanPath(QDir::current().absoluteFilePath(input)), list,
                 missing);
    if (!command.filesFrom.isEmpty()) {
        QStringList listed;
        if (!readPathList(command.filesFrom, command.nullSeparated, &listed, error))
            return false;
        // A listed photo that is missing keeps its place and fails in its
        // turn: every shard must see the same list, whenever it starts.
        for (const QString &path : std::as_const(listed))
            addInput(command, options, path, list, missingListed);
    }
    if (list.excludedFolderMet())
        setup.notes << QStringLiteral("The output folder %1 is inside an input folder; its files "
                                      "were left out of the photos.")
                           .arg(visiblePath(options.OutputPath));
    if (list.isEmpty()) {
        QStringList sources = command.inputs;
        if (!command.filesFrom.isEmpty())
            sources << command.filesFrom;
        return fail(error, QStringLiteral("No photos found in %1 (extensions %2).")
                               .arg(sources.join(QStringLiteral(", ")), command.extensions));
    }
    return true;
}

// With ten photos and a shard that holds three of them, seven rows are unchecked and
// otherShardPhotos goes from 0 to 7. The list was tested for emptiness as a whole, so a shard that
// gets no photo passes here.
bool selectShard(const BatchCommand &command, BatchSetup &setup, QString *error)
{
    if (command.shard.isEmpty())
        return true;
    const ShardParse parsed = parseShard(command.shard, command.shardCount, processEnvironment());
    if (!parsed.shard)
        return fail(error, parsed.error);
    setup.shard = parsed.shard;
    for (int row = 0; row < setup.list.size(); ++row) {
        if (!parsed.shard->contains(row)) {
            setup.list.setChecked(row, false);
            ++setup.otherShardPhotos;
        }
    }
    return true;
}

bool checkRunShape(const BatchCommand &command, const BatchSetup &setup, QString *error)
{
    const OutputOptions &options = setup.options;
    if (options.combinesIntoOnePdf() && setup.shard && setup.shard->count > 1)
        return fail(error, QStringLiteral("A combined PDF cannot be split into shards: each "
                                          "shard would write a PDF of its own pages. Run it "
                                          "without --shard, or write one PDF per photo."));
    if (options.combinesIntoOnePdf() && command.skipExisting)
        return fail(error, QStringLiteral("--skip-existing does not apply to a combined PDF, "
                                          "which is written whole at the end of the run."));
    return true;
}

// Image watermarks are drawn from the logo as it is now, even when its file
// is edited or replaced while the run goes on.
void readLogosOnce(const QList<Watermark> &watermarks)
{
    for (const Watermark &watermark : watermarks) {
        if (watermark.Type == WatermarkTypeImage)
            LogoLoader::keepLogoOf(watermark);
    }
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
    // The output folder first: the import leaves it out.
    if (!loadOutputOptions(command, setup.options, &setup.failedToPrepareOutput, error))
        return false;
    if (!fillList(command, setup.options, setup, error))
        return false;
    if (!selectShard(command, setup, error))
        return false;
    if (!checkRunShape(command, setup, error))
        return false;
    readLogosOnce(setup.watermarks.watermarks);
    return true;
}
