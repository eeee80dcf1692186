#include "document/copyrightfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives each text its own value, so that two swapped elements fail the comparison. The texts hold
// &, angle brackets, quotes, a line feed and a non-ASCII sign, so one round trip also covers
// escaping and UTF-8.
CopyRightMetaData full()
{
    CopyRightMetaData r;
    r.Enabled = true;
    r.CopyrightText = QStringLiteral("© 2024 Jane <Doe> & Co");
    r.CopyrightTextStatus = QStringLiteral("Copyrighted");
    r.CopyrightURL = QStringLiteral("https://example.test/rights?a=1&b=2");
    r.RightsUsageTerms = QStringLiteral("No reuse \"ever\"");
    r.Creator = QStringLiteral("Jane Doe");
    r.CreatorAddress = QStringLiteral("1 Road\nFlat 2");
    r.CreatorCity = QStringLiteral("Town");
    r.CreatorCountry = QStringLiteral("Country");
    r.CreatorJobTitle = QStringLiteral("Photographer");
    r.CreatorMail = QStringLiteral("jane@example.test");
    r.CreatorPhone = QStringLiteral("+1 555 0100");
    r.CreatorPostalCode = QStringLiteral("12345");
    r.CreatorState = QStringLiteral("State");
    r.CreatorWebsite = QStringLiteral("https://jane.example.test");
    return r;
}

} // namespace

TEST(CopyrightFile, RoundTripAndElementOrder)
{
    const QByteArray bytes = writeCopyright(full());
    std::optional<CopyRightMetaData> read;
    ASSERT_TRUE(readCopyright(bytes, read));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, full());

    // One set text is enough to pin the whole output: empty texts still get their element, Enabled
    // comes last as 0, and a line feed ends the file.
    CopyRightMetaData disabled;
    disabled.Creator = QStringLiteral("x");
    EXPECT_EQ(writeCopyright(disabled),
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Copyright>"
                         "<CopyrightText></CopyrightText><CopyrightTextStatus>"
                         "</CopyrightTextStatus><CopyrightURL></CopyrightURL><Creator>x</Creator>"
                         "<CreatorAddress></CreatorAddress><CreatorCity></CreatorCity>"
                         "<CreatorCountry></CreatorCountry><CreatorJobTitle></CreatorJobTitle>"
                         "<CreatorMail></CreatorMail><CreatorPhone></CreatorPhone>"
                         "<CreatorPostalCode></CreatorPostalCode><CreatorState></CreatorState>"
                         "<CreatorWebsite></CreatorWebsite><RightsUsageTerms></RightsUsageTerms>"
                         "<Enabled>0</Enabled></Copyright>\n"));
}

TEST(CopyrightFile, EnabledTexts)
{
    struct Row {
        const char *text;
        bool enabled;
    };
    // Numbers other than zero switch the record on, among them 0.5 and -1 with a space before it.
    // Of the words here, just "True" with its capital does so.
    const Row rows[] = {{"1", true},   {"0", false}, {"True", true}, {"False", false},
                        {"2", true},   {"", false},  {"abc", false}, {"true", false},
                        {"0.5", true}, {" -1", true}};
    for (const Row &row : rows) {
        std::optional<CopyRightMetaData> read;
        ASSERT_TRUE(readCopyright(
            QByteArray("<Copyright><Enabled>") + row.text + "</Enabled></Copyright>", read));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Enabled, row.enabled) << row.text;
    }
}

TEST(CopyrightFile, ReadsOntoTheCurrentRecord)
{
    // Stays untouched as the reference for fields the XML does not name, while record is read
    // into.
    CopyRightMetaData current = full();
    std::optional<CopyRightMetaData> record = current;
    ASSERT_TRUE(readCopyright("<Copyright><Creator/><CreatorCity>New</CreatorCity>"
                              "<Unknown>u</Unknown></Copyright>",
                              record));
    EXPECT_TRUE(record->Creator.isEmpty()); // an empty element gives no creator
    EXPECT_EQ(record->CreatorCity, QStringLiteral("New"));
    EXPECT_EQ(record->CopyrightText, current.CopyrightText); // not named: kept

    // Without a record to start from, a root that names no field leaves the optional empty instead
    // of filling it with defaults.
    std::optional<CopyRightMetaData> none;
    ASSERT_TRUE(readCopyright("<Copyright/>", none));
    EXPECT_FALSE(none.has_value());
    // Input that ends inside an element is refused, and the city from the call before must still
    // be there.
    EXPECT_FALSE(readCopyright("<Copyright><Creator>", record));
    EXPECT_EQ(record->CreatorCity, QStringLiteral("New"));
}

TEST(CopyrightFile, FileLoadAndSave)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Copyright.xml"));
    const std::optional<CopyRightMetaData> current = full();
    EXPECT_FALSE(loadCopyrightFile(path, current).has_value()); // no file: no record

    ASSERT_TRUE(saveCopyrightFile(path, full()));
    // Passing no current record shows that the values come from the file alone.
    EXPECT_EQ(loadCopyrightFile(path, std::nullopt), full());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<Copyright><Creator>");
    // Closing flushes the bytes, so that the load below finds them in the file.
    file.close();
    CopyRightMetaData other;
    other.Creator = QStringLiteral("other");
    EXPECT_EQ(loadCopyrightFile(path, other), other); // unparsable: unchanged

    EXPECT_TRUE(copyrightFilePath().endsWith(QStringLiteral("/Orlisk/Copyright.xml")));
}

TEST(CopyrightFile, CarriageReturnsInTextsComeBack)
{
    // XML parsers read a raw CR as a line feed; the file keeps it as &#13;.
    for (const QString &text : {QStringLiteral("1 Road\rFlat 2"), QStringLiteral("\r\n\r")}) {
        CopyRightMetaData r = full();
        r.CreatorAddress = text;
        const QByteArray bytes = writeCopyright(r);
        EXPECT_FALSE(bytes.contains('\r'));
        std::optional<CopyRightMetaData> read;
        ASSERT_TRUE(readCopyright(bytes, read));
        ASSERT_TRUE(read.has_value());
        // The second text must come back as its three characters, although a parser would fold the
        // raw ones into two line feeds.
        EXPECT_EQ(read->CreatorAddress, text);
    }
}
