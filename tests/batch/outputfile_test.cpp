/*
 * Makes image and PDF writes fail in controlled ways, then lists the folder to see what they left
 * there. A process-wide file size limit gives a failure that must not be blamed on the storage; a
 * small mounted file system, filled or made read-only, gives one that must. The hook that
 * writeImageFile calls with its temporary path lets a test inspect or break the state between
 * writing the data and taking the final name. The last test covers the sweep that removes
 * temporaries of processes that have ended.
 */
#include "batch/combinedpdfwriter.h"
#include "batch/imageencoder.h"
#include "batch/outputfile.h"
#include "batchtestsupport.h"
#include "smalldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Files may not grow beyond `bytes` while it lives: writes past the limit fail
// with EFBIG, as a full disk fails them with ENOSPC, without needing a mount.
class FileSizeLimit {
public:
    // Instances affect the whole process, so keep their scope down to the call under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Ignored before the limit is lowered: the default action of SIGXFSZ ends the process,
        // while an ignored signal lets the write return an error.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        // Only the soft limit changes. An unprivileged process may raise that again up to the hard
        // limit, which is what the destructor relies on.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// Noise compresses badly, so every format needs well over the limit.
QImage noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // The fixed seed gives the same pixels on each run.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 holds one 32-bit word per pixel with 0xff in the top byte, so only the
        // lower 24 bits are random.
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | (random.generate() & 0xffffffu);
    }
    return image;
}

// Hidden is needed to see the temporaries, whose names begin with a dot. The list comes back
// sorted by name, and folders are not in it.
QStringList everything(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A program that cannot start, crashes or runs for more than a minute counts as false, just like a
// file it rejects.
bool identifies(const QString &file)
{
    QProcess identify;
    identify.start(QStringLiteral("/usr/bin/identify"), {file});
    return identify.waitForFinished(60000) && identify.exitStatus() == QProcess::NormalExit &&
           identify.exitCode() == 0;
}

} // namespace

TEST(OutputFile, AWriteTheSystemRefusesFailsWithItsReasonAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Uncompressed, 400 x 300 pixels of 3 bytes make 360000 bytes, against a limit of 20000.
    const QImage image = noise(400, 300);
    for (const char *format : {"jpg", "png", "tif", "bmp", "gif", "pdf"}) {
        const QString path = dir.filePath(QStringLiteral("photo.") + QLatin1String(format));
        QString error;
        bool written = true;
        // Starts at the value the test rejects, so a call that never sets it is caught.
        bool storage = true;
        {
            // The block lifts the limit before the expectations run, whose own messages may be
            // going to a file.
            const FileSizeLimit limit(20000);
            written =
                writeImageFile(image, path, QLatin1String(format), 90, 72, &error, {}, &storage);
        }
        EXPECT_FALSE(written) << format;
        // A limit on this process's files, not a failure of the disk.
        EXPECT_FALSE(storage) << format;
        EXPECT_TRUE(error.contains(QStringLiteral("File too large")))
            << format << ": " << error.toStdString();
        // All formats share the folder, so a leftover from one would also show in the rounds after
        // it.
        EXPECT_EQ(everything(dir.path()), QStringList()) << format;
    }
}

TEST(OutputFile, ACombinedPdfTheSystemRefusesFailsWithItsReasonAndLeavesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QImage page = noise(800, 600);
    // Declared outside the block below, so the folder is listed while the writer still exists and
    // its destructor cannot have tidied up yet.
    CombinedPdfWriter writer(dir.path());
    QString error;
    {
        const FileSizeLimit limit(100000);
        // The limit may be hit at a page or only in finish, so the return values are not checked
        // and both calls share `error`.
        for (int i = 0; i < 4; ++i)
            writer.addPage(page, &error);
        writer.finish(&error);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
    EXPECT_EQ(everything(dir.path()), QStringList());
}

TEST(OutputFile, AStorageThatFailsIsToldFromAFileThatDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Full and ReadOnly are in place before the call. ReadOnlyBeforeCommit strikes from the hook,
    // once the image is written under its temporary name.
    enum class Fault { Full, ReadOnly, ReadOnlyBeforeCommit };
    struct Case {
        const char *what;
        Fault fault;
        const char *reason;
    };
    const Case cases[] = {
        {"full", Fault::Full, "No space left on device"},
        {"read-only", Fault::ReadOnly, "Read-only file system"},
        {"read-only once written", Fault::ReadOnlyBeforeCommit, "Read-only file system"},
    };
    for (const Case &c : cases) {
        // Each case mounts its own disk, as a filled or read-only one would carry over into the
        // next.
        const SmallDisk disk(dir.filePath(QLatin1String(c.what)), QStringLiteral("256k"));
        if (!disk.mounted()) {
            GTEST_SKIP() << "a small file system cannot be mounted here";
        }
        if (c.fault == Fault::Full)
            disk.fill();
        if (c.fault == Fault::ReadOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        }
        const QString path = disk.path() + QStringLiteral("/photo.png");
        QString error;
        bool storage = false;
        const bool written = writeImageFile(
            noise(64, 48), path, QStringLiteral("png"), 90, 72, &error,
            [&](const QString &) {
                if (c.fault == Fault::ReadOnlyBeforeCommit) {
                    EXPECT_TRUE(disk.makeReadOnly());
                }
            },
            &storage);
        EXPECT_FALSE(written) << c.what;
        EXPECT_TRUE(storage) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason)))
            << c.what << ": " << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << c.what;
    }
}

