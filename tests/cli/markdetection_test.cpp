// orlisk-batch --mark and --detect, run as a user would: what is printed for
// marked, unmarked and unreadable photos, the exit statuses, and the text
// limit.
#include "../batch/batchtestsupport.h"
#include "cli/markdetection.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The fixtures folder is a string literal supplied by the build and joined to the rest at compile
// time. The photo is 1280 x 960 pixels, large enough to carry a mark, unlike the 300 x 200 image
// made further down.
const QString kPhoto = QStringLiteral(ORLISK_FIXTURES_DIR "/photos/nokia_1280.jpg");

// Marks photos and reads the marks back by starting the program twice, so nothing but the written
// file connects the two steps. Standard output and error stay apart in ProgramRun, since the
// output of --detect is compared to the last character.
class MarkCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString program = orliskBatchProgram();

    ProgramRun run(const QStringList &arguments)
    {
        const ProgramRun result = runProgram(program, arguments);
        EXPECT_TRUE(result.finished);
        return result;
    }
    // Only builds the name and creates nothing, so tests can check that a refused run did not even
    // make its output folder.
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // The sample photo marked "A1" as a PNG in "out"; empty when that fails.
    QString markedPng()
    {
        const QString out = path("out");
        const ProgramRun marked =
            run({QStringLiteral("--mark"), QStringLiteral("A1"), QStringLiteral("-f"),
                 QStringLiteral("png"), QStringLiteral("-o"), out, kPhoto});
        EXPECT_EQ(marked.exitCode, 0) << qPrintable(marked.err);
        return marked.exitCode == 0 ? out + QStringLiteral("/nokia_1280.png") : QString();
    }
};

TEST_F(MarkCommand, MarkedOutputsAreReadBackInEveryFormat)
{
    // Covers a lossy format as well as lossless ones, because the mark has to survive what the
    // encoder does to the pixels.
    for (const char *format : {"jpg", "png", "tif", "bmp"}) {
        // One folder per format: --detect is given the folder, so an output of another format in
        // it would add a line.
        const QString out = path("out-") + QLatin1String(format);
        const ProgramRun marked =
            run({QStringLiteral("--mark"), QStringLiteral("Ju-99"), QStringLiteral("-f"),
                 QLatin1String(format), QStringLiteral("-o"), out, kPhoto});
        ASSERT_EQ(marked.exitCode, 0) << qPrintable(marked.err);
        const QString output = out + QStringLiteral("/nokia_1280.") + QLatin1String(format);
        const ProgramRun detect = run({QStringLiteral("--detect"), out});
        EXPECT_EQ(detect.exitCode, 0) << format << qPrintable(detect.err);
        EXPECT_EQ(detect.out, output + QStringLiteral("\tJu-99\n")) << format;
    }
}

TEST_F(MarkCommand, ExitStatusTellsUnmarkedAndUnreadablePhotos)
{
    const QString marked = markedPng();
    ASSERT_FALSE(marked.isEmpty());
    const QString broken = path("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a photo");
    // Closed by hand because the object lives until the end of the test, and the bytes must be on
    // disk before the program reads the file.
    file.close();

    // Unmarked and unreadable photos print the same "-", so only the exit status separates them: 0
    // when all are marked, 1 when one is not, and 2 as soon as one cannot be read, even beside an
    // unmarked one.
    struct {
        QStringList photos;
        int status;
        QString printed;
    } cases[] = {
        {{marked}, 0, marked + QStringLiteral("\tA1\n")},
        {{marked, kPhoto}, 1, marked + QStringLiteral("\tA1\n") + kPhoto + QStringLiteral("\t-\n")},
        {{kPhoto, broken}, 2, kPhoto + QStringLiteral("\t-\n") + broken + QStringLiteral("\t-\n")},
    };
    for (const auto &c : cases) {
        const ProgramRun detect = run(QStringList{QStringLiteral("--detect")} + c.photos);
        EXPECT_EQ(detect.exitCode, c.status) << qPrintable(c.photos.join(QLatin1Char(' ')));
        EXPECT_EQ(detect.out, c.printed);
    }
    EXPECT_EQ(run({QStringLiteral("--detect")}).exitCode, 2);
}

// --detect prints each mark on its photo's line: a mark that would break the
// line, or read as "no mark", is refused wherever it comes from.
TEST_F(MarkCommand, AMarkThatWouldBreakTheDetectLineIsRefusedFromASettingsFile)
{
    // "&#9;" is XML for a tab, which the reader turns into the very character that separates path
    // and mark in the output. "-" is what --detect prints for a photo without a mark.
    const struct {
        const char *stored; // as XML text
        const char *refusal;
    } cases[] = {
        {"a&#9;b", "control character U+0009"},
        {"-", "without a mark"},
    };
    for (const auto &c : cases) {
        const QString settings = path("OutputSettings.xml");
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><OutputSettings>"
                              "<OutputFormat>png</OutputFormat><InvisibleMark>") +
                   c.stored + "</InvisibleMark></OutputSettings>");
        file.close();
        const ProgramRun refused = run({QStringLiteral("--output-settings"), settings,
                                        QStringLiteral("-o"), path("out"), kPhoto});
        EXPECT_EQ(refused.exitCode, 2) << c.stored;
        EXPECT_TRUE(refused.err.contains(QLatin1String(c.refusal))) << qPrintable(refused.err);
        // Both cases name the same output folder. That it never appears shows that the mark is
        // refused before any output is begun.
        EXPECT_FALSE(QDir(path("out")).exists()) << c.stored;
    }
}

