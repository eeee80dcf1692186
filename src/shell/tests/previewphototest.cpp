/*
 * Checks how a view's demand for a picture size becomes a decoded photo, and when an earlier
 * decode can be used again. A PreviewDemand, either a box to fit or a zoom scale, is turned into a
 * wanted size; decodeForPreview picks a decode for it, and serves() tells whether the result is
 * sharp enough. The cache and loader tests build on this, storing decodes and fetching them ahead.
 * Photos are written into a temporary folder of the test, except the DNG, which comes from the
 * test photos folder.
 */
#include "previewphoto.h"
#include "photoloader.h"

#include "waitfor.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The suffix of `name` picks the file format, as QImage::save() does when none is given. A failed
// save is recorded but the path is still returned, so the test goes on. Writing to the same name
// again replaces the file, which the cache test uses to play an edit on disk.
QString writePhoto(const QTemporaryDir &dir, const char *name, const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

PreviewDemand fitInto(int width, int height)
{
    PreviewDemand demand;
    demand.fitInto = QSize(width, height);
    return demand;
}

PreviewDemand zoom(double scale)
{
    PreviewDemand demand;
    demand.scale = scale;
    return demand;
}

} // namespace

TEST(PreviewDemand, AsksForWhatTheViewShows)
{
    // The smaller of the two ratios scales both sides. For 4000 x 6000 in a 1200 x 800 box these
    // are 0.3 and 0.133, so the height becomes 800 and the width 4000 * 0.133, about 533.
    const struct {
        PreviewDemand demand;
        QSize full;
        QSize wanted;
    } cases[] = {
        {fitInto(1200, 800), {6000, 4000}, {1200, 800}},
        {fitInto(1200, 1200), {6000, 4000}, {1200, 800}}, // the tighter side decides
        {fitInto(1200, 800), {4000, 6000}, {533, 800}},   // an upright photo
        {fitInto(1200, 800), {640, 480}, {640, 480}},     // never above full size
        {zoom(0.5), {6000, 4000}, {3000, 2000}},
        {zoom(1.0), {6000, 4000}, {6000, 4000}},
        {zoom(3.0), {6000, 4000}, {6000, 4000}},
        {PreviewDemand(), {6000, 4000}, {6000, 4000}}, // nothing known: all of it
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.demand.sizeFor(c.full), c.wanted) << c.full.width() << " " << c.wanted.width();
}

TEST(PreviewPhoto, ServesADemandOnlyWhenSharpEnough)
{
    // 1500 of 6000 pixels is a scale of 0.25, so this photo serves a demand up to exactly that
    // zoom.
    PreviewPhoto quarter;
    quarter.image = QImage(1500, 1000, QImage::Format_RGB32);
    quarter.fullSize = QSize(6000, 4000);
    // A 6000 x 4000 photo fits into 1366 x 700 at 1050 x 700, less than the 1500 x 1000 at hand.
    EXPECT_TRUE(quarter.serves(fitInto(1366, 700)));
    EXPECT_TRUE(quarter.serves(zoom(0.25)));
    EXPECT_FALSE(quarter.serves(zoom(0.3)));
    EXPECT_FALSE(quarter.serves(zoom(1.0)));
    // This box needs 1620 x 1080, just more than the 1500 x 1000 pixels there are.
    EXPECT_FALSE(quarter.serves(fitInto(1920, 1080)));

    PreviewPhoto whole;
    whole.image = QImage(640, 480, QImage::Format_RGB32);
    whole.fullSize = QSize(640, 480);
    // The wanted size stops at full size, so a photo decoded whole serves even a zoom of 4.
    EXPECT_TRUE(whole.serves(zoom(4.0)));
    // A photo without an image serves nothing, however small the demand.
    EXPECT_FALSE(PreviewPhoto().serves(zoom(0.1)));
}

