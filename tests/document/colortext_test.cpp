#include "document/colortext.h"

#include <gtest/gtest.h>

namespace {

::testing::AssertionResult sameColor(const QColor &actual, float r, float g, float b, float a)
{
    // One step of an 8-bit component is about 0.0039, so a hexadecimal digit pair that is off by
    // one still fails, while rounding to 16 bits passes.
    const float tolerance = 1.0f / 1000;
    // Validity is tested first because an invalid QColor also has zero colour components and could
    // pass for black.
    if (actual.isValid() && std::abs(actual.redF() - r) < tolerance &&
        std::abs(actual.greenF() - g) < tolerance && std::abs(actual.blueF() - b) < tolerance &&
        std::abs(actual.alphaF() - a) < tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << actual.redF() << " " << actual.greenF() << " "
                                         << actual.blueF() << " " << actual.alphaF();
}

struct ColorRow {
    const char *text;
    float r, g, b, a;
};

} // namespace

TEST(ColorText, HexadecimalTexts)
{
    const float half = 128.0f / 255;
    // The last row has two accented letters as its middle pair, which reads as 0. Its literal is
    // split because the digits 00 would otherwise continue the hexadecimal escape before them.
    const ColorRow rows[] = {
        {"#ff0000", 1, 0, 0, 1},
        {"ff0000", 1, 0, 0, 1},
        {"#ffff0000", 1, 0, 0, 1},
        {"f00", 1, 0, 0, 1},
        {"#80ff0000", 1, 0, 0, half},
        {"", 0, 0, 0, 1},
        {"#", 0, 0, 0, 1},
        {"f", 0, 0, 1, 1},               // padded to 00f
        {"8f00", 1, 0, 0, 136.0f / 255}, // ARGB, digits doubled
        {"0ff00", 0, 1, 0, 1},           // five digits: 00ff00
        {"1ff0000", 1, 0, 0, 1.0f / 255},
        {"12345ff0000", 1, 0, 0, 69.0f / 255}, // only the last eight count
        {"#zz0000", 0, 0, 0, 1},               // a bad pair reads as 0
        {"#ff\xc3\xa9\xc3\xa9"
         "00",
         1, 0, 0, 1},
    };
    for (const ColorRow &row : rows)
        EXPECT_TRUE(
            sameColor(colorWithCSS(QString::fromUtf8(row.text)), row.r, row.g, row.b, row.a))
            << row.text;
}

TEST(ColorText, CalibratedTexts)
{
    // The first word is not checked, and parts after the fourth are ignored. In the clamped row 7
    // becomes 1, -3 becomes 0, the unreadable x becomes 0 and alpha 2 becomes 1.
    const ColorRow rows[] = {
        {"NSCalibratedRGBColorSpace 1 0 0 1", 1, 0, 0, 1},
        {"NSCalibratedRGBColorSpace 0.2 0.4 0.6 0.5", 0.2f, 0.4f, 0.6f, 0.5f},
        {"anything 0.200000 0.400000 0.600000 1.000000 extra", 0.2f, 0.4f, 0.6f, 1},
        {"NSCalibratedRGBColorSpace 1 0", 1, 0, 0, 1}, // short: missing parts 0, alpha 1
        {"NSCalibratedRGBColorSpace ", 0, 0, 0, 1},
        {"NSCalibratedRGBColorSpace 7 -3 x 2", 1, 0, 0, 1}, // clamped
        {"NSCalibratedRGBColorSpace  1 1 1", 0, 1, 1, 1},   // double space: an empty token
    };
    for (const ColorRow &row : rows)
        EXPECT_TRUE(
            sameColor(readColorText(QString::fromUtf8(row.text)), row.r, row.g, row.b, row.a))
            << row.text;
}

TEST(ColorText, ReaderTellsWhichFormItRead)
{
    // Starting from false shows that the reader sets the flag, and the last call shows that it
    // also clears it. Empty text counts as hexadecimal.
    bool fromHex = false;
    readColorText(QStringLiteral("#ff0000"), &fromHex);
    EXPECT_TRUE(fromHex);
    readColorText(QString(), &fromHex);
    EXPECT_TRUE(fromHex);
    readColorText(QStringLiteral("NSCalibratedRGBColorSpace 1 0 0 1"), &fromHex);
    EXPECT_FALSE(fromHex);
}

TEST(ColorText, ComponentsComeBackAsTheFileWroteThem)
{
    // Up to four significant digits every 16-bit component is told apart,
    // so what a file says is what it gets back.
    for (const char *text :
         {"NSCalibratedRGBColorSpace 1 0.5 0.25 0.75", "NSCalibratedRGBColorSpace 0.1 0.2 0.3 0.4",
          "NSCalibratedRGBColorSpace 0.123 0.987 0.001 0.9999",
          "NSCalibratedRGBColorSpace 0.3333 0.6667 0.0005 1"})
        EXPECT_EQ(writeColorText(readColorText(QString::fromUtf8(text))).toStdString(), text);
}

TEST(ColorText, WriterUsesCalibratedTextAndRoundTrips)
{
    // Each component in its shortest form, at most six significant digits.
    const std::pair<QColor, const char *> rows[] = {
        {QColor::fromRgbF(1, 0, 0, 1), "NSCalibratedRGBColorSpace 1 0 0 1"},
        // Colours given in other models are converted to RGB components.
        {QColor::fromHsvF(0, 1, 1), "NSCalibratedRGBColorSpace 1 0 0 1"},
        // The shortest text that reads back as the same 16-bit component.
        {QColor(128, 0, 255, 0), "NSCalibratedRGBColorSpace 0.50196 0 1 0"},
        // The smallest component a colour holds, never in exponent form.
        {QColor::fromRgba64(1, 0, 0, 65535), "NSCalibratedRGBColorSpace 0.00002 0 0 1"},
        {QColor(), ""},
    };
    for (const auto &[colour, text] : rows)
        EXPECT_EQ(writeColorText(colour).toStdString(), text) << text;
    const QColor odd = QColor::fromRgbF(0.123f, 0.5f, 0.987f, 0.25f);
    const QColor back = readColorText(writeColorText(odd));
    EXPECT_EQ(back, odd);
    EXPECT_EQ(writeColorText(back), writeColorText(odd));
    for (int level = 0; level < 256; ++level) {
        const QColor grey(level, level, level, 255 - level);
        EXPECT_EQ(readColorText(writeColorText(grey)).rgba(), grey.rgba()) << level;
    }
}
