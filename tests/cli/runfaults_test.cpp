// orlisk-batch when its inputs or its surroundings go wrong: an ExifTool that
// hangs, photos that are FIFOs or devices, list files from Windows, a list
// that is missing, an output folder inside the input, a full disk under the
// report, a setting with emptied records.

#include "document/settingslibrary.h"
#include "document/watermarkdocument.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../batch/batchtestsupport.h"
#include "../batch/smalldisk.h"

namespace {

// Shared ground for the fault tests: the program's path, a temporary folder, and helpers that put
// photos, lists and scripts posing as ExifTool into it. GoogleTest builds a new fixture for each
// test, so no test sees the files of another, and the folder goes away with the fixture.
class RunFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip or a failed assertion in SetUp keeps GoogleTest from running the test body, so
        // the tests can take the program and the folder for granted.
        program = orliskBatchProgram();
        if (!QFileInfo(program).isExecutable())
            GTEST_SKIP() << "orlisk-batch is not built";
        ASSERT_TRUE(dir.isValid());
        // Only the name is set here. No test creates this folder, so the program has to make it.
        out = dir.filePath(QStringLiteral("out"));
    }

    // Creates the parent folders as needed, so a name such as "in/a.txt" works at once. The checks
    // are EXPECT because ASSERT returns without a value and cannot stand in a function that
    // returns one. The file is closed when the function returns, so the bytes are on disk before a
    // program is started on the path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // QFile::copy does not overwrite, so each name can be used once in a test. It also carries
    // over the permissions of the fixture, which may be read-only in a source tree; the copy is
    // therefore made writable.
    QString copyPhoto(const char *fixture, const QString &name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFile::copy(photoFixture(fixture), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // An ExifTool that takes its commands and never answers; it notes each
    // argument it was started with in `log`.
    QString hangingExifTool(const QString &log)
    {
        // The arguments are appended one to a line, so a second start adds to the log and does not
        // wipe it. With exec, sleep takes the place of the shell and keeps its process id, so a
        // signal sent to the tool ends the sleep itself and leaves no orphan behind.
        const QString path = writeFile(QStringLiteral("exiftool"),
                                       "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" +
                                           QFile::encodeName(log) + "'\nexec sleep 600\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    QString program;
    QTemporaryDir dir;
    QString out;
};

TEST_F(RunFaults, AnInterruptEndsTheWaitForAHangingExifTool)
{
    const QString log = dir.filePath(QStringLiteral("exiftool.log"));
    const QString tool = hangingExifTool(log);
    QProcess process;
    process.start(program, {QStringLiteral("--exiftool"), tool, QStringLiteral("-o"), out,
                            photoFixture("Nikon_D70.jpg"), photoFixture("landscape_1.jpg")});
    ASSERT_TRUE(process.waitForStarted());
    // Let the photos reach ExifTool, which then sits there.
    QThread::msleep(2500);
    // The clock starts right before the signal, so the limit of 10 s covers the reaction to the
    // interrupt and not the 2.5 s of waiting above. The wait of 20 s is longer than the limit, so
    // a run that ends late still gets its time compared.
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_LT(clock.elapsed(), 10000);
    // 130 is the shell convention for a run ended by an interrupt: 128 plus 2, the number of
    // SIGINT.
    EXPECT_EQ(process.exitCode(), 130);
    // Nothing is left under its final name that claims to have metadata.
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());
    // An empty or absent output folder passes too. Only when a file did get its final name must
    // the messages have said that its metadata is missing.
    for (const QString &name : QDir(out).entryList(QDir::Files))
        EXPECT_TRUE(said.contains(QStringLiteral("without its metadata"))) << name.toStdString();
}

// A run that is killed cleans up nothing, so it must have made nothing of its
// own in the temporary folder that it did not need: a run without pipes
// makes no pipe folder.
TEST_F(RunFaults, ARunWithoutPipesMakesNoPipeFolder)
{
    // Qt and most Unix tools take their temporary folder from TMPDIR. Pointing it at an empty
    // folder of the test's own means that whatever turns up there came from this run.
    const QString temp = dir.filePath(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkpath(temp));
    const QString listing = dir.filePath(QStringLiteral("listing"));
    // The posing ExifTool lists the temporary folder at the moment it starts, which shows what the
    // run has made by then. It finds the folder through the environment it inherits from the
    // program. The sleep afterwards keeps the run busy until the test interrupts it.
    const QString tool = writeFile(QStringLiteral("exiftool"), "#!/bin/sh\nls -a \"$TMPDIR\" >> '" +
                                                                   QFile::encodeName(listing) +
                                                                   "'\nexec sleep 600\n");
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp);
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--exiftool"), tool, QStringLiteral("-o"), out,
                            photoFixture("Nikon_D70.jpg")});
    ASSERT_TRUE(process.waitForStarted());
    // The run is under way once it has started ExifTool.
    QElapsedTimer clock;
    clock.start();
    // The shell creates the listing before ls has written to it, so the loop waits for a size and
    // not just for the file. Even an empty folder gives a size, since ls -a prints "." and "..".
    // After 60 s the loop gives up, and opening the listing below then reports that the tool never
    // started.
    while (!QFileInfo(listing).size() && clock.elapsed() < 60000)
        QThread::msleep(50);
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(20000));
    QFile seen(listing);
    ASSERT_TRUE(seen.open(QIODevice::ReadOnly)) << "ExifTool was never started";
    const QByteArray names = seen.readAll();
    EXPECT_FALSE(names.contains("orlisk-pipe-")) << names.constData();
}