TEST(OutputFile, TheStorageIsAskedForRoomOnlyWhenItHasNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char *what;
        bool fill;
        bool readOnly;
        bool refuses;
    };
    const Case cases[] = {
        {"room", false, false, false},
        {"full", true, false, true},
        {"read-only", false, true, true},
    };
    for (const Case &c : cases) {
        const SmallDisk disk(dir.filePath(QLatin1String(c.what)), QStringLiteral("256k"));
        if (!disk.mounted()) {
            GTEST_SKIP() << "a small file system cannot be mounted here";
        }
        if (c.fill)
            disk.fill();
        if (c.readOnly) {
            ASSERT_TRUE(disk.makeReadOnly());
        }
        // An empty 256k disk has room for 100000 bytes, so the fault alone decides the answer.
        EXPECT_EQ(storageRefuses(disk.path(), 100000), c.refuses) << c.what;
        // The probe leaves nothing behind.
        EXPECT_EQ(everything(disk.path()).filter(QStringLiteral(".orlisk-")), QStringList())
            << c.what;
    }
    // What the disk cannot hold at all is refused too.
    const SmallDisk disk(dir.filePath(QStringLiteral("small")), QStringLiteral("256k"));
    // 1 << 20 is 1 MiB, more than the whole 256k disk, which is neither filled nor read-only here.
    EXPECT_TRUE(storageRefuses(disk.path(), 1 << 20));
}

TEST(OutputFile, TheFinalNameOnlyEverHoldsAFinishedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    // Something already stands at the final name, so the hook can tell whether it is replaced too
    // early.
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier run's output");
    earlier.close();

    // Set by the hook. If it stayed empty, the checks inside the hook would never have run.
    QString seen;
    QString error;
    ASSERT_TRUE(writeImageFile(
        noise(64, 48), path, QStringLiteral("jpg"), 90, 72, &error,
        [&](const QString &temporaryPath) {
            seen = temporaryPath;
            // Complete under its private name, beside the final one, which
            // still holds what was there.
            EXPECT_EQ(QFileInfo(temporaryPath).absolutePath(), QFileInfo(path).absolutePath());
            EXPECT_TRUE(QFileInfo(temporaryPath).fileName().startsWith(QStringLiteral(".orlisk-")));
            EXPECT_TRUE(temporaryPath.endsWith(QStringLiteral(".jpg")));
            EXPECT_TRUE(identifies(temporaryPath));
            QFile old(path);
            EXPECT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("an earlier run's output"));
        }))
        << error.toStdString();
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_TRUE(identifies(path));
    EXPECT_EQ(everything(dir.path()), QStringList{QStringLiteral("photo.jpg")});
}

TEST(OutputFile, SweepRemovesWhatProcessesThatAreGoneLeftAndNothingElse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A child that exits at once supplies a process ID that was real and is free again. It has to
    // be reaped by waitpid first, because a zombie still holds its ID.
    const pid_t child = fork();
    // _exit skips the exit handlers and stream buffers inherited from the test runner.
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const QString gone = QString::number(child) + QLatin1Char('.') + machineTag();
    // The parent's ID belongs to a running process other than this one.
    const QString alive = QString::number(getppid()) + QLatin1Char('.') + machineTag();
    // The same process ID on another machine sharing the folder says nothing
    // about that machine's process.
    const QString elsewhere = QString::number(child) + QStringLiteral(".0badcafe");
    // Only the first two carry the ID of an ended process together with this machine's tag. The
    // others have a running process, no process ID, no prefix, another machine's tag, and an ID
    // without a tag.
    const QStringList names = {
        QStringLiteral(".orlisk-%1-abc-a.jpg").arg(gone),
        QStringLiteral(".orlisk-%1-abc-a.jpg_exiftool_tmp").arg(gone),
        QStringLiteral(".orlisk-%1-def-b.jpg").arg(alive),
        QStringLiteral(".orlisk-notapid-c.jpg"),
        QStringLiteral("d.jpg"),
        QStringLiteral(".orlisk-%1-ghi-e.jpg").arg(elsewhere),
        QStringLiteral(".orlisk-%1-jkl-f.jpg").arg(QString::number(child)),
    };
    for (const QString &name : names) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    sweepAbandonedOutputs(dir.path());
    QStringList kept = {names[2], names[3], names[4], names[5], names[6]};
    kept.sort();
    EXPECT_EQ(everything(dir.path()), kept);
}
