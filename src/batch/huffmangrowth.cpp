/*
 * Builds JPEG Huffman tables from counts and values, makes room in them for extra symbols, and
 * numbers their codes. The table holds no bit patterns: fromCounts sorts symbols into one list per
 * code length, growHuffmanTable moves symbols between those lists, and canonicalCodes derives the
 * bits from list order. Reordering a list therefore changes codes.
 */
#include "batch/huffmangrowth.h"

#include <algorithm>
#include <cstring>

HuffmanLengths HuffmanLengths::fromCounts(const uint8_t counts[17], const uint8_t *values)
{
    HuffmanLengths t;
    int k = 0;
    for (int length = 1; length <= 16; ++length) {
        t.symbols[size_t(length)].assign(values + k, values + k + counts[length]);
        k += counts[length];
    }
    return t;
}

int HuffmanLengths::total() const
{
    int n = 0;
    for (const std::vector<uint8_t> &s : symbols)
        n += int(s.size());
    return n;
}

bool growHuffmanTable(HuffmanLengths *table, const std::vector<uint8_t> &missing,
                      int changeableFrom)
{
    // Work on a copy, so that a failure halfway through `missing` leaves the caller's table
    // untouched.
    HuffmanLengths grown = *table;
    bool added[256] = {};
    for (const uint8_t symbol : missing) {
        // The longest split first: the old symbol it lengthens is the
        // rarest. A symbol added here is free to split; an old one only
        // when it may change.
        int at = 0;
        for (int length = 15; length >= 1 && at == 0; --length) {
            const std::vector<uint8_t> &s = grown.symbols[size_t(length)];
            if (!s.empty() && added[s.back()])
                at = length;
        }
        for (int length = 15; length >= changeableFrom && at == 0; --length) {
            if (!grown.symbols[size_t(length)].empty())
                at = length;
        }
        if (at == 0 || grown.total() >= 256)
            return false;
        std::vector<uint8_t> &from = grown.symbols[size_t(at)];
        std::vector<uint8_t> &to = grown.symbols[size_t(at) + 1];
        const uint8_t old = from.back();
        from.pop_back();
        // With 2-bit A and B (00, 01) and 3-bit C (100), splitting B gives B 010 and the new
        // symbol 011, while C stays 100.
        to.insert(to.begin(), {old, symbol});
        added[symbol] = true;
    }
    *table = std::move(grown);
    return true;
}

bool canonicalCodes(const HuffmanLengths &table, uint16_t code[256], uint8_t size[256])
{
    std::memset(size, 0, 256);
    uint32_t next = 0;
    uint32_t last = 0;
    int lastLength = 0;
    for (int length = 1; length <= 16; ++length) {
        for (const uint8_t symbol : table.symbols[size_t(length)]) {
            // A symbol listed twice would have two codes.
            if (size[symbol] != 0)
                return false;
            code[symbol] = uint16_t(next);
            size[symbol] = uint8_t(length);
            last = next++;
            lastLength = length;
        }
        // `next` is one past the last code, so it may equal the limit: two 1-bit codes give 2 and
        // pass here, three give 3 and fail.
        if (next > (1u << length))
            return false;
        next <<= 1;
    }
    // Codes count up, so only the last could be all ones.
    return lastLength == 0 || last != (1u << lastLength) - 1;
}