TEST_F(RunFaults, SpecialFilesFailAtOnceAndNeverReachExifTool)
{
    const QString log = dir.filePath(QStringLiteral("exiftool.log"));
    const QString tool = hangingExifTool(log);
    // Opening a named pipe for reading blocks until somebody writes to it, and nobody does here. A
    // read of /dev/zero never comes to an end. Either one would hang a run that opened it like a
    // photo.
    const QString fifo = dir.filePath(QStringLiteral("in/a-pipe.jpg"));
    QDir().mkpath(dir.filePath(QStringLiteral("in")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("in/b-zero.jpg"));
    // QFile::link makes a symbolic link, so the file type has to be judged by what the link points
    // to. The message expected below, which names a character device, shows that it was.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    // Neither the photos' work nor ExifTool's warm-up may open them.
    const ProgramRun result =
        runProgram(program, {QStringLiteral("--exiftool"), tool, QStringLiteral("-o"), out,
                             QStringLiteral("-f"), QStringLiteral("jpg"), fifo, zero});
    ASSERT_TRUE(result.finished);
    // Photos that fail give exit code 1, while the tests below expect 2 for a list that cannot be
    // read and 3 for a run that could not finish.
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("not a regular file (a named pipe)")))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("not a regular file (a character device)")))
        << result.err.toStdString();
    // The log exists only if the tool was started. With no photo fit for it that need not happen,
    // so a missing log is no failure.
    QFile started(log);
    if (started.open(QIODevice::ReadOnly)) {
        const QByteArray arguments = started.readAll();
        EXPECT_FALSE(arguments.contains("a-pipe")) << arguments.toStdString();
        EXPECT_FALSE(arguments.contains("b-zero")) << arguments.toStdString();
    }
}

