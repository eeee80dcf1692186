/*
 * Tests the watermark settings format in both directions. Records from the full helpers are
 * written and read back, written bytes are compared with literals and golden files, and
 * hand-written XML probes the reader alone. withCommonFields completes each of the four full
 * records, fullDocument gathers them with an effect, a filter and metadata, and readBack sends a
 * document through writer and reader in one step. wrap supplies the XML header and the list
 * element, so a test shows just the elements it is about. The reader returns an optional, which is
 * checked or unwrapped before its contents are used.
 */
#include "document/watermarksettingsreader.h"
#include "document/watermarksettingswriter.h"
#include "goldenfile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Every field a kind stores, set away from the default the reader starts from.
Watermark withCommonFields(Watermark w)
{
    w.IsEnabled = false;
    // Transparency is stored with six decimals, and 0.350000 reads back as the same float, so the
    // records can be compared exactly.
    w.Transparency = 0.35f;
    w.Rotation = -30;
    w.Position = PositionCustom;
    // Each side, offset and spacing has its own number, so that a swapped pair cannot pass.
    w.PaddingTop = 1;
    w.PaddingRight = 2;
    w.PaddingBottom = 3;
    w.PaddingLeft = 4;
    w.CustomPositionLeft = 120;
    w.CustomPositionTop = 340;
    w.HorizontalTiling = true;
    w.VerticalTiling = true;
    w.HorizontalSpacing = 25;
    w.VerticalSpacing = 35;
    // Goes into the file as the number 3, the value SizeReferencesAndAspectRatio reads as this
    // text.
    w.ImageProportionalResize = QStringLiteral("Longer Side");
    return w;
}

Watermark fullText()
{
    Watermark w = Watermark::newTextWatermark();
    // Mixes a # that is stored as &hash;, characters XML must escape, a >> without an auto number
    // before it, a lone line feed, a CR LF and a non-ASCII letter, so one round trip covers how
    // they act together.
    w.Text = QStringLiteral("#1 <b> & \"q\" 'a' >>\nline two é\r\nthree");
    w.FontFamily = QStringLiteral("Liberation Serif");
    w.FontBold = true;
    w.FontItalic = true;
    w.FontUnderline = true;
    w.FontStrikethrough = true;
    w.FontSize = 48;
    w.IsRelative = true;
    w.Shadow = true;
    w.ShadowColor = QColor::fromRgbF(0.25f, 0.5f, 0.75f, 0.5f);
    w.TextColor = QColor::fromRgbF(1, 0.2f, 0, 1);
    w.Alignment = AlignmentCenter;
    w.TextEffect = 3;
    w.UseTransparentColor = true;
    // Differs from the "Longer Side" that withCommonFields sets. Both values are written under the
    // same element name, so the round trip also checks that the reader tells them apart by order.
    w.FontRelativeSize = QStringLiteral("Height");
    return withCommonFields(w);
}

Watermark fullShape()
{
    Watermark w = Watermark::newShapeWatermark();
    w.ShapeType = ShapePolygon;
    w.Sides = 7;
    // Sizes such as 0.25, 0.125 and 90.5 are exact in binary and in six decimals, so no rounding
    // enters the comparison.
    w.ResizeHeight = 0.25f;
    w.ResizeWidth = 0.125f;
    w.Width = 320;
    w.Height = 90.5f;
    w.SolidColor = QColor::fromRgbF(0, 1, 0, 1);
    w.FirstColor = QColor::fromRgbF(0, 0, 1, 0.5f);
    w.SecondColor = QColor::fromRgbF(1, 1, 0, 1);
    w.SolidBackground = false;
    w.ResizeWidthByPercent = true;
    w.ResizeHeightByPercent = true;
    w.GradeintType = 5;
    return withCommonFields(w);
}

Watermark fullQRCode()
{
    Watermark w = Watermark::newQRCodeWatermark();
    w.Text = QStringLiteral("https://example.test/#frag <<IMGNAME>>");
    // The # stays a plain # in a QR code, unlike in a text watermark, and the image name
    // placeholder must pass through the auto number repair unchanged.
    w.ResizeWidth = 150;
    w.ResizeFormat = 1;
    // A QR code stores this colour too, so it needs a value other than its default.
    w.ShadowColor = QColor::fromRgbF(1, 1, 0.5f, 1);
    return withCommonFields(w);
}

