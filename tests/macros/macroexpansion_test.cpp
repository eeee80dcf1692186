/*
 * Expands macro texts with ParseMacros against a context of fixed clock, sizes and list position,
 * and compares the results with exact strings. One photo copy in a temporary folder serves the
 * whole suite, while the stored auto number is cleared before each test. A context is built per
 * test or per case and then varied, so a changed row, path or size does not leak into another
 * test. The later tests cover the side effect on the stored number and calls from several threads
 * at once.
 */
#include "macrofixtures.h"
#include "macros/macroexpansion.h"
#include "macros/macropreferences.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

// Day 17 cannot be a month and the second, 5, has one digit, so swapped fields or missing zero
// padding show up in the expected texts.
const QDateTime kNow(QDate(2026, 12, 17), QTime(9, 30, 5));

class MacroExpansionTest : public ::testing::Test {
protected:
    // Runs once before the first test. The copy is named with an extra dot, so <<IMGNAME>> must
    // cut at the last dot only: holiday.2019.jpg gives holiday.2019.
    static void SetUpTestSuite()
    {
        dir_ = new QTemporaryDir;
        photo_ = CopyMacroFixture(*dir_, "canon_40d_iptc.jpg", QStringLiteral("holiday.2019.jpg"));
    }
    // Deleting the QTemporaryDir also removes the folder and the photo copy in it.
    static void TearDownTestSuite()
    {
        delete dir_;
        dir_ = nullptr;
    }
    void SetUp() override
    {
        // CopyMacroFixture returns an empty path on failure. Stopping here skips the test body,
        // which would otherwise fail with misleading expansion errors.
        ASSERT_FALSE(photo_.isEmpty());
        // The settings outlive the process, so a number left by an earlier test or run would break
        // the checks that nothing has been stored yet.
        QSettings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"))
            .remove(QStringLiteral("LastAutoNumber"));
    }

    // Rows count from 0, so with 20 entries the last row is 19. Equal pixel and point sizes give
    // 100 / 100 * 72 = 72 dpi. The batch flag keeps its default, which makes the expansion a
    // preview.
    static MacroContext Context(int64_t row = 0)
    {
        MacroContext context;
        context.photoPath = photo_;
        context.pixelSize = QSize(100, 68);
        context.pointSize = QSizeF(100, 68);
        context.listIndex = row;
        context.listCount = 20;
        context.now = kNow;
        return context;
    }

    static QTemporaryDir *dir_;
    static QString photo_;
};

QTemporaryDir *MacroExpansionTest::dir_ = nullptr;
QString MacroExpansionTest::photo_;

// Only text and expected are needed; a case without a row uses row 0. An absent pointSize keeps
// the context's size, while a present but invalid QSizeF() replaces it and forces the fallback to
// the file's resolution.
struct ExpansionCase {
    const char *text;
    const char *expected; // "$DIR" stands for the photo's folder
    int64_t row = 0;
    std::optional<QSizeF> pointSize = std::nullopt;
};

