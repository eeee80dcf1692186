// Growing a Huffman table must give every symbol asked for a code, keep the
// code of every symbol but those it may lengthen, and still form a prefix
// code that leaves the all-ones code unused; where that cannot be done the
// table stays as it was.

#include "batch/huffmangrowth.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Codes {
    uint16_t code[256] = {};
    uint8_t size[256] = {};
};

HuffmanLengths tableOf(const std::vector<std::vector<uint8_t>> &byLength)
{
    HuffmanLengths t;
    for (size_t length = 1; length <= byLength.size(); ++length)
        t.symbols[length] = byLength[length - 1];
    return t;
}

// No code is the start of another.
bool isPrefixFree(const Codes &c)
{
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            if (a == b || c.size[a] == 0 || c.size[b] == 0 || c.size[a] > c.size[b])
                continue;
            if ((c.code[b] >> (c.size[b] - c.size[a])) == c.code[a])
                return false;
        }
    }
    return true;
}

TEST(HuffmanGrowth, NewSymbolsGetCodesAndOnlyChangeableOnesMove)
{
    struct Case {
        const char *name;
        HuffmanLengths table;
        std::vector<uint8_t> missing;
        int changeableFrom;
    };
    const Case cases[] = {
        // The last code of the longest length below 16 is split, then the
        // new symbol again, down to 16 bits.
        {"a short table", tableOf({{1}, {2}, {4}}), {9, 10, 11}, 3},
        // Every length up to 16 in use: each new symbol lengthens an old one.
        {"codes up to 16 bits",
         tableOf({{},
                  {1, 2},
                  {3},
                  {4, 5},
                  {6},
                  {7},
                  {8},
                  {9},
                  {10},
                  {11},
                  {},
                  {12},
                  {13, 14, 15},
                  {},
                  {16, 17},
                  {18, 19, 20}}),
         {0x30, 0x31, 0x32, 0x33},
         12},
        {"nothing missing", tableOf({{1}, {2}, {3}}), {}, 1},
    };
    for (const Case &c : cases) {
        Codes before;
        ASSERT_TRUE(canonicalCodes(c.table, before.code, before.size)) << c.name;
        HuffmanLengths grown = c.table;
        ASSERT_TRUE(growHuffmanTable(&grown, c.missing, c.changeableFrom)) << c.name;
        Codes after;
        ASSERT_TRUE(canonicalCodes(grown, after.code, after.size)) << c.name;
        EXPECT_TRUE(isPrefixFree(after)) << c.name;
        EXPECT_EQ(grown.total(), c.table.total() + int(c.missing.size())) << c.name;
        for (const uint8_t symbol : c.missing)
            EXPECT_NE(after.size[symbol], 0) << c.name << " " << int(symbol);
        // A code that moves only takes one more bit, 0, at its end: the data
        // it coded is coded again, and every other code stays valid.
        size_t moved = 0;
        for (int symbol = 0; symbol < 256; ++symbol) {
            if (before.size[symbol] == 0 || (after.size[symbol] == before.size[symbol] &&
                                             after.code[symbol] == before.code[symbol]))
                continue;
            ++moved;
            EXPECT_GE(before.size[symbol], c.changeableFrom) << c.name << " " << symbol;
            EXPECT_EQ(after.size[symbol], before.size[symbol] + 1) << c.name << " " << symbol;
            EXPECT_EQ(after.code[symbol], before.code[symbol] << 1) << c.name << " " << symbol;
        }
        EXPECT_LE(moved, c.missing.size()) << c.name;
    }
}

TEST(HuffmanGrowth, ATableWithoutRoomStaysAsItWas)
{
    // Only 16-bit codes may change, and they cannot grow longer; and a table
    // whose changeable codes run out before the symbols do.
    const HuffmanLengths full =
        tableOf({{1}, {2}, {3}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {4, 5}});
    HuffmanLengths grown = full;
    EXPECT_FALSE(growHuffmanTable(&grown, {9}, 16));
    EXPECT_EQ(grown.symbols, full.symbols);

    const HuffmanLengths few = tableOf({{},
                                        {1, 2, 3},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {},
                                        {4, 5, 6, 7, 8, 9, 10, 11}});
    grown = few;
    EXPECT_FALSE(growHuffmanTable(&grown, {20, 21, 22, 23}, 3));
    EXPECT_EQ(grown.symbols, few.symbols);
}

TEST(HuffmanGrowth, CodesOfAllOnesOrTooManyAreRefused)
{
    Codes c;
    EXPECT_FALSE(canonicalCodes(tableOf({{1, 2}}), c.code, c.size));         // 0 and 1: all ones
    EXPECT_FALSE(canonicalCodes(tableOf({{1}, {2, 3, 4}}), c.code, c.size)); // more than fit
    EXPECT_FALSE(canonicalCodes(tableOf({{1}, {1}}), c.code, c.size));       // a symbol twice
    EXPECT_TRUE(canonicalCodes(tableOf({{1}, {2}}), c.code, c.size));
    EXPECT_EQ(c.code[1], 0);
    EXPECT_EQ(c.code[2], 2);
    EXPECT_EQ(c.size[2], 2);
}

} // namespace
