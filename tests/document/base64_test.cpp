#include "document/base64.h"

#include <gtest/gtest.h>

TEST(Base64, StrictDecoding)
{
    struct Row {
        const char *text;
        std::optional<QByteArray> data;
    };
    const Row rows[] = {
        {"", QByteArray()},        {"TWFu", QByteArray("Man")}, {"TWE=", QByteArray("Ma")},
        {"TWE", QByteArray("Ma")}, // padding may be absent
        {"TQ==", QByteArray("M")}, {"TQ", QByteArray("M")},     {"+/8=", QByteArray("\xfb\xff", 2)},
        {"TWF", std::nullopt},                             // leftover bits not zero
        {"TR==", std::nullopt},                            // leftover bits not zero
        {"T", std::nullopt},                               // a lone character carries no byte
        {"TQ=", std::nullopt},                             // padding short of the group
        {"TQ===", std::nullopt},                           // too much padding
        {"T=Q=", std::nullopt},                            // data after "="
        {"TW Fu", std::nullopt},                           // white space is outside the alphabet
        {"TWFu\n", std::nullopt},  {"TW-_", std::nullopt}, // URL alphabet is not the standard one
        {"====", std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(decodeBase64(QString::fromLatin1(row.text)), row.data) << row.text;
}

TEST(Base64, EncodeRoundTrips)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    for (int length = 0; length <= 5; ++length) {
        const QByteArray data = all.left(length);
        EXPECT_EQ(decodeBase64(encodeBase64(data)), data);
    }
    EXPECT_EQ(decodeBase64(encodeBase64(all)), all);
    EXPECT_FALSE(encodeBase64(all).contains(QLatin1Char('\n')));
}
