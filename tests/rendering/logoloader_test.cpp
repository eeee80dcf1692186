// Logo preparation: target sizes, the order of the steps, and logos that
// cannot be read.
#include "rendering/logoloader.h"
#include "rendering/watermarklayout.h"
#include "renderingtestsupport.h"

#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace RenderingTest;

namespace {

// The logo is 400 x 200. In the proportional formats the fraction applies to the named side of the
// photo and the logo's other side follows at 2:1: for "Height", 0.25 * 3000 = 750 high and so 1500
// wide. Format 2 takes both numbers as pixels. An unknown reference or a fraction that is not
// positive gives an empty size.
TEST(LogoLoader, TargetSizeFollowsTheResizeFormat)
{
    struct {
        const char *name;
        int64_t format;
        const char *reference;
        float resizeWidth, resizeHeight;
        QSizeF photo;
        QSizeF expected;
    } cases[] = {
        {"width", 1, "Width", 0.25f, 0, {4000, 3000}, {1000, 500}},
        {"format 0 is proportional too", 0, "Width", 0.25f, 0, {4000, 3000}, {1000, 500}},
        {"height", 1, "Height", 0.25f, 0, {4000, 3000}, {1500, 750}},
        {"longer side portrait", 1, "Longer Side", 0.25f, 0, {3000, 4000}, {2000, 1000}},
        {"longer side square uses width", 1, "Longer Side", 0.25f, 0, {2000, 2000}, {500, 250}},
        {"absolute", 2, "Width", 300, 100, {4000, 3000}, {300, 100}},
        {"unknown reference", 1, "Diagonal", 0.25f, 0, {4000, 3000}, {0, 0}},
        {"zero fraction", 1, "Width", 0, 0, {4000, 3000}, {0, 0}},
        {"negative fraction", 1, "Width", -0.5f, 0, {4000, 3000}, {0, 0}},
    };
    for (const auto &c : cases) {
        Watermark w(WatermarkTypeImage);
        w.Resize = true;
        w.ResizeFormat = c.format;
        w.ImageProportionalResize = QString::fromLatin1(c.reference);
        w.ResizeWidth = c.resizeWidth;
        w.ResizeHeight = c.resizeHeight;
        const QSizeF s = LogoLoader::targetSize(w, QSizeF(400, 200), c.photo);
        // The fractions are floats, so the sizes are compared at float precision and not as exact
        // doubles.
        EXPECT_FLOAT_EQ(float(s.width()), float(c.expected.width())) << c.name;
        EXPECT_FLOAT_EQ(float(s.height()), float(c.expected.height())) << c.name;
    }
}

TEST(LogoLoader, PreparedLogoHasTheResizedSizeAndRecordsItsOwn)
{
    QTemporaryDir dir;
    Watermark w = logoWatermark(dir, solidImage(400, 200, Qt::red));
    w.Resize = true;
    w.ResizeFormat = 1;
    w.ResizeWidth = 0.25f;
    const WatermarkView view = GetWatermarkViewfromWatermark(w, QSizeF(4000, 3000), MacroContext());
    // A quarter of the photo's width of 4000 is 1000, and the height follows from the logo's 2:1
    // ratio.
    EXPECT_EQ(view.contentImage.size(), QSize(1000, 500));
    EXPECT_EQ(view.frame.size(), QSizeF(1000, 500));
    // The watermark inside the view records the size of the logo as read, not the 1000 x 500 it
    // was scaled to.
    EXPECT_FLOAT_EQ(view.wmark.Width, 400);
    EXPECT_FLOAT_EQ(view.wmark.Height, 200);

    // The format and the fraction stay set, which shows that they count only while Resize is on.
    w.Resize = false;
    const WatermarkView own = GetWatermarkViewfromWatermark(w, QSizeF(4000, 3000), MacroContext());
    EXPECT_EQ(own.contentImage.size(), QSize(400, 200));
}

TEST(LogoLoader, TransparentColourIsClearedBeforeTheOpacity)
{
    QImage logo = solidImage(2, 1, Qt::white);
    // One level away from the transparent colour, so this pixel must be kept.
    logo.setPixel(1, 0, qRgb(254, 255, 255));
    Watermark w(WatermarkTypeImage);
    w.IsTransparent = true;
    w.TransparentColor = QColor::fromRgbF(1, 1, 1, 1);
    w.CreateBW = true;
    // Applied before the colour match, half opacity would change the white pixel, and it might no
    // longer be recognised as the colour to clear.
    w.Transparency = 0.5f;
    const PreparedLogo prepared = LogoLoader::prepareLogo(w, logo, QSizeF(100, 100));
    EXPECT_EQ(qAlpha(prepared.image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(prepared.image.pixel(1, 0)), 128);
    // Grey after the colour was cleared: the near-white pixel is neutral now.
    const QColor kept = prepared.image.pixelColor(1, 0);
    // The pixel started with red one level below green and blue, so equal channels show that the
    // grey step ran.
    EXPECT_EQ(kept.red(), kept.green());
    EXPECT_EQ(kept.green(), kept.blue());
}

TEST(LogoLoader, ReferenceWinsOverPathAndBrokenFilesGiveNoContent)
{
    QTemporaryDir dir;
    const Watermark red = logoWatermark(dir, solidImage(8, 8, Qt::red), QStringLiteral("red.png"));
    Watermark w = logoWatermark(dir, solidImage(8, 8, Qt::blue), QStringLiteral("blue.png"));
    // ImageData holds a file URL as UTF-8 text. It names the red logo while ImagePath still names
    // the blue one, so the result tells which of the two was used.
    w.ImageData = QUrl::fromLocalFile(*red.ImagePath).toString().toUtf8();
    EXPECT_EQ(LogoLoader::logoFile(w), *red.ImagePath);
    // Bytes that do not form a reference must not hide the path, which is used again.
    w.ImageData = QByteArrayLiteral("\x01\x02 not a reference");
    EXPECT_EQ(LogoLoader::logoFile(w), *w.ImagePath);

    QFile broken(dir.filePath(QStringLiteral("broken.png")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The data begins with a real PNG signature, so the file can be taken for a PNG and fail only
    // when its content is decoded.
    broken.write("\x89PNG\r\n\x1a\n garbage");
    broken.close();
    Watermark unreadable(WatermarkTypeImage);
    unreadable.ImagePath = broken.fileName();
    const WatermarkView view =
        GetWatermarkViewfromWatermark(unreadable, QSizeF(100, 100), MacroContext());
    EXPECT_FALSE(view.hasContent());
    // A file that does not exist ends the same way as a damaged one: a view without content.
    unreadable.ImagePath = dir.filePath(QStringLiteral("missing.png"));
    EXPECT_FALSE(
        GetWatermarkViewfromWatermark(unreadable, QSizeF(100, 100), MacroContext()).hasContent());
}

TEST(LogoLoader, ARewrittenLogoFileIsReadAgain)
{
    QTemporaryDir dir;
    const Watermark w = logoWatermark(dir, solidImage(8, 8, Qt::red));
    EXPECT_EQ(LogoLoader::readLogo(*w.ImagePath).pixel(0, 0), qRgb(255, 0, 0));
    // Writes over the same file with another size and colour. The first read must not be served
    // again from memory, so the checks below look at both.
    logoWatermark(dir, solidImage(9, 9, Qt::blue));
    const QImage again = LogoLoader::readLogo(*w.ImagePath);
    EXPECT_EQ(again.size(), QSize(9, 9));
    EXPECT_EQ(again.pixel(0, 0), qRgb(0, 0, 255));
}

TEST(LogoLoader, AKeptLogoStaysAsReadWhenItsFileChangesOrGoes)
{
    QTemporaryDir dir;
    const Watermark w = logoWatermark(dir, solidImage(8, 8, Qt::red));
    // Must come before the file is rewritten, since it fixes the content found at this moment.
    LogoLoader::keepLogoOf(w);
    logoWatermark(dir, solidImage(9, 9, Qt::blue));
    // The path is the same as in the rewriting test above, yet here the old red pixels are
    // expected, because the logo was kept.
    EXPECT_EQ(LogoLoader::readLogo(LogoLoader::logoFile(w)).pixel(0, 0), qRgb(255, 0, 0));
    ASSERT_TRUE(QFile::remove(*w.ImagePath));
    // This overload is given no image and has to fetch the logo itself. With the file gone, the
    // kept copy is the only source, and its 8 x 8 size tells it from the 9 x 9 blue logo.
    const PreparedLogo kept = LogoLoader::prepareLogo(w, QSizeF(100, 100));
    EXPECT_EQ(kept.ownSize, QSizeF(8, 8));
    EXPECT_EQ(kept.image.pixel(0, 0), qRgb(255, 0, 0));
}

} // namespace
