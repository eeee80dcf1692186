/*
 * Covers the helpers behind the windows that build macro tokens: reading the number fields,
 * composing number and date tokens, and listing special characters. Generated tokens are also run
 * through the macro expansion, so the builder and the parser have to agree. The last number and
 * the last date format are kept in the application's settings, which the tests reading them must
 * clear first.
 */
#include "macros/autonumberbuilder.h"
#include "macros/dateformatbuilder.h"
#include "macros/macroexpansion.h"
#include "macros/macropreferences.h"
#include "macros/specialcharacters.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

// A fixed moment with a one-digit hour and second, so the zero padding of "09" and "05" is visible
// in the expected texts.
const QDateTime kNow(QDate(2026, 12, 17), QTime(9, 30, 5));

// Settings outlive the process, so a value from an earlier test or run would otherwise decide what
// the "first use" checks see.
void ForgetPreferences()
{
    QSettings settings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"));
    settings.remove(QStringLiteral("LastAutoNumber"));
    settings.remove(QStringLiteral("LastDateFormat"));
}

// Text that is not a number, an empty field and values below 1 all become 1, and surrounding
// spaces are ignored, so the token builder is never handed a zero or negative field from here.
TEST(AutoNumberBuilderTest, FieldsBelowOneCountAsOne)
{
    const std::pair<const char *, int64_t> cases[] = {
        {"0", 1}, {"", 1}, {"-4", 1}, {"abc", 1}, {"1", 1}, {" 12 ", 12}, {"1000", 1000},
    };
    for (const auto &[text, value] : cases)
        EXPECT_EQ(AutoNumberBuilder::FieldValue(QString::fromLatin1(text)), value) << text;
}

TEST(AutoNumberBuilderTest, GeneratesTokensThatNumberAsShown)
{
    struct Case {
        int64_t digits, start, increment;
        const char *token;
        const char *firstThree; // rows 0, 1, 2 of a list
    };
    // The start value is padded with # up to the wanted digits: 4 digits and start 1 give "###1".
    // A start that is already as long or longer, such as 100 for 2 digits, gets no #.
    const Case cases[] = {
        {4, 1, 1, "<<AUTO:###1+1>>", "0001 0002 0003"},
        {2, 100, 5, "<<AUTO:100+5>>", "100 105 110"},
        {3, 1000, 1, "<<AUTO:1000+1>>", "1000 1001 1002"},
        {1, 7, 2, "<<AUTO:7+2>>", "7 9 11"},
    };
    for (const Case &c : cases) {
        const QString token = AutoNumberBuilder::GenerateAutoMacro(c.digits, c.start, c.increment);
        EXPECT_EQ(token.toStdString(), c.token);
        QStringList numbers;
        for (int row = 0; row < 3; ++row) {
            // A new context for each row, with the list index as the one thing that differs, so
            // the number can depend on nothing else.
            MacroContext context;
            context.listIndex = row;
            numbers.append(ParseMacros(token, context));
        }
        EXPECT_EQ(numbers.join(u' ').toStdString(), c.firstThree) << c.token;
    }
    EXPECT_EQ(AutoNumberBuilder::Label(QStringLiteral("<<AUTO:1+1>>")),
              QStringLiteral("Macro Generated:<<AUTO:1+1>>"));
}

// Continuing means the last number plus one, 57 giving 58. With no stored number, or when
// continuing is not asked for, the run starts at 1.
TEST(AutoNumberBuilderTest, ContinuesAfterTheLastRun)
{
    ForgetPreferences();
    EXPECT_EQ(AutoNumberBuilder::ContinueLastNumber(true), 1);
    MacroPreferences::SetLastAutoNumber(57);
    EXPECT_EQ(AutoNumberBuilder::ContinueLastNumber(true), 58);
    EXPECT_EQ(AutoNumberBuilder::ContinueLastNumber(false), 1);
}

TEST(DateFormatBuilderTest, StartsWithTheLastFormatUsed)
{
    ForgetPreferences();
    EXPECT_EQ(DateFormatBuilder::InitialFormat(), QStringLiteral("Y-M-D H:N:S"));
    DateFormatBuilder::RememberFormat(QStringLiteral("D.M.Y"));
    EXPECT_EQ(DateFormatBuilder::InitialFormat(), QStringLiteral("D.M.Y"));
    // Reads the stored value through a separate QSettings object, which pins the key's name: under
    // another key, formats remembered earlier would no longer be found.
    EXPECT_EQ(QSettings(QStringLiteral("Orlisk"), QStringLiteral("Orlisk"))
                  .value(QStringLiteral("LastDateFormat"))
                  .toString(),
              QStringLiteral("D.M.Y"));
}

TEST(DateFormatBuilderTest, PreviewLegendAndToken)
{
    EXPECT_EQ(DateFormatBuilder::Preview(QStringLiteral("Y-M-D H:N:S"), kNow),
              QStringLiteral("2026-12-17 09:30:05"));
    // Doubled letters give names: MM is the month's name and DD the weekday's, where a single M or
    // D gives the number.
    EXPECT_EQ(DateFormatBuilder::Preview(QStringLiteral("DD, MM D Y"), kNow),
              QStringLiteral("Thursday, December 17 2026"));

    // Joined into one text so that a single comparison checks the entries, their order and their
    // number.
    QStringList legend;
    for (const DateLegendEntry &entry : DateFormatBuilder::Legend(kNow))
        legend.append(entry.text);
    EXPECT_EQ(legend.join(u'|'), QStringLiteral("Y : 2026|M : 12|MM : December|D : 17|"
                                                "DD : Thursday|H : 09|N : 30|S : 05"));

    // The format goes in square brackets just before the closing marks, and a token with a prefix
    // and a key is treated the same way.
    EXPECT_EQ(DateFormatBuilder::TokenWithFormat(QStringLiteral("<<TODAYDATE>>"),
                                                 QStringLiteral("Y-M-D")),
              QStringLiteral("<<TODAYDATE[Y-M-D]>>"));
    EXPECT_EQ(DateFormatBuilder::TokenWithFormat(QStringLiteral("<<EXIF:DateTimeOriginal>>"),
                                                 QStringLiteral("Y-M-D")),
              QStringLiteral("<<EXIF:DateTimeOriginal[Y-M-D]>>"));
}

TEST(SpecialCharactersTest, GridAndWindowCharacters)
{
    // The 95 entries are the code points U+00A1 to U+00FF, 255 - 161 + 1. The no-break space just
    // before them is left out, as a blank cell would show nothing to pick.
    const QStringList grid = SpecialCharacterGrid();
    ASSERT_EQ(grid.size(), 95);
    EXPECT_EQ(grid.first(), QStringLiteral("¡"));
    EXPECT_EQ(grid.last(), QStringLiteral("ÿ"));
    for (const QString &character : grid)
        EXPECT_FALSE(character.trimmed().isEmpty());

    // This list is longer than the grid, with 123 entries, and begins with the euro sign. Control
    // characters must not appear, since they have no visible form to offer.
    const QStringList window = SpecialCharacterWindowItems();
    EXPECT_EQ(window.size(), 128 - 5);
    EXPECT_EQ(window.first(), QStringLiteral("€"));
    EXPECT_TRUE(window.contains(QStringLiteral("™")));
    for (const QString &character : window)
        EXPECT_FALSE(character.at(0).category() == QChar::Other_Control);
}

} // namespace
