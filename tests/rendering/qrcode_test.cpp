#include "document/watermark.h"
#include "document/watermarksettingsreader.h"
#include "document/watermarksettingswriter.h"
#include "rendering/compositor.h"
#include "rendering/qrcodeimage.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

bool isDark(QRgb p)
{
    return qAlpha(p) == 255 && qRed(p) < 10 && qGreen(p) < 10 && qBlue(p) < 10;
}

// The first and last dark column of row `y`.
std::pair<int, int> darkSpan(const QImage &image, int y)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x) {
        if (isDark(image.pixel(x, y))) {
            if (first < 0)
                first = x;
            last = x;
        }
    }
    return {first, last};
}

} // namespace

// Module size z = floor(S) / n and a centring offset when floor(S) % n is not 0.
TEST(QRCodeImage, ModulesAreLaidOutOnWholePixels)
{
    struct Case {
        double size;
        int first, last;
    };
    const Case cases[] = {{100, 0, 99}, {101, 0, 99}, {110, 5, 104}, {25, 0, 24}};
    const std::vector<unsigned char> allDark(25 * 25, 1);
    for (const Case &c : cases) {
        const int side = int(std::ceil(c.size));
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        drawQRCode(25, allDark.data(), painter, c.size);
        painter.end();
        EXPECT_EQ(darkSpan(image, c.first), (std::pair{c.first, c.last})) << c.size;
        EXPECT_EQ(qAlpha(image.pixel(c.last + 1 < side ? c.last + 1 : 0, c.first)),
                  c.last + 1 < side ? 0 : 255)
            << c.size;
    }
}

TEST(QRCodeImage, SymbolFillsTheSquareInsideTheMargin)
{
    // Relative size 0.2 of a 4000-pixel photo: q = 800, margin 40.
    const QImage image = qrImageForString(QStringLiteral("hello"), 800, Qt::white);
    ASSERT_EQ(image.size(), QSize(800, 800));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(39, 400), qRgb(255, 255, 255));
    // "hello" is a 21-module symbol: module 38 px, offset 1, scaled by 0.9.
    const auto [first, last] = darkSpan(image, 45);
    EXPECT_NEAR(first, 41, 1);
    EXPECT_NEAR(last, 760 - 1, 1);

    // A fractional size rounds the image up; the view scales it to q.
    EXPECT_EQ(qrImageForString(QStringLiteral("hello"), 150.5, Qt::white).size(), QSize(151, 151));
    // Smaller than the symbol: the image keeps one pixel per module.
    EXPECT_EQ(qrImageForString(QStringLiteral("hello"), 10, Qt::white).size(), QSize(21, 21));
    // Typed sizes beyond memory are drawn at the cap and scaled by the view.
    EXPECT_EQ(qrImageForString(QStringLiteral("hello"), 1e7, Qt::white).size(), QSize(4096, 4096));
}

TEST(QRCodeImage, TransparentBackground)
{
    const QImage image = qrImageForString(QStringLiteral("hello"), 200, QColor());
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0);
    int dark = 0, clear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            dark += isDark(p);
            clear += qAlpha(p) == 0;
        }
    // Every pixel is either a sharp dark module or fully transparent.
    EXPECT_EQ(dark + clear, image.width() * image.height());
    EXPECT_GT(dark, 0);
}

TEST(QRCodeImage, NothingToDraw)
{
    EXPECT_TRUE(qrImageForString(QString(), 100, Qt::white).isNull());
    EXPECT_TRUE(qrImageForString(QStringLiteral("x"), 0, Qt::white).isNull());
    EXPECT_TRUE(qrImageForString(QStringLiteral("x"), -5, Qt::white).isNull());
    EXPECT_TRUE(qrImageForString(QStringLiteral("x"), std::nan(""), Qt::white).isNull());
    // Level L holds at most 2953 bytes.
    EXPECT_FALSE(qrImageForString(QString(2953, QLatin1Char('a')), 400, Qt::white).isNull());
    EXPECT_TRUE(qrImageForString(QString(2954, QLatin1Char('a')), 400, Qt::white).isNull());
}

// The composited output photo read back by a real decoder.
TEST(QRCodeImage, OutputPhotoScansBackToTheText)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    struct Case {
        int photoWidth;
        bool white;
        QString text;
        QString expected = QString(); // empty: the text itself
    };
    const QString utf8 = QStringLiteral("Fotografía © Ålesund – 東京");
    const Case cases[] = {
        {640, true, QStringLiteral("Orlisk photo 0042")},
        {640, false, QStringLiteral("Orlisk photo 0042")},
        {640, true, utf8},
        {640, false, utf8},
        {6000, true, QStringLiteral("IMG_20240101.jpg")},
        {6000, false, utf8},
        // Each photo's own expansion of a macro text is encoded.
        {640, true, QStringLiteral("<<IMGNAME>>"), QStringLiteral("DSC_2041")},
    };
    for (const Case &c : cases) {
        QImage photo(c.photoWidth, c.photoWidth * 2 / 3, QImage::Format_RGB32);
        photo.fill(qRgb(225, 222, 215));
        Watermark qr = Watermark::newQRCodeWatermark();
        qr.Text = c.text;
        qr.Position = PositionCenter;
        qr.ShadowColor = c.white ? QColor(Qt::white) : QColor();
        MacroContext context;
        context.photoPath = dir.filePath(QStringLiteral("DSC_2041.jpg"));
        context.pixelSize = photo.size();
        const QImage out = renderWatermarkedPhoto(photo, 0, std::nullopt, {qr}, context);
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        ASSERT_TRUE(out.save(path));

        QProcess scan;
        scan.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
        ASSERT_TRUE(scan.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()).trimmed(),
                  c.expected.isEmpty() ? c.text : c.expected)
            << c.photoWidth << (c.white ? " white" : " transparent");
    }
}

