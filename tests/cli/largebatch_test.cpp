// orlisk-batch on lists, in shards and resumed, run as a cluster would run it.
#include "document/copyrightfile.h"
#include "document/watermarkdocument.h"
#include "document/watermarksettingswriter.h"
#include "macros/macropreferences.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include "../batch/batchtestsupport.h"

#include <sys/stat.h>

namespace {

// Each test gets its own fixture object, so the temporary folder, the photos and the lists in it
// are fresh every time. Tests fill the folder with makePhotos() and writeFile(), start
// orlisk-batch through run(), and judge it by its exit status, its messages, and what filesOf()
// and reportLines() read back from disk.
class LargeBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        program = orliskBatchProgram();
        // The test executable is built together with orlisk-batch; a
        // missing program is a broken build, not a reason to pass.
        ASSERT_TRUE(QFileInfo(program).isExecutable())
            << "orlisk-batch is not built: " << qPrintable(program);
        // Checked before the path is used, because the input folder is built from it. A fatal
        // failure in SetUp makes GoogleTest skip the test body, so the tests need not check the
        // folder again.
        ASSERT_TRUE(dir.isValid());
        in = dir.path() + QStringLiteral("/in");
        QDir().mkpath(in);
    }

    // Waits for the program and checks only that it finished. The exit status is left to the
    // caller, since several tests expect a refusal or a failed photo and not 0.
    ProgramRun run(const QStringList &arguments, const QByteArray &input = QByteArray(),
                   const QMap<QString, QString> &environment = {},
                   const QString &workingFolder = QString())
    {
        const ProgramRun result = runProgram(program, arguments, input, environment, workingFolder);
        EXPECT_TRUE(result.finished);
        return result;
    }

    // `count` photos named p00.jpg, p01.jpg... in the input folder, cycling
    // through a few fixtures so that neighbours differ.
    QStringList makePhotos(int count)
    {
        // Four sources taken by i % 4: p00 and p04 are the same picture, while p00 and p01 never
        // are. Two neighbours swapped by mistake therefore show up as different output bytes.
        const char *sources[] = {"landscape_1.jpg", "landscape_5.jpg", "DSCN0010.jpg",
                                 "landscape_3.jpg"};
        QStringList names;
        for (int i = 0; i < count; ++i) {
            // Two digits with a leading zero, so 7 gives p07.jpg. Up to 100 photos this keeps the
            // order of names equal to the order of numbers.
            const QString name = QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            // QFile::copy does not overwrite, so a second makePhotos() call in the same test would
            // fail here. The names handed back have no folder, ready to be written into a list
            // that lies beside the photos.
            EXPECT_TRUE(QFile::copy(photoFixture(sources[i % 4]), in + QLatin1Char('/') + name));
            names << name;
        }
        return names;
    }

    // Takes a full path and returns it, so that a call can stand directly inside an argument list.
    // The file is closed when the function returns, hence complete on disk before a program is
    // started on it.
    QString writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A setting whose text shows the photo's auto number and name, so that a
    // photo numbered by its place in its shard instead of the whole list
    // gives other pixels.
    QString numberingSetting()
    {
        WatermarkDocument document;
        Watermark text = Watermark::newTextWatermark();
        // The number starts at 5 and grows by 10, so the fourth photo of the list shows 35.
        // Numbered as the second photo of its shard it would show 15, and its pixels would differ
        // from those of the single run.
        text.Text = QStringLiteral("No. <<AUTO:##5+10>> <<IMGNAME>>");
        text.FontSize = 40;
        text.Position = PositionCenter;
        document.watermarks.append(text);
        return writeFile(dir.path() + QStringLiteral("/numbering.ors"),
                         writeWatermarkSettings(document));
    }

    // Reads a folder into a map from file name to content. QMap keeps its keys sorted, so the key
    // lists of two folders can be compared directly. Hidden files are not listed and so not part
    // of the comparison.
    static QMap<QString, QByteArray> filesOf(const QString &folder)
    {
        QMap<QString, QByteArray> files;
        for (const QString &name : QDir(folder).entryList(QDir::Files)) {
            QFile file(folder + QLatin1Char('/') + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files.insert(name, file.readAll());
        }
        return files;
    }

    // The photo lines of a report; each run's closing summary line is left out.
    static QList<QJsonObject> reportLines(const QString &path)
    {
        QFile file(path);
        QList<QJsonObject> lines;
        // A report that does not exist yet counts as one without lines. The resume test relies on
        // this when it polls the report of a run that has only just started.
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        // The newline that ends the last line leaves an empty piece after the split, which is
        // skipped below.
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.isEmpty())
                continue;
            // A line that is not valid JSON becomes an empty object. It has no "record" field, so
            // it stays in the list and then fails the callers' checks on "status" instead of
            // vanishing quietly.
            const QJsonObject object = QJsonDocument::fromJson(line).object();
            if (!object.contains(QStringLiteral("record")))
                lines << object;
        }
        return lines;
    }

    QString program;
    // Owns everything the test writes: the folder is deleted with all its content when the fixture
    // object is destroyed.
    QTemporaryDir dir;
    QString in;
};