TEST(PreviewPhoto, JpegsAreDecodedReducedAndOthersScaledDown)
{
    QTemporaryDir dir;
    const QString jpeg = writePhoto(dir, "big.jpg", QSize(2400, 1600));
    const QString png = writePhoto(dir, "big.png", QSize(2400, 1600));

    const PreviewPhoto reduced = decodeForPreview(jpeg, fitInto(600, 400));
    EXPECT_EQ(reduced.fullSize, QSize(2400, 1600));
    EXPECT_EQ(reduced.image.size(), QSize(600, 400)); // an eighth is too small, a quarter fits
    EXPECT_TRUE(reduced.serves(fitInto(600, 400)));

    // The PNG must come out at the same size as the reduced JPEG, and fullSize still gives the
    // size in the file, not that of the scaled image.
    const PreviewPhoto scaled = decodeForPreview(png, fitInto(600, 400));
    EXPECT_EQ(scaled.fullSize, QSize(2400, 1600));
    EXPECT_EQ(scaled.image.size(), QSize(600, 400));

    const PreviewPhoto actual = decodeForPreview(jpeg, zoom(1.0));
    EXPECT_EQ(actual.image.size(), QSize(2400, 1600));

    // A failure comes back in the result itself, as a null image together with a message, so
    // callers have to look at the image before using it.
    const PreviewPhoto missing =
        decodeForPreview(dir.filePath(QStringLiteral("gone.jpg")), fitInto(600, 400));
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST(PreviewPhoto, RawsAreDevelopedAtHalfSizeWhenThatIsEnough)
{
    // 240 x 160 sensor samples, upright 160 x 240, with a 48 x 32 preview
    // that is never shown as the photo.
    const QString dng = QStringLiteral(ORLISK_TEST_PHOTOS_DIR "/colour-chart.dng");
    // Half of 160 x 240 is 80 x 120, which still covers the 60 x 90 asked for. The sizes are those
    // of the upright photo, not of the sensor. A zoom of 1.0 needs more than half, so the same
    // file is then developed in full.
    const PreviewPhoto half = decodeForPreview(dng, fitInto(60, 90));
    EXPECT_EQ(half.fullSize, QSize(160, 240));
    EXPECT_EQ(half.image.size(), QSize(80, 120));
    EXPECT_TRUE(half.serves(fitInto(60, 90)));

    const PreviewPhoto full = decodeForPreview(dng, zoom(1.0));
    EXPECT_EQ(full.image.size(), QSize(160, 240));

    QTemporaryDir dir;
    QFile source(dng);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString cut = dir.filePath(QStringLiteral("cut.dng"));
    QFile target(cut);
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(source.read(40000));
    // Closing writes out what QFile still buffers; the decoder opens the file by its path and
    // would otherwise see less than the 40000 bytes.
    target.close();
    const PreviewPhoto damaged = decodeForPreview(cut, fitInto(60, 90));
    EXPECT_TRUE(damaged.image.isNull());
    EXPECT_TRUE(damaged.error.contains(QLatin1String("Input/output error")))
        << damaged.error.toStdString();
}

TEST(PreviewPhoto, ShowsWebFormatsAndTellsWhyADamagedOneIsNot)
{
    QTemporaryDir dir;
    const QString webp = writePhoto(dir, "big.webp", QSize(2400, 1600));
    const PreviewPhoto shown = decodeForPreview(webp, fitInto(600, 400));
    EXPECT_EQ(shown.fullSize, QSize(2400, 1600));
    EXPECT_EQ(shown.image.size(), QSize(600, 400));

    QFile file(webp);
    // ReadWrite keeps the contents, whereas WriteOnly alone would empty the file on opening and
    // leave nothing to cut in half.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    const PreviewPhoto damaged = decodeForPreview(webp, fitInto(600, 400));
    EXPECT_TRUE(damaged.image.isNull());
    // The decoder's own reason, as for a damaged JPEG.
    EXPECT_TRUE(damaged.error.contains(QStringLiteral("WebP"))) << damaged.error.toStdString();
}

TEST(PreviewPhotoCache, ServesOnlyAnUnchangedFileSharpEnough)
{
    QTemporaryDir dir;
    const QString path = writePhoto(dir, "a.jpg", QSize(1600, 1200));
    PreviewPhotoCache cache;
    cache.insert(path, decodeForPreview(path, fitInto(400, 300)));
    ASSERT_TRUE(cache.find(path, fitInto(400, 300)));
    EXPECT_FALSE(cache.find(path, zoom(1.0))) << "a zoom needs a sharper decode";

    // The photo was edited on disk: the old pixels must not come back.
    writePhoto(dir, "a.jpg", QSize(800, 600));
    // 400 x 300 pixels would still be sharp enough for this demand, so it has to be the changed
    // file that makes the cache refuse them.
    EXPECT_FALSE(cache.find(path, fitInto(400, 300)));
    QFile::remove(path);
    EXPECT_FALSE(cache.find(path, fitInto(400, 300)));
}

TEST(PreviewPhotoCache, KeepsTheNewestWithinItsBudget)
{
    QTemporaryDir dir;
    const QString a = writePhoto(dir, "a.png", QSize(100, 100));
    const QString b = writePhoto(dir, "b.png", QSize(100, 100));
    const QString c = writePhoto(dir, "c.png", QSize(100, 100));
    // Room for two 100 x 100 photos of 40 000 bytes each.
    PreviewPhotoCache cache(90'000);
    // The three photos need 120 000 bytes against a budget of 90 000, so inserting the last one
    // pushes out the first, `a`.
    for (const QString &path : {a, b, c})
        cache.insert(path, decodeForPreview(path, PreviewDemand()));
    EXPECT_FALSE(cache.find(a, PreviewDemand()));
    EXPECT_TRUE(cache.find(b, PreviewDemand()));
    EXPECT_TRUE(cache.find(c, PreviewDemand()));

    // One photo larger than the whole budget is still kept while newest.
    PreviewPhotoCache tiny(10);
    tiny.insert(a, decodeForPreview(a, PreviewDemand()));
    EXPECT_TRUE(tiny.find(a, PreviewDemand()));
}

TEST(PhotoLoader, ARequestForThePhotoBeingFetchedAheadIsAnsweredByThatDecode)
{
    QTemporaryDir dir;
    const QString a = writePhoto(dir, "a.png", QSize(1600, 1200));
    const QString b = writePhoto(dir, "b.png", QSize(800, 600));
    const struct {
        const char *what;
        QStringList requested; // rows 0, 1, ... in this order
        QString delivered;
    } cases[] = {
        {"the photo fetched ahead", {a}, a},
        {"another photo after it", {a, b}, b},
    };
    // Each case has a fresh loader, so no decode or request is left over from the case before.
    for (const auto &c : cases) {
        PhotoLoader loader;
        QStringList loaded;
        int row = -1;
        QObject::connect(&loader, &PhotoLoader::loaded,
                         [&](const QString &path, int r, const QImage &, const QSize &) {
                             loaded.append(path);
                             row = r;
                         });
        loader.prefetch({a}, fitInto(400, 300));
        // The requests follow each other without the event loop running in between, so the later
        // one replaces the earlier before any answer can be taken.
        for (int i = 0; i < c.requested.size(); ++i)
            loader.load(c.requested.at(i), i, fitInto(400, 300));
        ASSERT_TRUE(waitFor([&] { return !loaded.isEmpty(); })) << c.what;
        // Whatever else is still running has its chance to answer wrongly.
        waitFor([] { return false; }, 300);
        // Exactly one answer may arrive, for the last photo requested and with its row: row 0 for
        // {a}, row 1 for {a, b}. Neither the prefetch nor the replaced request may report anything
        // of its own.
        EXPECT_EQ(loaded, QStringList{c.delivered}) << c.what;
        EXPECT_EQ(row, int(c.requested.size()) - 1) << c.what;
    }
}
