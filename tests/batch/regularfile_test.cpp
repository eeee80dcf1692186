// Photos that are no regular files: a FIFO would block an open() for ever,
// a device never ends. Each is refused at once with what it is.

#include "batch/photodecoder.h"
#include "batch/photopipeline.h"
#include "batch/regularfile.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Takes each path through the check itself, the decoder, the size query and the whole pipeline.
// The first two and the pipeline must give the same reason.
TEST(RegularFile, SpecialFilesAreRefusedWithoutBlocking)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    // Mode 0600 lets the owner open the pipe, so the refusal has to come from its type and not
    // from missing permissions.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("zero.jpg"));
    // This is a symbolic link to the device. The expected text names the character device, so the
    // check has to look at the link's target.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = dir.filePath(QStringLiteral("folder.jpg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct {
        QString path;
        const char *said;
    } cases[] = {
        {fifo, "is not a regular file (a named pipe)"},
        {zero, "is not a regular file (a character device)"},
        {folder, "is not a regular file (a folder)"},
        {dir.filePath(QStringLiteral("gone.jpg")), "no longer exists"},
    };
    for (const auto &c : cases) {
        const std::string name = c.path.toStdString();
        EXPECT_TRUE(regularFileProblem(c.path).contains(QLatin1String(c.said)))
            << name << regularFileProblem(c.path).toStdString();
        const DecodedPhoto decoded = decodePhoto(c.path);
        EXPECT_TRUE(decoded.image.isNull()) << name;
        EXPECT_TRUE(decoded.error.contains(QLatin1String(c.said))) << name;
        // The size query has no error text to return; an invalid size is its way of refusing.
        EXPECT_FALSE(photoPixelSize(c.path).isValid()) << name;

        PhotoJob job;
        job.sourcePath = c.path;
        job.listCount = 1;
        job.options.OutputPath = dir.filePath(QStringLiteral("out"));
        const PhotoOutcome outcome = processPhoto(job);
        EXPECT_FALSE(outcome.success) << name;
        EXPECT_TRUE(outcome.errorMessage.contains(QLatin1String(c.said)))
            << name << outcome.errorMessage.toStdString();
    }
    // The counterpart: an empty string means no problem, so an ordinary photo must produce one.
    EXPECT_TRUE(regularFileProblem(photoFixture("DSCN0010.jpg")).isEmpty());
}

} // namespace