// The names that the rename pattern n-[###] gives to `count` photos, counted from 1: n-001.png,
// n-002.png and so on. The padding keeps them in sorted order, so the result compares directly
// with a directory listing.
QStringList outputNames(int count, const QString &extension = QStringLiteral("png"))
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("n-%1.").arg(i, 3, 10, QLatin1Char('0')) + extension;
    return names;
}

} // namespace

TEST_F(LargeBatch, ShardsRunByGnuParallelGiveTheFilesOfOneRun)
{
    const QString parallel = QStandardPaths::findExecutable(QStringLiteral("parallel"));
    if (parallel.isEmpty())
        GTEST_SKIP() << "GNU Parallel is not installed";
    // Seven photos do not divide evenly by three: shard 1 gets places 1, 4 and 7, shard 2 gets 2
    // and 5, shard 3 gets 3 and 6. An error in the handling of the remainder would lose or repeat
    // a photo.
    const QStringList names = makePhotos(7);
    writeFile(in + QStringLiteral("/photos.txt"), names.join(QLatin1Char('\n')).toUtf8() + '\n');
    // Shared by the single run and the shards, so that the two differ only in output folder, shard
    // and report. Any difference between the files then comes from the sharding.
    const QStringList common = {QStringLiteral("-s"),           numberingSetting(),
                                QStringLiteral("--files-from"), in + QStringLiteral("/photos.txt"),
                                QStringLiteral("--rename"),     QStringLiteral("n-[###]"),
                                QStringLiteral("-f"),           QStringLiteral("png"),
                                QStringLiteral("-j"),           QStringLiteral("1")};
    const QString single = dir.path() + QStringLiteral("/single");
    const ProgramRun one = run(QStringList{QStringLiteral("-o"), single} + common);
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    // The single run went through the same numbers. Resetting the stored one to -1 makes sure that
    // the value checked at the end was put there by a shard; value_or(-1) there treats an unset
    // number the same way.
    MacroPreferences::SetLastAutoNumber(-1);

    // The recipe of the README: one shard per slot, all into one folder.
    const QString sharded = dir.path() + QStringLiteral("/sharded");
    QProcess shards;
    // GNU Parallel puts each value after ":::" in place of {}, so the second job runs with --shard
    // 2/3 and writes report-2.jsonl. Each shard has a report of its own, while all of them share
    // one output folder.
    shards.start(parallel, QStringList{QStringLiteral("--will-cite"), QStringLiteral("-j"),
                                       QStringLiteral("3"), program, QStringLiteral("--shard"),
                                       QStringLiteral("{}/3"), QStringLiteral("--report"),
                                       dir.path() + QStringLiteral("/report-{}.jsonl"),
                                       QStringLiteral("-o"), sharded} +
                               common +
                               QStringList{QStringLiteral(":::"), QStringLiteral("1"),
                                           QStringLiteral("2"), QStringLiteral("3")});
    ASSERT_TRUE(shards.waitForFinished(120000));
    // GNU Parallel returns the number of failed jobs, so 0 means that all three shards succeeded.
    ASSERT_EQ(shards.exitCode(), 0) << shards.readAllStandardError().toStdString();

    const QMap<QString, QByteArray> expected = filesOf(single);
    EXPECT_EQ(expected.keys(), outputNames(7));
    const QMap<QString, QByteArray> got = filesOf(sharded);
    EXPECT_EQ(got.keys(), expected.keys());
    // Compared with == inside EXPECT_TRUE, so a mismatch prints the file's name and not two whole
    // images. A name absent from the sharded folder yields empty bytes and fails as well.
    for (const QString &name : expected.keys())
        EXPECT_TRUE(got.value(name) == expected.value(name)) << name.toStdString();

    // Each shard reported its own photos, by their place in the whole list.
    QMap<int, QString> positions;
    for (int shard = 1; shard <= 3; ++shard) {
        for (const QJsonObject &line :
             reportLines(dir.path() + QStringLiteral("/report-%1.jsonl").arg(shard))) {
            // Positions count from 1 over the whole list. Position 5 gives (5 - 1) % 3 = 1, which
            // is shard 2 once shards too are counted from 1.
            const int position = line.value(QStringLiteral("position")).toInt();
            EXPECT_EQ((position - 1) % 3, shard - 1) << position;
            EXPECT_EQ(line.value(QStringLiteral("status")).toString(), QStringLiteral("written"));
            // Keyed by position, so the map has seven entries only if every place of the list was
            // reported by some shard.
            positions.insert(position, line.value(QStringLiteral("output")).toString());
        }
    }
    ASSERT_EQ(positions.size(), 7);
    // The seventh photo is the third one of shard 1, yet its output is n-007: file names also
    // count over the whole list. Its auto number is 5 + 6 * 10 = 65, the value expected below.
    EXPECT_EQ(positions.value(7), sharded + QStringLiteral("/n-007.png"));
    // The shard that had the list's last photo stored its auto number.
    EXPECT_EQ(MacroPreferences::LastAutoNumber().value_or(-1), 65);
}

