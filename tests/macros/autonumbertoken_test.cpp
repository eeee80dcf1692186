/*
 * Checks how an automatic number token is parsed once and then turned into text for any row of a
 * list, and the left padding with zeros that gives numbers their width. The row counts from 0, so
 * row 0 shows the start value.
 */
#include "macros/adjustlength.h"
#include "macros/autonumbertoken.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoNumberTokenTest, NumbersRowsFromStartStepAndWidth)
{
    struct Case {
        const char *token;
        int64_t row;
        const char *expected;
    };
    // The text before the plus gives the start and, by its length, the width; the step follows.
    // For "#5+10" row 12 gives 5 + 12 * 10 = 125, wider than two and not cut. Without a plus the
    // step is 1, with nothing after it 0.
    const Case cases[] = {
        {"<<AUTO:###>>", 0, "000"},
        {"<<AUTO:###>>", 2, "002"},
        {"<<AUTO:###>>", 4, "004"},
        {"<<AUTO:#5+10>>", 0, "05"},
        {"<<AUTO:#5+10>>", 2, "25"},
        {"<<AUTO:#5+10>>", 12, "125"},
        {"<<AUTO:100>>", 2, "102"},
        {"<<AUTO:##1+0>>", 9, "001"},
        {"<<AUTO:##+>>", 5, "00"},
        {"<<AUTO:>>", 7, "7"},
        {"<<AUTO:###1+1>>", 2, "0003"},
        {"<<AUTO:10+10>>", 1, "20"},
        {"<<AUTO:5+++3>>", 2, "11"},
        {"<<AUTO:+5>>", 3, "15"},
        // Absurd numbers saturate rather than overflow.
        {"<<AUTO:99999999999999999999>>", 0, "09223372036854775807"},
        {"<<AUTO:9223372036854775807>>", 1, "9223372036854775807"},
    };
    for (const Case &c : cases) {
        const AutoNumberToken token = AutoNumberToken::Parse(QString::fromLatin1(c.token));
        EXPECT_EQ(token.TextForRow(c.row).toStdString(), c.expected) << c.token << " row " << c.row;
    }
}

// A width below the text's length never shortens it, and an empty text becomes all zeros.
TEST(AdjustLengthTest, PadsOnTheLeftOnly)
{
    EXPECT_EQ(AdjustLength(QStringLiteral("7"), 3), QStringLiteral("007"));
    EXPECT_EQ(AdjustLength(QStringLiteral("1234"), 3), QStringLiteral("1234"));
    EXPECT_EQ(AdjustLength(QString(), 2), QStringLiteral("00"));
    EXPECT_EQ(AdjustLength(QStringLiteral("12"), 0), QStringLiteral("12"));
}

} // namespace