TEST_F(RunFaults, ListFilesEndLinesAtCrAndSayWhyTheyCannotBeRead)
{
    // The photos only have to exist on disk. The lists name them without a folder, and such names
    // are resolved against the folder of the list, which is why the lists are written into "in" as
    // well.
    const QString a = copyPhoto("Nikon_D70.jpg", QStringLiteral("in/a.jpg"));
    const QString b = copyPhoto("landscape_1.jpg", QStringLiteral("in/b.jpg"));
    const struct {
        const char *name;
        QByteArray bytes;
    } lists[] = {
        {"crlf.txt", "a.jpg\r\nb.jpg\r\n"},
        {"cr.txt", "a.jpg\rb.jpg\r"},
        {"lf.txt", "a.jpg\nb.jpg"},
    };
    for (const auto &list : lists) {
        // Each list has to produce both outputs by itself; files left by the list before would
        // hide a failure. On the first turn there is no folder yet, which does no harm.
        QDir(out).removeRecursively();
        const QString file =
            writeFile(QStringLiteral("in/") + QLatin1String(list.name), list.bytes);
        const ProgramRun result =
            runProgram(program, {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-o"),
                                 out, QStringLiteral("--files-from"), file});
        EXPECT_EQ(result.exitCode, 0) << list.name << result.err.toStdString();
        // QDir sorts by name unless told otherwise, so the order of the expected names is fixed. A
        // list whose CR were taken as part of a name would yield no such pair.
        EXPECT_EQ(QDir(out).entryList(QDir::Files),
                  (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}))
            << list.name;
    }

    // A missing list says what the system said, not "Unknown error".
    const ProgramRun missing =
        runProgram(program, {QStringLiteral("-o"), out, QStringLiteral("--files-from"),
                             dir.filePath(QStringLiteral("no-such-list.txt"))});
    // A list that cannot be read stops the run as a whole, so the code is 2 and not the 1 of
    // single failed photos.
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("No such file or directory")))
        << missing.err.toStdString();
    EXPECT_FALSE(missing.err.contains(QStringLiteral("Unknown error")));

    // A name with a control character in it shows the character.
    const ProgramRun odd =
        runProgram(program, {QStringLiteral("-o"), out, QStringLiteral("--files-from"),
                             writeFile(QStringLiteral("odd.txt"), QByteArray("gone\x1b.jpg\0", 10)),
                             QStringLiteral("--null")});
    // The name holds one escape byte, and the message must show it as the four characters \x1b.
    // The raw byte could start a control sequence in the terminal.
    EXPECT_TRUE(odd.err.contains(QStringLiteral("gone\\x1b.jpg"))) << odd.err.toStdString();
    Q_UNUSED(a);
    Q_UNUSED(b);
}

TEST_F(RunFaults, AnOutputFolderInsideTheInputIsLeftOut)
{
    const QString in = dir.filePath(QStringLiteral("in"));
    copyPhoto("Nikon_D70.jpg", QStringLiteral("in/a.jpg"));
    copyPhoto("landscape_1.jpg", QStringLiteral("in/deeper/b.jpg"));
    const QString inner = in + QStringLiteral("/out");
    // The first run meets an output folder without pictures, the second one that holds the two PNG
    // files of the first. Both must write 2 photos; if the second run took in the earlier outputs,
    // it would find 4.
    for (int runNumber = 0; runNumber < 2; ++runNumber) {
        const ProgramRun result = runProgram(
            program, {QStringLiteral("-r"), QStringLiteral("--keep-folders"), QStringLiteral("-f"),
                      QStringLiteral("png"), QStringLiteral("-o"), inner, in});
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        // Made by the first run's start, holding its outputs in the second.
        EXPECT_TRUE(result.err.contains(QStringLiteral("left out of the photos")))
            << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("2 written"))) << result.out.toStdString();
    }
    // With --keep-folders, a picture picked up from in/out would be written to in/out/out. That
    // this folder does not exist shows that no output was used as input.
    EXPECT_FALSE(QFileInfo::exists(inner + QStringLiteral("/out")));
}