// The three ways to hand over a list: a file with one name per line, a file with names ended by
// zero bytes, and standard input. The outputs carry place and original name, so both order and
// reading of the names are checked.
TEST_F(LargeBatch, ListsByLineByNulAndOnStandardInput)
{
    QDir().mkpath(in + QStringLiteral("/sub"));
    QFile::copy(photoFixture("landscape_1.jpg"), in + QStringLiteral("/b.jpg"));
    // A newline is legal in a file name. Only the list with zero bytes can name this photo; a list
    // read by lines splits it in two.
    QFile::copy(photoFixture("landscape_5.jpg"), in + QStringLiteral("/sub/odd\nname.jpg"));
    QFile::copy(photoFixture("Nikon_D70.jpg"), in + QStringLiteral("/a b.jpg"));
    struct Case {
        const char *label;
        QByteArray list;
        bool nul;
        bool standardInput;
        QStringList outputs;
    };
    // The blank line in the first list takes no number, so the photo after it is still 2. The
    // second list needs its length spelled out, 16 + 1 + 5 + 1 = 23 bytes, because a plain literal
    // would be cut at its first zero byte.
    const Case cases[] = {
        // Relative paths are taken from the list's folder, in list order.
        {"lines",
         "b.jpg\n\na b.jpg\n",
         false,
         false,
         {QStringLiteral("1-b.png"), QStringLiteral("2-a b.png")}},
        {"nul",
         QByteArray("sub/odd\nname.jpg\0b.jpg\0", 23),
         true,
         false,
         {QStringLiteral("1-odd\nname.png"), QStringLiteral("2-b.png")}},
        // From standard input they are taken from the working folder.
        {"stdin", "a b.jpg\nsub/odd\nname.jpg\n", false, true, {QStringLiteral("1-a b.png")}},
    };
    for (const Case &c : cases) {
        const QString out = dir.path() + QStringLiteral("/out-") + QLatin1String(c.label);
        // [#] becomes the photo's place and [O] its original name without extension, as in "2-a
        // b.png". --files-from stands last because its value, a path or "-", is appended below.
        QStringList arguments = {QStringLiteral("-o"),          out,
                                 QStringLiteral("-f"),          QStringLiteral("png"),
                                 QStringLiteral("--rename"),    QStringLiteral("[#]-[O]"),
                                 QStringLiteral("--files-from")};
        if (c.standardInput) {
            arguments << QStringLiteral("-");
        } else {
            const QString listFolder = in;
            arguments << writeFile(listFolder + QStringLiteral("/list-") + QLatin1String(c.label),
                                   c.list);
        }
        if (c.nul)
            arguments << QStringLiteral("--null");
        // The program runs inside the input folder, which is what makes the relative names from
        // standard input resolve.
        const ProgramRun result = run(arguments, c.standardInput ? c.list : QByteArray(), {}, in);
        QStringList outputs = QDir(out).entryList(QDir::Files);
        if (c.standardInput) {
            // "sub/odd" and "name.jpg" are two lines naming missing photos:
            // they keep their places and fail.
            EXPECT_EQ(result.exitCode, 1) << c.label;
            EXPECT_TRUE(result.err.contains(in + QStringLiteral("/sub/odd:"))) << c.label;
        } else {
            EXPECT_EQ(result.exitCode, 0) << c.label << result.err.toStdString();
        }
        // Both lists are sorted with the same comparison, since the order of a directory listing
        // need not be the one QString's operator< gives.
        std::sort(outputs.begin(), outputs.end());
        QStringList expected = c.outputs;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(outputs, expected) << c.label;
    }
}

