/*
 * Checks how the words of a batch command line become a BatchCommand, and how that command then
 * changes a set of OutputOptions. parseBatchCommand returns either a command or an error text, so
 * the tests look at parse.command before they use it. applyTo takes base options and returns them
 * with the named flags laid over, which is why some tests start from a base with values of its
 * own. The help text and the shell completion file are held against the same options and
 * extensions.
 */
#include "cli/batchcommand.h"

#include "document/filereference.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Decodes the words as UTF-8, so a test can spell a character by its bytes.
QStringList args(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list << QString::fromUtf8(word);
    return list;
}

} // namespace

TEST(ParseBatchCommand, RefusesBadUsageWithAClearMessage)
{
    struct Case {
        QStringList arguments;
        // Only a part of the message is looked for, so its wording can change around that part.
        const char *errorPart;
    };
    // Apart from the first two rows and the lone -o, the rows give both an output folder and a
    // photo, so the option under test is what gets refused. size:800 lacks its height, and
    // longest:10x20 has a number too many. The bytes C2 85 are UTF-8 for U+0085, a control
    // character outside ASCII.
    const Case cases[] = {
        {args({}), "No output folder"},
        {args({"-o", "out"}), "No photos or folders"},
        {args({"-o", "out", "-f", "psd", "a.jpg"}), "Unknown format \"psd\""},
        {args({"-o", "out", "-q", "101", "a.jpg"}), "--quality"},
        {args({"-o", "out", "-q", "ninety", "a.jpg"}), "--quality"},
        {args({"-o", "out", "--resize", "percent:0", "a.jpg"}), "--resize"},
        {args({"-o", "out", "--resize", "size:800", "a.jpg"}), "--resize"},
        {args({"-o", "out", "--resize", "longest:10x20", "a.jpg"}), "--resize"},
        {args({"-o", "out", "--resize", "wide:10", "a.jpg"}), "--resize"},
        {args({"-o", "out", "--metadata", "some", "a.jpg"}), "--metadata"},
        {args({"-o", "out", "-j", "0", "a.jpg"}), "--jobs"},
        {args({"-o", "out", "--keep-aspect", "--no-keep-aspect", "a.jpg"}), "exclude"},
        {args({"-o", "out", "--rename", "  ", "a.jpg"}), "rename pattern"},
        {args({"-o", "out", "--extensions", "", "a.jpg"}), "extension list"},
        {args({"-o", "out", "--bogus", "a.jpg"}), "bogus"},
        {args({"-o"}), "o"},
        // --detect prints a mark after a tab on the photo's line, "-" for none.
        {args({"-o", "out", "--mark", "A\tB", "a.jpg"}), "control character U+0009"},
        {args({"-o", "out", "--mark", "A\nB", "a.jpg"}), "control character U+000A"},
        {args({"-o", "out", "--mark", "\x1b[2J", "a.jpg"}), "control character U+001B"},
        {args({"-o", "out", "--mark", "A\xc2\x85", "a.jpg"}), "control character U+0085"},
        {args({"-o", "out", "--mark", "-", "a.jpg"}), "without a mark"},
    };
    for (const Case &c : cases) {
        const BatchCommandParse parse = parseBatchCommand(c.arguments);
        EXPECT_FALSE(parse.command.has_value()) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(parse.error.contains(QString::fromUtf8(c.errorPart)))
            << parse.error.toStdString();
    }
}