// An auto number is start + row * step: #5+10 on row 12 gives 5 + 12 * 10 = 125. The start
// defaults to 0 and the step to 1, but a bare plus means step 0. The # signs and start digits
// together set the minimum width, so ##1 pads to three places. Two tokens in one text show the
// same number, because the row advances it and not the occurrence.
TEST_F(MacroExpansionTest, ExpandsEveryKindOfToken)
{
    // AUTO and TODAYDATE match in lower case too, but imgname does not. Unknown or unclosed tokens
    // stay as written, whereas an unknown EXIF or IPTC key becomes empty text. A date format after
    // a value that is no date, as in Model[Y], is ignored. Regular expression characters in a key
    // or in plain text have no special effect.
    const ExpansionCase cases[] = {
        {"Photo <<AUTO:###>>", "Photo 004", 4},
        {"<<AUTO:#5+10>>", "125", 12},
        {"<<AUTO:##+>>", "00", 9},
        {"<<AUTO:>>", "7", 7},
        {"<<AUTO:100>>", "102", 2},
        {"<<AUTO:##1+0>>", "001", 15},
        {"<<auto:##>>", "03", 3},
        {"<<IMGNAME>> #<<AUTO:###>> end", "holiday.2019 #001 end", 1},
        {"[<<AUTO:#>>|<<AUTO:#>>]", "[6|6]", 6},
        {"<<IMGNAME>>/<<IMGNAMEEXT>>", "holiday.2019/holiday.2019.jpg"},
        {"<<FOLDER>>", "$DIR/"},
        {"<<FULLPATH>>", "$DIR/holiday.2019.jpg"},
        {"<<TODAYDATE>>", "12/17/26"},
        {"<<TODAYDATE[]>>", "12/17/26"},
        {"<<TODAYDATE[Y-M-D]>>", "2026-12-17"},
        {"<<TODAYDATE[DD, MM D Y]>>", "Thursday, December 17 2026"},
        {"<<TODAYDATE[H:N:S]>> and <<TODAYDATE[Y]>>", "09:30:05 and 2026"},
        {"<<todaydate[y-m-d]>>", "2026-12-17"},
        {"<<PHOTOWIDTH>> x <<PHOTOHEIGHT>>", "100 x 68"},
        {"<<PHOTODPIX>>/<<PHOTODPIY>>", "72/72"},
        {"<<PHOTODPIX>>/<<PHOTODPIY>>", "300/300", 0, QSizeF(24, 16.32)},
        // Without a size in points, the resolution the file states.
        {"<<PHOTODPIX>>", "72", 0, QSizeF()},
        {"<<EXIF:ExposureTime>>", "1/160"},
        {"<<EXIF:Flash>>, f/<<EXIF:FNumber>>", "Flash fired, compulsory flash mode, f/7.1"},
        {"<<EXIF:ExifVersion>>", "2.2.1"},
        {"<<EXIF:Model>>", "Canon EOS 40D"},
        {"<<EXIF:DateTimeOriginal[D/M/Y H:N]>>", "04/07/2019 15:22"},
        {"<<EXIF:DateTimeOriginal>>", "2019:07:04 15:22:10"},
        {"<<EXIF:Model[Y]>>", "Canon EOS 40D"},
        {"<<IPTC:DateCreated[Y]>>", "2019"},
        {"<<IPTC:DateCreated>>", "20190704"},
        {"<<IPTC:Keywords>>", "Blue Square, test file, Photoshop"},
        {"<<IPTC:City>>", "Zürich"},
        {"<<EXIF:NoSuchKey>>|<<IPTC:NoSuchKey>>", "|"},
        {"<<EXIF:{TIFF}>>", ""},
        {"<<FOO>> <<imgname>> <<IMGNAME", "<<FOO>> <<imgname>> <<IMGNAME"},
        {"no macros (1+1) [x] $^", "no macros (1+1) [x] $^"},
        {"<<EXIF:(.*)>><<IPTC:[>>", ""},
    };
    // The temporary folder's name differs between runs, so the expected texts carry $DIR and it is
    // filled in here.
    const QString folder = dir_->path();
    for (const ExpansionCase &c : cases) {
        // A fresh context for each case keeps one case's point size out of the next. With 24 x
        // 16.32 points the resolution is 100 / 24 * 72 = 300 and 68 / 16.32 * 72 = 300.
        MacroContext context = Context(c.row);
        if (c.pointSize)
            context.pointSize = *c.pointSize;
        const QString expected =
            QString::fromUtf8(c.expected).replace(QStringLiteral("$DIR"), folder);
        EXPECT_EQ(ParseMacros(QString::fromUtf8(c.text), context), expected) << c.text;
    }
}

// Cutting the file name out by text search could hit the folder of the same name first, so the cut
// has to be made by position. The test creates none of these paths; the folder comes from the path
// text alone.
TEST_F(MacroExpansionTest, FolderIsThePathUpToItsLastSeparator)
{
    MacroContext context = Context();
    const std::pair<const char *, const char *> cases[] = {
        {"/Photos/2019/a.jpg", "/Photos/2019/"},
        // The file's name also occurs in its folders' names.
        {"/Photos/a.jpg/a.jpg", "/Photos/a.jpg/"},
        {"/Photos/2019/2019", "/Photos/2019/"},
    };
    for (const auto &[path, folder] : cases) {
        context.photoPath = QString::fromLatin1(path);
        EXPECT_EQ(ParseMacros(QStringLiteral("<<FOLDER>>"), context).toStdString(), folder);
    }
}

