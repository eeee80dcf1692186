// Runs the orlisk-batch program itself, as a user would.
#include "document/copyrightfile.h"
#include "document/outputsettingsfile.h"
#include "document/settingslibrary.h"
#include "document/watermarksettingswriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "../batch/batchtestsupport.h"

#include <csignal>

namespace {

// Gives each test a fresh temporary folder with one unreadable photo in it and the path of an
// output folder. Most tests go through run(), which waits for the end; those that interrupt, kill
// or overlap runs start a QProcess of their own.
class OrliskBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = orliskBatchProgram();
        // The test executable is built together with orlisk-batch; a
        // missing program is a broken build, not a reason to pass.
        ASSERT_TRUE(QFileInfo(program).isExecutable())
            << "orlisk-batch is not built: " << qPrintable(program);
        ASSERT_TRUE(dir.isValid());
        // Only a path: the program has to create the folder. Tests that need a file in it
        // beforehand make it themselves.
        out = dir.path() + QStringLiteral("/out");
        broken = dir.path() + QStringLiteral("/broken.jpg");
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Text under a .jpg name: found as a photo, but failing when it is decoded. The file is
        // closed at the end of SetUp, before a test can start the program.
        file.write("not a photo at all");
    }

    ProgramRun run(const QStringList &arguments)
    {
        const ProgramRun result = runProgram(program, arguments);
        EXPECT_TRUE(result.finished);
        return result;
    }

    // Takes a name inside the temporary folder and returns the full path. An existing file of that
    // name is overwritten, which lets a loop reuse one name for its settings.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.path() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A folder of `count` links to `photo`, p000.jpg, p001.jpg...: a batch
    // long enough to be stopped or raced in its middle.
    QString folderOf(const QString &photo, int count)
    {
        // The folder's name is fixed and QFile::link does not replace an existing link, so a test
        // can call this only once. Links cost hardly any space or time, however large the photo
        // is.
        const QString folder = dir.path() + QStringLiteral("/many");
        QDir().mkpath(folder);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(QFile::link(
                photo, folder + QStringLiteral("/p%1.jpg").arg(i, 3, 10, QLatin1Char('0'))));
        return folder;
    }

    QString program;
    QTemporaryDir dir;
    QString out;
    QString broken;
};

} // namespace

// Each case stops the program before it processes a photo: no arguments at all, broken or unknown
// settings files, a folder without photos, an unknown format. The message is a fragment of what
// must appear on standard error.
TEST_F(OrliskBatch, BadUsageAndUnreadableFilesExitWithTwo)
{
    const QString badSetting = writeFile(QStringLiteral("bad.ors"), "<WatermarkList><unclosed");
    const QString badOptions =
        writeFile(QStringLiteral("OutputSettings.xml"), "<OutputSettings><Rename>");
    const QString emptyFolder = dir.path() + QStringLiteral("/empty");
    QDir().mkpath(emptyFolder);
    const QString photo = photoFixture("Nikon_D70.jpg");
    struct Case {
        QStringList arguments;
        QString message;
    };
    const Case cases[] = {
        {{}, QStringLiteral("No output folder")},
        {{QStringLiteral("-s"), badSetting, QStringLiteral("-o"), out, photo},
         QStringLiteral("cannot be read")},
        {{QStringLiteral("-s"), QStringLiteral("Nobody's setting"), QStringLiteral("-o"), out,
          photo},
         QStringLiteral("no readable watermark setting named \"Nobody's setting\"")},
        {{QStringLiteral("--output-settings"), badOptions, QStringLiteral("-o"), out, photo},
         QStringLiteral("output settings file")},
        {{QStringLiteral("--copyright"), dir.path() + QStringLiteral("/none.xml"),
          QStringLiteral("-o"), out, photo},
         QStringLiteral("copyright file")},
        {{QStringLiteral("-o"), out, emptyFolder}, QStringLiteral("No photos found")},
        {{QStringLiteral("-o"), out, QStringLiteral("-f"), QStringLiteral("raw"), photo},
         QStringLiteral("Unknown format")},
    };
    for (const Case &c : cases) {
        const ProgramRun result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(c.message)) << result.err.toStdString();
    }
    // All cases with a valid photo use the same output folder, so one look at the end covers them.
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/Nikon_D70.jpg")));
}

