// A photo reduced row by row through the ring must give the very file the
// photo-at-a-time path writes (decoded whole, resampled, filtered, drawn on),
// must hold a small part of the photo while it does, and must fail as that
// path does, without leaving a file, when the photo turns out damaged.

#include "batch/imageencoder.h"
#include "batch/photodecoder.h"
#include "batch/photopipeline.h"
#include "batch/streamedresize.h"
#include "batchtestsupport.h"
#include "rendering/corebudget.h"
#include "rendering/invisiblemark.h"
#include "rendering/lanczosresampler.h"
#include "rendering/markdetector.h"
#include "rendering/reducedrendering.h"
#include "rendering/renderingtestsupport.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

using RenderingTest::logoWatermark;
using RenderingTest::textWatermark;

// The last number passed depends on the size alone: 1203 x 801 gives 1203 * 17 + 801 = 21252. The
// check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
// value.
QString grainyJpeg(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(saveGrainyJpeg(path, w, h, uint(w * 17 + h)));
    return path;
}

// An unreadable file gives an empty array, just as an empty file does, so two failed reads would
// compare as equal.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `full` is the photo's size before the reduction and goes into the macro context; `target` is the
// size written. Quality and dpi are kept in the job so that wholePhotoBytes encodes with the same
// values, without which the bytes could not match.
StreamedResize streamedJob(const QString &photo, const QSize &full, const QSize &target,
                           const QList<Watermark> &list, int32_t filter, const QString &out)
{
    StreamedResize job;
    job.sourcePath = photo;
    job.filePath = out;
    job.watermarks = list;
    job.filterNumber = filter;
    job.context.photoPath = photo;
    job.context.pixelSize = full;
    job.context.batchRunning = true;
    job.target = target;
    job.quality = 88;
    job.dpi = 300;
    return job;
}

// The photo-at-a-time path for the same job.
QByteArray wholePhotoBytes(const StreamedResize &job, const QString &out)
{
    DecodedPhoto decoded = decodePhoto(job.sourcePath);
    // The order counts: resample first, then filter and draw at the reduced size. The reduced
    // image no longer tells the photo's original size, so decoded.fullSize is handed on beside it.
    QImage reduced = lanczosResized(decoded.image, job.target);
    QImage rendered = renderReducedWatermarkedPhoto(std::move(reduced), decoded.fullSize,
                                                    job.filterNumber, job.watermarks, job.context);
    // The mark goes in after the watermarks and before encoding. Expecting Marked keeps an
    // unmarked reference from passing unnoticed.
    if (!job.invisibleMark.isEmpty()) {
        EXPECT_EQ(embedInvisibleMark(rendered, job.invisibleMark), MarkEmbedding::Marked);
    }
    QString error;
    EXPECT_TRUE(writeImageFile(std::move(rendered), out, QStringLiteral("jpg"), job.quality,
                               job.dpi, &error))
        << error.toStdString();
    return fileBytes(out);
}

// Writes the same marked job both ways, compares the bytes, then reads the mark back from the
// streamed file and from a copy recompressed at quality 50.
TEST(StreamedResize, MarksTheReducedPhotoAsTheWholePhotoPathDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = QStringLiteral("ID-4711");
    Watermark middle = textWatermark(QStringLiteral("across the bands"), 90);
    middle.Position = PositionCenter;
    const QSize full(1280, 960);
    const QString photo = QStringLiteral(ORLISK_SOURCE_DIR "/tests/fixtures/photos/nokia_1280.jpg");
    for (const bool spareCore : {true, false}) {
        CoreBudget budget(spareCore ? 2 : 1);
        // Declared after the budget, so it is destroyed before it.
        CoreBudget::Worker worker(budget);
        // Last bands ending mid-cell, and one just tall enough to be marked.
        for (const QSize target : {QSize(1203, 902), QSize(1000, 750), QSize(342, 256)}) {
            const QString name = QStringLiteral("%1x%2").arg(target.width()).arg(target.height());
            SCOPED_TRACE(testing::Message()
                         << name.toStdString() << (spareCore ? ", two" : ", one"));
            StreamedResize job = streamedJob(photo, full, target, {middle}, 0,
                                             dir.filePath(name + QStringLiteral(".jpg")));
            // Must be set before either path runs, since wholePhotoBytes takes the mark from the
            // job too.
            job.invisibleMark = text;
            QString error;
            ASSERT_EQ(writeStreamedResize(job, &error), StreamOutcome::Written)
                << error.toStdString();
            const QByteArray whole =
                wholePhotoBytes(job, dir.filePath(name + QStringLiteral("-w.jpg")));
            EXPECT_TRUE(fileBytes(job.filePath) == whole);
            // Both core settings are held to the whole-photo bytes, so reading the mark back once,
            // in the first round, is enough.
            if (!spareCore)
                continue;
            // A missing mark turns into "-", so it shows up as an ordinary mismatch with the text.
            EXPECT_EQ(readInvisibleMark(QImage(job.filePath)).text.value_or(QStringLiteral("-")),
                      text);
            // The smallest photo carries too few chips to outlast quality 50.
            if (target.height() < 700)
                continue;
            const QString q50 = dir.filePath(name + QStringLiteral("-q50.jpg"));
            QProcess convert;
            convert.start(QStringLiteral("/usr/bin/convert"),
                          {job.filePath, QStringLiteral("-quality"), QStringLiteral("50"), q50});
            ASSERT_TRUE(convert.waitForFinished(60000));
            EXPECT_EQ(readInvisibleMark(QImage(q50)).text.value_or(QStringLiteral("-")), text);
        }
    }
}