TEST_F(RunFaults, AReportOnAFullDiskHoldsOnlyWholeLines)
{
    const QString disk = dir.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    QProcess mount;
    // Mounting usually needs root, so elsewhere the test is skipped. A tmpfs hands out its space
    // in whole pages, and 12k is three of the usual 4096 bytes.
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                 QStringLiteral("size=12k"), QStringLiteral("tmpfs"), disk});
    if (!mount.waitForFinished(30000) || mount.exitCode() != 0)
        GTEST_SKIP() << "a small file system cannot be mounted here";
    // The report of an earlier run ends 100 bytes short of a page, and the
    // disk is full beyond it: the next line fits only in part.
    const QString report = disk + QStringLiteral("/report.jsonl");
    {
        // The inner block closes the file, which puts its page on the disk before the filler
        // claims the rest.
        QFile earlier(report);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("{\"pad\":\"" + QByteArray(4096 - 100 - 10, 'x') + "\"}\n");
    }
    QFile filler(disk + QStringLiteral("/filler"));
    // Without a buffer each write reaches the file system at once and returns what was really
    // stored. The loop ends at the first write that falls short of 512 bytes or fails, and the
    // disk is then full.
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    while (filler.write(QByteArray(512, 'x')) == 512) {
    }
    filler.close();
    const ProgramRun result =
        runProgram(program, {QStringLiteral("-f"), QStringLiteral("png"), QStringLiteral("-o"), out,
                             QStringLiteral("--report"), report, photoFixture("Nikon_D70.jpg"),
                             photoFixture("landscape_1.jpg"), photoFixture("landscape_2.jpg")});
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // An open file keeps a file system busy, and umount would then refuse. The contents are
    // already in memory, so the checks can follow after the disk is gone.
    file.close();
    QProcess::execute(QStringLiteral("umount"), {disk});
    // A report that cannot be written is a run that could not finish.
    EXPECT_EQ(result.exitCode, 3) << result.err.toStdString();
    // The line of the earlier run must still be there: the report is added to and not started
    // afresh.
    EXPECT_TRUE(bytes.startsWith("{\"pad\":")) << bytes.left(20).toStdString();
    EXPECT_TRUE(bytes.endsWith('\n')) << bytes.right(200).toStdString();
    // Splitting at the last newline leaves an empty piece at the end, which is no JSON and is
    // passed over. Each other piece must parse by itself, so a line cut off by the full disk shows
    // up here.
    for (const QByteArray &line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        QJsonParseError error;
        QJsonDocument::fromJson(line, &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.right(200).toStdString();
    }
}

TEST_F(RunFaults, ExifToolMeetingAFullDiskIsARunThatCouldNotFinish)
{
    const SmallDisk disk(dir.filePath(QStringLiteral("disk")), QStringLiteral("2m"));
    if (!disk.mounted())
        GTEST_SKIP() << "a small file system cannot be mounted here";
    const QString exifTool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exifTool.isEmpty())
        GTEST_SKIP() << "exiftool is not installed";
    // The real ExifTool, whose disk fills up once it is told to write there:
    // its own words say so, in no form this program knows.
    const QByteArray folder = QFile::encodeName(disk.path());
    // The script stands between the program and ExifTool and passes on the command lines it reads.
    // When a line names a path inside the small disk, it first fills the disk from /dev/zero and
    // only then hands the line over, so ExifTool has no room left when it acts on it. The
    // complaint of cat is thrown away, leaving ExifTool's own message as the one to be recognised.
    const QString wrapper =
        writeFile(QStringLiteral("exiftool-on-full-disk"),
                  "#!/bin/sh\nwhile IFS= read -r line; do\n  case $line in *'" + folder +
                      "'/*) cat /dev/zero > '" + folder +
                      "/filler' 2>/dev/null ;; esac\n  printf '%s\\n' \"$line\"\ndone | exec '" +
                      QFile::encodeName(exifTool) + "' \"$@\"\n");
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const ProgramRun result =
        runProgram(program, {QStringLiteral("--exiftool"), wrapper, QStringLiteral("--resize"),
                             QStringLiteral("longest:200"), QStringLiteral("-o"), disk.path(),
                             photoFixture("Nikon_D70.jpg")});
    // The picture itself was written, yet the code is 3: a full disk counts as a run that could
    // not finish, even when it is ExifTool that meets it.
    EXPECT_EQ(result.exitCode, 3) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("1 written without their metadata")))
        << result.out.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Error"))) << result.err.toStdString();
}

