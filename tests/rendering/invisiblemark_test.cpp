// The invisible mark read back from real photos after the usual attacks
// (made by ImageMagick), never read from unmarked photos or with another
// key, and the limits of what can be marked.
#include "rendering/invisiblemark.h"
#include "rendering/markdetector.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QString kText = QStringLiteral("ID-4711");

QString samplePhoto(const char *name)
{
    return QStringLiteral(ORLISK_SOURCE_DIR "/") + QLatin1String(name);
}

struct Attack {
    const char *name;
    QStringList arguments; // ImageMagick operators; empty for none
    const char *extension;
    bool cuts = false; // leaves fewer tiles to read
};

const QList<Attack> &attacks()
{
    static const QList<Attack> list = {
        {"none", {}, "png"},
        {"jpeg q50", {QStringLiteral("-quality"), QStringLiteral("50")}, "jpg"},
        {"resize 50%", {QStringLiteral("-resize"), QStringLiteral("50%")}, "png"},
        {"10% cut off top and left",
         {QStringLiteral("-gravity"), QStringLiteral("SouthEast"), QStringLiteral("-crop"),
          QStringLiteral("90%x90%+0+0"), QStringLiteral("+repage")},
         "png",
         true},
        {"resize 50% then jpeg q70",
         {QStringLiteral("-resize"), QStringLiteral("50%"), QStringLiteral("-quality"),
          QStringLiteral("70")},
         "jpg"},
    };
    return list;
}

// `image` after `attack`, through files in `dir`.
QImage attacked(const QImage &image, const Attack &attack, const QTemporaryDir &dir)
{
    const QString in = dir.filePath(QStringLiteral("in.png"));
    const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(attack.extension));
    EXPECT_TRUE(image.save(in));
    QProcess convert;
    convert.start(QStringLiteral("/usr/bin/convert"),
                  QStringList{in} + attack.arguments + QStringList{out});
    EXPECT_TRUE(convert.waitForFinished(60000));
    EXPECT_EQ(convert.exitCode(), 0) << convert.readAllStandardError().constData();
    return QImage(out);
}

double psnr(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int d[3] = {qRed(p[col]) - qRed(q[col]), qGreen(p[col]) - qGreen(q[col]),
                              qBlue(p[col]) - qBlue(q[col])};
            sum += d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    return 10 * std::log10(255.0 * 255.0 / mse);
}

// Camera photos of a megapixel and more; smaller ones carry the mark but not
// through every attack. A shorter side given scales the photo to it (large
// photos take a finer grid); a border frames it in near-white, whose long
// straight edges run through every row and column of tiles. A busy photo
// enlarged has as few tiles as its size gives but the texture of the small
// original at the chips' scale: it is read whole, not cut.
struct MarkedPhoto {
    const char *path;
    int shortSide = 0;
    int border = 0;
    bool survivesCuts = true;
};
class MarkOnPhoto : public testing::TestWithParam<MarkedPhoto> {};
class UnmarkedPhoto : public testing::TestWithParam<const char *> {};

TEST_P(MarkOnPhoto, ComesBackAfterEachAttack)
{
    QTemporaryDir dir;
    QImage photo(samplePhoto(GetParam().path));
    ASSERT_FALSE(photo.isNull());
    if (GetParam().shortSide)
        photo = photo.scaledToHeight(GetParam().shortSide, Qt::SmoothTransformation);
    if (const int border = GetParam().border) {
        QImage framed(photo.width() + 2 * border, photo.height() + 2 * border,
                      QImage::Format_RGB32);
        framed.fill(QColor(250, 248, 240));
        QPainter(&framed).drawImage(border, border, photo);
        photo = framed;
    }
    QImage marked = photo;
    ASSERT_EQ(embedInvisibleMark(marked, kText), MarkEmbedding::Marked);
    EXPECT_GE(psnr(photo, marked), 42.0);
    for (const Attack &attack : attacks()) {
        if (attack.cuts && !GetParam().survivesCuts)
            continue;
        const MarkReading reading = readInvisibleMark(attacked(marked, attack, dir));
        EXPECT_EQ(reading.text.value_or(QStringLiteral("-")), kText)
            << attack.name << " sync " << reading.syncScore << " period " << reading.tilePeriod;
    }
}