// A photo read through a stand-in (its own name is not UTF-8) is named as
// the user's file, while its metadata comes from the file read.
TEST_F(MacroExpansionTest, NamesComeFromTheShownPathAndMetadataFromTheFile)
{
    MacroContext context = Context();
    // The doubled backslash puts a visible backslash into the name. It must not count as a folder
    // separator, or <<IMGNAME>> would lose its beginning.
    context.shownPath = QStringLiteral("/Photos/caf\\xE9.jpg");
    const std::pair<const char *, const char *> cases[] = {
        {"<<IMGNAME>>|<<IMGNAMEEXT>>", "caf\\xE9|caf\\xE9.jpg"},
        {"<<FOLDER>>", "/Photos/"},
        {"<<FULLPATH>>", "/Photos/caf\\xE9.jpg"},
        {"<<EXIF:Model>>", "Canon EOS 40D"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ParseMacros(QString::fromUtf8(text), context).toStdString(), expected) << text;
}

TEST_F(MacroExpansionTest, FileDates)
{
    QFile file(photo_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // setFileTime needs an open file. This changes the copy the whole suite shares, so a test that
    // relies on its modification date has to set it itself.
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2019, 7, 4), QTime(12, 0)),
                                 QFileDevice::FileModificationTime));
    file.close();
    MacroContext context = Context();
    EXPECT_EQ(ParseMacros(QStringLiteral("<<MODDATE>>"), context), QStringLiteral("7/4/19"));
    EXPECT_EQ(ParseMacros(QStringLiteral("<<MODDATE[D.M.Y]>>"), context),
              QStringLiteral("04.07.2019"));
    // The creation date depends on when the copy was made, so only its shape is checked:
    // month/day/two-digit year, then a four-digit year.
    const QString created =
        ParseMacros(QStringLiteral("<<CREATEDATE>> <<CREATEDATE[Y]>>"), context);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral(R"(^\d+/\d+/\d\d \d{4}$)")).match(created).hasMatch())
        << qPrintable(created);

    // No file of this name is made in the folder. Dates of a file that is not there expand to
    // empty text, leaving just the brackets and the bar.
    context.photoPath = dir_->filePath(QStringLiteral("gone.jpg"));
    EXPECT_EQ(ParseMacros(QStringLiteral("[<<MODDATE>>|<<CREATEDATE[Y]>>]"), context),
              QStringLiteral("[|]"));
}

// Storing needs both a running batch and the last row, so each condition is first tried without
// the other.
TEST_F(MacroExpansionTest, OnlyTheLastRowOfABatchStoresItsNumber)
{
    const QString text = QStringLiteral("<<AUTO:##1+2>>");
    MacroContext context = Context(19);

    ParseMacros(text, context); // preview of the last row
    EXPECT_FALSE(MacroPreferences::LastAutoNumber());

    context.batchRunning = true;
    context.listIndex = 18;
    ParseMacros(text, context);
    EXPECT_FALSE(MacroPreferences::LastAutoNumber());

    // Row 19 gives 1 + 19 * 2 = 39, written three wide as 039 but stored as the plain number 39.
    context.listIndex = 19;
    EXPECT_EQ(ParseMacros(text, context), QStringLiteral("039"));
    EXPECT_EQ(MacroPreferences::LastAutoNumber(), 39);

    // Several tokens: the last one written stays.
    ParseMacros(QStringLiteral("<<AUTO:5>> <<AUTO:100+10>>"), context);
    // The first token gives 5 + 19 = 24 and the second 100 + 19 * 10 = 290, which overwrites it.
    EXPECT_EQ(MacroPreferences::LastAutoNumber(), 290);
}

TEST_F(MacroExpansionTest, SameResultOnManyThreads)
{
    const QString text = QStringLiteral(
        "<<IMGNAME>> <<AUTO:###>> <<TODAYDATE[Y-M-D]>> <<EXIF:ExposureTime>> <<IPTC:Keywords>>");
    const QString expected = ParseMacros(text, Context(5));
    std::vector<std::thread> threads;
    // Each thread counts in its own element, so no lock is needed; the vector must not be resized
    // while they run.
    std::vector<int> mismatches(6, 0);
    for (int t = 0; t < 6; ++t) {
        // t is captured by value because the loop changes it while earlier threads are still
        // running.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                if (ParseMacros(text, Context(5)) != expected)
                    ++mismatches[t];
            }
        });
    }
    // Joining first makes the counts final and visible to this thread before they are read.
    for (std::thread &thread : threads)
        thread.join();
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(mismatches[t], 0);
    // The threads are compared only with a result of the same function, so this checks that the
    // shared result is itself right.
    EXPECT_EQ(expected, QStringLiteral(
                            "holiday.2019 005 2026-12-17 1/160 Blue Square, test file, Photoshop"));
}

} // namespace