TEST_F(MarkCommand, TooLongTextIsRefusedAndTooSmallPhotoFails)
{
    // Eight characters, but ü and ß take two bytes each in UTF-8, which makes ten. A limit counted
    // in characters would let this text through.
    const ProgramRun refused = run({QStringLiteral("--mark"), QString::fromUtf8("Grüße-99"),
                                    QStringLiteral("-o"), path("out"), kPhoto});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("at most 8"))) << qPrintable(refused.err);
    EXPECT_FALSE(QDir(path("out")).exists());

    const QString small = path("small.png");
    // Only the size matters here; the pixels are never set. The command itself is valid, so the
    // photo fails with status 1 instead of the 2 for bad usage, and a second folder keeps it apart
    // from the check above.
    QImage(300, 200, QImage::Format_RGB32).save(small);
    const ProgramRun failed = run({QStringLiteral("--mark"), QStringLiteral("A1"),
                                   QStringLiteral("-o"), path("out2"), small});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("too small")) ||
                failed.out.contains(QStringLiteral("too small")))
        << qPrintable(failed.out + failed.err);
    EXPECT_FALSE(QFileInfo::exists(path("out2") + QStringLiteral("/small.png")));
}

// A mark the encoder wipes out (JPEG quality 1 leaves little but each
// block's mean) is told on the photo, in the summary and by the exit status;
// the file is kept, and --detect agrees that it carries nothing.
TEST_F(MarkCommand, AnOutputWhoseMarkDoesNotReadBackIsTold)
{
    // The same photo and mark at two qualities. Quality 90 is the control: there the warnings must
    // be absent, so the checks compare the presence of each message with `told` and do not just
    // look for it.
    struct {
        const char *quality;
        int status;
    } cases[] = {{"90", 0}, {"1", 1}};
    for (const auto &c : cases) {
        const QString out = path("out-q") + QLatin1String(c.quality);
        const ProgramRun marked =
            run({QStringLiteral("--mark"), QStringLiteral("Q-1"), QStringLiteral("-q"),
                 QLatin1String(c.quality), QStringLiteral("-o"), out, kPhoto});
        EXPECT_EQ(marked.exitCode, c.status) << c.quality << qPrintable(marked.err);
        const QString output = out + QStringLiteral("/nokia_1280.jpg");
        ASSERT_TRUE(QFileInfo::exists(output)) << c.quality;
        const bool told = c.status != 0;
        const QString all = marked.out + marked.err;
        EXPECT_EQ(all.contains(QStringLiteral("warning: ") + kPhoto +
                               QStringLiteral(": Written, but its invisible mark does not read "
                                              "back from the file written (1280 x 960 pixels).")),
                  told)
            << qPrintable(all);
        // The summary gives the bare file name, while the warning above gives the photo's full
        // path.
        EXPECT_EQ(
            all.contains(QStringLiteral("Invisible mark unreadable on 1 photo: nokia_1280.jpg")),
            told)
            << qPrintable(all);
        EXPECT_EQ(run({QStringLiteral("--detect"), output}).out,
                  output + (told ? QStringLiteral("\t-\n") : QStringLiteral("\tQ-1\n")));
    }
}

// Calls the quoting function directly, without starting the program, so bytes that are awkward to
// use in real file names can be tried too.
TEST(DetectionField, QuotesOnlyWhatWouldBreakOrMimicALine)
{
    // Quotes and backslashes inside a name are harmless, and so is the byte E9, which is not valid
    // UTF-8 here. Control characters force quoting, and then backslashes and quotes are escaped as
    // well. A leading quote also forces it, as the plain name would look like a quoted one.
    const struct {
        QByteArray bytes;
        QByteArray printed;
    } cases[] = {
        {"/p/plain.jpg", "/p/plain.jpg"},
        {"/p/caf\xe9 back\\slash \"q\".jpg", "/p/caf\xe9 back\\slash \"q\".jpg"},
        {"/p/tab\there.jpg", "\"/p/tab\\there.jpg\""},
        {"/p/line\nbreak\r.jpg", "\"/p/line\\nbreak\\r.jpg\""},
        {"/p/\x01\x1b\x7f\\\".jpg", "\"/p/\\x01\\x1B\\x7F\\\\\\\".jpg\""},
        {"\"/p/x.jpg\"", "\"\\\"/p/x.jpg\\\"\""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(detectionField(c.bytes), c.printed) << c.bytes.constData();
}

// Each photo keeps its one line, whatever its name holds.
TEST_F(MarkCommand, ANameThatWouldSplitItsLineIsPrintedQuoted)
{
    const QString marked = markedPng();
    ASSERT_FALSE(marked.isEmpty());
    const QString names = path("names");
    ASSERT_TRUE(QDir().mkpath(names));
    // The printed text starts at the slash before the name, because the folder is known only at
    // run time. The cases stand in name order, the order in which --detect must print the photos
    // of a folder.
    const struct {
        const char *name;
        const char *printed;
    } cases[] = {
        {"a\tb.png", "\"/a\\tb.png\"\tA1\n"},
        {"c\nd.png", "\"/c\\nd.png\"\tA1\n"},
        {"e f.png", "/e f.png\tA1\n"},
    };
    QString expected;
    for (const auto &c : cases) {
        ASSERT_TRUE(QFile::copy(marked, names + QLatin1Char('/') + QString::fromUtf8(c.name)));
        QString line = QString::fromUtf8(c.printed);
        // The folder's path goes before the name, inside the quotes if any.
        line.insert(line.startsWith(QLatin1Char('"')) ? 1 : 0, names);
        expected += line;
    }
    const ProgramRun detect = run({QStringLiteral("--detect"), names});
    EXPECT_EQ(detect.exitCode, 0) << qPrintable(detect.err);
    EXPECT_EQ(detect.out, expected);
}

} // namespace
