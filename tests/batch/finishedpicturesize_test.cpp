// The resize options measure the finished picture: the photo with its border
// and shadow, as it is written.

#include "batch/photopipeline.h"
#include "batchtestsupport.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts a generated photo through processPhoto with varying borders, shadows and resize options,
// and checks the size of the picture read back from disk. The table gives the size expected for
// the photo with its effects, not for the bare photo. Each photo carries a red square of known
// width, which is measured again in the output to show that the photo was scaled and not cropped
// to reach that size.
PhotoEffects borderAndShadow(int64_t border, bool shadow)
{
    PhotoEffects effect;
    effect.TopThickness = effect.LeftThickness = effect.RightThickness = effect.BottomThickness =
        border;
    effect.EnableShadow = shadow;
    // At this angle a distance of 10 shifts by 10 x cos 45° = 7.07 along each axis, which agrees
    // with the 7 pixels the expected sizes add for a shadow.
    effect.Direction = 315;
    effect.BlurRadius = 5;
    effect.Distance = 10;
    return effect;
}

// The bounding box of the clearly red pixels of `image`.
QRect redBounds(const QImage &image)
{
    // Starts null, and uniting a null rectangle with another gives the other. It stays null, with
    // width 0, if no pixel matches.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Scaling blends the square's edge with white, which raises green and blue. Such
            // pixels fall outside these limits, so the measured width can come out slightly small.
            if (qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(FinishedPictureSize, ResizeOptionsApplyToThePhotoWithBorderAndShadow)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const struct {
        const char *name;
        QSize photo;
        PhotoEffects effect;
        bool resize;
        ResizeTypeCode type;
        int64_t width; // percent, pixels or the longer side
        int64_t height;
        bool aspect;
        bool dontEnlarge;
        // Worked from the bordered size: 640 x 480 with a border of 20 is 680 x 520. Fitted into
        // 400 x 400 that gives 520 x 400 / 680 = 305.9, cut to 305. The shadow alone makes 647 x
        // 487, and 487 x 320 / 647 = 240.9 gives 240.
        QSize written;
    } cases[] = {
        // 1000 x 800 with border and shadow is 1027 x 827; 827 x 500 / 1027
        // is 402.6, truncated.
        {"longer side",
         {1000, 800},
         borderAndShadow(10, true),
         true,
         ResizeLongerSide,
         500,
         0,
         true,
         false,
         {500, 402}},
        {"resizing off",
         {640, 480},
         borderAndShadow(20, false),
         false,
         ResizeLongerSide,
         1000,
         0,
         true,
         true,
         {680, 520}},
        {"don't enlarge keeps the picture",
         {640, 480},
         borderAndShadow(20, false),
         true,
         ResizeLongerSide,
         1000,
         0,
         true,
         true,
         {680, 520}},
        {"box without aspect",
         {640, 480},
         borderAndShadow(20, false),
         true,
         ResizeToPixels,
         400,
         400,
         false,
         false,
         {400, 400}},
        {"box with aspect",
         {640, 480},
         borderAndShadow(20, false),
         true,
         ResizeToPixels,
         400,
         400,
         true,
         false,
         {400, 305}},
        {"percentage per axis",
         {640, 480},
         borderAndShadow(20, false),
         true,
         ResizeByPercentage,
         50,
         100,
         true,
         false,
         {340, 520}},
        {"shadow only",
         {640, 480},
         borderAndShadow(0, true),
         true,
         ResizeLongerSide,
         320,
         0,
         true,
         false,
         {320, 240}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A white photo with a red square in its middle, a fifth of its width.
        QImage photo(c.photo, QImage::Format_RGB32);
        photo.fill(Qt::white);
        const int side = c.photo.width() / 5;
        const QRect square((c.photo.width() - side) / 2, (c.photo.height() - side) / 2, side, side);
        // QRect's bottom() and right() are the last row and column inside it, hence <=; with < the
        // square would be a pixel short each way.
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                photo.setPixel(x, y, qRgb(255, 0, 0));
        const QString source = dir.filePath(QStringLiteral("square.png"));
        ASSERT_TRUE(photo.save(source));

        PhotoJob job;
        job.sourcePath = source;
        job.listCount = 1;
        job.listPaths = std::make_shared<QSet<QString>>(canonicalPhotoPaths({source}));
        job.options.OutputPath = out;
        job.options.OutputFormat = QStringLiteral("png");
        job.options.ResizeImage = c.resize;
        job.options.ResizeType = c.type;
        job.options.ResizeWidth = c.width;
        job.options.ResizeHeight = c.height;
        // The table's width serves both kinds of resize: as a width here above, and as the longer
        // side for ResizeLongerSide.
        job.options.LongestsideSize = c.width;
        job.options.AspectRatio = c.aspect;
        job.options.DontEnlargeSmallImage = c.dontEnlarge;
        job.effect = c.effect;
        const PhotoOutcome result = processPhoto(job);
        ASSERT_TRUE(result.success) << result.errorMessage.toStdString();
        const QImage written(result.outputPath);
        EXPECT_EQ(written.size(), c.written);
        // The photo inside is scaled whole, never cut: its square keeps the
        // share of the width the scale gives it.
        const double scale =
            double(c.written.width()) / (c.photo.width() + c.effect.LeftThickness +
                                         c.effect.RightThickness + (c.effect.EnableShadow ? 7 : 0));
        // In the first case the square is 200 wide and the scale 500 / 1027, so about 97.4 is
        // expected. Only the width is compared, which keeps the check valid where the two axes
        // scale differently.
        EXPECT_NEAR(redBounds(written).width(), side * scale, 2.0);
    }
}

} // namespace