TEST_F(RunFaults, AMessageQuotingTheWordsOfAFullDiskIsNoFullDisk)
{
    // A photo the output would replace fails with a message naming the
    // folder, whose name is the system's words for a full disk.
    const QString folder = dir.filePath(QStringLiteral("No space left on device"));
    const QString photo = folder + QStringLiteral("/photo.jpg");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(photoFixture("landscape_1.jpg"), photo));
    const QString report = dir.filePath(QStringLiteral("report.jsonl"));
    const ProgramRun result =
        runProgram(program, {QStringLiteral("-f"), QStringLiteral("jpg"), QStringLiteral("-o"),
                             folder, QStringLiteral("--report"), report, photo});
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray entry = file.readAll();
    // This has to hold first. If the message did not quote the folder name, the exit code below
    // would prove nothing.
    ASSERT_TRUE(entry.contains("No space left on device")) << entry.toStdString();
    // One failed photo gives 1. A search of the message for the words of a full disk would have
    // turned it into 3.
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString() << result.err.toStdString();
}

TEST_F(RunFaults, EmptiedRecordsAreDroppedAsTheDesktopDropsThem)
{
    // Three of the four records have nothing to draw: an empty text, an empty logo path, and one
    // with only a position. The last has a text and is the one that must survive.
    const QString setting = writeFile(QStringLiteral("emptied.ors"),
                                      "<WatermarkList>"
                                      "<Watermark Type=\"1\"><Text></Text></Watermark>"
                                      "<Watermark Type=\"0\"><LogoPath></LogoPath></Watermark>"
                                      "<Watermark><Position>5</Position></Watermark>"
                                      "<Watermark Type=\"1\"><Text>kept</Text></Watermark>"
                                      "</WatermarkList>");
    // The program saves the setting it used under this name, in a library this test process reads
    // as well. Removing the entry first makes sure that what is loaded below comes from this run.
    SettingsLibrary::user().remove(QStringLiteral("Last Watermark"));
    const ProgramRun result = runProgram(
        program, {QStringLiteral("-s"), setting, QStringLiteral("-f"), QStringLiteral("png"),
                  QStringLiteral("-o"), out, photoFixture("Nikon_D70.jpg")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("(no file named)")))
        << result.err.toStdString();
    QString error;
    const auto saved = SettingsLibrary::user().load(QStringLiteral("Last Watermark"), &error);
    ASSERT_TRUE(saved) << error.toStdString();
    ASSERT_EQ(saved->watermarks.size(), 1);
    EXPECT_EQ(saved->watermarks.first().Text, QStringLiteral("kept"));
}

TEST_F(RunFaults, TheSampleSettingsQrCodeIsNotWarnedWhenItScans)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    // A new user's first run: the sample setting on the smallest sample photo.
    const QString samples = QStringLiteral(ORLISK_SOURCE_DIR "/resources/samples");
    // PNG keeps the pixels of the code exactly, while JPEG at quality 75 blurs its edges, so the
    // code has to scan in both.
    for (const char *format : {"png", "jpg"}) {
        QDir(out).removeRecursively();
        const ProgramRun result =
            runProgram(program, {QStringLiteral("-s"), samples + QStringLiteral("/sample.ors"),
                                 QStringLiteral("-f"), QLatin1String(format), QStringLiteral("-q"),
                                 QStringLiteral("75"), QStringLiteral("-o"), out,
                                 samples + QStringLiteral("/photos/Canon_PowerShot_S40.jpg")});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QProcess scan;
        scan.start(zbarimg,
                   {QStringLiteral("--raw"), QStringLiteral("-q"),
                    out + QStringLiteral("/Canon_PowerShot_S40.") + QLatin1String(format)});
        ASSERT_TRUE(scan.waitForFinished(60000));
        // With --raw, zbarimg prints the content of the code without its type in front, so the
        // output starts with the photo's file name. Since the code scans, a warning that it is too
        // small would be wrong.
        EXPECT_TRUE(scan.readAllStandardOutput().startsWith("Canon_PowerShot_S40.jpg (")) << format;
        EXPECT_FALSE(result.out.contains(QStringLiteral("too small to scan")))
            << format << result.out.toStdString();
    }
}

} // namespace