TEST(ParseBatchCommand, FlagsOverrideTheOptionsTheyName)
{
    // Short and long flags are mixed, and --quiet comes after the inputs, so options must be read
    // there too and not be taken for a photo.
    const BatchCommandParse parse = parseBatchCommand(args({"-s",
                                                            "Portrait",
                                                            "-o",
                                                            "out",
                                                            "-f",
                                                            "JPEG",
                                                            "-q",
                                                            "75",
                                                            "--rename",
                                                            "Trip-[###]",
                                                            "--resize",
                                                            "size:800x600",
                                                            "--no-keep-aspect",
                                                            "--dont-enlarge",
                                                            "--metadata",
                                                            "no-gps",
                                                            "--keep-folders",
                                                            "--lossless-jpeg",
                                                            "-r",
                                                            "-j",
                                                            "3",
                                                            "a.jpg",
                                                            "folder",
                                                            "--quiet"}));
    ASSERT_TRUE(parse.command) << parse.error.toStdString();
    // Refers into parse, which has to live as long as command is used. The ASSERT above matters,
    // as dereferencing an empty optional is undefined.
    const BatchCommand &command = *parse.command;
    EXPECT_EQ(command.setting, QStringLiteral("Portrait"));
    EXPECT_EQ(command.inputs, (QStringList{QStringLiteral("a.jpg"), QStringLiteral("folder")}));
    EXPECT_TRUE(command.recursive);
    EXPECT_TRUE(command.quiet);
    EXPECT_EQ(command.jobs, 3);

    // Both values differ from what is expected of a plain command: the quality of 20 must give way
    // to -q 75, while the 500 must survive because --resize size: does not name the longest side.
    OutputOptions base;
    base.JPEGQuality = 20;
    base.LongestsideSize = 500;
    const OutputOptions options = command.applyTo(base);
    // The format was given as JPEG; it is stored in lower case.
    EXPECT_EQ(options.OutputFormat, QStringLiteral("jpeg"));
    EXPECT_EQ(options.JPEGQuality, 75);
    EXPECT_TRUE(options.Rename);
    EXPECT_EQ(options.RenameFormat, QStringLiteral("Trip-[###]"));
    EXPECT_TRUE(options.ResizeImage);
    EXPECT_EQ(options.ResizeType, ResizeToPixels);
    EXPECT_EQ(options.ResizeWidth, 800);
    EXPECT_EQ(options.ResizeHeight, 600);
    EXPECT_EQ(options.LongestsideSize, 500); // not named by the flags
    EXPECT_FALSE(options.AspectRatio);
    EXPECT_TRUE(options.DontEnlargeSmallImage);
    EXPECT_EQ(options.ExifDataToInclude, ExifExcludeGeolocation);
    EXPECT_TRUE(options.KeepDirectoryStructure);
    EXPECT_TRUE(options.KeepJpegData);
    // The default is off, so the true above must come from --lossless-jpeg.
    EXPECT_FALSE(OutputOptions().KeepJpegData);
    // A relative output folder is made absolute against the current directory. The path and the
    // folder reference are both set and must lead to the same place.
    const QString out = QDir::current().absoluteFilePath(QStringLiteral("out"));
    EXPECT_EQ(options.OutputPath, out);
    EXPECT_EQ(FileReference::resolve(options.OutputFolderData), out);
}

TEST(ParseBatchCommand, ResizeValuesAndDefaults)
{
    struct Case {
        const char *resize;
        // Expected results; longer is compared only in the longest: row, so the 0 in the others
        // says nothing about LongestsideSize.
        int64_t type, width, height, longer;
    };
    // A single percentage counts for both sides, so percent:50 gives 50 and 50. In size: one side
    // may be 0, though percent:0 is refused in the test above.
    const Case cases[] = {
        {"percent:50", ResizeByPercentage, 50, 50, 0},
        {"percent:50x25", ResizeByPercentage, 50, 25, 0},
        {"size:800x0", ResizeToPixels, 800, 0, 0},
        {"longest:2048", ResizeLongerSide, 0, 0, 2048},
    };
    for (const Case &c : cases) {
        const BatchCommandParse parse =
            parseBatchCommand(args({"-o", "out", "--resize", c.resize, "a.jpg"}));
        ASSERT_TRUE(parse.command) << c.resize << parse.error.toStdString();
        const OutputOptions options = parse.command->applyTo(OutputOptions());
        EXPECT_EQ(options.ResizeType, c.type) << c.resize;
        EXPECT_EQ(options.ResizeWidth, c.width) << c.resize;
        EXPECT_EQ(options.ResizeHeight, c.height) << c.resize;
        if (c.type == ResizeLongerSide) {
            EXPECT_EQ(options.LongestsideSize, c.longer) << c.resize;
        }
    }

    // With no flags beyond the output folder, the default options must come through: the source's
    // own format, quality 90, no resizing and all metadata.
    const BatchCommandParse plain = parseBatchCommand(args({"-o", "out", "a.jpg"}));
    ASSERT_TRUE(plain.command);
    const OutputOptions options = plain.command->applyTo(OutputOptions());
    EXPECT_EQ(options.OutputFormat, QStringLiteral("Same as source image"));
    EXPECT_EQ(options.JPEGQuality, 90);
    EXPECT_FALSE(options.ResizeImage);
    EXPECT_EQ(options.ExifDataToInclude, ExifIncludeAll);
    EXPECT_EQ(plain.command->extensions, ImageList::allFormatsExtensionList());
    // The semicolon is part of what is looked for, so an extension cannot match the start of a
    // longer one. It also means the list needs a semicolon after its last item.
    for (const char *extension :
         {".jpg;", ".heic;", ".heif;", ".avif;", ".webp;", ".jxl;", ".dng;", ".cr3;", ".nef;"})
        EXPECT_TRUE(plain.command->extensions.contains(QLatin1String(extension))) << extension;
}