TEST_F(LargeBatch, TheShardComesFromTheClustersVariables)
{
    const QStringList names = makePhotos(7);
    const QString list =
        writeFile(in + QStringLiteral("/photos.txt"), names.join(QLatin1Char('\n')).toUtf8());
    // One cluster's way of naming a shard: the variables set for the program, the arguments needed
    // besides them, and the outputs that shard must write.
    struct Case {
        const char *label;
        QMap<QString, QString> environment;
        QStringList extra;
        QStringList outputs;
    };
    // Job index 1 counts from 0, so it is the second of three shards and gets photos 2 and 5; the
    // number of shards comes from --shard-count. The array task supplies its count itself: task 2
    // with minimum 0 is the third shard, with photos 3 and 6.
    const Case cases[] = {
        {"kubernetes",
         {{QStringLiteral("JOB_COMPLETION_INDEX"), QStringLiteral("1")}},
         {QStringLiteral("--shard-count"), QStringLiteral("3")},
         {QStringLiteral("n-002.png"), QStringLiteral("n-005.png")}},
        {"slurm",
         {{QStringLiteral("SLURM_ARRAY_TASK_ID"), QStringLiteral("2")},
          {QStringLiteral("SLURM_ARRAY_TASK_MIN"), QStringLiteral("0")},
          {QStringLiteral("SLURM_ARRAY_TASK_MAX"), QStringLiteral("2")},
          {QStringLiteral("SLURM_ARRAY_TASK_COUNT"), QStringLiteral("3")}},
         {},
         {QStringLiteral("n-003.png"), QStringLiteral("n-006.png")}},
    };
    for (const Case &c : cases) {
        const QString out = dir.path() + QStringLiteral("/out-") + QLatin1String(c.label);
        const ProgramRun result =
            run(QStringList{QStringLiteral("-o"), out, QStringLiteral("-f"), QStringLiteral("png"),
                            QStringLiteral("--rename"), QStringLiteral("n-[###]"),
                            QStringLiteral("--files-from"), list, QStringLiteral("--shard"),
                            QStringLiteral("env")} +
                    c.extra,
                {}, c.environment);
        EXPECT_EQ(result.exitCode, 0) << c.label << result.err.toStdString();
        // The whole folder is compared, so a photo of another shard would show here as much as one
        // left out.
        EXPECT_EQ(QDir(out).entryList(QDir::Files), c.outputs) << c.label;
        EXPECT_TRUE(result.err.isEmpty() || !result.err.contains(QStringLiteral("failed")));
    }
}

