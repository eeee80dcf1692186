// Text boxes: font sizes, the box size, decorations, shadow and emboss, checked
// on the drawn pixels.
#include "rendering/embossedview.h"
#include "rendering/textrenderer.h"
#include "renderingtestsupport.h"

#include <QFontMetricsF>
#include <gtest/gtest.h>

using namespace RenderingTest;

namespace {

// The bounds of pixels whose alpha passes `threshold`.
QRect opaqueBounds(const QImage &image, int threshold = 0)
{
    // Starts as a null rectangle, which the first union replaces, so an image without matching
    // pixels returns an empty rectangle. Threshold 0 counts even the faintest antialiased edge;
    // the tests pass 128 or 200 when only the solid part of a glyph matters.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > threshold)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

TEST(TextRenderer, FontSizeFollowsTheReferenceSide)
{
    // A relative size is a percentage of the reference side, times 0.75: 7 percent of 3000 is 210,
    // and 210 * 0.75 is 157.5. The longer side of 2000 x 3000 gives 300 * 0.75 = 225, its width
    // 200 * 0.75 = 150. An absolute size stays 48 whatever the photo measures.
    struct {
        bool relative;
        const char *reference;
        int64_t size;
        QSizeF photo;
        double expected;
    } cases[] = {
        {true, "Height", 7, {4000, 3000}, 157.5},
        {true, "Longer Side", 10, {2000, 3000}, 225},
        {true, "Width", 10, {2000, 3000}, 150},
        {true, "Diagonal", 10, {4000, 2000}, 150}, // unknown names measure the height
        {false, "Height", 48, {640, 480}, 48},
        {false, "Height", 48, {6000, 4000}, 48},
    };
    for (const auto &c : cases) {
        Watermark w = Watermark::newTextWatermark();
        w.IsRelative = c.relative;
        w.FontRelativeSize = QString::fromLatin1(c.reference);
        w.FontSize = c.size;
        EXPECT_DOUBLE_EQ(TextRenderer::fontSize(w, c.photo), c.expected) << c.reference;
    }
}

TEST(TextRenderer, FortyEightPointsAreFortyEightPixelsOnEveryPhoto)
{
    // The drawn height of an H is the cap height of its font, so it can be compared with a
    // reference font set in pixels. Bold is switched off to match that reference, and 1.5 pixels
    // are allowed for antialiased edges.
    Watermark w = textWatermark(QStringLiteral("H"), 48);
    w.FontBold = false;
    QFont reference(QStringLiteral("Arial"));
    reference.setPixelSize(48);
    const double capHeight = QFontMetricsF(reference).capHeight();
    for (const QSizeF photo : {QSizeF(320, 200), QSizeF(6000, 4000)}) {
        const TextBox box = TextRenderer::buildTextBox(w, QStringLiteral("H"), photo);
        EXPECT_NEAR(opaqueBounds(box.image, 128).height(), capHeight, 1.5);
    }
}

TEST(TextRenderer, BoxIsTheMeasuredTextWidenedByTen)
{
    for (int64_t size : {12, 48, 150}) {
        for (bool underline : {false, true}) {
            Watermark w = textWatermark(QStringLiteral("Widths\nand lines"), size);
            w.FontUnderline = underline;
            // The shadow is on for every size, yet the expected box below is still the text plus
            // 10, so a shadow must not enlarge the box.
            w.Shadow = true;
            const TextBlock block(QStringLiteral("Widths\nand lines"),
                                  TextRenderer::attributes(w, double(size)));
            const TextBox box = TextRenderer::buildTextBox(w, QStringLiteral("Widths\nand lines"),
                                                           QSizeF(1000, 1000));
            // The extra 10 goes to the width only; the height is exactly that of the measured
            // block.
            EXPECT_DOUBLE_EQ(box.size.width(), block.size().width() + 10) << size;
            EXPECT_DOUBLE_EQ(box.size.height(), block.size().height()) << size;
            EXPECT_GT(box.size.height(), 2 * size) << "two lines";
        }
    }
}

TEST(TextRenderer, EmptyTextGivesATenPixelBox)
{
    // With no text the measured width is 0, which leaves just the 10 that is added to every box.
    // The image must hold no drawn pixel at all.
    const Watermark w = textWatermark(QString(), 30);
    const TextBox box = TextRenderer::buildTextBox(w, QString(), QSizeF(100, 100));
    EXPECT_DOUBLE_EQ(box.size.width(), 10);
    EXPECT_TRUE(opaqueBounds(box.image).isEmpty());
}

TEST(TextRenderer, MissingFamilyKeepsSizeColourAndOpacity)
{
    Watermark w = textWatermark(QStringLiteral("Fallback"), 60);
    w.FontFamily = QStringLiteral("No Such Family 8d1f");
    w.TextColor = QColor(Qt::red);
    w.Transparency = 0.5f;
    const TextBox box = TextRenderer::buildTextBox(w, QStringLiteral("Fallback"), QSizeF(500, 500));
    EXPECT_GT(box.size.height(), 55);
    // Antialiased edges are weaker than the inside of a letter, so the opacity is read from the
    // strongest pixel: 0.5 * 255 is 127.5, hence 128 with a tolerance of 1.
    int strongest = 0;
    for (int y = 0; y < box.image.height(); ++y) {
        for (int x = 0; x < box.image.width(); ++x) {
            const QRgb p = box.image.pixel(x, y);
            strongest = std::max(strongest, qAlpha(p));
            ASSERT_EQ(qGreen(p), 0) << "only red is drawn";
        }
    }
    EXPECT_NEAR(strongest, 128, 1);
}

TEST(TextRenderer, ShadowUsesTheWatermarkOpacityNotItsOwnAlpha)
{
    Watermark w = textWatermark(QStringLiteral("I"), 200);
    w.TextColor = QColor(Qt::white);
    w.Transparency = 0.5f;
    // The two candidate opacities are kept far apart: 0.2 would give an alpha of about 51, the
    // watermark's 0.5 about 128. The bounds of 90 and 128 further down accept only the second.
    QColor faint(Qt::black);
    faint.setAlphaF(0.2f);
    w.ShadowColor = faint;
    const TextBox plain = TextRenderer::buildTextBox(w, QStringLiteral("I"), QSizeF(500, 500));
    w.Shadow = true;
    const TextBox shadowed = TextRenderer::buildTextBox(w, QStringLiteral("I"), QSizeF(500, 500));

    int strongestShadow = 0;
    QRect shadowOnly;
    for (int y = 0; y < plain.image.height(); ++y) {
        for (int x = 0; x < plain.image.width(); ++x) {
            const int alpha = qAlpha(shadowed.image.pixel(x, y));
            // A pixel that is empty in the plain image but drawn in the other one can come only
            // from the shadow. Both images are read at the same coordinates, which relies on the
            // shadow leaving the box size unchanged.
            if (qAlpha(plain.image.pixel(x, y)) == 0 && alpha > 0) {
                strongestShadow = std::max(strongestShadow, alpha);
                shadowOnly |= QRect(x, y, 1, 1);
            }
        }
    }
    EXPECT_LE(strongestShadow, 128);
    EXPECT_GT(strongestShadow, 90) << "drawn at 0.5, not at the colour's 0.2";
    // Offset up and to the right.
    const QRect glyph = opaqueBounds(plain.image);
    // Image rows count downwards, so a shadow that is shifted up has a smaller top than the glyph.
    EXPECT_GT(shadowOnly.right(), glyph.right());
    EXPECT_LT(shadowOnly.top(), glyph.top());

    // The shadow is still switched on for the first embossed image and off for the second;
    // identical pixels show that the flag has no influence once this effect is chosen.
    w.TextEffect = 3;
    const TextBox embossed = TextRenderer::buildTextBox(w, QStringLiteral("I"), QSizeF(500, 500));
    w.Shadow = false;
    const TextBox embossedPlain =
        TextRenderer::buildTextBox(w, QStringLiteral("I"), QSizeF(500, 500));
    EXPECT_EQ(embossed.image, embossedPlain.image) << "embossed text has no shadow";
}

TEST(TextRenderer, RightAlignmentLinesUpLineEnds)
{
    Watermark w = textWatermark(QStringLiteral("long line\nend"), 40);
    w.Alignment = AlignmentRight;
    const TextBox box =
        TextRenderer::buildTextBox(w, QStringLiteral("long line\nend"), QSizeF(500, 500));
    // Both lines have the same font, so half the height separates them. The copies keep the full
    // width, which makes their x coordinates comparable. Line ends may differ by 3 pixels because
    // the last letters have different side gaps, while the short line has to start more than 40
    // pixels further right.
    const int half = box.image.height() / 2;
    const QImage top = box.image.copy(0, 0, box.image.width(), half);
    const QImage bottom = box.image.copy(0, half, box.image.width(), box.image.height() - half);
    EXPECT_NEAR(opaqueBounds(top).right(), opaqueBounds(bottom).right(), 3);
    EXPECT_GT(opaqueBounds(bottom).left(), opaqueBounds(top).left() + 40);
}

TEST(EmbossedView, StepIsOnePercentButNeverZero)
{
    // The percentage is truncated, not rounded, and then raised to at least 1: 150 gives 1.5 and
    // so 1, 250 gives 2.5 and so 2, 99 gives 0.99, which would be 0 and becomes 1.
    const std::pair<double, int> cases[] = {{150, 1}, {250, 2}, {99, 1}, {12, 1}, {1000, 10}};
    for (const auto &[size, step] : cases)
        EXPECT_EQ(EmbossedView::embossStep(size), step) << size;
}

// Scans the middle row and the middle column of the glyph: the white copy
// leads at the left and bottom, the black copy at the right and top.
void expectRims(const QImage &image)
{
    // Only nearly solid pixels count, so that soft edges with mixed colours are not mistaken for a
    // rim. A failed assertion here leaves this helper only; the calling test goes on.
    const QRect glyph = opaqueBounds(image, 200);
    ASSERT_FALSE(glyph.isEmpty());
    const int row = glyph.center().y(), column = glyph.center().x();
    // Walks from x0 towards x1, which is exclusive; a backward scan therefore ends at -1 to
    // include index 0. With `horizontal` false the index is a y coordinate in the middle column.
    auto firstOpaque = [&](int x0, int x1, int dx, bool horizontal) {
        for (int i = x0; i != x1; i += dx) {
            const QRgb p = horizontal ? image.pixel(i, row) : image.pixel(column, i);
            if (qAlpha(p) > 200)
                return p;
        }
        // A scan that finds nothing yields red 0, the same as black. The white check along the
        // same row or column catches this, as it needs 255.
        return QRgb(0);
    };
    EXPECT_EQ(qRed(firstOpaque(0, image.width(), 1, true)), 255) << "white at the left";
    EXPECT_EQ(qRed(firstOpaque(image.width() - 1, -1, -1, true)), 0) << "black at the right";
    EXPECT_EQ(qRed(firstOpaque(image.height() - 1, -1, -1, false)), 255) << "white at the bottom";
    EXPECT_EQ(qRed(firstOpaque(0, image.height(), 1, false)), 0) << "black at the top";
}

TEST(EmbossedView, RimsSitOnTheirSides)
{
    for (int32_t effect : {1, 2, 3}) {
        // The large size gives a step of 5 pixels by the one percent rule, enough for rims with
        // solid pixels that the scans can find.
        Watermark w = textWatermark(QStringLiteral("I"), 500);
        w.TextEffect = effect;
        w.TextColor = QColor(Qt::blue);
        const TextBox box = TextRenderer::buildTextBox(w, QStringLiteral("I"), QSizeF(900, 900));
        expectRims(box.image);
        // The letter itself keeps its colour in the normal variant.
        const QRect glyph = opaqueBounds(box.image, 200);
        EXPECT_EQ(box.image.pixel(glyph.center()), qRgb(0, 0, 255)) << effect;
    }
}

TEST(EmbossedView, SeeThroughVariantKeepsOnlyTheRims)
{
    Watermark w = textWatermark(QStringLiteral("I"), 500);
    w.TextEffect = 3;
    w.UseTransparentColor = true;
    const TextBox box = TextRenderer::buildTextBox(w, QStringLiteral("I"), QSizeF(900, 900));
    expectRims(box.image);
    // The rims on all sides still span the whole letter, so the centre of their bounds lies inside
    // the cut-out stem.
    const QRect glyph = opaqueBounds(box.image, 200);
    EXPECT_EQ(qAlpha(box.image.pixel(glyph.center())), 0) << "the letter is cut out";
}

} // namespace