// Ties the completion script in the source tree to the default extension list: an extension added
// to the program but not to the script fails here.
TEST(BatchCommand, CompletionOffersThePhotosOfEveryDefaultExtension)
{
    QFile completion(QStringLiteral(ORLISK_SOURCE_DIR "/packaging/orlisk-batch.bash-completion"));
    ASSERT_TRUE(completion.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(completion.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("_orlisk_batch_photo_types=\""));
    ASSERT_GE(start, 0);
    // 27 is the length of the text searched for, from the underscore through the quote, and must
    // change with the variable's name.
    const qsizetype from = start + 27; // after the opening quote
    const QString types = text.mid(from, text.indexOf(QLatin1Char('"'), from) - from);
    // The leading dot is dropped and the word is looked for with a space on either side, so jpg
    // does not match inside a longer word. The quoted list therefore has to begin and end with a
    // space.
    for (const QString &extension :
         ImageList::allFormatsExtensionList().split(QLatin1Char(';'), Qt::SkipEmptyParts))
        EXPECT_TRUE(types.contains(QLatin1Char(' ') + extension.mid(1) + QLatin1Char(' ')))
            << extension.toStdString();
}

// The folder structure is asked for twice, by the base options and by --keep-folders, and
// combining must still win over both.
TEST(ParseBatchCommand, CombiningIntoOnePdfDropsTheFolderStructure)
{
    const BatchCommandParse parse = parseBatchCommand(
        args({"-o", "out", "-f", "pdf", "--combine-pdf", "--keep-folders", "a.jpg"}));
    ASSERT_TRUE(parse.command);
    OutputOptions base;
    base.KeepDirectoryStructure = true;
    const OutputOptions options = parse.command->applyTo(base);
    EXPECT_TRUE(options.CombineToSinglePDF);
    EXPECT_FALSE(options.KeepDirectoryStructure);
}

// --help parses without an output folder or a photo, which an ordinary command needs. A new option
// has to be added to this list by hand to be covered.
TEST(ParseBatchCommand, HelpNamesEveryOption)
{
    const BatchCommandParse parse = parseBatchCommand(args({"--help"}));
    ASSERT_TRUE(parse.command);
    EXPECT_EQ(parse.command->action, BatchCommand::Action::Help);
    const QString help = batchCommandHelp();
    for (const char *option :
         {"--setting", "--output", "--output-settings", "--format", "--quality", "--rename",
          "--resize", "--keep-aspect", "--no-keep-aspect", "--dont-enlarge", "--metadata",
          "--copyright", "--combine-pdf", "--keep-folders", "--recursive", "--extensions", "--jobs",
          "--quiet", "Exit status"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
}

// Counterpart of the PDF case: --combine-pdf has no say when the format is jpg, so it must not
// switch off --keep-folders.
TEST(ParseBatchCommand, AFolderStructureIsKeptWhenTheFormatIgnoresTheCombineFlag)
{
    const BatchCommandParse parse = parseBatchCommand(
        args({"-o", "out", "-f", "jpg", "--combine-pdf", "--keep-folders", "a.jpg"}));
    ASSERT_TRUE(parse.command);
    EXPECT_TRUE(parse.command->applyTo(OutputOptions()).KeepDirectoryStructure);
}
