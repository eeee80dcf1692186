// Every way a JPEG is written reads its invisible mark back from the file
// and tells when it does not come back, agreeing with what a later reading
// of the file finds.
#include "batch/markreader.h"
#include "batch/photodecoder.h"
#include "batch/photopipeline.h"
#include "batchtestsupport.h"
#include "rendering/invisiblemark.h"
#include "rendering/markdetector.h"

#include <QColorSpace>
#include <QDir>
#include <QTemporaryDir>
#include <QTransform>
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

// A large output's check reads the first rows of tiles of the file and
// stops when they give the text; it must tell every output whose whole file,
// decoded in colour and read at the exact period and then with the scale
// searched, does not give it. Camera photos enlarged, upright and turned,
// on the fine grid and, taller than wide, on the coarse one, written as the
// pipeline writes them before their metadata; the low qualities leave the
// mark on some and wipe it off others.
TEST(MarkReadBack, FirstTilesTellWhatTheWholeFileTells)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mark = QStringLiteral("ID-4711");
    struct Case {
        const char *photo;
        int longerSide;
        bool turned; // taller than wide
        int quality;
    } cases[] = {
        {"DSCN0010.jpg", 3000, false, 90},  {"DSCN0010.jpg", 3000, true, 1},
        {"Nikon_D70.jpg", 3000, false, 1},  {"Nikon_D70.jpg", 3000, true, 2},
        {"landscape_6.jpg", 2600, true, 2}, {"nokia_1280.jpg", 2600, true, 2},
        {"portrait_8.jpg", 1400, true, 8},  {"Canon_40D.jpg", 1400, true, 8},
    };
    int told = 0, passed = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.photo << " at " << c.longerSide << (c.turned ? " turned" : "")
                     << ", quality " << c.quality);
        QImage photo(photoFixture(c.photo));
        ASSERT_FALSE(photo.isNull());
        photo =
            photo.scaled(c.longerSide, c.longerSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (c.turned)
            photo = photo.transformed(QTransform().rotate(90));
        photo = photo.convertToFormat(QImage::Format_RGB32);
        photo.setColorSpace(QColorSpace());
        ASSERT_EQ(embedInvisibleMark(photo, mark), MarkEmbedding::Marked);
        const QString path = dir.filePath(QStringLiteral("out.jpg"));
        ASSERT_TRUE(photo.save(path, "jpeg", c.quality));

        // Decoded as reduced as the detector reads anyway.
        int reduction = 1;
        while (reduction < 8 && reduction * 2 <= markReadingReduction(photo.size()))
            reduction *= 2;
        const bool whole =
            invisibleMarkReadsBack(decodePhoto(path, reduction).image, photo.size(), mark);
        EXPECT_EQ(markReadsBackFromFile(path, photo.size(), mark), whole);
        ++(whole ? passed : told);
    }
    // Both outcomes are among the cases, or the comparison shows nothing.
    EXPECT_GT(told, 0);
    EXPECT_GT(passed, 0);
}

} // namespace