// Every output written over a file already there, one left from an earlier
// run or one an earlier photo of this run wrote under the same name, is
// told on its report line, counted on the run's line and in the summary.
TEST_F(OrliskBatch, TheReportTellsEachOutputThatReplacedAFile)
{
    const QString report = dir.path() + QStringLiteral("/report.jsonl");
    ASSERT_TRUE(QDir().mkpath(out));
    // Plays the file left by an earlier run: old.jpg is in the output folder before the program
    // starts.
    ASSERT_TRUE(QFile::copy(photoFixture("Nikon_D70.jpg"), out + QStringLiteral("/old.jpg")));
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/a")));
    ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/b")));
    const QString sources[] = {dir.path() + QStringLiteral("/a/twin.jpg"), // replaced by b/twin.jpg
                               dir.path() + QStringLiteral("/b/twin.jpg"),
                               dir.path() + QStringLiteral("/old.jpg"),
                               dir.path() + QStringLiteral("/new.jpg")};
    for (const QString &source : sources)
        ASSERT_TRUE(QFile::copy(photoFixture("Nikon_D70.jpg"), source));
    // --quiet does not silence the closing summary, which is checked next. Four photos give three
    // files, twin.jpg, old.jpg and new.jpg, because the two twins share one name.
    const ProgramRun result = run(QStringList{QStringLiteral("-o"), out, QStringLiteral("--report"),
                                              report, QStringLiteral("--quiet")} +
                                  QStringList(std::begin(sources), std::end(sources)));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(
        QStringLiteral("4 photos, 3 files written, 1 replaced by a later photo of the same name.")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(
        QStringLiteral("1 file(s) that were in the output folder before the run were replaced.")))
        << result.out.toStdString();

    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Trimming drops the final newline, so the split gives exactly five lines: one per photo in
    // the order of the arguments, then the line for the run.
    QList<QByteArray> lines = file.readAll().trimmed().split('\n');
    ASSERT_EQ(lines.size(), 5);
    // The first twin finds its name free and the second replaces it; old.jpg replaces the file put
    // there beforehand; new.jpg replaces nothing. The run's line counts both kinds together, 1 + 1
    // = 2, where the summary lists them apart.
    const bool replaced[] = {false, true, true, false};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject photo = QJsonDocument::fromJson(lines[i]).object();
        EXPECT_EQ(photo.value(QStringLiteral("source")).toString(), sources[i]);
        // Compared as a JSON value and not with toBool(), so the field has to be present and
        // boolean even when it is false.
        EXPECT_EQ(photo.value(QStringLiteral("replaced")), QJsonValue(replaced[i]))
            << lines[i].toStdString();
    }
    EXPECT_EQ(QJsonDocument::fromJson(lines[4]).object().value(QStringLiteral("replaced")),
              QJsonValue(2))
        << lines[4].toStdString();
}

// Statuses a retry policy acts on: 1 for bad photos at the end of a run that
// went through, 0 when they are within --max-failures, 3 when the run could
// not get going for a reason a retry may mend.
TEST_F(OrliskBatch, AMissingPhotoIsNamedTheOthersWrittenAndTheStatusTellsBadPhotosFromABrokenRun)
{
    const QString photo = photoFixture("Nikon_D70.jpg");
    const QString missing = dir.path() + QStringLiteral("/gone.jpg");
    const QString report = dir.path() + QStringLiteral("/report.jsonl");
    // The missing photo comes first, so the good one is written only if the run carries on after
    // the failure.
    ProgramRun result =
        run({QStringLiteral("-o"), out, QStringLiteral("--report"), report, missing, photo});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("No such photo or folder: ") + missing))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("no longer exists")))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("1 written, 1 failed")))
        << result.out.toStdString();
    // Loads the output instead of just looking for it: a null image would mean a file that cannot
    // be decoded.
    EXPECT_FALSE(QImage(out + QStringLiteral("/Nikon_D70.jpg")).isNull());
    QFile lines(report);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QByteArray text = lines.readAll();
    // On the command line a name could be a photo or a folder, and the message there says so. The
    // report has a photo's entry and says just "No such photo".
    EXPECT_TRUE(text.contains("\"error\":\"No such photo: ")) << text.toStdString();

    // A listed photo that never existed is not one that "no longer exists".
    const QString list = writeFile(QStringLiteral("list.txt"), QFile::encodeName(missing));
    result = run({QStringLiteral("-o"), out, QStringLiteral("--files-from"), list});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("No such photo: ") + missing))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("no longer exists")))
        << result.err.toStdString();

    // One failure is within the limit of 1 and gives status 0. The next run has two, the missing
    // and the broken photo, which is over the limit and gives 1.
    result = run({QStringLiteral("-o"), out, QStringLiteral("--max-failures"), QStringLiteral("1"),
                  missing, photo});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    result = run({QStringLiteral("-o"), out, QStringLiteral("--max-failures"), QStringLiteral("1"),
                  missing, broken, photo});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();

    // An output folder under a file: the system's reason, and a retry status.
    result = run({QStringLiteral("-o"), photo + QStringLiteral("/out"), photo});
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot be written: Not a directory")))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("not accessible"))) << result.err.toStdString();
}

TEST_F(OrliskBatch, APhotoGoesThroughAPipeWithItsMetadata)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString piped = dir.path() + QStringLiteral("/piped.jpg");
    // With sh -c, the first argument after the script is $0: here the program, then the photo as
    // $1 and the result as $2. Passing the paths as arguments spares them any quoting inside the
    // script, and exec makes the exit status the program's own.
    const QString script =
        QStringLiteral("exec \"$0\" --resize longest:400 - -o - < \"$1\" > \"$2\"");
    const ProgramRun result =
        runProgram(QStringLiteral("/bin/sh"),
                   {QStringLiteral("-c"), script, program, photoFixture("Nikon_D70.jpg"), piped});
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The summary leaves standard output to the photo.
    EXPECT_TRUE(result.err.contains(QStringLiteral("1 written, 0 failed")))
        << result.err.toStdString();
    const QImage image(piped);
    ASSERT_FALSE(image.isNull());
    // The longest side is limited, so the larger of width and height must be 400 whichever way the
    // photo is turned.
    EXPECT_EQ(std::max(image.width(), image.height()), 400);
    QProcess read;
    read.start(exiftool, {QStringLiteral("-s3"), QStringLiteral("-Model"), piped});
    ASSERT_TRUE(read.waitForFinished(30000));
    EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()).trimmed(),
              QStringLiteral("NIKON D70"));

    // -o - takes one photo only.
    const ProgramRun two = run({QStringLiteral("-o"), QStringLiteral("-"),
                                photoFixture("Nikon_D70.jpg"), photoFixture("landscape_1.jpg")});
    // Two images in one stream could not be told apart. The refusal must come before anything is
    // written, so standard output stays empty.
    EXPECT_EQ(two.exitCode, 2);
    EXPECT_TRUE(two.out.isEmpty());
}

