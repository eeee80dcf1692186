/*
 * Checks that the memory estimate is output pixels times a figure per format, or 0 where none is
 * needed. The resized case scales 100 x 66 to 50 x 33, so AVIF expects 50 * 33 * 10 = 16500 bytes.
 */
#include "batch/encodermemory.h"

#include "batchtestsupport.h"

#include <gtest/gtest.h>

TEST(EncoderWorkingBytes, CountTheOutputPixelsOfTheEncodersThatNeedMore)
{
    const QString photo = photoFixture("Nikon_D70.jpg"); // 100 x 66
    struct Case {
        const char *format;
        bool resize; // longer side 50
        int64_t bytes;
    } cases[] = {
        {"jxl", false, 100 * 66 * 36},
        {"avif", true, 50 * 33 * 10},
        {"heic", false, 100 * 66 * 7},
        {"webp", false, 0},
        {"jpg", false, 0},
        {"Same as source image", false, 0}, // stays a JPEG
    };
    for (const Case &c : cases) {
        OutputOptions options;
        options.OutputFormat = QString::fromLatin1(c.format);
        options.ResizeImage = c.resize;
        options.ResizeType = ResizeLongerSide;
        options.LongestsideSize = 50;
        EXPECT_EQ(encoderWorkingBytes(photo, options), c.bytes) << c.format;
    }
    // Without a readable source there are no pixels to count, so even JPEG XL expects 0.
    OutputOptions jxl;
    jxl.OutputFormat = QStringLiteral("jxl");
    EXPECT_EQ(encoderWorkingBytes(QStringLiteral("/no/such/photo.jpg"), jxl), 0);
}
