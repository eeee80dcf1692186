/*
 * Turns rename patterns, source paths and list positions into output names, extensions and full
 * paths, and compares them with expected text. A table of patterns drives the naming test with one
 * fixed date, so the date tokens give the same text on each run. The location tests join a folder,
 * a base name and an extension, once inside a temporary folder where a missing subfolder has to be
 * created, and once with names that must be refused.
 */
#include "batch/outputnaming.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char *format;
    const char *source;
    // Counted from zero, while the number tokens print it plus one: index 6 with [###] gives 007.
    int64_t index;
    const char *expected;
};

class OutputBaseNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputBaseNameTest, Tokens)
{
    const NameCase &c = GetParam();
    OutputOptions options;
    options.Rename = true;
    options.RenameFormat = QString::fromUtf8(c.format);
    // Day and month differ in this date, so month first (03052026 for [D]) cannot pass for day
    // first (05032026 for [DD]).
    EXPECT_EQ(outputBaseName(options, QString::fromUtf8(c.source), c.index, QDate(2026, 3, 5)),
              QString::fromUtf8(c.expected));
}

// The count of # signs is a minimum width: index 1233 fills [###] with 1234, uncut. Outer blanks
// are trimmed, a blank pattern falls back to the source name, and just the last extension is
// dropped, so my.photo.jpg gives my.photo. Tokens are case-sensitive, and unknown ones stay as
// typed.
INSTANTIATE_TEST_SUITE_P(Patterns, OutputBaseNameTest,
                         ::testing::Values(NameCase{"Trip-[###]", "/p/x.jpg", 6, "Trip-007"},
                                           NameCase{"[O]_[##]", "/p/beach.jpg", 11, "beach_12"},
                                           NameCase{"[#]-[####]", "/p/a.jpg", 0, "1-0001"},
                                           NameCase{"[###]", "/p/a.jpg", 1233, "1234"},
                                           NameCase{"[D]", "/p/a.jpg", 0, "03052026"},
                                           NameCase{"[DD]", "/p/a.jpg", 0, "05032026"},
                                           NameCase{"  [O] copy  ", "/p/my.photo.jpg", 0,
                                                    "my.photo copy"},
                                           NameCase{"   ", "/p/kept.jpg", 3, "kept"},
                                           NameCase{"[o][X]", "/p/a.jpg", 0, "[o][X]"}));

TEST(OutputBaseName, RenameOffUsesSourceName)
{
    OutputOptions options;
    options.Rename = false;
    options.RenameFormat = QStringLiteral("[###]");
    // The null date does no harm here, because the pattern is ignored while renaming is off.
    EXPECT_EQ(outputBaseName(options, QStringLiteral("/p/beach.jpg"), 4, QDate()),
              QStringLiteral("beach"));
}

TEST(OutputExtension, SameAsSourceIsLowerCase)
{
    OutputOptions options;
    EXPECT_EQ(outputExtension(options, QStringLiteral("/p/x.JPEG")), QStringLiteral(".jpeg"));
    options.OutputFormat = QStringLiteral("pdf");
    EXPECT_EQ(outputExtension(options, QStringLiteral("/p/x.JPEG")), QStringLiteral(".pdf"));
}

TEST(OutputLocation, FlatAndNested)
{
    QTemporaryDir dir;
    OutputOptions options;
    options.OutputPath = dir.path() + QStringLiteral("/out");
    OutputLocation flat =
        outputLocation(options, QString(), QStringLiteral("b"), QStringLiteral(".jpg"));
    EXPECT_EQ(flat.filePath, dir.path() + QStringLiteral("/out/b.jpg"));

    options.KeepDirectoryStructure = true;
    // Neither this folder nor its parents exist yet; outputLocation has to create them, as the
    // exists check below proves.
    const QString mapped = options.OutputPath + QStringLiteral("/a/c");
    OutputLocation nested =
        outputLocation(options, mapped, QStringLiteral("d"), QStringLiteral(".jpg"));
    EXPECT_EQ(nested.outputPath, dir.path() + QStringLiteral("/out/a/c/d.jpg"));
    EXPECT_TRUE(QDir(mapped).exists());

    // A run that did not map folders writes to the output folder itself.
    OutputLocation unmapped =
        outputLocation(options, QString(), QStringLiteral("d"), QStringLiteral(".jpg"));
    EXPECT_EQ(unmapped.outputPath, dir.path() + QStringLiteral("/out/d.jpg"));
}

TEST(OutputLocation, NamesThatLeaveTheFolderAreRefused)
{
    OutputOptions options;
    options.OutputPath = QStringLiteral("/tmp/out");
    // A refused name must give both an error text and an empty path, so a caller has no path to
    // write to by mistake.
    for (const char *name : {"../escape", "a/b", "..", ""}) {
        const OutputLocation location =
            outputLocation(options, QString(), QString::fromUtf8(name), QStringLiteral(".jpg"));
        EXPECT_FALSE(location.error.isEmpty()) << name;
        EXPECT_TRUE(location.filePath.isEmpty()) << name;
    }
}

} // namespace
