/*
 * Feeds made-up photo paths, output options and a watermark setup to warningsBeforeRun and checks
 * the contradictions it returns. The first test varies the options over one listed photo and
 * expects either silence or a single warning. The second keeps the source formats, so the outcome
 * turns on which photos are checked. Both look for a telling part of the message, which leaves the
 * rest of its wording free to change.
 */
#include "batch/runwarnings.h"

#include <gtest/gtest.h>

namespace {

struct Contradiction {
    const char *name;
    QString format;
    bool combine;
    bool rename;
    ExifChoice metadata;
    bool copyright;
    QString told; // a part of the one warning expected; empty: none
};

} // namespace

TEST(RunWarnings, OptionsThatWouldQuietlyDoLessAreNamed)
{
    const QString pdf = QStringLiteral("pdf");
    const QString jpg = QStringLiteral("jpg");
    const QString png = QStringLiteral("png");
    // Rows come in contrasting pairs: rename with a combined PDF must warn and name
    // WatermarkedPhotos.pdf, while rename with separate PDFs, or combining without rename, must
    // stay silent.
    const QList<Contradiction> cases{
        {"plain jpg", jpg, false, false, ExifIncludeAll, true, {}},
        {"renamed jpg", jpg, false, true, ExifIncludeAll, false, {}},
        {"one combined pdf", pdf, true, false, ExifIncludeAll, false, {}},
        {"renamed combined pdf", pdf, true, true, ExifIncludeAll, false,
         QStringLiteral("WatermarkedPhotos.pdf")},
        {"separate pdfs take the rename", pdf, false, true, ExifIncludeAll, false, {}},
        {"combine with another format", jpg, true, false, ExifIncludeAll, false,
         QStringLiteral("the format is jpg")},
        {"copyright without metadata", jpg, false, false, ExifExcludeAll, true,
         QStringLiteral("Exclude All")},
        {"copyright into a format without metadata", png, false, false, ExifIncludeAll, true,
         QStringLiteral("png outputs carry no metadata")},
    };
    ImageList list;
    list.AddImage(QStringLiteral("/photos/a.jpg"));
    for (const Contradiction &c : cases) {
        OutputOptions options;
        options.OutputPath = QStringLiteral("/out");
        options.OutputFormat = c.format;
        options.CombineToSinglePDF = c.combine;
        options.Rename = c.rename;
        // Set for every row, so that the Rename flag alone decides whether renaming counts.
        options.RenameFormat = QStringLiteral("trip-[##]");
        options.ExifDataToInclude = c.metadata;
        WatermarkSetup setup;
        if (c.copyright) {
            CopyRightMetaData record;
            record.Enabled = true;
            record.CopyrightText = QStringLiteral("© Jane Doe");
            setup.copyright = record;
        }
        const QStringList told = warningsBeforeRun(list, options, setup).contradictions;
        if (c.told.isEmpty()) {
            EXPECT_TRUE(told.isEmpty())
                << c.name << ": " << told.join(QLatin1Char(' ')).toStdString();
        } else {
            // ASSERT, because first() below needs an element. A failure here ends the whole test,
            // so the later rows are not run.
            ASSERT_EQ(told.size(), 1)
                << c.name << ": " << told.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(told.first().contains(c.told))
                << c.name << ": " << told.first().toStdString();
        }
    }
}

TEST(RunWarnings, KeepingTheSourceFormatWarnsOnlyWhenNoCheckedPhotoTakesTheCopyright)
{
    struct Case {
        const char *name;
        QList<std::pair<const char *, bool>> photos; // path, checked
        QString told;                                // empty: no warning
    };
    // The upper-case .TIF checks that the extension's case does not matter. In the PNG and GIF row
    // the unchecked JPEG must not count as a taker, and the formats are named in list order.
    const Case cases[] = {
        {"a checked JPEG takes it", {{"/p/a.jpg", true}, {"/p/b.png", true}}, {}},
        {"a checked TIFF takes it", {{"/p/a.TIF", true}}, {}},
        {"only PNG and GIF checked",
         {{"/p/a.png", true}, {"/p/b.gif", true}, {"/p/c.jpg", false}},
         QStringLiteral("keep their formats (png, gif)")},
        {"nothing checked: nothing to say", {{"/p/a.jpg", false}, {"/p/b.png", false}}, {}},
    };
    for (const Case &c : cases) {
        ImageList list;
        for (int row = 0; row < c.photos.size(); ++row) {
            list.AddImage(QString::fromLatin1(c.photos.at(row).first));
            // Set for every row, so the case does not depend on the state AddImage leaves a photo
            // in.
            list.setChecked(row, c.photos.at(row).second);
        }
        OutputOptions options;
        options.OutputPath = QStringLiteral("/out");
        options.OutputFormat = QStringLiteral("Same as source image");
        // Guards the premise: if this text stopped meaning "keep the source format", the rows
        // below would test something else.
        ASSERT_TRUE(options.keepsSourceFormat());
        WatermarkSetup setup;
        CopyRightMetaData record;
        record.Enabled = true;
        setup.copyright = record;
        const QStringList told = warningsBeforeRun(list, options, setup).contradictions;
        const QString all = told.join(QLatin1Char(' '));
        // The message must not present the option's own label as if it were a format.
        EXPECT_FALSE(all.contains(QStringLiteral("Same as source"))) << c.name;
        if (c.told.isEmpty())
            EXPECT_TRUE(told.isEmpty()) << c.name << ": " << all.toStdString();
        else
            EXPECT_TRUE(all.contains(c.told)) << c.name << ": " << all.toStdString();
    }
}
