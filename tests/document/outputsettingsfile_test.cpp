/*
 * Tests how output settings are written to XML, read back, and turned into the options of a run.
 * full() supplies the filled record for these paths, and a default-made OutputSettings supplies
 * the other extreme. Reading works on a record the caller passes in, so a test chooses the values
 * it starts with and sees which of them the XML replaced. Golden files pin the written bytes,
 * which a round trip alone would not, since reader and writer could change together.
 */
#include "document/outputsettingsfile.h"

#include "document/filereference.h"
#include "goldenfile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The percentage pair, the absolute pair and the longest side all hold different numbers, so a
// size taken from the wrong field shows up in the options test.
OutputSettings full()
{
    OutputSettings s;
    s.SavePath = QStringLiteral("/out/photos & more");
    // Made from SavePath, so the reference and the stored path lead to the same folder, which the
    // options test expects as its output path.
    s.OutputFolderData = FileReference::create(s.SavePath, FileReference::Folder);
    s.OutputFormat = QStringLiteral("pdf");
    s.JpegQuality = QStringLiteral("75");
    s.Rename = true;
    s.RenameFormat = QStringLiteral("[O]-[###]");
    s.Resize = true;
    s.PreserveAspect = false;
    s.ResizeMode = ResizeToPixels;
    s.PercentageW = QStringLiteral("50");
    s.PercentageH = QStringLiteral("40");
    s.AbsoluteW = QStringLiteral("1920");
    s.AbsoluteH = QStringLiteral("1080");
    s.LongestSide = QStringLiteral("2048");
    s.ExifDataToInclude = ExifExcludeAll;
    s.DontEnlarge = true;
    s.CombineToSinglePDF = true;
    s.MaintainDirectoryStructure = true;
    s.KeepOriginalJpegData = true;
    s.InvisibleMark = QString::fromUtf8("Jö-7 <&>");
    return s;
}

} // namespace

TEST(OutputSettingsFile, RoundTripRestoresEveryControl)
{
    OutputSettings read;
    ASSERT_TRUE(readOutputSettings(writeOutputSettings(full()), read));
    EXPECT_EQ(read, full());

    // The defaults pin both ends of the element order. KeepOriginalJpegData is absent while it is
    // off: the closing root follows MaintainDirectoryStructure directly.
    const QByteArray bytes = writeOutputSettings(OutputSettings());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><OutputSettings>"
                                 "<SavePath></SavePath><OutputFolderData></OutputFolderData>"
                                 "<OutputFormat>Same as source image</OutputFormat>"));
    EXPECT_TRUE(bytes.contains("<ExifDataToInclude>0</ExifDataToInclude><DontEnlarge>0"
                               "</DontEnlarge><CombineToSinglePDF>0</CombineToSinglePDF>"
                               "<MaintainDirectoryStructure>0</MaintainDirectoryStructure>"
                               "</OutputSettings>"));
}

TEST(OutputSettingsFile, WrittenFilesKeepTheirBytes)
{
    // A fixed reference: one made here would name this machine's folder.
    OutputSettings every = full();
    // The length is given, 6 + 2 + 10 = 18 bytes, because one taken from the C string would stop
    // at the zero byte.
    every.OutputFolderData = QByteArray("folder\x00\xfe reference", 18);
    // Adds a tab and the five characters XML has named entities for, so the golden file fixes how
    // each is written.
    every.RenameFormat = QStringLiteral("[O]\t<&>\"'-[###]");
    expectGoldenFile(writeOutputSettings(every), "output-settings-every-field.xml");
    expectGoldenFile(writeOutputSettings(OutputSettings()), "output-settings-defaults.xml");
}

TEST(OutputSettingsFile, InvisibleMarkIsALastElementOnlyWhenSet)
{
    const QByteArray bytes = writeOutputSettings(full());
    EXPECT_TRUE(bytes.contains("</KeepOriginalJpegData><InvisibleMark>J\xC3\xB6-7 &lt;&amp;&gt;"
                               "</InvisibleMark></OutputSettings>"));
    EXPECT_FALSE(writeOutputSettings(OutputSettings()).contains("InvisibleMark"));
    // The mark must also survive the way through the run options, which does not pass through XML.
    EXPECT_EQ(full().toOutputOptions().InvisibleMark, full().InvisibleMark);
    EXPECT_EQ(OutputSettings::fromOutputOptions(full().toOutputOptions()).InvisibleMark,
              full().InvisibleMark);
}