TEST(StreamedResize, WritesTheBytesOfTheWholePhotoPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage logo(120, 60, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before drawing on it.
    logo.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the logo is used.
        QPainter p(&logo);
        p.setBrush(QColor(200, 30, 30, 160));
        p.drawEllipse(4, 4, 112, 52);
    }
    Watermark text = textWatermark(QStringLiteral("© [Y] streamed"), 60);
    text.Shadow = true;
    text.ShadowColor = QColor(Qt::black);
    text.Transparency = 0.5f;
    text.Position = PositionBottomRight;
    Watermark mark = logoWatermark(dir, logo);
    mark.Position = PositionTopLeft;
    Watermark middle = textWatermark(QStringLiteral("across the bands"), 90);
    middle.Position = PositionCenter;
    // One mark in each of two opposite corners and one in the centre, so that drawing is checked
    // at the top, middle and bottom of the output.
    const QList<Watermark> list = {text, mark, middle};

    const QSize full(1203, 801);
    const QString photo = grainyJpeg(dir, QStringLiteral("photo.jpg"), full.width(), full.height());
    struct Case {
        QSize target;
        int32_t filter;
    };
    // Reductions by odd factors, one axis alone, and a filter whose vignette
    // depends on where a row lies.
    // Decoding on a thread of its own, and, with no core to spare, in turn
    // with the rest on the photo's thread.
    for (int cores : {0, 1}) {
        // With 0 cores both pointers stay null and the job runs without a budget of the test's
        // own; with 1 the photo's thread takes the only core. The worker is declared last so that
        // it goes before its budget.
        std::unique_ptr<CoreBudget> budget;
        std::unique_ptr<CoreBudget::Worker> worker;
        if (cores > 0) {
            budget = std::make_unique<CoreBudget>(cores);
            worker = std::make_unique<CoreBudget::Worker>(*budget);
        }
        // 1203 x 300 reduces the height alone and 611 x 801 the width alone. 97 x 64 is the
        // strongest reduction, about 12.4 times across and 12.5 down.
        for (const Case &c : {Case{{400, 266}, 0}, Case{{1000, 666}, 3}, Case{{1203, 300}, 0},
                              Case{{97, 64}, 12}, Case{{611, 801}, 0}}) {
            const QString name = QStringLiteral("%1x%2-%3")
                                     .arg(c.target.width())
                                     .arg(c.target.height())
                                     .arg(c.filter);
            const StreamedResize job = streamedJob(photo, full, c.target, list, c.filter,
                                                   dir.filePath(name + QStringLiteral(".jpg")));
            QString error;
            int64_t held = 0;
            ASSERT_EQ(writeStreamedResize(job, &error, &held), StreamOutcome::Written)
                << name.toStdString() << ": " << error.toStdString();
            const QByteArray whole =
                wholePhotoBytes(job, dir.filePath(name + QStringLiteral("-w.jpg")));
            // Without this, two files that could not be read would pass as equal below.
            ASSERT_FALSE(whole.isEmpty());
            EXPECT_TRUE(fileBytes(job.filePath) == whole) << name.toStdString();
            // Rows, rings, band and marks: part of the decoded photo.
            EXPECT_GT(held, 0);
            // Half the photo at four bytes a pixel: 1203 * 801 * 4 / 2 = 1,927,206 bytes. The cast
            // keeps the product in 64 bits.
            EXPECT_LT(held, int64_t(full.width()) * full.height() * 4 / 2) << name.toStdString();
        }
    }
}

