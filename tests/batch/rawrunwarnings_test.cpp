/*
 * Checks the note given before a run that keeps the source format while raws are checked. The list
 * holds one JPEG and two raws, and each case varies the output format or the raws' check marks.
 */
#include "batch/runwarnings.h"
#include "batchtestsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kRawNote = QStringLiteral("Camera raw photos are written as JPEG.");

TEST(RawRunWarnings, SameAsSourceSaysOnceThatRawsBecomeJpeg)
{
    QTemporaryDir dir;
    // By content: a raw named like a TIFF is a raw all the same.
    const QString misnamed = dir.filePath(QStringLiteral("second.tif"));
    ASSERT_TRUE(QFile::copy(photoFixture("colour-chart.dng"), misnamed));

    const struct {
        const char *name;
        QString format;
        bool rawsChecked;
        QStringList told;
    } cases[] = {
        {"same as source", QStringLiteral("Same as source image"), true, {kRawNote}},
        {"raws unchecked", QStringLiteral("Same as source image"), false, {}},
        {"a chosen format", QStringLiteral("jpg"), true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImageList list;
        list.AddImage(photoFixture("Nikon_D70.jpg"));
        list.AddImage(photoFixture("colour-chart.dng"));
        list.AddImage(misnamed);
        // Starts at 1 so that the JPEG stays checked and the run is never empty; only the two raws
        // follow the case.
        for (int i = 1; i < list.size(); ++i)
            list.setChecked(i, c.rawsChecked);
        OutputOptions options;
        options.OutputPath = dir.path();
        options.OutputFormat = c.format;
        WatermarkSetup setup;
        // The raws' JPEGs take the copyright: no warning that it is lost.
        CopyRightMetaData record;
        record.Enabled = true;
        record.CopyrightText = QStringLiteral("© Jane Doe");
        setup.copyright = record;
        EXPECT_EQ(warningsBeforeRun(list, options, setup).contradictions, c.told);
    }
}

} // namespace