// Kills a run in its middle, notes which outputs exist, starts the same command again, and then
// checks that the old files were left alone, the rest were added, and pixels, metadata and report
// are complete.
TEST_F(LargeBatch, ResumedAfterKillNothingIsMissingRewrittenOrTruncated)
{
    const QString identify = QStringLiteral("/usr/bin/identify");
    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (!QFileInfo(identify).isExecutable() || exiftool.isEmpty())
        GTEST_SKIP() << "ImageMagick's identify or exiftool is missing";
    constexpr int kPhotos = 40;
    // Every output must carry the record, including those the kill caught
    // between their pixels and their metadata.
    CopyRightMetaData record;
    record.CopyrightText = QStringLiteral("Resumed Studio");
    const QString copyright = dir.path() + QStringLiteral("/Copyright.xml");
    ASSERT_TRUE(saveCopyrightFile(copyright, record));
    const QStringList names = makePhotos(kPhotos);
    const QString list =
        writeFile(in + QStringLiteral("/photos.txt"), names.join(QLatin1Char('\n')).toUtf8());
    const QString out = dir.path() + QStringLiteral("/out");
    const QString report = dir.path() + QStringLiteral("/report.jsonl");
    // Used unchanged for both runs, as a restarted job would do. --skip-existing has nothing to
    // skip in the first run, because the output folder is still empty.
    const QStringList arguments = {QStringLiteral("-o"),
                                   out,
                                   QStringLiteral("-f"),
                                   QStringLiteral("jpg"),
                                   QStringLiteral("--copyright"),
                                   copyright,
                                   QStringLiteral("--rename"),
                                   QStringLiteral("n-[###]"),
                                   QStringLiteral("--files-from"),
                                   list,
                                   QStringLiteral("-j"),
                                   QStringLiteral("2"),
                                   QStringLiteral("--report"),
                                   report,
                                   QStringLiteral("--skip-existing")};

    // Started by hand and not through run(), which comes back only after the program has ended.
    // The wait for five report lines below gives up after 600 * 50 ms = 30 seconds.
    QProcess first;
    first.start(program, arguments);
    ASSERT_TRUE(first.waitForStarted());
    // Killed once a few photos are done, with more in flight.
    for (int wait = 0; wait < 600 && reportLines(report).size() < 5; ++wait)
        QThread::msleep(50);
    first.kill(); // SIGKILL: nothing is finished or cleaned up
    // Once the process is gone nothing writes to the folder any more, so the listing below is
    // stable and the exit status can be read.
    ASSERT_TRUE(first.waitForFinished());
    ASSERT_EQ(first.exitStatus(), QProcess::CrashExit) << "the run ended before it was killed";

    // Identifies a file as it was before the second run. Replacing it by a rename changes the
    // inode, writing into it changes the time of modification, so the two together reveal either
    // way of rewriting.
    struct Kept {
        ino_t inode;
        timespec modified;
    };
    QMap<QString, Kept> before;
    // Lists visible files only, which are the finished outputs. The listing after the second run
    // includes hidden ones, to show that unfinished leftovers are gone.
    for (const QString &name : QDir(out).entryList(QDir::Files)) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(out + QLatin1Char('/') + name).constData(), &info), 0);
        before.insert(name, Kept{info.st_ino, info.st_mtim});
    }
    // The five photos seen in the report must be there, and at least one of the forty must still
    // be open. Otherwise the second run would have nothing to skip or nothing to do.
    ASSERT_GE(before.size(), 5);
    ASSERT_LT(before.size(), kPhotos);

    const ProgramRun resumed = run(arguments);
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.toStdString();
    // Exactly the outputs: what the killed run left under private names is gone.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden),
              outputNames(kPhotos, QStringLiteral("jpg")));
    for (auto it = before.begin(); it != before.end(); ++it) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(out + QLatin1Char('/') + it.key()).constData(), &info),
                  0);
        EXPECT_EQ(info.st_ino, it->inode) << it.key().toStdString();
        EXPECT_EQ(info.st_mtim.tv_sec, it->modified.tv_sec) << it.key().toStdString();
        // The nanoseconds matter, as a file rewritten within the same second would pass the check
        // on whole seconds.
        EXPECT_EQ(info.st_mtim.tv_nsec, it->modified.tv_nsec) << it.key().toStdString();
    }
    // Every file decodes whole with a second decoder.
    QProcess check;
    check.setWorkingDirectory(out);
    // ImageMagick reports some damage, such as a JPEG that ends early, only as a warning.
    // -regard-warnings turns that into a failing exit status. The format prints one line per
    // image, which is counted below.
    check.start(identify, QStringList{QStringLiteral("-regard-warnings"), QStringLiteral("-format"),
                                      QStringLiteral("%f %wx%h\\n")} +
                              outputNames(kPhotos, QStringLiteral("jpg")));
    ASSERT_TRUE(check.waitForFinished(120000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLocal8Bit(check.readAllStandardOutput()).count(QLatin1Char('\n')),
              kPhotos);

    QProcess tags;
    tags.setWorkingDirectory(out);
    // Asks for the bare tag values of all files in one call. The expected text is counted, not the
    // lines, so headings between the files do not matter.
    tags.start(exiftool, QStringList{QStringLiteral("-s3"), QStringLiteral("-Copyright")} +
                             outputNames(kPhotos, QStringLiteral("jpg")));
    ASSERT_TRUE(tags.waitForFinished(120000));
    EXPECT_EQ(
        QString::fromUtf8(tags.readAllStandardOutput()).count(QStringLiteral("Resumed Studio")),
        kPhotos);

    // The report holds both runs: the second skipped what the first wrote. A photo whose
    // output was renamed into place just before the kill may lack the first run's line,
    // so every photo is either written in some run or skipped by the second.
    int skipped = 0;
    QSet<int> accounted;
    for (const QJsonObject &line : reportLines(report)) {
        const QString status = line.value(QStringLiteral("status")).toString();
        if (status == QStringLiteral("skipped"))
            ++skipped;
        else
            EXPECT_EQ(status, QStringLiteral("written"));
        accounted.insert(line.value(QStringLiteral("position")).toInt());
    }
    // Each file found after the kill must be skipped exactly once, and the positions of written
    // and skipped photos together must cover the whole list.
    EXPECT_EQ(skipped, before.size());
    EXPECT_EQ(accounted.size(), kPhotos);
}

