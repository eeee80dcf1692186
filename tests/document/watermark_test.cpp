/*
 * Checks the starting values that a Watermark takes from its kind and the title it shows in a
 * list.
 */
#include "document/watermark.h"

#include <gtest/gtest.h>

TEST(WatermarkRecord, KindDefaults)
{
    const Watermark qr(WatermarkTypeQRCode);
    // A QR code starts with a text that is present but empty, while a shape has no text at all;
    // the two states are distinct.
    EXPECT_TRUE(qr.Text.has_value());
    EXPECT_TRUE(qr.Text->isEmpty());
    EXPECT_FLOAT_EQ(qr.ResizeWidth, 0.2f);
    EXPECT_EQ(qr.ResizeFormat, 0);
    EXPECT_EQ(qr.ShadowColor, QColor::fromRgbF(1, 1, 1, 1));

    const Watermark shape(WatermarkTypeShape);
    EXPECT_FALSE(shape.Text.has_value());
    EXPECT_FLOAT_EQ(shape.Width, 200);
    EXPECT_EQ(shape.ShapeType, ShapeRectangle);

    // A number that is no known kind still gives a usable record with the general defaults.
    const Watermark odd(7);
    EXPECT_EQ(odd.Position, PositionTopLeft);
    EXPECT_TRUE(odd.IsEnabled);
    EXPECT_TRUE(odd.TypeImage.isEmpty());
}

TEST(WatermarkRecord, ListTitles)
{
    struct Row {
        Watermark w;
        QString title;
    };
    Watermark line(WatermarkTypeShape);
    line.ShapeType = ShapeLine;
    Watermark oddShape(WatermarkTypeShape);
    // An unknown shape number leaves the name blank after the dash.
    oddShape.ShapeType = 9;
    Watermark text = Watermark::newTextWatermark();
    // The pair \r\n has to become one space, not two, so that the title stays on one line.
    text.Text = QStringLiteral("a\nb\r\nc");
    Watermark logo = Watermark::newImageWatermark();
    logo.ImagePath = QStringLiteral("/tmp/logo.png");
    const Row rows[] = {
        {line, QStringLiteral("Shape - Line")},
        {oddShape, QStringLiteral("Shape - ")},
        {text, QStringLiteral("a b c")},
        {logo, QStringLiteral("/tmp/logo.png")},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.w.listTitle(), row.title);
}