// On a terminal (script(1) gives one) the bar shows the rate and the time
// left; a dumb terminal gets no escape sequences.
TEST_F(OrliskBatch, TheProgressBarTellsTheRateAndADumbTerminalGetsNoEscapes)
{
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "script(1) is not installed";
    // The command is run by a shell, so each path stands in single quotes. Giving arg() all values
    // at once also keeps a percent sign in one path from being taken for a place holder.
    const QString command =
        QStringLiteral("'%1' -o '%2' '%3' '%4'")
            .arg(program, out, photoFixture("Nikon_D70.jpg"), photoFixture("landscape_1.jpg"));
    for (const char *term : {"dumb", "xterm"}) {
        // script runs the command on a terminal of its own. -q drops its banner, -e passes on the
        // command's exit status, and the copy of the session goes to /dev/null.
        const ProgramRun result =
            runProgram(script, {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")}, {},
                       {{QStringLiteral("TERM"), QString::fromLatin1(term)}});
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << term;
        // The text ends at "0:0" and leaves the last digit open, because the time shown changes
        // from run to run.
        EXPECT_TRUE(result.out.contains(QStringLiteral("photos/s, 0:0")))
            << result.out.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral(" elapsed"))) << term;
        // Checks both directions: the escape character must be absent on the dumb terminal and
        // present on xterm.
        EXPECT_EQ(result.out.contains(QLatin1Char('\033')), qstrcmp(term, "dumb") != 0) << term;
    }
}

TEST_F(OrliskBatch, TheReportEndsWithASummaryLineThatSaysWhichRunItWas)
{
    const QString report = dir.path() + QStringLiteral("/report.jsonl");
    // Shard 1 of 2 takes places 1 and 3 of the three photos, a good one and the broken one. That
    // is where the one written, the one failed and the exit status 1 below come from.
    const QStringList arguments = {QStringLiteral("-o"),
                                   out,
                                   QStringLiteral("--report"),
                                   report,
                                   QStringLiteral("--shard"),
                                   QStringLiteral("1/2"),
                                   photoFixture("Nikon_D70.jpg"),
                                   photoFixture("landscape_1.jpg"),
                                   broken};
    EXPECT_EQ(run(arguments).exitCode, 1);
    // The same command again with the same report: the second run must add to the file, so two run
    // lines are expected.
    EXPECT_EQ(run(arguments).exitCode, 1);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QJsonObject> runs;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        // Photo lines have no "record" field, and the empty piece after the last newline parses to
        // an empty object, so both drop out here.
        if (object.value(QStringLiteral("record")).toString() == QStringLiteral("run"))
            runs << object;
    }
    ASSERT_EQ(runs.size(), 2);
    for (const QJsonObject &summary : runs) {
        EXPECT_EQ(summary.value(QStringLiteral("shard")).toString(), QStringLiteral("1/2"));
        EXPECT_EQ(summary.value(QStringLiteral("host")).toString(), QSysInfo::machineHostName());
        EXPECT_EQ(summary.value(QStringLiteral("written")).toInt(), 1);
        EXPECT_EQ(summary.value(QStringLiteral("failed")).toInt(), 1);
        EXPECT_EQ(summary.value(QStringLiteral("exitStatus")).toInt(), 1);
        EXPECT_EQ(summary.value(QStringLiteral("outcome")).toString(), QStringLiteral("completed"));
        // A missing or malformed time gives an invalid QDateTime, which is ruled out before the
        // two are compared.
        const QDateTime started = QDateTime::fromString(
            summary.value(QStringLiteral("started")).toString(), Qt::ISODateWithMs);
        const QDateTime ended = QDateTime::fromString(
            summary.value(QStringLiteral("ended")).toString(), Qt::ISODateWithMs);
        ASSERT_TRUE(started.isValid() && ended.isValid());
        EXPECT_LE(started, ended);
        EXPECT_GE(summary.value(QStringLiteral("seconds")).toDouble(), 0.0);
    }
    // Shard, host and counts are equal in both runs; only the run's own identifier tells their
    // lines apart in a shared report.
    EXPECT_NE(runs.at(0).value(QStringLiteral("run")).toString(),
              runs.at(1).value(QStringLiteral("run")).toString());
}

TEST_F(OrliskBatch, FailedPhotosAreListedAndTheExitStatusIsOne)
{
    // The unreadable photos stand after good ones and in between, so the two outputs show that a
    // failure neither stops the run nor affects its neighbours.
    const ProgramRun result =
        run({QStringLiteral("-o"), out, QStringLiteral("-f"), QStringLiteral("png"),
             photoFixture("Nikon_D70.jpg"), broken, photoFixture("landscape_1.jpg"),
             QStringLiteral(ORLISK_FIXTURES_DIR "/batch/huge-header.png")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("failed: ") + broken + QStringLiteral(": ")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("huge-header.png: ")))
        << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("2 written, 2 failed")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("Output folder: ") + out));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/Nikon_D70.png")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/landscape_1.png")));
}