// "Transparent" as the editor sets it, kept through a settings file: written
// now, and as files written earlier hold it (an empty colour).
TEST(QRCodeImage, TransparentBackgroundSurvivesTheSettingsFile)
{
    const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbarimg.isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    Watermark qr = Watermark::newQRCodeWatermark();
    qr.Text = QStringLiteral("Orlisk photo 0042");
    qr.Position = PositionCenter;
    qr.ShadowColor = QColor(Qt::transparent);
    WatermarkDocument saved;
    saved.watermarks = {qr};
    const QByteArray written = writeWatermarkSettings(saved);
    EXPECT_TRUE(written.contains("<ShadowColor>NSCalibratedRGBColorSpace 0 0 0 0</ShadowColor>"));
    QByteArray earlier = written;
    earlier.replace("<ShadowColor>NSCalibratedRGBColorSpace 0 0 0 0</ShadowColor>",
                    "<ShadowColor></ShadowColor>");

    for (const QByteArray &file : {written, earlier}) {
        const std::optional<WatermarkDocument> read = readWatermarkSettings(file);
        ASSERT_TRUE(read && read->watermarks.size() == 1);
        EXPECT_EQ(read->watermarks.front().ShadowColor.alpha(), 0);

        QImage photo(640, 426, QImage::Format_RGB32);
        const QRgb light = qRgb(225, 222, 215);
        photo.fill(light);
        MacroContext context;
        context.pixelSize = photo.size();
        const QImage out =
            renderWatermarkedPhoto(photo, 0, std::nullopt, read->watermarks, context);
        // The quiet zone around the centred symbol shows the photo.
        const QPoint centre(out.width() / 2, out.height() / 2);
        const int half = int(0.2 * out.width()) / 2;
        EXPECT_EQ(out.pixel(centre.x() - half + 2, centre.y() - half + 2), light);
        EXPECT_EQ(out.pixel(centre.x() + half - 3, centre.y() + half - 3), light);
        const QString path = dir.filePath(QStringLiteral("qr.png"));
        ASSERT_TRUE(out.save(path));
        QProcess scan;
        scan.start(zbarimg, {QStringLiteral("--raw"), QStringLiteral("-q"), path});
        ASSERT_TRUE(scan.waitForFinished(60000));
        EXPECT_EQ(QString::fromUtf8(scan.readAllStandardOutput()).trimmed(), qr.Text);
    }

    // Any other kind still reads an empty colour as the readers always have.
    const auto text = readWatermarkSettings(
        "<WatermarkList><Watermark Type=\"1\"><Text>a</Text><ShadowColor></ShadowColor>"
        "</Watermark></WatermarkList>");
    ASSERT_TRUE(text && text->watermarks.size() == 1);
    EXPECT_EQ(text->watermarks.front().ShadowColor, QColor(Qt::black));
}

// The module size the scan rule goes by, against the modules actually drawn:
// the dark modules of the first row span the whole symbol (finder patterns at
// both ends), so their extent over the module count is the module's pixels.
TEST(QRCodeImage, ModulePixelsAreTheDrawnModules)
{
    const QString text = QStringLiteral("Orlisk photo 0042");
    const int modules = qrModuleCount(text);
    ASSERT_EQ(modules, 21);
    for (const int edge : {21, 32, 63, 70, 84, 100, 256, 1000}) {
        const QImage image = qrImageForString(text, edge, QColor());
        ASSERT_EQ(image.width(), edge);
        int left = image.width();
        int right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) > 127) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        }
        ASSERT_GE(right, left) << edge;
        const double drawn = double(right - left + 1) / modules;
        // Pixel rounding moves the symbol's extent by at most a pixel.
        EXPECT_NEAR(qrModulePixels(modules, edge), drawn, 1.0 / modules) << edge;
    }
    EXPECT_EQ(qrModulePixels(0, 100), 0);
    EXPECT_EQ(qrModulePixels(21, 0), 0);
}

TEST(QRCodeImage, TooSmallToScanBelowTwoAndAHalfDrawnPixelsAModule)
{
    Watermark share = Watermark::newQRCodeWatermark(); // 20 % of the width
    Watermark pixels = share;
    pixels.ResizeFormat = 1;
    pixels.ResizeWidth = 70;
    Watermark unsized = share;
    unsized.ResizebyWidth = false;
    const QString text = QStringLiteral("x");
    struct Case {
        const Watermark &w;
        double photoWidth;
        bool tooSmall;
    };
    const Case cases[] = {
        {share, 640, false},   // 128 px edge: 5.4 px a module
        {share, 300, true},    // 60 px edge: 2 whole units, 1.8 px
        {pixels, 6000, false}, // 70 px at any photo size: 3 units inside the margin, 2.7 px
        {unsized, 640, false}, // nothing is drawn, so there is nothing to scan
    };
    for (const Case &c : cases)
        EXPECT_EQ(qrTooSmallToScan(qrModulePixels(c.w, text, c.photoWidth)), c.tooSmall)
            << c.photoWidth << " " << c.w.ResizeWidth;
    EXPECT_FALSE(qrTooSmallToScan(qrModulePixels(share, QString(), 100)));

    // The edge the editor asks for is the first that really is scannable.
    for (const int modules : {21, 25, 57, 177}) {
        const int edge = qrScannableEdge(modules);
        EXPECT_GE(qrModulePixels(modules, edge), kMinQrModulePixels) << modules;
        EXPECT_LT(qrModulePixels(modules, edge - 1), kMinQrModulePixels) << modules;
    }
}
