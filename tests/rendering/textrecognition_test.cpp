// End to end: a text watermark composited onto a real photo is read back by a
// real text recogniser. Skipped when tesseract is not installed.
#include "rendering/compositor.h"
#include "rendering/photocoordinates.h"
#include "rendering/watermarklayout.h"
#include "renderingtestsupport.h"

#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

using namespace RenderingTest;

namespace {

// Returns only the ASCII letters and digits that tesseract prints. A process that fails to start
// or runs past 60 seconds gives an empty string, so the caller's comparison fails instead of
// hanging.
QString recognise(const QString &imagePath)
{
    QProcess tesseract;
    // Page segmentation mode 7 treats the image as a single line of text, so the caller has to
    // pass a crop around one line, not the whole photo.
    tesseract.start(QStringLiteral("tesseract"), {imagePath, QStringLiteral("stdout"),
                                                  QStringLiteral("--psm"), QStringLiteral("7")});
    if (!tesseract.waitForFinished(60000))
        return QString();
    // Spacing and stray punctuation are the recogniser's business, not ours.
    QString text = QString::fromUtf8(tesseract.readAllStandardOutput());
    text.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
    return text;
}

TEST(TextRecognition, CompositedTextReadsBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
        GTEST_SKIP() << "tesseract is not installed";
    QImageReader reader(QStringLiteral(ORLISK_FIXTURES_DIR "/photos/DSCN0010.jpg"));
    // Applies the orientation stored in the photo's metadata; it must be set before read() to have
    // an effect.
    reader.setAutoTransform(true);
    const QImage photo = reader.read();
    ASSERT_FALSE(photo.isNull());

    const QString words = QStringLiteral("ORLISK PROOF 42");
    Watermark w = textWatermark(words, 56);
    w.TextColor = QColor(Qt::black);
    w.Position = PositionCenter;
    const PhotoLayout layout = layoutPhoto(photo, 0, std::nullopt, {w}, MacroContext());
    const QImage out = renderWatermarkedPhoto(photo, 0, std::nullopt, {w}, MacroContext());
    // The layout frame has y pointing up, so it is flipped with the image height before cropping.
    // Aligning grows it to whole pixels, and the margin of 10 keeps glyph edges off the crop's
    // border.
    const QRect box = PhotoCoordinates::toPainterRect(layout.views.first().frame, out.height())
                          .toAlignedRect()
                          .adjusted(-10, -10, 10, 10);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ocr.png"));
    ASSERT_TRUE(out.copy(box).save(path));
    EXPECT_EQ(recognise(path).toStdString(), "ORLISKPROOF42");
}

} // namespace