TEST_F(OrliskBatch, KeepingJpegDataIsCountedAndEachReasonAgainstItNamedOnce)
{
    // The two ordinary JPEG photos can keep their data; the CMYK JPEG and the TIFF cannot, each
    // for a different reason. The number in brackets after a reason counts the photos it applies
    // to.
    const ProgramRun result = run({QStringLiteral("-o"), out, QStringLiteral("--lossless-jpeg"),
                                   photoFixture("Nikon_D70.jpg"), photoFixture("landscape_6.jpg"),
                                   photoFixture("cmyk-profile.jpg"), photoFixture("Arbitro.tiff")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(
        QStringLiteral("2 photos kept their original JPEG data outside the watermarks. 2 were "
                       "written as usual, because it is a CMYK JPEG (1); the output is not JPEG "
                       "(1).")))
        << result.out.toStdString();
}

TEST_F(OrliskBatch, NamedSettingAndOutputSettingsFileWithOverridingFlags)
{
    WatermarkDocument document;
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("<<IMGNAME>>");
    document.watermarks.append(text);
    QString error;
    // Stored in the user's settings library, where the program, a separate process, has to find it
    // by its name alone.
    ASSERT_TRUE(SettingsLibrary::user().save(QStringLiteral("Cli Test"), document, &error))
        << error.toStdString();
    // Removed beforehand, so that finding this setting at the end proves that the run stored it.
    SettingsLibrary::user().remove(QStringLiteral("Last Watermark"));

    OutputSettings settings;
    // The file says png but the command line says jpg. Outputs named x-01.jpg show that the flag
    // wins for the format while the rename pattern from the file still applies.
    settings.OutputFormat = QStringLiteral("png");
    settings.Rename = true;
    settings.RenameFormat = QStringLiteral("x-[##]");
    const QString settingsFile = dir.path() + QStringLiteral("/options.xml");
    ASSERT_TRUE(saveOutputSettingsFile(settingsFile, settings));

    const QString photos = dir.path() + QStringLiteral("/in");
    QDir().mkpath(photos + QStringLiteral("/deeper"));
    QFile::copy(photoFixture("Nikon_D70.jpg"), photos + QStringLiteral("/a.jpg"));
    // In a subfolder and with its extension in capitals: it is found only if -r descends and the
    // extension is matched without regard to case.
    QFile::copy(photoFixture("landscape_1.jpg"), photos + QStringLiteral("/deeper/b.JPG"));
    const ProgramRun result =
        run({QStringLiteral("-s"), QStringLiteral("Cli Test"), QStringLiteral("--output-settings"),
             settingsFile, QStringLiteral("-o"), out, QStringLiteral("--format"),
             QStringLiteral("jpg"), QStringLiteral("-r"), photos});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              (QStringList{QStringLiteral("x-01.jpg"), QStringLiteral("x-02.jpg")}));
    EXPECT_TRUE(SettingsLibrary::user().exists(QStringLiteral("Last Watermark")));
}