TEST_P(UnmarkedPhoto, UnmarkedOrOtherKeyGivesNothing)
{
    QTemporaryDir dir;
    const QImage photo(samplePhoto(GetParam()));
    QImage marked = photo;
    ASSERT_EQ(embedInvisibleMark(marked, kText, QByteArrayLiteral("another key")),
              MarkEmbedding::Marked);
    for (const Attack &attack : attacks()) {
        EXPECT_FALSE(readInvisibleMark(attacked(photo, attack, dir)).text) << attack.name;
        EXPECT_FALSE(readInvisibleMark(attacked(marked, attack, dir)).text) << attack.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    RealPhotos, MarkOnPhoto,
    testing::Values(MarkedPhoto{"resources/samples/photos/canon_hdr_NO.jpg"},
                    MarkedPhoto{"tests/fixtures/photos/nokia_1280.jpg"},
                    MarkedPhoto{"resources/samples/photos/canon_hdr_NO.jpg", kFineGridShortSide},
                    MarkedPhoto{"resources/samples/photos/canon_hdr_NO.jpg", 900, 16},
                    MarkedPhoto{"resources/samples/photos/DSCN0012.jpg", 1200, 0, false},
                    // Busy enough that a few of the payload's bits read wrong
                    // after JPEG q50: the code must make up for them. Cut, it is
                    // too busy for its tiles to be found.
                    MarkedPhoto{"resources/samples/photos/DSCN0010.jpg", 1200, 0, false}));
INSTANTIATE_TEST_SUITE_P(RealPhotos, UnmarkedPhoto,
                         testing::Values("resources/samples/photos/canon_hdr_NO.jpg",
                                         "tests/fixtures/photos/nokia_1280.jpg",
                                         "resources/samples/photos/DSCN0010.jpg",
                                         "resources/samples/photos/landscape_6.jpg"));

TEST(InvisibleMark, MarksMadeBeforeTheCodeStillRead)
{
    // Written by orlisk-batch when the payload bits were repeated in the
    // tile rather than coded.
    QTemporaryDir dir;
    const QImage photo(samplePhoto("tests/fixtures/photos/repeated_mark_1024.jpg"));
    ASSERT_FALSE(photo.isNull());
    for (const Attack &attack : attacks()) {
        const MarkReading reading = readInvisibleMark(attacked(photo, attack, dir));
        EXPECT_EQ(reading.text.value_or(QStringLiteral("-")), QStringLiteral("Old-1"))
            << attack.name;
    }
}

// Busy photos marked at 1600 pixels that only the detector's second looks
// read.
TEST(InvisibleMark, BusyPhotosReadAtTheLargerChipOrTheBroadPeak)
{
    const struct {
        const char *fixture;
        const char *why;
    } cases[] = {
        // Its texture at three pixels a chip drowns about a quarter of the
        // coded bits; the reading at the larger chip has to be made for it.
        {"tests/fixtures/photos/busy_mark_q50.jpg", "saved at JPEG quality 50"},
        // Its top and left tenth cut off and saved at JPEG quality 85: the
        // texture's narrow autocorrelation peaks outrank the mark's, which
        // the noise splits in two.
        {"tests/fixtures/photos/busy_mark_cut.jpg", "cut by a tenth"},
    };
    for (const auto &c : cases) {
        const QImage photo(samplePhoto(c.fixture));
        ASSERT_FALSE(photo.isNull()) << c.fixture;
        const MarkReading reading = readInvisibleMark(photo);
        EXPECT_EQ(reading.text.value_or(QStringLiteral("-")), QStringLiteral("Ph-2026"))
            << c.why << ": sync " << reading.syncScore << " period " << reading.tilePeriod;
    }
}

TEST(InvisibleMark, TooSmallOrBadTextLeavesThePhotoAlone)
{
    QImage small(600, kMarkMinimumShortSide - 1, QImage::Format_RGB32);
    small.fill(Qt::gray);
    const QImage before = small;
    EXPECT_EQ(embedInvisibleMark(small, kText), MarkEmbedding::TooSmall);
    EXPECT_EQ(small, before);
    QImage photo(samplePhoto("tests/fixtures/photos/nokia_1280.jpg"));
    const QImage original = photo;
    EXPECT_EQ(embedInvisibleMark(photo, QStringLiteral("123456789")), MarkEmbedding::BadText);
    EXPECT_EQ(photo, original);
}

TEST(InvisibleMark, FlatSkyChangesByAboutOneLevel)
{
    // A smooth gradient like a clear sky: the pattern stays within a level or
    // two there, far below what shows.
    QImage sky(1200, 800, QImage::Format_RGB32);
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x)
            sky.setPixel(x, y, qRgb(90 + y / 20, 140 + y / 20, 220));
    QImage marked = sky;
    ASSERT_EQ(embedInvisibleMark(marked, kText), MarkEmbedding::Marked);
    int largest = 0;
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x)
            largest =
                std::max(largest, std::abs(qBlue(marked.pixel(x, y)) - qBlue(sky.pixel(x, y))));
    EXPECT_LE(largest, 1);
    EXPECT_EQ(readInvisibleMark(marked).text.value_or(QString()), kText);
}

TEST(InvisibleMark, DeepAndGreyImagesKeepTheirFormat)
{
    const QImage photo(samplePhoto("tests/fixtures/photos/nokia_1280.jpg"));
    for (QImage::Format format : {QImage::Format_Grayscale8, QImage::Format_RGBX64,
                                  QImage::Format_RGB888, QImage::Format_ARGB32}) {
        QImage image = photo.convertToFormat(format);
        ASSERT_EQ(embedInvisibleMark(image, kText), MarkEmbedding::Marked);
        EXPECT_EQ(image.format(), format);
        EXPECT_EQ(readInvisibleMark(image).text.value_or(QString()), kText) << format;
    }
}