// A 24-megapixel photo reduced to 2048 px holds a few megabytes of the 96 MB
// it takes decoded.
TEST(StreamedResize, HoldsAFewMegabytesOfALargePhoto)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QSize full(6000, 4000);
    QImage image(full, QImage::Format_RGB32);
    // A flat colour will do, as this test looks at the memory held and the output's size, not at
    // its pixels.
    image.fill(qRgb(90, 120, 150));
    const QString photo = dir.filePath(QStringLiteral("large.jpg"));
    ASSERT_TRUE(image.save(photo, "JPEG", 80));
    const StreamedResize job =
        streamedJob(photo, full, QSize(2048, 1365), {textWatermark(QStringLiteral("x"), 200)}, 0,
                    dir.filePath(QStringLiteral("out.jpg")));
    QString error;
    int64_t held = 0;
    ASSERT_EQ(writeStreamedResize(job, &error, &held), StreamOutcome::Written)
        << error.toStdString();
    // 8 MiB is 8,388,608 bytes, less than a tenth of the 96,000,000 the decoded photo takes.
    EXPECT_LT(held, int64_t(8) << 20);
    EXPECT_EQ(QImage(job.filePath).size(), QSize(2048, 1365));
}

// The run's memory budget holds a streamed photo at what its rows take, and
// every other photo at its decoded size.
TEST(StreamedResize, BudgetsStreamedPhotosAtTheirRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = grainyJpeg(dir, QStringLiteral("photo.jpg"), 1600, 1200);
    PhotoJob job;
    job.sourcePath = photo;
    job.options.OutputFormat = QStringLiteral("jpg");
    job.options.ResizeImage = true;
    job.options.ResizeType = ResizeLongerSide;
    job.options.LongestsideSize = 400;
    job.options.AspectRatio = true;
    const int64_t streamed = streamedResizeBytes(job);
    EXPECT_GT(streamed, 0);
    // Half the decoded photo: 1600 * 1200 * 4 / 2 = 3,840,000 bytes.
    EXPECT_LT(streamed, int64_t(1600) * 1200 * 4 / 2);

    // Each copy departs from the streamable job in one respect, so a failure points at a single
    // condition.
    PhotoJob png = job;
    png.options.OutputFormat = QStringLiteral("png");
    PhotoJob bordered = job;
    // An effect that is merely present, with its default values, already rules streaming out.
    bordered.effect = PhotoEffects();
    PhotoJob enlarged = job;
    // Longer than the photo's 1600 px, so this would enlarge it.
    enlarged.options.LongestsideSize = 2000;
    PhotoJob tiled = job;
    Watermark tile = textWatermark(QStringLiteral("t"), 20);
    // Tiling in one direction is enough to rule streaming out.
    tile.HorizontalTiling = true;
    tiled.watermarks = {tile};
    for (const PhotoJob &other : {png, bordered, enlarged, tiled})
        EXPECT_EQ(streamedResizeBytes(other), 0);
}

TEST(StreamedResize, FailsOnADamagedPhotoWithoutLeavingAFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = grainyJpeg(dir, QStringLiteral("photo.jpg"), 800, 600);
    QByteArray bytes = fileBytes(photo);
    // The front half keeps the start of the file, so the photo still opens as a JPEG and the
    // damage shows only while its rows are being read.
    bytes.truncate(bytes.size() / 2);
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    {
        // The scope closes the file, which flushes it to disk before the decoder opens it.
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A folder of its own, made beforehand, so that the listing at the end sees nothing but what
    // the failed write left.
    const QString out = dir.filePath(QStringLiteral("out/cut.jpg"));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    QString error;
    EXPECT_EQ(
        writeStreamedResize(streamedJob(cut, QSize(800, 600), QSize(300, 225), {}, 0, out), &error),
        StreamOutcome::Failed);
    // section() keeps the text before the first bracket, so the general message is compared and
    // the decoder's detail inside the brackets is left open.
    EXPECT_TRUE(error.startsWith(damagedPhotoError(QString()).section(QLatin1Char('('), 0, 0)))
        << error.toStdString();
    EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files).isEmpty());
}

} // namespace
