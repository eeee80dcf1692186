// A photo decoded, drawn on and encoded band by band must give the very file
// the photo-at-a-time path writes, whatever its watermarks cross, and must
// fail as that path does, without leaving a file, when the photo turns out
// damaged.

#include "batch/imageencoder.h"
#include "batch/photodecoder.h"
#include "batch/streamedjpeg.h"
#include "batchtestsupport.h"
#include "rendering/compositor.h"
#include "rendering/corebudget.h"
#include "rendering/invisiblemark.h"
#include "rendering/markdetector.h"
#include "rendering/renderingtestsupport.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using RenderingTest::logoWatermark;
using RenderingTest::textWatermark;

QString grainyJpeg(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    const QString path = dir.filePath(name);
    EXPECT_TRUE(saveGrainyJpeg(path, w, h, uint(w * 31 + h)));
    return path;
}

// The same kind of photo written as a progressive JPEG, whose rows libjpeg
// only gives out once it has read the whole scan.
QString progressiveJpeg(const QTemporaryDir &dir, const QString &name, int w, int h)
{
    const QImage image = QImage(grainyJpeg(dir, QStringLiteral("plain-") + name, w, h));
    const QString path = dir.filePath(name);
    QImageWriter writer(path, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return path;
}

MacroContext contextFor(const QString &photo, const QSize &size)
{
    MacroContext context;
    context.photoPath = photo;
    context.pixelSize = size;
    context.pointSize = QSizeF(size);
    context.listIndex = 3;
    context.listCount = 9;
    context.batchRunning = true;
    return context;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the photo-at-a-time path writes for the same photo, filter and list.
QByteArray wholePhotoBytes(const QString &photo, int32_t filter, const QList<Watermark> &list,
                           const QString &out, const QString &mark = QString())
{
    DecodedPhoto decoded = decodePhoto(photo);
    const MacroContext context = contextFor(photo, decoded.image.size());
    QImage rendered =
        renderWatermarkedPhoto(std::move(decoded.image), filter, std::nullopt, list, context);
    if (!mark.isEmpty()) {
        EXPECT_EQ(embedInvisibleMark(rendered, mark), MarkEmbedding::Marked);
    }
    QString error;
    EXPECT_TRUE(writeImageFile(std::move(rendered), out, QStringLiteral("jpg"), 87, 240, &error))
        << error.toStdString();
    return fileBytes(out);
}

StreamedJpeg streamedJob(const QString &photo, const QList<Watermark> &list, const QString &out,
                         int32_t filter = 0)
{
    QSize size;
    EXPECT_TRUE(canStreamJpeg(photo, &size));
    StreamedJpeg job;
    job.sourcePath = photo;
    job.filePath = out;
    job.watermarks = list;
    job.filterNumber = filter;
    job.context = contextFor(photo, size);
    job.quality = 87;
    job.dpi = 240;
    return job;
}

// Works inside a budget of `cores` cores: with one, the thread itself is
// the only core and streaming finds none to spare.
struct InBudget {
    explicit InBudget(int cores) : budget(cores), worker(budget) {}
    CoreBudget budget;
    CoreBudget::Worker worker;
};

Watermark placed(Watermark w, int32_t position, int64_t rotation = 0)
{
    w.Position = position;
    w.Rotation = rotation;
    return w;
}

TEST(StreamedJpeg, WritesTheBytesOfTheWholePhotoPath)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage logo(90, 70, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    {
        QPainter p(&logo);
        p.setBrush(QColor(200, 30, 30, 160));
        p.drawEllipse(5, 5, 80, 60);
    }
    Watermark shadowed = textWatermark(QStringLiteral("© [Y] shadowed"), 40);
    shadowed.Shadow = true;
    shadowed.ShadowColor = QColor(Qt::black);
    shadowed.Transparency = 0.5f;
    Watermark tiled = textWatermark(QStringLiteral("tiled"), 30);
    tiled.HorizontalTiling = true;
    tiled.VerticalTiling = true;
    tiled.Rotation = -30;
    tiled.Transparency = 0.3f;
    Watermark scaledLogo = logoWatermark(dir, logo);
    scaledLogo.Position = PositionMiddleLeft;
    scaledLogo.Resize = true;
    scaledLogo.ResizeWidth = 37;
    scaledLogo.ResizeWidthByPercent = true;
    scaledLogo.Transparency = 0.7f;
    Watermark qr = Watermark::newQRCodeWatermark();
    qr.Text = QStringLiteral("https://example.org/[O]");
    qr.Position = PositionTopRight;
    Watermark shape = Watermark::newShapeWatermark();
    shape.Position = PositionCenter;
    shape.Rotation = 17;
    Watermark off = textWatermark(QStringLiteral("not drawn"), 50);
    off.IsEnabled = false;

    // 301 x 517: bands of the last photo end mid-band and marks cross band edges.
    const QString tall = grainyJpeg(dir, QStringLiteral("tall.jpg"), 301, 517);
    const QString wide = grainyJpeg(dir, QStringLiteral("wide.jpg"), 640, 131);
    const QString progressive = progressiveJpeg(dir, QStringLiteral("progressive.jpg"), 333, 260);
    // Bytes between two markers make libjpeg warn, and change no pixel.
    const QString extraneous = dir.filePath(QStringLiteral("extraneous.jpg"));
    {
        QByteArray bytes = fileBytes(wide);
        bytes.insert(bytes.indexOf(QByteArray("\xff\xc0", 2)), "\x00\x11\x22", 3);
        QFile file(extraneous);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const struct {
        const char *name;
        QString photo;
        QList<Watermark> list;
        int32_t filter = 0;
    } cases[] = {
        {"shadowed text", tall, {placed(shadowed, PositionBottomRight)}},
        {"rotated text across bands", tall, {placed(shadowed, PositionCenter, 75)}},
        {"tiled text", tall, {tiled}},
        {"scaled logo", wide, {scaledLogo}},
        {"QR code and shape", tall, {qr, shape}},
        {"all kinds together", wide, {tiled, scaledLogo, qr, shape, off, shadowed}},
        {"nothing enabled", wide, {off}},
        {"progressive photo", progressive, {placed(shadowed, PositionBottomRight), qr}},
        {"extraneous bytes before a marker", extraneous, {tiled}},
        {"camera photo",
         photoFixture("Canon_40D.jpg"),
         {placed(shadowed, PositionBottomLeft), tiled}},
        // Filters that depend on where a pixel lies, and one that does not.
        {"Keyhole filter", tall, {placed(shadowed, PositionBottomRight)}, 12},
        {"Haze filter", wide, {qr}, 13},
        {"Vintage filter", tall, {tiled}, 11},
    };
    for (const auto &c : cases) {
        const QString whole = dir.filePath(QStringLiteral("whole.jpg"));
        const QByteArray expected = wholePhotoBytes(c.photo, c.filter, c.list, whole);
        EXPECT_FALSE(expected.isEmpty());
        // With a spare core decoding runs on a thread of its own; without
        // one, the same thread decodes, draws and encodes band after band.
        for (const bool spareCore : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (spareCore ? ", two threads" : ", one"));
            const InBudget inBudget(spareCore ? 2 : 1);
            const QString streamed = dir.filePath(QStringLiteral("streamed.jpg"));
            QString error;
            ASSERT_EQ(writeStreamedJpeg(streamedJob(c.photo, c.list, streamed, c.filter), &error),
                      StreamOutcome::Written)
                << error.toStdString();
            EXPECT_TRUE(fileBytes(streamed) == expected);
        }
    }
}

// The mark read back from a file, and from it recompressed at quality 50.
void expectMarkReadBack(const QString &path, const QString &text, const QTemporaryDir &dir)
{
    EXPECT_EQ(readInvisibleMark(QImage(path)).text.value_or(QStringLiteral("-")), text);
    const QString recompressed = dir.filePath(QStringLiteral("q50.jpg"));
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  {path, QStringLiteral("-quality"), QStringLiteral("50"), recompressed});
    ASSERT_TRUE(convert.waitForFinished(60000));
    ASSERT_EQ(convert.exitCode(), 0);
    EXPECT_EQ(readInvisibleMark(QImage(recompressed)).text.value_or(QStringLiteral("-")), text);
}

TEST(StreamedJpeg, MarksEachBandAsTheWholePhotoPathMarksThePhoto)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = QStringLiteral("ID-4711");
    Watermark shadowed = textWatermark(QStringLiteral("© [Y] marked"), 40);
    shadowed.Shadow = true;
    shadowed.Position = PositionCenter;
    shadowed.Rotation = 60;
    // Last bands ending mid-cell, a photo just on the finer grid, and a camera
    // photo with and without a filter. Pure grain drowns the mark, so only
    // the camera photo is read back.
    const QString camera =
        QStringLiteral(ORLISK_SOURCE_DIR "/tests/fixtures/photos/nokia_1280.jpg");
    const struct {
        QString photo;
        int32_t filter;
        bool readBack;
    } cases[] = {
        {grainyJpeg(dir, QStringLiteral("tall.jpg"), 301, 517), 0, false},
        {grainyJpeg(dir, QStringLiteral("wide.jpg"), 1203, 801), 12, false},
        {grainyJpeg(dir, QStringLiteral("fine.jpg"), 2011, 2000), 0, false},
        {camera, 11, true},
        {camera, 0, true},
    };
    for (const auto &c : cases) {
        const QString whole = dir.filePath(QStringLiteral("whole.jpg"));
        const QByteArray expected = wholePhotoBytes(c.photo, c.filter, {shadowed}, whole, text);
        ASSERT_FALSE(expected.isEmpty());
        for (const bool spareCore : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.photo.toStdString() << (spareCore ? ", two" : ", one"));
            const InBudget inBudget(spareCore ? 2 : 1);
            const QString streamed = dir.filePath(QStringLiteral("streamed.jpg"));
            StreamedJpeg job = streamedJob(c.photo, {shadowed}, streamed, c.filter);
            job.invisibleMark = text;
            QString error;
            ASSERT_EQ(writeStreamedJpeg(job, &error), StreamOutcome::Written)
                << error.toStdString();
            EXPECT_TRUE(fileBytes(streamed) == expected);
            if (spareCore && c.readBack)
                expectMarkReadBack(streamed, text, dir);
        }
    }
}