TEST_F(OrliskBatch, CopyrightFileArrivesByteForByte)
{
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    CopyRightMetaData record;
    // A leading dash, two spaces in a row, quotes and a comma: each could be changed or misread if
    // the text were handed on carelessly, for instance as a command line option.
    record.CopyrightText = QStringLiteral("-Jane  \"JD\" Doe, 2026");
    record.Creator = QStringLiteral("Jane Doe");
    const QString file = dir.path() + QStringLiteral("/Copyright.xml");
    ASSERT_TRUE(saveCopyrightFile(file, record)); // saved disabled: the flag enables it
    const ProgramRun result = run({QStringLiteral("--copyright"), file,
                                   QStringLiteral("--metadata"), QStringLiteral("copyright"),
                                   QStringLiteral("-o"), out, photoFixture("Nikon_D70.jpg")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QProcess read;
    read.start(exiftool,
               {QStringLiteral("-s3"), QStringLiteral("-Copyright"), QStringLiteral("-Artist"),
                QStringLiteral("-Make"), out + QStringLiteral("/Nikon_D70.jpg")});
    ASSERT_TRUE(read.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(read.readAllStandardOutput()),
              QStringLiteral("-Jane  \"JD\" Doe, 2026\nJane Doe\n"));
}

TEST_F(OrliskBatch, InterruptFinishesThePhotosInFlightAndRemovesTheHalfBuiltPdf)
{
    // 300 pages on a single worker keep the program busy long enough for the signal to arrive
    // while the PDF is unfinished.
    const QString photos = folderOf(
        QStringLiteral(ORLISK_SOURCE_DIR "/resources/samples/photos/canon_hdr_NO.jpg"), 300);
    QProcess process;
    process.start(program, {QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("-f"),
                            QStringLiteral("pdf"), QStringLiteral("--combine-pdf"),
                            QStringLiteral("-o"), out, photos});
    ASSERT_TRUE(process.waitForStarted());
    // waitForReadyRead() watches the current read channel, standard output by default. Without the
    // switch, the loop would wait on a channel where no progress appears.
    process.setReadChannel(QProcess::StandardError);
    // Plain progress lines come one per photo when standard error is no terminal.
    QByteArray err;
    // The text is collected over several reads, as one read may end in the middle of the marker. A
    // program that exits early also ends the loop, so the test cannot hang here.
    while (!err.contains("[1/300]") && process.state() == QProcess::Running) {
        process.waitForReadyRead(10000);
        err += process.readAllStandardError();
    }
    process.terminate(); // SIGTERM, handled like Ctrl-C
    ASSERT_TRUE(process.waitForFinished(60000));
    // A normal exit shows that the program handled the signal and ended by itself. Status 130 is
    // the shell's convention for an interrupt, 128 + 2, and is expected although the signal sent
    // here is SIGTERM.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardOutput())
                    .contains(QStringLiteral("Interrupted")));
    // Hidden files are included, so neither a finished PDF nor a temporary one may remain.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

TEST_F(OrliskBatch, KeptFoldersAndAnOutputFolderNamedOnlyInTheSettingsFile)
{
    const QString in = dir.path() + QStringLiteral("/in/a");
    QDir().mkpath(in + QStringLiteral("/b"));
    QFile::copy(photoFixture("Nikon_D70.jpg"), in + QStringLiteral("/x.jpg"));
    QFile::copy(photoFixture("landscape_1.jpg"), in + QStringLiteral("/b/y.jpg"));
    OutputSettings settings;
    settings.SavePath = out; // no folder reference, as a hand-written file has
    settings.MaintainDirectoryStructure = true;
    const QString settingsFile = dir.path() + QStringLiteral("/options.xml");
    ASSERT_TRUE(saveOutputSettingsFile(settingsFile, settings));

    // No -o is given: the output folder comes from SavePath in the settings file alone.
    const ProgramRun result =
        run({QStringLiteral("--output-settings"), settingsFile, QStringLiteral("-r"), in});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The kept path begins with the name of the folder given on the command line. For /in/a the
    // photo x.jpg lands in a/x.jpg and not directly in the output folder.
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a/x.jpg")));
    EXPECT_TRUE(QFileInfo::exists(out + QStringLiteral("/a/b/y.jpg")));
}

namespace {

// Noise photos compress badly, so a few fill a small disk.
QStringList noisePhotos(const QString &folder, int count)
{
    QDir().mkpath(folder);
    QImage image(900, 700, QImage::Format_RGB32);
    // The fixed seed gives the same pixels, and so about the same file sizes, in every run.
    QRandomGenerator random(3);
    for (int y = 0; y < image.height(); ++y) {
        // Format_RGB32 stores each pixel in 32 bits, so a scan line can be written as an array of
        // quint32. Below, the top byte is set to ff and the other three are random.
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/n%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        // Every file holds the same image. The test that uses them cares about their size and
        // number, not about telling them apart.
        image.save(path, "jpeg", 95);
        paths << path;
    }
    return paths;
}

// Has another program decode the file, pdfinfo for a PDF and ImageMagick's identify for the rest.
// A tool that does not start, does not end within a minute, crashes or reports an error counts as
// a file that cannot be read.
bool readsBack(const QString &file)
{
    QProcess tool;
    if (file.endsWith(QLatin1String(".pdf")))
        tool.start(QStringLiteral("pdfinfo"), {file});
    else
        tool.start(QStringLiteral("/usr/bin/identify"), {file});
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

// Takes the first number from the summary, 2 for "2 written, 2 failed". Without such a line it
// returns -1, which can never equal a number of files, so a comparison with a folder then fails.
int writtenCount(const QString &summary)
{
    static const QRegularExpression written(QStringLiteral("(\\d+) written, \\d+ failed"));
    const QRegularExpressionMatch match = written.match(summary);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// The children of `pid`, as the kernel lists them.
QStringList childrenOf(qint64 pid)
{
    QStringList children;
    // Linux keeps the list of children per thread, under the thread that created them. A child
    // started by a worker would not show up under the main thread, so all threads are visited.
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/children"));
        // A thread may end between the listing and this line. Its file then cannot be opened and
        // it is passed over.
        if (file.open(QIODevice::ReadOnly))
            children
                << QString::fromLatin1(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

} // namespace

// Mounts a file system of 2 MB and writes more than it can hold, once per output kind. Whatever is
// left must be visible, complete files, and their number must match the summary.
TEST_F(OrliskBatch, AFullDiskFailsThePhotosItCutsShortAndLeavesOnlyWholeFiles)
{
    const QString disk = dir.path() + QStringLiteral("/disk");
    QDir().mkpath(disk);
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=2m"), QStringLiteral("tmpfs"), disk});
    // Mounting normally takes administrator rights, so the test is skipped where the command fails
    // or does not exist.
    if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const QStringList photos = noisePhotos(dir.path() + QStringLiteral("/noise"), 8);
    struct Case {
        QStringList options;
        bool combined;
    };
    const Case cases[] = {
        {{QStringLiteral("-f"), QStringLiteral("pdf")}, false},
        {{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--combine-pdf")}, true},
        {{QStringLiteral("-f"), QStringLiteral("jpg")}, false},
        {{QStringLiteral("-f"), QStringLiteral("png")}, false},
    };
    for (const Case &c : cases) {
        // Empties the disk before each case, so that every one starts with the same free space.
        // The mount point itself is in use and stays.
        QDir(disk).removeRecursively();
        QDir().mkpath(disk);
        const ProgramRun result = run(c.options + QStringList{QStringLiteral("-o"), disk} + photos);
        const QString said = result.out + result.err;
        const QString name = c.options.join(QLatin1Char(' '));
        // A full disk is a run that could not finish, not bad photos.
        EXPECT_EQ(result.exitCode, 3) << name.toStdString() << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("No space left on device")))
            << name.toStdString() << said.toStdString();
        // Includes hidden files, because a name starting with a dot is what an unfinished output
        // would have left behind.
        const QStringList left = QDir(disk).entryList(QDir::Files | QDir::Hidden);
        for (const QString &file : left) {
            EXPECT_FALSE(file.startsWith(QLatin1Char('.'))) << file.toStdString();
            EXPECT_TRUE(readsBack(disk + QLatin1Char('/') + file)) << file.toStdString();
        }
        // A combined PDF holds many photos in one file, so only the other cases can compare the
        // number written with the number of files.
        if (!c.combined) {
            EXPECT_EQ(writtenCount(result.out), left.size()) << result.out.toStdString();
        }
    }
    // Unmounted before the temporary folder is deleted, which could not succeed with a file system
    // still mounted in it. The checks since the mount are all EXPECT, which never leave the test
    // early, so this line is reached.
    QProcess::execute(QStringLiteral("umount"), {disk});
}

TEST_F(OrliskBatch, AFailingExifToolIsCountedAndSaid)
{
    const QString fake = writeFile(QStringLiteral("exiftool"),
                                   "#!/bin/sh\necho 'Error: no perl modules' >&2\nexit 3\n");
    QFile::setPermissions(fake, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ProgramRun result = run({QStringLiteral("--exiftool"), fake, QStringLiteral("-o"), out,
                                   photoFixture("Nikon_D70.jpg"), photoFixture("landscape_1.jpg")});
    // No photo failed and both files exist, yet the status is 1: outputs without their metadata do
    // not count as full success.
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("2 written, 0 failed")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("2 written without their metadata")))
        << result.out.toStdString();
    // The cause, not a time-out or an unknown error.
    EXPECT_TRUE(result.err.contains(QStringLiteral(
        "Written without its metadata: ExifTool ended with exit status 3: Error: no perl modules")))
        << result.err.toStdString();
    EXPECT_TRUE(readsBack(out + QStringLiteral("/Nikon_D70.jpg")));
}

TEST_F(OrliskBatch, AKilledRunLeavesNoProcessesAndOnlyFinishedOutputs)
{
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString photos = folderOf(photoFixture("DSCN0010.jpg"), 30);
    QProcess process;
    // At 300 percent the photo, 640 pixels wide, becomes 1920 pixels wide. The extra work per
    // photo keeps the run going until the kill.
    process.start(program, {QStringLiteral("--resize"), QStringLiteral("percent:300"),
                            QStringLiteral("-o"), out, photos});
    ASSERT_TRUE(process.waitForStarted());
    QStringList children;
    // Polls for at most 600 * 25 ms = 15 seconds until two outputs exist. The children are listed
    // anew in each round, so the list kept is the one from shortly before the kill.
    for (int wait = 0; wait < 600 && QDir(out).entryList(QDir::Files).size() < 2; ++wait) {
        children = childrenOf(process.processId()); // ExifTool starts before any output
        QThread::msleep(25);
    }
    // Without a child process noted, the checks for processes left behind would pass without
    // testing anything.
    ASSERT_FALSE(children.isEmpty());
    ::kill(pid_t(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(30000));
    // The children get up to 100 * 50 ms = 5 seconds to notice that the program is gone. A killed
    // program cannot stop them itself, so they have to end on their own.
    for (int wait = 0; wait < 100; ++wait) {
        bool anyLeft = false;
        for (const QString &child : std::as_const(children))
            anyLeft = anyLeft || QFileInfo::exists(QStringLiteral("/proc/") + child);
        if (!anyLeft)
            break;
        QThread::msleep(50);
    }
    for (const QString &child : std::as_const(children))
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + child)) << child.toStdString();
    // Every output under its final name carries its metadata.
    const QStringList finished = QDir(out).entryList(QDir::Files);
    // Makes sure that the loop over the finished files has something to check.
    EXPECT_FALSE(finished.isEmpty());
    for (const QString &file : finished)
        EXPECT_EQ(exifTag(out + QLatin1Char('/') + file, QStringLiteral("Make")),
                  QStringLiteral("NIKON"))
            << file.toStdString();
    // The next run into the folder clears what the killed one left.
    const ProgramRun next = run({QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-o"),
                                 out, photoFixture("Nikon_D70.jpg")});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    // The finished photos of the killed run rightly stay in the folder, so the listing is narrowed
    // to names that begin with a dot.
    EXPECT_EQ(QDir(out)
                  .entryList(QDir::Files | QDir::Hidden)
                  .filter(QRegularExpression(QStringLiteral("^\\."))),
              QStringList());
}

TEST_F(OrliskBatch, AfterAnInterruptTheSummaryCountsTheFilesThatExist)
{
    // With four workers, several photos are in progress when the signal comes. Those finished
    // after it must be counted too, or the summary and the folder disagree.
    const QString photos = folderOf(
        QStringLiteral(ORLISK_SOURCE_DIR "/resources/samples/photos/canon_hdr_NO.jpg"), 200);
    QProcess process;
    process.start(program, {QStringLiteral("-j"), QStringLiteral("4"), QStringLiteral("-f"),
                            QStringLiteral("png"), QStringLiteral("-o"), out, photos});
    ASSERT_TRUE(process.waitForStarted());
    process.setReadChannel(QProcess::StandardError);
    QByteArray err;
    // Waits for the third photo, so that there is something to count while nearly all of the work
    // is still ahead.
    while (!err.contains("[3/200]") && process.state() == QProcess::Running) {
        process.waitForReadyRead(10000);
        err += process.readAllStandardError();
    }
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 130);
    const QString summary = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Compares the program's own count with the files on disk. If the summary is absent,
    // writtenCount() gives -1 and the check fails.
    EXPECT_EQ(writtenCount(summary), QDir(out).entryList(QDir::Files).size())
        << summary.toStdString();
}

// Three runs with one setting: with its logo, without it, and without it but with
// --allow-missing-logo. The first keeps the output's bytes, so that the last can show that the
// logo really made a difference.
TEST_F(OrliskBatch, ALogoIsReadBesideItsSettingOrTheRunStops)
{
    const QString settings = dir.path() + QStringLiteral("/settings");
    QDir().mkpath(settings);
    QImage red(80, 80, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(settings + QStringLiteral("/logo.png")));
    WatermarkDocument document;
    Watermark logo(WatermarkTypeImage);
    logo.ImagePath = QStringLiteral("logo.png"); // relative to the setting's folder
    logo.ResizeWidth = 0.3f;
    logo.Transparency = 1.0f;
    document.watermarks.append(logo);
    const QString setting = settings + QStringLiteral("/logo.ors");
    QFile file(setting);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeWatermarkSettings(document));
    file.close();
    const QString photo = photoFixture("Nikon_D70.jpg");
    const QString output = out + QStringLiteral("/Nikon_D70.png");

    // Run from another working folder: the logo is still found and drawn.
    ProgramRun result = run({QStringLiteral("-s"), setting, QStringLiteral("-f"),
                             QStringLiteral("png"), QStringLiteral("-o"), out, photo});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QFile drawn(output);
    ASSERT_TRUE(drawn.open(QIODevice::ReadOnly));
    const QByteArray withLogo = drawn.readAll();
    drawn.close();

    // The output is deleted along with the logo, since otherwise the file of the first run would
    // hide whether the refused run wrote one.
    QFile::remove(settings + QStringLiteral("/logo.png"));
    QFile::remove(output);
    result = run({QStringLiteral("-s"), setting, QStringLiteral("-f"), QStringLiteral("png"),
                  QStringLiteral("-o"), out, photo});
    EXPECT_EQ(result.exitCode, 2);
    // The message must give the full path in the setting's folder, although the setting itself
    // holds only "logo.png".
    EXPECT_TRUE(result.err.contains(settings + QStringLiteral("/logo.png")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("--allow-missing-logo")));
    EXPECT_FALSE(QFileInfo::exists(output));

    result = run({QStringLiteral("--allow-missing-logo"), QStringLiteral("-s"), setting,
                  QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-o"), out, photo});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("cannot be read"))) << result.err.toStdString();
    QFile plain(output);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    // Same photo, same setting, same format: different bytes mean that the logo was drawn in the
    // first run and left out in this one.
    EXPECT_NE(plain.readAll(), withLogo);
}

TEST_F(OrliskBatch, CollidingNamesAndContradictingOptionsAreSaidBeforeTheRun)
{
    const QString photos = dir.path() + QStringLiteral("/in");
    QDir().mkpath(photos);
    QFile::copy(photoFixture("Nikon_D70.jpg"), photos + QStringLiteral("/a.jpg"));
    // Shares its base name with a.jpg. With png as output format both become a.png, which is the
    // collision that has to be announced.
    QImage(40, 30, QImage::Format_RGB32).save(photos + QStringLiteral("/a.png"));
    QFile::copy(photoFixture("landscape_1.jpg"), photos + QStringLiteral("/b.jpg"));
    CopyRightMetaData record;
    record.Creator = QStringLiteral("Jane Doe");
    const QString copyright = dir.path() + QStringLiteral("/Copyright.xml");
    ASSERT_TRUE(saveCopyrightFile(copyright, record));
    const ProgramRun result =
        run({QStringLiteral("--metadata"), QStringLiteral("none"), QStringLiteral("--copyright"),
             copyright, QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-o"), out,
             photos + QStringLiteral("/a.jpg"), photos + QStringLiteral("/a.png"),
             photos + QStringLiteral("/b.jpg")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(photos + QStringLiteral("/a.jpg, ") + photos +
                                    QStringLiteral("/a.png -> ") + out + QStringLiteral("/a.png")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("copyright record is not written")))
        << result.err.toStdString();
    // Three photos make two files, a.png and b.png, because the second photo's output replaces the
    // first one's.
    EXPECT_TRUE(result.out.contains(
        QStringLiteral("3 photos, 2 files written, 1 replaced by a later photo of the same name")))
        << result.out.toStdString();
    EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 2);
}

TEST_F(OrliskBatch, TwoRunsIntoOneFolderLeaveEachFileWholeFromOneOfThem)
{
    if (exiftoolPath().isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    const QString photos = folderOf(photoFixture("DSCN0010.jpg"), 12);
    // Each run marks its pixels by its JPEG quality and its metadata by its
    // creator, so a file mixing the two runs shows.
    struct Side {
        QString creator;
        QString quality;
        QProcess process;
    };
    // QProcess cannot be copied, so the two sides are created in place and filled in afterwards.
    Side sides[2];
    sides[0].creator = QStringLiteral("Alpha");
    sides[0].quality = QStringLiteral("40");
    sides[1].creator = QStringLiteral("Beta");
    sides[1].quality = QStringLiteral("95");
    // Starts both runs without waiting. Waiting inside this loop would run them one after the
    // other, and they would never meet in the folder.
    for (Side &side : sides) {
        CopyRightMetaData record;
        record.Creator = side.creator;
        const QString file = dir.path() + QLatin1Char('/') + side.creator + QStringLiteral(".xml");
        ASSERT_TRUE(saveCopyrightFile(file, record));
        side.process.start(program, {QStringLiteral("--copyright"), file, QStringLiteral("-q"),
                                     side.quality, QStringLiteral("-o"), out, photos});
    }
    for (Side &side : sides) {
        ASSERT_TRUE(side.process.waitForFinished(120000));
        EXPECT_EQ(side.process.exitCode(), 0) << side.process.readAllStandardError().toStdString();
    }
    // Hidden files are counted as well, so a temporary file left by either run would raise the
    // number above 12.
    const QStringList files = QDir(out).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(files.size(), 12) << files.join(QLatin1Char(' ')).toStdString();
    for (const QString &name : files) {
        const QString file = out + QLatin1Char('/') + name;
        QProcess identify;
        // %Q prints the JPEG quality that ImageMagick finds in the file, which tells which of the
        // two runs wrote the pixels.
        identify.start(QStringLiteral("/usr/bin/identify"),
                       {QStringLiteral("-format"), QStringLiteral("%Q"), file});
        ASSERT_TRUE(identify.waitForFinished(60000));
        const QString quality = QString::fromLatin1(identify.readAllStandardOutput()).trimmed();
        const QString creator = exifTag(file, QStringLiteral("Artist"));
        // Only the two matching pairs are accepted. Alpha at quality 95 would mean pixels from one
        // run with metadata from the other.
        EXPECT_TRUE((creator == QStringLiteral("Alpha") && quality == QStringLiteral("40")) ||
                    (creator == QStringLiteral("Beta") && quality == QStringLiteral("95")))
            << name.toStdString() << ": " << creator.toStdString() << " at quality "
            << quality.toStdString();
    }
}

// The summary names the photo whose QR code is too small to scan; a warning,
// so the exit status stays 0.
TEST_F(OrliskBatch, TheSummaryNamesPhotosWithAQRCodeTooSmallToScan)
{
    const QString photo = photoFixture("DSCN0010.jpg"); // 640 px wide
    // Of 640 pixels, 0.05 is 32 and 0.40 is 256. The first code is expected to be reported, the
    // second not, so the warning is tested both ways.
    for (const float share : {0.05f, 0.40f}) {
        WatermarkDocument document;
        Watermark qr = Watermark::newQRCodeWatermark();
        qr.Text = QStringLiteral("<<IMGNAME>>");
        qr.ResizeWidth = share;
        document.watermarks.append(qr);
        const QString setting =
            writeFile(QStringLiteral("qr.ors"), writeWatermarkSettings(document));
        // Gives each share a folder of its own, out5 and out40, while the settings file is simply
        // overwritten.
        const QString into = out + QString::number(int(share * 100));
        const ProgramRun result =
            run({QStringLiteral("-s"), setting, QStringLiteral("-o"), into, photo});
        EXPECT_EQ(result.exitCode, 0) << share << ": " << result.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(into + QStringLiteral("/DSCN0010.jpg"))) << share;
        // The newlines on either side make this a match of the whole line, so a longer list of
        // names or another count would not pass.
        EXPECT_EQ(result.out.contains(
                      QStringLiteral("\nQR code too small to scan on 1 photo: DSCN0010.jpg\n")),
                  share < 0.1f)
            << share << ": " << result.out.toStdString();
    }
}

TEST_F(OrliskBatch, OptionsOneCombinedPdfCannotFollowAreWarnedAbout)
{
    const QString photos = dir.path() + QStringLiteral("/in/trip");
    QDir().mkpath(photos);
    QFile::copy(photoFixture("Nikon_D70.jpg"), photos + QStringLiteral("/a.jpg"));
    // Two options that name or place single files are combined with one PDF for all photos. The
    // program must say that they have no effect and still finish with status 0.
    const ProgramRun result =
        run({QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--combine-pdf"),
             QStringLiteral("--keep-folders"), QStringLiteral("--rename"), QStringLiteral("n-[#]"),
             QStringLiteral("-o"), out, photos + QStringLiteral("/a.jpg")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Renaming has no effect on one combined PDF")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("--keep-folders has no effect")))
        << result.err.toStdString();
    // The PDF has its default name and lies directly in the output folder: neither the pattern
    // n-[#] nor the folder "trip" left a trace.
    EXPECT_EQ(QDir(out).entryList(QDir::Files),
              QStringList{QStringLiteral("WatermarkedPhotos.pdf")});
}
