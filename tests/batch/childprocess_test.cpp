// Child processes started through QProcess, as ExifTool and the tests' helper
// programs are: their results come back whole, and the thread that started
// one still orders its later hand-offs for ThreadSanitizer (that run fails
// on a report; other builds check the results alone).

#include "batch/rowring.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

TEST(ChildProcess, ExitStatusOutputAndFailureToStartAreReported)
{
    const struct {
        const char *name;
        QString program;
        QStringList arguments;
        bool starts;
        int exitCode;
        QByteArray out;
    } cases[] = {
        {"output",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("echo ok")},
         true,
         0,
         "ok\n"},
        {"exit status",
         QStringLiteral("/bin/sh"),
         {QStringLiteral("-c"), QStringLiteral("exit 3")},
         true,
         3,
         ""},
        {"missing program", QStringLiteral("/nonexistent/orlisk-helper"), {}, false, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess process;
        process.start(c.program, c.arguments);
        ASSERT_EQ(process.waitForStarted(30000), c.starts);
        if (!c.starts) {
            EXPECT_EQ(process.error(), QProcess::FailedToStart);
            continue;
        }
        ASSERT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_EQ(process.readAllStandardOutput(), c.out);
    }
}

// Rows handed through a ring from a decoding thread, as the streamed JPEG path
// does, by a thread that has just run a child process.
TEST(ChildProcess, TheStartingThreadStillOrdersItsHandOffs)
{
    QProcess process;
    process.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(process.waitForFinished(30000));

    constexpr int kWidth = 8;
    constexpr int kHeight = RowRing::kBandRows * 7 + 5; // more bands than the ring holds
    RowRing ring;
    ASSERT_TRUE(ring.start(kWidth, kHeight));
    std::thread decoding([&ring] {
        for (int row = 0; row < kHeight; ++row) {
            uchar *line = ring.rowForWriting(row);
            if (!line)
                break;
            std::memset(line, row % 251, kWidth * 4);
            if ((row + 1) % RowRing::kBandRows == 0 || row + 1 == kHeight)
                ring.publish(row + 1);
        }
        ring.finish(true);
    });
    bool rowsRight = true;
    for (int top = 0; top < kHeight; top += RowRing::kBandRows) {
        const int end = std::min(kHeight, top + RowRing::kBandRows);
        ASSERT_TRUE(ring.awaitRows(end));
        const QImage band = ring.band(top);
        for (int row = top; row < end; ++row)
            rowsRight &= band.constScanLine(row - top)[kWidth * 4 - 1] == uchar(row % 251);
        ring.release(end);
    }
    EXPECT_TRUE(ring.awaitFinish());
    decoding.join();
    EXPECT_TRUE(rowsRight);
}

} // namespace