Watermark fullImage()
{
    Watermark w = Watermark::newImageWatermark();
    w.ImagePath = QStringLiteral("/photos/logo & co.png");
    // The length counts the literal's closing zero: 2 + 9 + 1 + 1 = 13 bytes. The data thus has
    // zero bytes at both ends, which must survive the way through the file.
    w.ImageData = QByteArray("\x00\x01reference\xff", 13);
    w.Resize = true;
    w.ResizebyWidth = false;
    w.PreserverAspectRatio = false;
    w.ResizeFormat = 2;
    w.ResizeHeight = 64;
    w.ResizeWidth = 128;
    w.Width = 512;
    w.Height = 256;
    w.IsTransparent = true;
    w.CreateBW = true;
    w.TransparentColor = QColor::fromRgbF(1, 1, 1, 1);
    return withCommonFields(w);
}

// Uses EXPECT_TRUE because the ASSERT forms need a function that returns void. After a failed read
// the caller gets an empty document, and its own assert on the number of watermarks then ends the
// test before anything is indexed.
WatermarkDocument readBack(const WatermarkDocument &document)
{
    const auto read = readWatermarkSettings(writeWatermarkSettings(document));
    EXPECT_TRUE(read.has_value());
    return read.value_or(WatermarkDocument());
}

// The body goes in unescaped, so it must itself be well-formed XML, with entities written out
// where the stored text has them.
QByteArray wrap(const char *body)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><WatermarkList>") + body +
           "</WatermarkList>";
}

WatermarkDocument fullDocument()
{
    WatermarkDocument document;
    document.watermarks = {fullText(), fullShape(), fullQRCode(), fullImage()};
    PhotoEffects effect;
    // The four borders, the blur and the distance all differ, so each number has to return to its
    // own field.
    effect.TopThickness = 11;
    effect.LeftThickness = 12;
    effect.BottomThickness = 13;
    effect.RightThickness = 14;
    effect.BorderColor = QColor::fromRgbF(0.2f, 0.4f, 0.6f, 1);
    // The calibrated form this colour is written in decides how the next two numbers are read:
    // ShadowSpread is then the blur, here 9, and ShadowSize the distance, here 4.
    effect.ShadowColor = QColor::fromRgbF(0, 0, 0, 0.5f);
    effect.BlurRadius = 9;
    effect.Distance = 4;
    effect.Direction = 315;
    effect.ApplyWatermarkOnBorder = true;
    effect.EnableShadow = false;
    document.effect = effect;
    document.selectedFilter = 13;
    document.metadata = true;
    return document;
}

// Records as the kinds make them, with every colour a kind may leave unset
// unset, and a kind outside the four: the elements written only when set, and
// the substitutes for unset values, all show in the file.
WatermarkDocument unsetDocument()
{
    Watermark shape(WatermarkTypeShape);
    shape.SolidColor = shape.FirstColor = shape.SecondColor = QColor();
    Watermark qr(WatermarkTypeQRCode);
    qr.ShadowColor = QColor();
    Watermark logo(WatermarkTypeImage);
    // The path is an optional, and reset() leaves it without a value, which is not the same as an
    // empty text.
    logo.ImagePath.reset();
    logo.TransparentColor = QColor();
    WatermarkDocument document;
    document.watermarks = {Watermark(WatermarkTypeText), shape, qr, logo, Watermark(9)};
    return document;
}

} // namespace

TEST(WatermarkSettings, EveryFieldOfEveryKindRoundTrips)
{
    const WatermarkDocument document = fullDocument();
    const PhotoEffects effect = *document.effect;

    const WatermarkDocument read = readBack(document);
    // Must hold before the loop, which indexes both lists up to 3.
    ASSERT_EQ(read.watermarks.size(), 4);
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_EQ(read.watermarks[i], document.watermarks[i]) << "watermark " << i;
    ASSERT_TRUE(read.effect.has_value());
    EXPECT_EQ(*read.effect, effect);
    EXPECT_EQ(read.selectedFilter, 13);
    EXPECT_TRUE(read.metadata);
    // The reader sets this flag from the form of the file, and what the writer produces must not
    // be taken for the earlier one.
    EXPECT_FALSE(read.earlierLayout);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(writeWatermarkSettings(read), writeWatermarkSettings(document));
}

