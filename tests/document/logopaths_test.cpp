/*
 * Checks how resolveLogoPaths rewrites the logo locations of watermarks in place, given the folder
 * of their settings. A path and a reference follow different rules: a relative path is always
 * joined to the folder, while a reference is joined when it names a file there.
 */
#include "document/logopaths.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(LogoPaths, RelativePathsNameFilesBesideTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // An empty file is enough, since these cases turn on whether it exists and not on its content.
    QFile beside(dir.filePath(QStringLiteral("logo.png")));
    ASSERT_TRUE(beside.open(QIODevice::WriteOnly));
    beside.close();
    const QString folder = dir.path();

    struct Case {
        const char *name;
        std::optional<QString> path;
        QByteArray reference;
        std::optional<QString> expectedPath;
        QByteArray expectedReference;
    };
    const QByteArray url = "file:///elsewhere/logo.png";
    const QByteArray foreign("\x00\x01bookmark", 10);
    // The missing files show the difference: "sub/gone.png" as a path still gains the folder, but
    // "gone.png" as a reference keeps its bytes.
    const Case cases[] = {
        {"relative path", QStringLiteral("logo.png"), {}, folder + QStringLiteral("/logo.png"), {}},
        {"relative path of a missing file",
         QStringLiteral("sub/gone.png"),
         {},
         folder + QStringLiteral("/sub/gone.png"),
         {}},
        {"absolute path", QStringLiteral("/srv/logo.png"), {}, QStringLiteral("/srv/logo.png"), {}},
        {"relative reference", std::nullopt, "logo.png", std::nullopt,
         (folder + QStringLiteral("/logo.png")).toUtf8()},
        {"relative reference of a missing file", std::nullopt, "gone.png", std::nullopt,
         "gone.png"},
        {"file URL", std::nullopt, url, std::nullopt, url},
        {"reference from elsewhere", std::nullopt, foreign, std::nullopt, foreign},
    };
    for (const Case &c : cases) {
        Watermark logo(WatermarkTypeImage);
        logo.ImagePath = c.path;
        logo.ImageData = c.reference;
        Watermark text = Watermark::newTextWatermark();
        text.ImagePath = QStringLiteral("logo.png"); // not an image watermark: left alone
        // The list holds copies, so the results are read from it and not from logo or text.
        QList<Watermark> watermarks{logo, text};
        resolveLogoPaths(watermarks, folder);
        EXPECT_EQ(watermarks[0].ImagePath, c.expectedPath) << c.name;
        EXPECT_EQ(watermarks[0].ImageData, c.expectedReference) << c.name;
        EXPECT_EQ(watermarks[1].ImagePath, QStringLiteral("logo.png")) << c.name;
    }
}