// Grain over half the photo and a flat sky over the rest, with a sharp edge
// between them, so that the strength changes from cell to cell and from row
// to row.
QImage texturedPicture(const QSize &size, QImage::Format format)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator random(size.width() * 7919 + size.height());
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const bool busy = (x < size.width() / 2) != (y > size.height() * 2 / 3);
            const int noise = busy ? int(random.bounded(60)) : 0;
            line[x] = qRgb(80 + noise, 120 + noise / 2, 200 - noise);
        }
    }
    return image.convertToFormat(format);
}

TEST(InvisibleMarkBands, BandByBandGivesTheWholePhotoPixels)
{
    struct Case {
        QSize size;
        int bandRows;
        QImage::Format format;
    };
    // Bands of one row, of odd heights that end mid-cell, and of the streams'
    // 64 rows; both grids; 8- and 16-bit pixels.
    const Case cases[] = {
        {{300, 257}, 1, QImage::Format_RGB32},
        {{641, 480}, 7, QImage::Format_ARGB32_Premultiplied},
        {{480, 641}, 64, QImage::Format_RGB32},
        {{1203, 801}, 33, QImage::Format_ARGB32},
        {{2100, 2003}, 64, QImage::Format_RGB32},
        {{2003, 2100}, 100, QImage::Format_ARGB32_Premultiplied},
        {{700, 500}, 64, QImage::Format_RGBX64},
    };
    for (const Case &c : cases) {
        const QImage picture = texturedPicture(c.size, c.format);
        QImage whole = picture;
        ASSERT_EQ(embedInvisibleMark(whole, kText), MarkEmbedding::Marked);
        QImage banded = picture;
        InvisibleMarkBands marker(c.size, kText);
        ASSERT_EQ(marker.status(), MarkEmbedding::Marked);
        int marked = 0;
        for (int top = 0; top < c.size.height(); top += c.bandRows) {
            const int rows = std::min(c.bandRows, c.size.height() - top);
            marker.measure(banded.copy(0, top, c.size.width(), rows), top);
            const int end = marker.markableEnd();
            // Rows wait at most the lookahead, all go once measured whole.
            EXPECT_GE(end, std::min(marker.measured(), c.size.height()) - marker.lookahead());
            if (marker.measured() == c.size.height()) {
                EXPECT_EQ(end, c.size.height());
            }
            // Marked in a view of the photo's own rows, as the streams do.
            QImage view(banded.scanLine(marked), c.size.width(), end - marked,
                        banded.bytesPerLine(), banded.format());
            marker.mark(view, marked);
            marked = end;
        }
        ASSERT_EQ(marked, c.size.height());
        EXPECT_TRUE(banded == whole)
            << c.size.width() << "x" << c.size.height() << " in " << c.bandRows << "-row bands";
        EXPECT_FALSE(banded == picture);
        EXPECT_EQ(readInvisibleMark(banded).text.value_or(QString()), kText);
    }
}

TEST(InvisibleMarkBands, EachCellRowKeepsThePsnrCap)
{
    // Strong grain in the top rows only: those rows are capped by themselves
    // rather than borrowing headroom from the flat rows below.
    QImage picture(1200, 900, QImage::Format_RGB32);
    picture.fill(qRgb(120, 140, 160));
    QRandomGenerator random(5);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int v = int(random.bounded(256));
            picture.setPixel(x, y, qRgb(v, v, v));
        }
    QImage marked = picture;
    ASSERT_EQ(embedInvisibleMark(marked, kText), MarkEmbedding::Marked);
    EXPECT_GE(psnr(picture.copy(0, 0, 1200, 100), marked.copy(0, 0, 1200, 100)), 42.5);
    EXPECT_EQ(readInvisibleMark(marked).text.value_or(QString()), kText);
}

TEST(InvisibleMarkBands, TranslucentPixelsTakeTheirShareOfTheStep)
{
    // Premultiplied pixels of every alpha side by side, so that groups of
    // opaque, translucent and clear pixels mix within a row.
    QImage picture = texturedPicture(QSize(603, 400), QImage::Format_ARGB32);
    const int alphas[] = {255, 0, 128, 255, 255, 40, 0, 255, 255};
    for (int y = 0; y < picture.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = (line[x] & 0xFFFFFFu) | (uint(alphas[(x + y) % 9]) << 24);
    }
    picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage marked = picture;
    ASSERT_EQ(embedInvisibleMark(marked, kText), MarkEmbedding::Marked);
    int opaqueChanged = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb before = picture.pixel(x, y), after = marked.pixel(x, y);
            const int a = qAlpha(before);
            ASSERT_EQ(qAlpha(after), a);
            const int change = std::abs(qGray(after) - qGray(before));
            if (a == 0)
                ASSERT_EQ(after, before) << x << "," << y;
            else
                // No more than the strongest step, scaled by the alpha.
                ASSERT_LE(change, int(std::ceil(4 * a / 255.0)) + 1) << x << "," << y;
            opaqueChanged += a == 255 && change > 0;
        }
    EXPECT_GT(opaqueChanged, 0);
}

} // namespace