TEST(WatermarkSettings, WrittenFilesKeepTheirBytes)
{
    // When ORLISK_REWRITE_GOLDEN_FILES is set, these calls store the bytes instead of comparing
    // them, and the read further down then works on the file just stored.
    expectGoldenFile(writeWatermarkSettings(fullDocument()), "every-field.ors");
    expectGoldenFile(writeWatermarkSettings(unsetDocument()), "unset-fields.ors");

    // The stored bytes themselves read back as the records they came from.
    QFile file(QStringLiteral(ORLISK_FIXTURES_DIR "/settings/every-field.ors"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto read = readWatermarkSettings(file.readAll());
    ASSERT_TRUE(read.has_value());
    const WatermarkDocument document = fullDocument();
    ASSERT_EQ(read->watermarks.size(), document.watermarks.size());
    for (qsizetype i = 0; i < read->watermarks.size(); ++i)
        EXPECT_EQ(read->watermarks[i], document.watermarks[i]) << "watermark " << i;
    // Comparing the optionals covers both questions at once: whether an effect is there and
    // whether its values match.
    EXPECT_EQ(read->effect, document.effect);
    EXPECT_EQ(read->selectedFilter, document.selectedFilter);
    EXPECT_EQ(read->metadata, document.metadata);
}

TEST(WatermarkSettings, WriterOutputIsExact)
{
    Watermark text(WatermarkTypeText);
    // Two steps act on this text: the # becomes &hash;, and XML escaping then turns the new & into
    // &amp;. In the other order the & of &hash; would stay bare in the file.
    text.Text = QStringLiteral("A#<B>");
    text.FontFamily = QStringLiteral("Arial");
    text.FontBold = true;
    text.FontSize = 7;
    text.IsRelative = true;
    text.TextColor = QColor::fromRgbF(1, 1, 1, 1);
    text.ShadowColor = QColor::fromRgbF(0, 0, 0, 1);
    text.Transparency = 0.5f;
    // Written as 2 in the text's own ProportionalResize. The element of the same name in the
    // common part follows later and holds 1, the logo's reference.
    text.FontRelativeSize = QStringLiteral("Height");
    Watermark shape(WatermarkTypeShape);
    shape.SecondColor = QColor(); // unset colours are left out
    WatermarkDocument document;
    document.watermarks = {text, shape};
    document.selectedFilter = 2;

    const char *white = "NSCalibratedRGBColorSpace 1 1 1 1";
    const char *black = "NSCalibratedRGBColorSpace 0 0 0 1";
    // Holds what the two records write alike. IsEnabled, Transparency and Rotation come just
    // before it and stay outside, because the transparency differs: 0.500000 for the text,
    // 0.000000 for the shape.
    const char *common = "<Position>1</Position><PaddingTop>0</PaddingTop>"
                         "<PaddingRight>0</PaddingRight><PaddingBottom>0</PaddingBottom>"
                         "<PaddingLeft>0</PaddingLeft><CustomPositionLeft>0</CustomPositionLeft>"
                         "<CustomPositionTop>0</CustomPositionTop><HTiling>0</HTiling>"
                         "<VTiling>0</VTiling><HorizontalSpacing>0</HorizontalSpacing>"
                         "<VerticalSpacing>0</VerticalSpacing>"
                         "<ProportionalResize>1</ProportionalResize>";
    // The number forms are part of what is pinned: transparency and shape sizes carry six
    // decimals, while font size, rotation and paddings are written without any. The shape has no
    // SecondColor element between FirstColor and SolidBackground.
    const QByteArray expected =
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><WatermarkList>"
                   "<Watermark Type=\"1\"><Text>A&amp;hash;&lt;B&gt;</Text>"
                   "<Font><Name>Arial</Name><Bold>1</Bold><Italic>0</Italic>"
                   "<Underline>0</Underline><Strike>0</Strike><Size>7</Size>"
                   "<IsRelative>1</IsRelative></Font><Shadow>0</Shadow><ShadowColor>") +
        black + "</ShadowColor><Color>" + white +
        "</Color><Alignment>0</Alignment><TextEffect>0</TextEffect>"
        "<UseTransparentColor>0</UseTransparentColor><ProportionalResize>2</ProportionalResize>"
        "<IsEnabled>1</IsEnabled><Transparency>0.500000</Transparency><Rotation>0</Rotation>" +
        common +
        "</Watermark><Watermark Type=\"2\"><ShapeType>1</ShapeType><Sides>0</Sides>"
        "<ResizeHeight>0.000000</ResizeHeight><ResizeWidth>0.000000</ResizeWidth>"
        "<Width>200.000000</Width><Height>200.000000</Height><SolidColor>" +
        white + "</SolidColor><FirstColor>" + white +
        "</FirstColor><SolidBackground>1</SolidBackground>"
        "<ResizeWidthByPercent>0</ResizeWidthByPercent>"
        "<ResizeHeightByPercent>0</ResizeHeightByPercent><GradeintType>0</GradeintType>"
        "<IsEnabled>1</IsEnabled><Transparency>0.000000</Transparency><Rotation>0</Rotation>" +
        common + "</Watermark><SelectedFilter>2</SelectedFilter></WatermarkList>";
    EXPECT_EQ(writeWatermarkSettings(document), expected);
}

TEST(WatermarkSettings, EffectFilterAndMetadataElements)
{
    WatermarkDocument onlyEffect;
    onlyEffect.effect = PhotoEffects();
    const QByteArray bytes = writeWatermarkSettings(onlyEffect);
    EXPECT_TRUE(bytes.contains("<WatermarkList><Effects><Border><BorderColor>"));
    // The filter is written even when it is 0, whereas the metadata element appears just when the
    // flag is set.
    EXPECT_TRUE(bytes.endsWith("</Effects><SelectedFilter>0</SelectedFilter></WatermarkList>"));
    EXPECT_FALSE(bytes.contains("Metadata"));

    onlyEffect.metadata = true;
    EXPECT_TRUE(writeWatermarkSettings(onlyEffect)
                    .endsWith("<SelectedFilter>0</SelectedFilter><Metadata>1</Metadata>"
                              "</WatermarkList>"));

    WatermarkDocument filterOnly;
    filterOnly.selectedFilter = 3;
    filterOnly.metadata = true;
    // A filter and metadata do not count as content worth saving, but an effect does, even with no
    // watermark beside it.
    EXPECT_FALSE(filterOnly.hasContentToSave());
    EXPECT_TRUE(onlyEffect.hasContentToSave());
}

TEST(WatermarkSettings, HashAndAutoNumberRepairs)
{
    struct Row {
        const char *stored;
        const char *text;
    };
    // Outside an auto number just &hash; is replaced. Inside one, the escaped closing signs become
    // >>, a number that occurs twice is repaired in both places, and "Auto" comes out as "AUTO".
    // In the fourth row &amp;y, between the bracket and the closing signs, is dropped. Closing
    // signs with no opening before them stay escaped, as the last row shows.
    const Row rows[] = {
        {"&hash;1", "#1"},
        {"<<AUTO:001&gt;&gt; of 9", "<<AUTO:001>> of 9"},
        {"a <<AUTO:5&gt;&gt; b <<AUTO:5&gt;&gt; c <<Auto:7&gt;&gt;",
         "a <<AUTO:5>> b <<AUTO:5>> c <<AUTO:7>>"},
        {"<<AUTO:1[x]&amp;y&gt;&gt;", "<<AUTO:1[x]>>"},
        {"<<AUTO:1>> stays", "<<AUTO:1>> stays"},
        {"<<AUTO:&gt;&gt;", "<<AUTO:>>"},
        {"&gt;&gt; alone", "&gt;&gt; alone"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(repairStoredText(QString::fromUtf8(row.stored)), QString::fromUtf8(row.text))
            << row.stored;
}

TEST(WatermarkSettings, HashOnlyReplacedInTextWatermarks)
{
    // The same text goes into two kinds, so the two forms expected in the bytes can come from the
    // kind alone.
    Watermark text = Watermark::newTextWatermark();
    text.Text = QStringLiteral("#tag");
    Watermark qr = Watermark::newQRCodeWatermark();
    qr.Text = QStringLiteral("#tag");
    Watermark qrLiteral = Watermark::newQRCodeWatermark();
    qrLiteral.Text = QStringLiteral("a&hash;b");
    WatermarkDocument document;
    document.watermarks = {text, qr, qrLiteral};
    const QByteArray bytes = writeWatermarkSettings(document);
    EXPECT_TRUE(bytes.contains("<Text>&amp;hash;tag</Text>"));
    EXPECT_TRUE(bytes.contains("<Text>#tag</Text>"));

    const WatermarkDocument read = readBack(document);
    ASSERT_EQ(read.watermarks.size(), 3);
    EXPECT_EQ(read.watermarks[0].Text, QStringLiteral("#tag"));
    EXPECT_EQ(read.watermarks[1].Text, QStringLiteral("#tag"));
    // The writer escapes by kind, but the reader replaces &hash; in QR codes as well, so a QR text
    // that holds it literally comes back with a #.
    EXPECT_EQ(read.watermarks[2].Text, QStringLiteral("a#b"));
}

TEST(WatermarkSettings, EarlierLayoutFile)
{
    QFile file(QStringLiteral(ORLISK_FIXTURES_DIR "/settings/earlier-layout.ors"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto document = readWatermarkSettings(file.readAll());
    ASSERT_TRUE(document.has_value());
    // The reader reports that it recognised the earlier form, and the checks below then show that
    // its values land in the same fields as those of a current file.
    EXPECT_TRUE(document->earlierLayout);
    ASSERT_EQ(document->watermarks.size(), 3);

    const Watermark &text = document->watermarks[0];
    EXPECT_EQ(text.Type, WatermarkTypeText);
    EXPECT_EQ(text.Text, QStringLiteral("No #<<AUTO:007>> of <<AUTO:1>> <<IMGNAME>>"));
    EXPECT_EQ(text.FontFamily, QStringLiteral("Arial"));
    EXPECT_TRUE(text.FontBold);
    EXPECT_FALSE(text.FontItalic);
    EXPECT_TRUE(text.FontStrikethrough);
    EXPECT_EQ(text.FontSize, 12);
    EXPECT_FALSE(text.IsRelative);
    EXPECT_TRUE(text.Shadow);
    EXPECT_EQ(text.ShadowColor, QColor::fromRgbF(0, 0, 0, 1));
    // The alpha is 128 of 255, about 0.502, which is what the hexadecimal pair 80 gives. Comparing
    // with 0.5 would fail.
    EXPECT_EQ(text.TextColor, QColor::fromRgbF(1, 1, 1, 128.0f / 255));
    EXPECT_EQ(text.Alignment, AlignmentCenter);
    EXPECT_EQ(text.TextEffect, 3);
    EXPECT_TRUE(text.UseTransparentColor);
    EXPECT_FALSE(text.IsEnabled);
    // Allows a few float steps of difference, since 0.7 has no exact binary form.
    EXPECT_FLOAT_EQ(text.Transparency, 0.7f);
    EXPECT_EQ(text.Rotation, -45);
    EXPECT_EQ(text.Position, PositionBottomRight);
    EXPECT_EQ(text.PaddingRight, 12);
    EXPECT_EQ(text.PaddingBottom, 8);
    EXPECT_TRUE(text.HorizontalTiling);
    EXPECT_EQ(text.HorizontalSpacing, 25);

    const Watermark &shape = document->watermarks[1];
    EXPECT_EQ(shape.Type, WatermarkTypeShape);
    EXPECT_EQ(shape.ShapeType, ShapePolygon);
    EXPECT_EQ(shape.Sides, 6);
    EXPECT_FALSE(shape.SolidBackground);
    EXPECT_EQ(shape.GradeintType, 5);
    EXPECT_EQ(shape.FirstColor, QColor::fromRgbF(1, 0, 0, 1));
    EXPECT_EQ(shape.SecondColor, QColor::fromRgbF(0, 0, 1, 1));
    EXPECT_EQ(shape.SolidColor, QColor::fromRgbF(1, 1, 1, 1)); // the kind's default
    EXPECT_FLOAT_EQ(shape.Transparency, 0.0f);

    const Watermark &logo = document->watermarks[2];
    EXPECT_EQ(logo.Type, WatermarkTypeImage);
    EXPECT_EQ(logo.ImagePath, QStringLiteral("/home/user/logo.png"));
    EXPECT_EQ(logo.ImageData, QByteArray("bookmark"));
    EXPECT_TRUE(logo.Resize);
    EXPECT_TRUE(logo.IsTransparent);
    EXPECT_EQ(logo.TransparentColor, QColor::fromRgbF(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(logo.Transparency, 1.0f);

    ASSERT_TRUE(document->effect.has_value());
    const PhotoEffects &e = *document->effect;
    EXPECT_EQ(e.BorderColor, QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(e.TopThickness, 4);
    EXPECT_EQ(e.LeftThickness, 5);
    EXPECT_EQ(e.BottomThickness, 6);
    EXPECT_EQ(e.RightThickness, 7);
    EXPECT_TRUE(e.ApplyWatermarkOnBorder);
    // 64 of 255 is the hexadecimal pair 40, so this alpha is about 0.251 and not a quarter.
    EXPECT_EQ(e.ShadowColor, QColor::fromRgbF(0, 0, 0, 64.0f / 255));
    EXPECT_EQ(e.Direction, 45);
    // A hexadecimal shadow colour marks the earlier order of the two numbers.
    EXPECT_EQ(e.Distance, 5);
    EXPECT_EQ(e.BlurRadius, 3);
    EXPECT_TRUE(e.EnableShadow);
    EXPECT_EQ(document->selectedFilter, 4);
    EXPECT_FALSE(document->metadata);
}

TEST(WatermarkSettings, ShadowNumbersFollowTheColourForm)
{
    // Builds the same effect around a given colour text, so the form of that text alone decides
    // where the 5 and the 3 go.
    const auto read = [](const char *colour) {
        const QByteArray body =
            QByteArray("<Effects><Border/><Shadow><ShadowColor>") + colour +
            "</ShadowColor><ShadowSpread>5</ShadowSpread><ShadowSize>3</ShadowSize></Shadow>"
            "</Effects>";
        // value() throws on an empty optional, so a failed read or a missing effect fails the test
        // instead of yielding default numbers.
        return readWatermarkSettings(wrap(body.constData())).value().effect.value();
    };
    // With a hexadecimal colour the spread of 5 is the distance and the size of 3 is the blur.
    // With a calibrated colour the same two elements change places.
    const PhotoEffects hex = read("#000000");
    EXPECT_EQ(hex.Distance, 5);
    EXPECT_EQ(hex.BlurRadius, 3);
    const PhotoEffects calibrated = read("NSCalibratedRGBColorSpace 0 0 0 1");
    EXPECT_EQ(calibrated.BlurRadius, 5);
    EXPECT_EQ(calibrated.Distance, 3);
}

TEST(WatermarkSettings, SizeReferencesAndAspectRatio)
{
    // A text watermark's first size reference is the font's, the last the
    // logo's; other kinds carry only the logo's.
    const auto document = readWatermarkSettings(
        wrap("<Watermark Type=\"1\"><Text>t</Text><ProportionalResize>2</ProportionalResize>"
             "<ProportionalResize>3</ProportionalResize></Watermark>"
             "<Watermark Type=\"1\"><Text>t</Text><ProportionalResize>3</ProportionalResize>"
             "</Watermark>"
             "<Watermark Type=\"0\"><LogoPath>p</LogoPath><PreserverAspectRatio>0"
             "</PreserverAspectRatio><ProportionalResize>2</ProportionalResize></Watermark>"
             "<Watermark Type=\"0\"><LogoPath>p</LogoPath><ProportionalResize>9"
             "</ProportionalResize></Watermark>"));
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->watermarks.size(), 4);
    // The number 2 reads as Height and 3 as Longer Side. The first record has both, so the font
    // takes 2 and the logo 3. The second has a single 3, and being the first reference it goes to
    // the font.
    EXPECT_EQ(document->watermarks[0].FontRelativeSize, QStringLiteral("Height"));
    EXPECT_EQ(document->watermarks[0].ImageProportionalResize, QStringLiteral("Longer Side"));
    EXPECT_EQ(document->watermarks[1].FontRelativeSize, QStringLiteral("Longer Side"));
    EXPECT_FALSE(document->watermarks[2].PreserverAspectRatio);
    EXPECT_EQ(document->watermarks[2].ImageProportionalResize, QStringLiteral("Height"));
    // A logo has no font, so its one reference must not end up in the font's field.
    EXPECT_TRUE(document->watermarks[2].FontRelativeSize.isEmpty());
    EXPECT_TRUE(document->watermarks[3].PreserverAspectRatio); // absent: the default
    // The stored 9 matches no known reference, and the record holds Width.
    EXPECT_EQ(document->watermarks[3].ImageProportionalResize, QStringLiteral("Width"));
}

TEST(WatermarkSettings, KindsAndAbsentFields)
{
    const auto document = readWatermarkSettings(
        wrap("<Watermark><LogoPath>a.png</LogoPath></Watermark>"
             "<Watermark Type=\"2\" type=\"1\"/>"
             "<Watermark type=\"3\"/>"
             "<Watermark Type=\"9\"><Transparency>0.700000</Transparency></Watermark>"
             "<Unknown>1</Unknown>"));
    ASSERT_TRUE(document.has_value());
    ASSERT_EQ(document->watermarks.size(), 4);
    // A record without a Type attribute is read as a logo. The lambda builds the expected one in
    // place, with the path as its single change from a new record.
    EXPECT_EQ(document->watermarks[0], [] {
        Watermark w(WatermarkTypeImage);
        w.ImagePath = QStringLiteral("a.png");
        return w;
    }());
    // When both spellings are present, Type decides and type is ignored: 2 gives a shape, not a
    // text. The next record shows that type is accepted when it stands alone.
    EXPECT_EQ(document->watermarks[1], Watermark(WatermarkTypeShape));
    EXPECT_EQ(document->watermarks[2], Watermark(WatermarkTypeQRCode));
    // The reader keeps an unknown kind's number and still reads a common field such as the
    // transparency. Just the writer, below, replaces the number.
    EXPECT_EQ(document->watermarks[3].Type, 9);
    EXPECT_FLOAT_EQ(document->watermarks[3].Transparency, 0.7f);
    EXPECT_FALSE(document->effect.has_value());
    EXPECT_EQ(document->selectedFilter, 0);

    // A kind outside 0..3 is written as a logo.
    WatermarkDocument odd;
    odd.watermarks = {Watermark(9)};
    EXPECT_TRUE(writeWatermarkSettings(odd).contains("<Watermark Type=\"0\"><LogoPath>"));
}

TEST(WatermarkSettings, EmptyElementsAndLaterDuplicates)
{
    const auto document = readWatermarkSettings(
        wrap("<Watermark Type=\"1\"><Text></Text><Color/><Rotation>5</Rotation>"
             "<Rotation>6</Rotation><ImageData>not base64!</ImageData></Watermark>"
             "<SelectedFilter>3</SelectedFilter><SelectedFilter>0</SelectedFilter>"
             "<Metadata>1</Metadata><Metadata>0</Metadata>"));
    ASSERT_TRUE(document.has_value());
    const Watermark &w = document->watermarks.at(0);
    EXPECT_TRUE(w.Text.has_value());
    EXPECT_TRUE(w.Text->isEmpty()); // the list's add operation drops it
    EXPECT_EQ(w.TextColor, QColor::fromRgbF(0, 0, 0, 1));
    // For an ordinary field the later duplicate wins, 6 over 5. The filter and the metadata flag
    // below behave differently: a later 0 does not undo a value already set.
    EXPECT_EQ(w.Rotation, 6);
    // Text that is not valid Base64 gives no data at all, not the part that could be decoded.
    EXPECT_TRUE(w.ImageData.isEmpty());
    EXPECT_EQ(document->selectedFilter, 3); // filter 0 leaves the filter alone
    EXPECT_TRUE(document->metadata);
}

TEST(WatermarkSettings, MalformedInputNeverReadsOutsideTheData)
{
    // Short font and effect groups set what they have; white space and
    // comments between elements shift nothing.
    const auto document = readWatermarkSettings(
        wrap("<Watermark Type=\"1\"><Font>\n <Name>Serif</Name> <!-- c --> <Bold>1</Bold>\n"
             "</Font><Color>NSCalibratedRGBColorSpace 1</Color><ShadowColor>#1</ShadowColor>"
             "</Watermark><Effects>\n<Border><TopBorderThickness>3</TopBorderThickness>"
             "</Border>\n</Effects>"));
    ASSERT_TRUE(document.has_value());
    const Watermark &w = document->watermarks.at(0);
    EXPECT_EQ(w.FontFamily, QStringLiteral("Serif"));
    // Bold is found although white space and a comment stand between it and the name, so such
    // nodes must not count as places in the group.
    EXPECT_TRUE(w.FontBold);
    EXPECT_EQ(w.FontSize, 0);
    // Three parts are missing from the colour text: green and blue read as 0 and alpha as 1.
    EXPECT_EQ(w.TextColor, QColor::fromRgbF(1, 0, 0, 1));
    // The single digit is padded to 001 and each digit is then doubled, so blue is hexadecimal 11,
    // which is 17 of 255.
    EXPECT_EQ(w.ShadowColor, QColor::fromRgbF(0, 0, 17.0f / 255, 1));
    ASSERT_TRUE(document->effect.has_value());
    EXPECT_EQ(document->effect->TopThickness, 3);
    // The effect has no shadow group, so the distance keeps the value of a new PhotoEffects.
    EXPECT_EQ(document->effect->Distance, PhotoEffects().Distance);

    // Empty input, plain text, wrong nesting, a root that is not closed, very long and very deep
    // markup, and an entity that points to a system file.
    const QByteArray broken[] = {
        QByteArray(),
        QByteArray("not xml"),
        QByteArray("<WatermarkList><Watermark></WatermarkList>"),
        QByteArray("<WatermarkList>") + QByteArray(10000, 'x'),
        QByteArray(100000, '<'),
        QByteArray("<a>").repeated(5000),
        QByteArray("<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                   "<WatermarkList><Watermark Type=\"1\"><Text>&x;</Text></Watermark>"
                   "</WatermarkList>"),
    };
    for (const QByteArray &bytes : broken) {
        const auto read = readWatermarkSettings(bytes);
        // Refusing the input is a valid outcome. The test asks that the call returns and that an
        // accepted document carries nothing from the file the entity names.
        if (!read)
            continue;
        // Whatever is read, no outside file content leaks in.
        for (const Watermark &m : read->watermarks)
            EXPECT_FALSE(m.Text.value_or(QString()).contains(QStringLiteral("root:")));
    }
}

TEST(WatermarkSettings, ControlCharactersCannotSpoilTheFile)
{
    Watermark text = Watermark::newTextWatermark();
    // XML 1.0 allows neither U+0001 nor half of a surrogate pair, so both are expected to vanish.
    // The tab is allowed, and the emoji is a complete pair in UTF-16, so a filter that drops
    // surrogates one by one would lose it.
    text.Text = QStringLiteral("a") + QChar(1) + QStringLiteral("b") + QChar(0xD800) +
                QStringLiteral("\tc 😀");
    WatermarkDocument document;
    document.watermarks = {text};
    const auto read = readWatermarkSettings(writeWatermarkSettings(document));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->watermarks.at(0).Text, QStringLiteral("ab\tc 😀"));
}

TEST(WatermarkSettings, LineEndsInTextsComeBackAsTheyWere)
{
    // XML parsers turn a raw CR and a CR LF into one line feed; the file
    // must say which the text held.
    for (const QString &held : {QStringLiteral("a\rb"), QStringLiteral("a\r\nb"),
                                QStringLiteral("a\nb"), QStringLiteral("\r")}) {
        Watermark text = Watermark::newTextWatermark();
        text.Text = held;
        WatermarkDocument document;
        document.watermarks = {text};
        const QByteArray file = writeWatermarkSettings(document);
        // Checked on the bytes, because after parsing a raw CR could no longer be told from a line
        // feed.
        EXPECT_FALSE(file.contains('\r')) << file.toStdString();
        const auto read = readWatermarkSettings(file);
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(read->watermarks.size(), 1);
        // The plain line feed among the texts matters as much as the others: it must not come back
        // as a CR or a CR LF.
        EXPECT_EQ(read->watermarks.at(0).Text, held);
    }
}