TEST(OutputSettingsFile, MissingAndEmptyElementsChangeNothing)
{
    OutputSettings settings = full();
    // Just this field differs from full(), and the input's one usable value, pdf, sets it back.
    // The empty pattern, the empty height, folder data that is not Base64 and the unknown element
    // must leave their fields alone.
    settings.OutputFormat = QStringLiteral("jpg");
    ASSERT_TRUE(readOutputSettings("<OutputSettings>\n  <OutputFormat>pdf</OutputFormat>\n"
                                   "  <RenameFormat></RenameFormat><AbsoluteH/>\n"
                                   "  <OutputFolderData>!!</OutputFolderData>"
                                   "<Unknown>1</Unknown></OutputSettings>",
                                   settings));
    EXPECT_EQ(settings, full());

    // Rename is true here and the cut-off input says 0, so an unchanged record shows that no part
    // of a failed read reaches the caller.
    OutputSettings unchanged = full();
    EXPECT_FALSE(readOutputSettings("<OutputSettings><Rename>0", unchanged));
    EXPECT_EQ(unchanged, full());
}

TEST(OutputSettingsFile, CheckBoxTexts)
{
    struct Row {
        const char *text;
        bool on;
    };
    const Row rows[] = {{"1", true}, {"0", false}, {"True", true}, {"False", false}, {"5", true}};
    for (const Row &row : rows) {
        OutputSettings s;
        // Starts from the opposite value, so the check cannot pass unless the element was read.
        s.Rename = !row.on;
        ASSERT_TRUE(readOutputSettings(
            QByteArray("<OutputSettings><Rename>") + row.text + "</Rename></OutputSettings>", s));
        EXPECT_EQ(s.Rename, row.on) << row.text;
    }
}

TEST(OutputSettingsFile, OptionsOfARun)
{
    const OutputOptions options = full().toOutputOptions();
    EXPECT_EQ(options.OutputPath, QStringLiteral("/out/photos & more"));
    EXPECT_EQ(options.JPEGQuality, 75);
    EXPECT_EQ(options.ResizeType, ResizeToPixels);
    EXPECT_EQ(options.ResizeWidth, 1920); // the absolute fields in pixel mode
    EXPECT_EQ(options.ResizeHeight, 1080);
    EXPECT_EQ(options.LongestsideSize, 2048);
    EXPECT_TRUE(options.KeepDirectoryStructure);
    // Compares options with options after a way back through the settings, so it asks for nothing
    // that the options themselves do not hold.
    EXPECT_EQ(OutputSettings::fromOutputOptions(options).toOutputOptions(), options);

    // A reference from elsewhere leads nowhere: the stored path is used.
    OutputSettings foreign = full();
    foreign.OutputFolderData = QByteArray("bookmark");
    // Differs from the path in full(), so the result shows which of the two sources was used.
    foreign.SavePath = QStringLiteral("/fallback");
    EXPECT_EQ(foreign.toOutputOptions().OutputPath, QStringLiteral("/fallback"));
}

TEST(OutputSettingsFile, FileLoadAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("OutputSettings.xml"));
    OutputSettings settings;
    // With no file there the load reports false and the defaults stay in place.
    EXPECT_FALSE(loadOutputSettingsFile(path, settings));
    EXPECT_EQ(settings, OutputSettings());
    ASSERT_TRUE(saveOutputSettingsFile(path, full()));
    ASSERT_TRUE(loadOutputSettingsFile(path, settings));
    EXPECT_EQ(settings, full());
    EXPECT_TRUE(outputSettingsFilePath().endsWith(QStringLiteral("/Orlisk/OutputSettings.xml")));
}

TEST(OutputSettingsFile, CarriageReturnsInTextsComeBack)
{
    // XML parsers read a raw CR as a line feed; the file keeps it as &#13;.
    for (const QString &pattern : {QStringLiteral("a\rb"), QStringLiteral("\r"),
                                   QStringLiteral("a\r\nb"), QStringLiteral("\r\r")}) {
        OutputSettings s;
        s.RenameFormat = pattern;
        const QByteArray bytes = writeOutputSettings(s);
        // Looks at the bytes themselves, because a raw CR in the file would be lost in any XML
        // parser that follows the standard.
        EXPECT_FALSE(bytes.contains('\r')) << bytes.toStdString();
        OutputSettings read;
        ASSERT_TRUE(readOutputSettings(bytes, read));
        EXPECT_EQ(read.RenameFormat, pattern);
    }
}
