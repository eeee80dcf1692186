// The payload of the invisible mark: what texts fit, and that damaged bits
// give no text rather than a wrong one.
#include "rendering/markpayload.h"

#include <gtest/gtest.h>

namespace {

TEST(MarkPayload, TextsThatFitComeBackWhole)
{
    // The lengths in UTF-8 run up to the limit of eight bytes: "12345678" takes 8, "日本" 2 x 3 = 6
    // and "Müller" 7, as ü takes two.
    for (const QString &text :
         {QStringLiteral("A"), QStringLiteral("ID-4711"), QStringLiteral("12345678"),
          QString::fromUtf8("日本"), QString::fromUtf8("Müller")}) {
        EXPECT_TRUE(MarkPayload::refusal(text).isEmpty()) << qPrintable(text);
        const auto bits = MarkPayload::encode(text);
        ASSERT_TRUE(bits);
        // A failed decode turns into an empty string, which equals none of these texts, so it
        // shows up as a mismatch.
        EXPECT_EQ(MarkPayload::decode(*bits).value_or(QString()), text);
    }
}

TEST(MarkPayload, TextsThatDoNotFitAreRefused)
{
    // Nine bytes of UTF-8 even though fewer characters.
    for (const QString &text : {QString(), QStringLiteral("123456789"), QString::fromUtf8("日本語"),
                                QString(QChar(0)) + QStringLiteral("a")}) {
        EXPECT_FALSE(MarkPayload::refusal(text).isEmpty()) << qPrintable(text);
        // The message and the encoder must agree: a text with a reason for refusal gives no bits
        // either. The last text is only two bytes long, so its leading null character is what
        // rules it out.
        EXPECT_FALSE(MarkPayload::encode(text));
    }
    EXPECT_TRUE(
        MarkPayload::refusal(QStringLiteral("123456789")).contains(QStringLiteral("9 bytes")));
}

TEST(MarkPayload, AnyFlippedBitOrPairGivesNoText)
{
    const MarkPayload::Bits bits = *MarkPayload::encode(QStringLiteral("ID-4711"));
    for (int i = 0; i < MarkPayload::kBits; ++i) {
        MarkPayload::Bits damaged = bits;
        damaged[size_t(i)] ^= 1;
        EXPECT_FALSE(MarkPayload::decode(damaged)) << i;
        // Starting at i + 1 takes each pair once and never flips bit i back, which would restore
        // the valid payload.
        for (int j = i + 1; j < MarkPayload::kBits; ++j) {
            MarkPayload::Bits twice = damaged;
            twice[size_t(j)] ^= 1;
            EXPECT_FALSE(MarkPayload::decode(twice)) << i << " " << j;
        }
    }
    EXPECT_FALSE(MarkPayload::decode(MarkPayload::Bits{}));
}

TEST(MarkPayload, CrcMatchesTheStandardCheckValue)
{
    const char *check = "123456789";
    // The length of 9 leaves out the string's terminating zero, which would change the sum.
    EXPECT_EQ(MarkPayload::crc32(reinterpret_cast<const uint8_t *>(check), 9), 0xCBF43926u);
}

} // namespace
