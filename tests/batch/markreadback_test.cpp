// Every way a JPEG is written reads its invisible mark back from the file
// and tells when it does not come back, agreeing with what a later reading
// of the file finds.
#include "batch/markreader.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"
#include "rendering/invisiblemark.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(MarkReadBack, EveryJpegPathTellsAMarkItsEncoderWipedOut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mark = QStringLiteral("ID-4711");
    PhotoEffects border;
    border.BorderColor = QColor(250, 248, 240);
    border.EnableShadow = false;
    struct Case {
        const char *path; // how the photo gets written
        int64_t longerSide;
        bool withBorder;
        QSize output;
    } cases[] = {
        {"streamed at its size", 0, false, QSize(1280, 960)},
        {"streamed reduced", 1000, false, QSize(1000, 750)},
        {"drawn whole, with a border", 0, true, QSize(1300, 980)},
    };
    for (const Case &c : cases) {
        // Quality 1 keeps little more than each block's mean.
        for (const int quality : {90, 1}) {
            SCOPED_TRACE(testing::Message() << c.path << ", quality " << quality);
            PhotoJob job;
            job.sourcePath = photoFixture("nokia_1280.jpg");
            job.listCount = 1;
            job.options.OutputPath =
                dir.filePath(QStringLiteral("%1-%2").arg(int(&c - cases)).arg(quality));
            job.options.OutputFormat = QStringLiteral("jpg");
            QDir().mkpath(job.options.OutputPath);
            job.options.JPEGQuality = quality;
            job.options.InvisibleMark = mark;
            job.options.ResizeImage = c.longerSide > 0;
            job.options.ResizeType = ResizeLongerSide;
            job.options.LongestsideSize = c.longerSide;
            if (c.withBorder)
                job.effect = border;
            job.listPaths = std::make_shared<QSet<QString>>(canonicalPhotoPaths({job.sourcePath}));
            const PhotoOutcome result = processPhoto(job);
            ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
            const MarkFileReading reading = readMarkFromFile(result.outputPath);
            ASSERT_TRUE(reading.readable);
            if (quality == 90) {
                EXPECT_TRUE(result.markUnreadable.isEmpty());
                EXPECT_EQ(reading.text.value_or(QStringLiteral("-")), mark);
            } else {
                EXPECT_EQ(result.markUnreadable, markUnreadableMessage(c.output));
                EXPECT_FALSE(reading.text);
            }
        }
    }
}

} // namespace
