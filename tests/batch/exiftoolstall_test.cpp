// An ExifTool that never answers, and runs that are interrupted while
// ExifTool works: nothing waits longer than the work calls for.

#include "batch/exiftoolprocess.h"
#include "batch/exiftooltransfer.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

class ExifToolStall : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Reads its commands and never answers, as a wedged perl would.
        hanging = dir.filePath(QStringLiteral("exiftool"));
        QFile script(hanging);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec sleep 600\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QImage photo(32, 32, QImage::Format_RGB32);
        photo.fill(Qt::gray);
        source = dir.filePath(QStringLiteral("source.jpg"));
        ASSERT_TRUE(photo.save(source));
        destination = dir.filePath(QStringLiteral("destination.jpg"));
        ASSERT_TRUE(photo.save(destination));
    }

    QStringList arguments() const { return {QStringLiteral("-tagsfromfile"), source, destination}; }

    QTemporaryDir dir;
    QString hanging;
    QString source;
    QString destination;
};

// Short enough for a test, long enough for the shell to start.
constexpr ExifToolTimeouts kShort{400, 400, 0};

TEST_F(ExifToolStall, OneTimeoutStopsTheRunsLaterTransfersAtOnce)
{
    ExifToolTransfer transfer(hanging, 2);
    transfer.setTimeouts(kShort);
    transfer.beginRun();
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(transfer.transfer(arguments(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("did not answer"))) << error.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);

    // Every later photo of the run is told at once, with the reason.
    clock.restart();
    for (int i = 0; i < 3; ++i) {
        QString later;
        EXPECT_FALSE(transfer.transfer(arguments(), &later));
        EXPECT_TRUE(later.contains(QStringLiteral("stopped answering"))) << later.toStdString();
    }
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(transfer.failureCount(), 4);

    // The next run tries ExifTool again.
    transfer.beginRun();
    EXPECT_TRUE(transfer.stoppedReason().isEmpty());
}

TEST_F(ExifToolStall, AHangingWarmUpCountsAsTheRunsTimeout)
{
    ExifToolTransfer transfer(hanging, 2);
    transfer.setTimeouts(kShort);
    transfer.beginRun();
    transfer.warmUp(arguments(), 1);
    QElapsedTimer clock;
    clock.start();
    QString error;
    EXPECT_FALSE(transfer.transfer(arguments(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("stopped answering"))) << error.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(ExifToolStall, CancelEndsEveryWaitAtOnce)
{
    // The default timeouts: only the cancel can end these waits soon.
    ExifToolTransfer transfer(hanging, 1);
    transfer.beginRun();
    QString running;
    QString queued;
    bool runningOk = true;
    bool queuedOk = true;
    std::thread first([&] { runningOk = transfer.transfer(arguments(), &running); });
    std::thread second([&] { queuedOk = transfer.transfer(arguments(), &queued); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QElapsedTimer clock;
    clock.start();
    transfer.cancel();
    first.join();
    second.join();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_FALSE(runningOk);
    EXPECT_FALSE(queuedOk);
    EXPECT_TRUE(running.contains(QStringLiteral("interrupted"))) << running.toStdString();
    EXPECT_TRUE(queued.contains(QStringLiteral("interrupted"))) << queued.toStdString();
}

TEST_F(ExifToolStall, TimeoutsGrowWithTheFilesNamed)
{
    ExifToolProcess process(hanging);
    process.setTimeouts({1000, 5000, 100});
    const QString big = dir.filePath(QStringLiteral("big.tif"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(int64_t(300) * 1024 * 1024)); // sparse
    file.close();
    // The small fixtures count for nothing; 300 MB as source or as
    // destination adds 30 s; other arguments are not files of the work.
    EXPECT_EQ(process.timeoutFor(arguments()), 1000);
    EXPECT_EQ(process.timeoutFor({QStringLiteral("-tagsfromfile"), big, destination}), 31000);
    EXPECT_EQ(process.timeoutFor({QStringLiteral("-TagsFromFile"), source, big}), 31000);
    EXPECT_EQ(process.timeoutFor({big, QStringLiteral("-n"), destination}), 1000);
}

} // namespace