TEST(StreamedJpeg, DeclinesToMarkWhatItCannotCarry)
{
    // Too small for the mark, or with cells too large for the rows a band
    // can wait: the photo-at-a-time path marks or refuses it.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QSize size : {QSize(400, kMarkMinimumShortSide - 1), QSize(5000, 4400)}) {
        EXPECT_FALSE(canStreamMark(size, QStringLiteral("ID")));
    }
    const QString photo = grainyJpeg(dir, QStringLiteral("small.jpg"), 400, 200);
    const QString out = dir.filePath(QStringLiteral("out.jpg"));
    StreamedJpeg job = streamedJob(photo, {}, out);
    job.invisibleMark = QStringLiteral("ID");
    QString error;
    EXPECT_EQ(writeStreamedJpeg(job, &error), StreamOutcome::Declined);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(canStreamMark(QSize(6000, 4000), QStringLiteral("ID")));
}

TEST(StreamedJpeg, FailsADamagedPhotoWithTheDecodersReasonAndLeavesNoFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = grainyJpeg(dir, QStringLiteral("whole.jpg"), 400, 600);
    QByteArray bytes = fileBytes(photo);
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes.left(bytes.size() * 2 / 3)); // ends in the middle of the scan
    }
    QDir outputs(dir.filePath(QStringLiteral("out")));
    ASSERT_TRUE(outputs.mkpath(QStringLiteral(".")));
    const QString out = outputs.filePath(QStringLiteral("cut.jpg"));
    for (const bool spareCore : {true, false}) {
        SCOPED_TRACE(spareCore ? "two threads" : "one thread");
        const InBudget inBudget(spareCore ? 2 : 1);
        QString error;
        EXPECT_EQ(writeStreamedJpeg(streamedJob(cut, {textWatermark(QStringLiteral("x"), 20)}, out),
                                    &error),
                  StreamOutcome::Failed);
        // What the photo-at-a-time path says of the same file.
        EXPECT_EQ(error, decodePhoto(cut).error);
        EXPECT_TRUE(error.contains(QStringLiteral("Premature end of JPEG file")))
            << error.toStdString();
        EXPECT_TRUE(outputs.entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

TEST(StreamedJpeg, StepsAsideForAGreyPhoto)
{
    // One channel: only Qt's reader decodes it, so the streamed attempt
    // declines before writing anything.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage grey(120, 90, QImage::Format_Grayscale8);
    grey.fill(128);
    const QString photo = dir.filePath(QStringLiteral("grey.jpg"));
    ASSERT_TRUE(grey.save(photo, "JPEG"));
    const QString out = dir.filePath(QStringLiteral("out.jpg"));
    QString error;
    EXPECT_EQ(writeStreamedJpeg(streamedJob(photo, {textWatermark(QStringLiteral("x"), 20)}, out),
                                &error),
              StreamOutcome::Declined);
    EXPECT_FALSE(QFile::exists(out));
}

TEST(StreamedJpeg, ReportsAnOutputThatCannotBeWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString photo = grainyJpeg(dir, QStringLiteral("photo.jpg"), 200, 300);
    const QString out = dir.filePath(QStringLiteral("missing/folder/photo.jpg"));
    QString error;
    EXPECT_EQ(writeStreamedJpeg(streamedJob(photo, {textWatermark(QStringLiteral("x"), 20)}, out),
                                &error),
              StreamOutcome::Failed);
    EXPECT_FALSE(error.isEmpty());
}

TEST(StreamedJpeg, LeavesPhotosThatNeedMoreThanTheirStoredPixels)
{
    QSize size;
    EXPECT_TRUE(canStreamJpeg(photoFixture("landscape_1.jpg"), &size));
    EXPECT_FALSE(canStreamJpeg(photoFixture("landscape_6.jpg"), &size)); // turned by its EXIF
    EXPECT_FALSE(canStreamJpeg(photoFixture("Arbitro.tiff"), &size));
    EXPECT_FALSE(canStreamJpeg(QStringLiteral("/nonexistent/photo.jpg"), &size));
}

} // namespace
