// The mark's error-correcting code: payloads come back through damaged and
// noisy correlations as far as the code's distance allows, and correlations
// that carry nothing give no text.
#include "rendering/markcode.h"
#include "rendering/marktile.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <random>

namespace {

MarkCode::Soft cleanSoft(const MarkPayload::Bits &bits)
{
    const MarkCode::Coded coded = MarkCode::encode(bits);
    MarkCode::Soft soft{};
    for (int i = 0; i < MarkCode::kCodedBits; ++i)
        soft[size_t(i)] = coded[size_t(i)] ? 1.0f : -1.0f;
    return soft;
}

MarkPayload::Bits bestOf(const MarkCode::Soft &soft)
{
    const std::vector<MarkPayload::Bits> best = MarkCode::decode(soft);
    return best.empty() ? MarkPayload::Bits{} : best.front();
}

TEST(MarkCode, CleanCodeGivesEveryPayloadBack)
{
    for (const char *text : {"A", "ID-4711", "12345678", "\xc3\xa9t\xc3\xa9"}) {
        const MarkPayload::Bits bits = *MarkPayload::encode(QString::fromUtf8(text));
        EXPECT_EQ(bestOf(cleanSoft(bits)), bits) << text;
    }
    // Bits the CRC would refuse too, so that the wrap from the last bits to
    // the first is exercised with every pattern of ones.
    QRandomGenerator random(7);
    for (int round = 0; round < 20; ++round) {
        MarkPayload::Bits bits{};
        for (uint8_t &b : bits)
            b = uint8_t(random.bounded(2));
        EXPECT_EQ(bestOf(cleanSoft(bits)), bits) << round;
    }
}

// Damage of the kinds a read suffers, placed by a seeded generator: coded
// bits read with the wrong sign, read as nothing, or read weakly among
// noise. The code's free distance of 20 corrects any 9 wrong signs and any
// 19 lost bits; noise that leaves about one coded bit in six wrong still
// decodes at this length.
struct Damage {
    const char *name;
    int flipped = 0;
    int erased = 0;
    bool burst = false;  // the damaged bits consecutive in the code
    float noise = 0;     // standard deviation of added Gaussian noise
    float weakened = 1;  // what a third of the bits are scaled by
    bool decodes = true; // whether every seed must come back
};

class DamagedCode : public testing::TestWithParam<Damage> {};

TEST_P(DamagedCode, DecodesWithinTheCodesReach)
{
    const Damage &d = GetParam();
    const MarkPayload::Bits bits = *MarkPayload::encode(QStringLiteral("ID-4711"));
    int wrong = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        MarkCode::Soft soft = cleanSoft(bits);
        std::vector<int> order(MarkCode::kCodedBits);
        for (int i = 0; i < MarkCode::kCodedBits; ++i)
            order[size_t(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        const int start = int(random() % MarkCode::kCodedBits);
        const auto position = [&](int k) {
            return d.burst ? (start + k) % MarkCode::kCodedBits : order[size_t(k)];
        };
        for (int k = 0; k < d.flipped; ++k)
            soft[size_t(position(k))] *= -1;
        for (int k = d.flipped; k < d.flipped + d.erased; ++k)
            soft[size_t(position(k))] = 0;
        std::normal_distribution<float> gauss(0.0f, d.noise);
        for (int i = 0; i < MarkCode::kCodedBits; ++i) {
            if (i % 3 == 0)
                soft[size_t(i)] *= d.weakened;
            if (d.noise > 0)
                soft[size_t(i)] += gauss(random);
        }
        if (bestOf(soft) != bits)
            ++wrong;
    }
    if (d.decodes)
        EXPECT_EQ(wrong, 0) << d.name;
    else
        EXPECT_GT(wrong, 0) << d.name << ": damage beyond the code's reach went unnoticed";
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedCode,
    testing::Values(Damage{"9 wrong signs spread", 9}, Damage{"9 wrong signs in a row", 9, 0, true},
                    Damage{"19 lost bits spread", 0, 19},
                    Damage{"19 lost bits in a row", 0, 19, true},
                    Damage{"5 wrong and 9 lost", 5, 9},
                    Damage{"a third weakened to a tenth, 6 wrong", 6, 0, false, 0, 0.1f},
                    Damage{"noise with one coded bit in six wrong", 0, 0, false, 1.0f},
                    // Far more than the distance: the test would pass on a
                    // decoder that ignored its input only if it never erred.
                    Damage{"60 wrong signs in a row", 60, 0, true, 0, 1, false}),
    [](const testing::TestParamInfo<Damage> &info) { return "case" + std::to_string(info.index); });

TEST(MarkCode, RandomCorrelationsGiveNoText)
{
    std::mt19937 random(11);
    std::normal_distribution<float> gauss;
    for (int round = 0; round < 1000; ++round) {
        MarkCode::Soft soft{};
        for (float &v : soft)
            v = gauss(random);
        for (const MarkPayload::Bits &bits : MarkCode::decode(soft, MarkCode::kStates))
            ASSERT_FALSE(MarkPayload::decode(bits)) << round;
    }
}

TEST(MarkCode, CandidatesComeLikeliestFirst)
{
    // The payload sent is the likeliest even when weakly read, and the
    // others differ from it.
    const MarkPayload::Bits bits = *MarkPayload::encode(QStringLiteral("abc"));
    MarkCode::Soft soft = cleanSoft(bits);
    for (float &v : soft)
        v *= 0.01f;
    const std::vector<MarkPayload::Bits> list = MarkCode::decode(soft, 8);
    ASSERT_EQ(list.size(), 8u);
    EXPECT_EQ(list.front(), bits);
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_NE(list[i], bits) << i;
}

TEST(MarkTile, BothFormatsShareTheSynchronisationAndSpreadEveryBitEvenly)
{
    const MarkTile coded(defaultMarkKey());
    const MarkTile repeated(defaultMarkKey(), MarkFormat::Repeated);
    for (const MarkTile *tile : {&coded, &repeated}) {
        std::vector<int> chips(size_t(markTileBits(tile->format)), 0);
        for (int c = 0; c < kTileChipCount; ++c) {
            EXPECT_EQ(tile->sign[size_t(c)], coded.sign[size_t(c)]) << c;
            EXPECT_EQ(tile->bitOfChip[size_t(c)] < 0, coded.bitOfChip[size_t(c)] < 0) << c;
            if (tile->bitOfChip[size_t(c)] >= 0)
                ++chips[size_t(tile->bitOfChip[size_t(c)])];
        }
        const int each = kTileChipCount * 3 / 4 / markTileBits(tile->format);
        for (size_t bit = 0; bit < chips.size(); ++bit)
            EXPECT_EQ(chips[bit], each) << bit;
    }
}

} // namespace
