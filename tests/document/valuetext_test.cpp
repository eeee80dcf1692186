/*
 * Pins how stored text becomes flags, integers and floats, and how numbers become text again. The
 * readers take the longest usable start of the text and fall back to false or zero instead of
 * reporting an error. Neither direction may depend on the locale of the user, since the same text
 * has to mean the same value everywhere.
 */
#include "document/valuetext.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>

TEST(ValueText, Flags)
{
    struct Row {
        const char *text;
        bool value;
    };
    // The rows fit one reading: skip white space, an optional sign and zeros, then look at the
    // next character. So -007 reaches 7 and is true, while 0.5 stops at the point and is false.
    const Row rows[] = {
        {"1", true},      {"0", false},   {"", false},    {"True", true}, {"true", true},
        {"False", false}, {"YES", true},  {"no", false},  {"  1", true},  {"-007", true},
        {"+0", false},    {"000", false}, {"00x", false}, {"9abc", true}, {"\n\tT", true},
        {" ", false},     {"- 1", false}, {"0.5", false}, {"Y", true},    {"x1", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(readFlag(QString::fromUtf8(row.text)), row.value) << row.text;
}

TEST(ValueText, IntegersAreLenientAndSaturate)
{
    struct Row {
        const char *text;
        int64_t int64;
        int32_t int32;
    };
    // The value 4294967296 is 2 to the power 32: cut to 32 bits it would become 0, but the narrow
    // reader has to give its maximum.
    const Row rows[] = {
        {"25", 25, 25},
        {"  -12px", -12, -12},
        {"+7", 7, 7},
        {"", 0, 0},
        {"abc", 0, 0},
        {"3.9", 3, 3},
        {"4294967296", 4294967296LL, std::numeric_limits<int32_t>::max()},
        {"-99999999999", -99999999999LL, std::numeric_limits<int32_t>::min()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min(),
         std::numeric_limits<int32_t>::min()},
        {"99999999999999999999999", std::numeric_limits<int64_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(readInt64(QString::fromUtf8(row.text)), row.int64) << row.text;
        EXPECT_EQ(readInt32(QString::fromUtf8(row.text)), row.int32) << row.text;
    }
}

TEST(ValueText, Floats)
{
    struct Row {
        const char *text;
        float value;
    };
    // An exponent without digits is dropped, so 1e is 1. The words nan and inf count as no number,
    // and a comma ends the number, so 0,5 is 0.
    const Row rows[] = {
        {"0.500000", 0.5f},
        {"  -1.25e2x", -125.0f},
        {".5", 0.5f},
        {"7.", 7.0f},
        {"1e", 1.0f},
        {"", 0.0f},
        {"-", 0.0f},
        {"nan", 0.0f},
        {"inf", 0.0f},
        {"0,5", 0.0f},
        {"1e-999", 0.0f},
        {"1e999", std::numeric_limits<float>::max()},
        {"-1e39", -std::numeric_limits<float>::max()},
    };
    for (const Row &row : rows)
        EXPECT_FLOAT_EQ(readFloat(QString::fromUtf8(row.text)), row.value) << row.text;
}

TEST(ValueText, WritingIgnoresTheUserLocale)
{
    const QLocale previous;
    // German writes a decimal comma, so any use of the default locale would show. The default
    // belongs to the whole process; the checks are EXPECT, which carry on after a failure, so the
    // restoring line is still reached.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(formatFloat(0.5), QStringLiteral("0.500000"));
    EXPECT_EQ(formatFloat(-12.25), QStringLiteral("-12.250000"));
    // Written as a subtraction because 9223372036854775808 does not fit in a signed 64-bit
    // literal.
    EXPECT_EQ(formatInt(-9223372036854775807LL - 1), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(formatUInt(18446744073709551615ULL), QStringLiteral("18446744073709551615"));
    EXPECT_FLOAT_EQ(readFloat(QStringLiteral("0.700000")), 0.7f);
    QLocale::setDefault(previous);
}