// Turns a.jpg into a.png in the same folder, then gives a.png as input with that folder as output.
// The existing file must be recognised as the source and reported as failed, not skipped as work
// already done.
TEST_F(LargeBatch, SkipExistingNeverTakesAPhotoOfTheListForItsOutput)
{
    const QString photo = in + QStringLiteral("/a.png");
    QFile::copy(photoFixture("landscape_1.jpg"), in + QStringLiteral("/a.jpg"));
    ASSERT_EQ(run({QStringLiteral("-o"), in, QStringLiteral("-f"), QStringLiteral("png"),
                   in + QStringLiteral("/a.jpg")})
                  .exitCode,
              0);
    QFile source(photo);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    // The same QFile is opened again after the second run, and opening one that is still open
    // fails.
    source.close();
    // a.png is now both an input and, unrenamed, its own output.
    const ProgramRun result =
        run({QStringLiteral("-o"), in, QStringLiteral("--skip-existing"),
             QStringLiteral("--report"), dir.path() + QStringLiteral("/r"), photo});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("would replace a photo of the list")))
        << result.err.toStdString();
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    EXPECT_TRUE(source.readAll() == bytes);
    const QList<QJsonObject> lines = reportLines(dir.path() + QStringLiteral("/r"));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].value(QStringLiteral("status")).toString(), QStringLiteral("failed"));
}

TEST_F(LargeBatch, RefusedCombinations)
{
    const QString photo = photoFixture("Nikon_D70.jpg");
    const QString out = dir.path() + QStringLiteral("/out");
    struct Case {
        QStringList arguments;
        const char *message;
    };
    const Case cases[] = {
        {{QStringLiteral("--shard"), QStringLiteral("4/3"), photo}, "shard 4 of 3 does not exist"},
        {{QStringLiteral("--shard"), QStringLiteral("env"), photo}, "neither JOB_COMPLETION_INDEX"},
        {{QStringLiteral("--null"), photo}, "--null goes with --files-from"},
        {{QStringLiteral("--files-from"), dir.path() + QStringLiteral("/none.txt")},
         "Cannot read the photo list"},
        {{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--combine-pdf"),
          QStringLiteral("--shard"), QStringLiteral("1/2"), photo},
         "A combined PDF cannot be split into shards"},
        {{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--combine-pdf"),
          QStringLiteral("--skip-existing"), photo},
         "--skip-existing does not apply to a combined PDF"},
    };
    // Status 2 stands for a command that can never work as given. The report case after the loop
    // expects 3, for a run that may succeed when tried again.
    for (const Case &c : cases) {
        const ProgramRun result = run(QStringList{QStringLiteral("-o"), out} + c.arguments);
        EXPECT_EQ(result.exitCode, 2) << c.message;
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
    }
    // A report that cannot be written may be mended by a retry (a volume
    // not mounted yet): not bad usage.
    const ProgramRun report = run({QStringLiteral("-o"), out, QStringLiteral("--report"),
                                   dir.path() + QStringLiteral("/no/r.jsonl"), photo});
    EXPECT_EQ(report.exitCode, 3);
    EXPECT_TRUE(report.err.contains(QStringLiteral("Cannot write the report")))
        << report.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/Nikon_D70.jpg")));
}
