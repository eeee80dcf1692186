// The sample setting the README's main job runs must hold what it promises.
#include "document/watermarksettingsreader.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

// These checks depend on files in the source tree, so changing the sample or its folder can fail
// this test with no change to the code.
TEST(SampleSetting, HoldsTextWithMacrosALogoAQrCodeABorderWithShadowAndAFilter)
{
    const QString folder = QStringLiteral(ORLISK_SOURCE_DIR "/resources/samples");
    QFile file(folder + QStringLiteral("/sample.ors"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto document = readWatermarkSettings(file.readAll());
    ASSERT_TRUE(document);
    // The flags gather over all watermarks, so their order is free and one match of each kind is
    // enough.
    bool text = false, logo = false, qr = false;
    for (const Watermark &w : document->watermarks) {
        text |=
            w.Type == WatermarkTypeText && w.Text.value_or(QString()).contains(QLatin1String("<<"));
        // A relative image path is taken from the sample folder, not from the working folder of
        // the test run.
        logo |= w.Type == WatermarkTypeImage &&
                QFile::exists(QDir(folder).absoluteFilePath(w.ImagePath.value_or(QString())));
        qr |= w.Type == WatermarkTypeQRCode &&
              w.Text.value_or(QString()).contains(QLatin1String("<<"));
    }
    EXPECT_TRUE(text);
    EXPECT_TRUE(logo);
    EXPECT_TRUE(qr);
    // This stops the test when there is no effect, because the next lines dereference it.
    ASSERT_TRUE(document->effect);
    EXPECT_TRUE(document->effect->EnableShadow);
    EXPECT_GT(document->effect->TopThickness, 0);
    EXPECT_NE(document->selectedFilter, 0);
    EXPECT_GE(QDir(folder + QStringLiteral("/photos")).entryList(QDir::Files).size(), 3);
}
